// The console: where the dialogue is typed and shown. It is the controlling terminal whatever
// standard input and output are; only when the process has none does it fall back to them.
//
// The terminal's settings have one owner, this layer: it saves them when the console opens and
// puts them back on every end (the exit path, a fatal signal, a stop from outside).
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

struct ConsoleSize {
  int columns = 80;
  int rows = 25;
  int pixel_width = 0;   // 0 when the terminal does not say
  int pixel_height = 0;
};

// Opens the console and switches it to raw keys. Safe to call more than once.
void OpenConsole();
// Whole write, retried after interruptions. Output to a console that has gone away is dropped.
void ConsoleWrite(std::string_view text);
inline constexpr int kConsoleSignal = -1;  // a signal came first: the caller looks at it
inline constexpr int kConsoleEnded = -2;   // no more input will ever come (terminal gone, input closed)
// Waits for and takes one byte typed on the console, or says why there is none.
int ConsoleReadByte();
// Takes one byte only if it arrives within the given time; -1 otherwise.
int ConsoleReadByteWithin(int milliseconds);
// Bytes taken while waiting for a terminal's answer that were typed by the user: they are
// handed out again, before anything the terminal holds, by the reads and the key test.
void ConsolePushBack(std::string_view typed);
// Typed bytes put back into the terminal's own input queue, as if typed again, so that whatever
// reads the terminal after the program gets them. Where the system refuses (Linux can forbid it
// to anybody but root) or there is no terminal, the rest is handed back as ConsolePushBack does.
void ConsoleReturnTyped(std::string_view typed);
// True when typed input waits; nothing is taken.
bool ConsoleKeyWaiting();
// Drops everything typed and not yet read.
void ConsoleDiscardInput();
bool ConsoleIsTerminal();
ConsoleSize ConsoleGetSize();
// The cursor's visibility and the alternate screen are remembered here so that every end leaves it.
void ConsoleUseAlternateScreen(bool on);
void ConsoleShowCursor(bool visible);
// Back to the settings found at start (alternate screen left, raw keys off, input kept).
void RestoreConsole();
// Raw keys again after a stop from outside.
void ResumeConsole();
// The descriptor to wait on for typed input (POSIX layer only; -1 when there is none).
int ConsoleInputDescriptor();

}  // namespace platform
