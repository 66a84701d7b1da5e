// The dialogue every program holds with its user, and the one way every program ends.
//
// Output goes to the console at once (a prompt is visible before its answer is read). Answers
// are taken from typed lines as from a text: a read takes characters of the current line and
// asks for a new line only when it needs more. Every end, orderly or not, goes through the exit
// path: exit hook, console closed (a pending break acted on), terminal and signals given back,
// failure message, exit code.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "common/failure_place.h"
#include "common/platform/clock.h"
#include "common/typed_name.h"

namespace ConsoleDialogue {

// Exit codes shared by all three programs.
inline constexpr int kExitOrderly = 0;
inline constexpr int kExitCouldNotWork = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitBreak = 255;
inline constexpr int kExitSignalBase = 128;

// Called once, first thing: takes the console and the signals.
void OpenConsole();

void ClearScreen();
void WriteText(std::string_view text);
void EndLine();
// Right-justified in a field of the given width; a narrower field gives the text alone.
void WriteInteger(std::int64_t value, int width);

TypedName ReadName();
unsigned char ReadAnswerChar();
// The full 32-bit value; a text that is not a whole number leaves pending code 106 and gives 0.
std::int32_t ReadInteger();
// Writes the prompt and reads a whole number. On a terminal a text that is not one is answered
// with "Please type a whole number." and the prompt again; without a terminal (answers from a
// file or a pipe) it leaves pending code 106 and gives 0, as ReadInteger does.
std::int32_t AskForInteger(std::string_view prompt);
bool IsYes(unsigned char answer);

// True when a key waits (or the break key was pressed); the key is not taken.
bool KeyWaiting();
// Something shown that has to be drawn again after the terminal changed size or came back from
// a stop.
using RedrawProcedure = void (*)(void* context);
// Blocks until KeyWaiting() would be true. Acts on requests to end that arrive meanwhile, and
// has the picture redrawn when the terminal asks for it.
void WaitForKey(RedrawProcedure redraw = nullptr, void* context = nullptr);
// Ends the program for a signal that asked it to end, and handles stops; called by every wait.
// True when the terminal changed size or came back from a stop.
bool ActOnSignals();
// The break key pressed while nothing reads the keyboard: acted on at once ("^C", exit 255).
void ActOnBreakNow();

platform::TimeOfDay ReadTimeOfDay();

// The first failure since the last check is kept; later ones do not replace it.
void SetPendingError(std::uint16_t code);
std::uint16_t PendingError();
void CheckIoResult(std::source_location where = std::source_location::current());

// "Can't open NAME", then the system's reason on a line of its own (when there is one); exit 1.
[[noreturn]] void CantOpenExit(std::string_view name, std::string_view reason);
[[noreturn]] void FailureExit(std::uint16_t number, FailurePlace place);
[[noreturn]] void EndProgram(int exit_code);
// The program could not do its job: the console is restored, then one line says why; exit 1.
[[noreturn]] void GiveUp(std::string_view reason);

using ExitProcedure = void (*)();
// One slot; filling it replaces what it held.
void SetExitHook(ExitProcedure procedure);

// What saving the readings came to. A failure is reported on every end, in one line, after the
// terminal is back: "Readings could not be saved to NAME: REASON".
struct SaveOutcome {
  std::uint16_t error = 0;       // 0: every reading is where it belongs
  std::string_view where;        // the file's name, or "standard output"
  std::string_view reason;       // the system's words
};
using OutputSaver = SaveOutcome (*)();
// Writes out a reading file's buffered lines and puts them on the disk on every end, before the
// exit hook runs, so that nothing shown is lost. Separate from the hook, which belongs to the
// receiver.
void SetOutputSaver(OutputSaver saver);
// The readings go to standard output: no message may go there then, so every message goes to
// the console.
void SetStandardOutputCarriesReadings(bool carries);
// The console is a terminal: there is a keyboard, and keys can end waits. Without one there is
// no key, and the end of the answers' input ends nothing.
bool HasKeyboard();

}  // namespace ConsoleDialogue
