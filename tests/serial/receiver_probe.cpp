// Holds the receiver the way the collecting programs do and shows what it gets: every byte in
// hexadecimal, then how the wait ended. The port is the first argument (the default without one).
#include <cstdio>

#include "common/console_dialogue.h"
#include "serial/com_receiver.h"

int main(int argc, char** argv) {
  ConsoleDialogue::OpenConsole();
  if (argc > 1) ComReceiver::SetPortPath(argv[1]);
  ComReceiver::ComOpen();
  ConsoleDialogue::WriteText("open");
  ConsoleDialogue::EndLine();
  for (;;) {
    switch (ComReceiver::WaitForByteOrKey()) {
      case ComReceiver::WaitOutcome::kByte: {
        char text[8];
        std::snprintf(text, sizeof text, "%02X ", ComReceiver::ComReadByte());
        ConsoleDialogue::WriteText(text);
        break;
      }
      case ComReceiver::WaitOutcome::kKey:
        ConsoleDialogue::WriteText("key");
        ConsoleDialogue::EndLine();
        ConsoleDialogue::EndProgram(ConsoleDialogue::kExitOrderly);
      case ComReceiver::WaitOutcome::kBreak:
        ConsoleDialogue::WriteText("break");
        ConsoleDialogue::EndLine();
        ConsoleDialogue::ActOnBreakNow();
    }
  }
}
