// Holds the receiver the way the collecting programs do and shows what it gets: every byte in
// hexadecimal, then how the wait ended. The port is the first argument (the default without one).
#include <cstdio>

#include "common/console_dialogue.h"
#include "serial/com_receiver.h"

int main(int argc, char** argv) {
  common::ConsoleDialogue console;
  serial::ComReceiver receiver(console, argc > 1 ? argv[1] : serial::kDefaultPortPath);
  console.OpenConsole();
  receiver.ComOpen();
  console.output.WriteText("open");
  console.output.EndLine();
  for (;;) {
    switch (receiver.WaitForByteOrKey()) {
      case serial::ComReceiver::WaitOutcome::kByte: {
        char text[8];
        std::snprintf(text, sizeof text, "%02X ", receiver.ComReadByte());
        console.output.WriteText(text);
        break;
      }
      case serial::ComReceiver::WaitOutcome::kKey:
        console.output.WriteText("key");
        console.output.EndLine();
        console.exit_path.EndProgram(common::kExitOrderly);
      case serial::ComReceiver::WaitOutcome::kBreak:
        console.output.WriteText("break");
        console.output.EndLine();
        console.exit_path.ActOnBreakNow();
    }
  }
}
