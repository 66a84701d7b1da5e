// Holds the receiver the way the collecting programs do and shows what it gets: every byte in
// hexadecimal, then how the wait ended. The port is the first argument (the default without one);
// a second argument "--wait-when-gone" makes it wait for a device that went away ("gone", then
// "back" once it is open again, or how the wait for it ended).
#include <cstdio>
#include <string_view>

#include "common/console_dialogue.h"
#include "serial/com_receiver.h"

int main(int argc, char** argv) {
  common::ConsoleDialogue console;
  serial::ComReceiver receiver(console, argc > 1 ? argv[1] : serial::kDefaultPortPath);
  console.OpenConsole();
  receiver.SetWaitWhenGone(argc > 2 && std::string_view(argv[2]) == "--wait-when-gone");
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
      case serial::ComReceiver::WaitOutcome::kGone:
        console.output.WriteText("gone");
        console.output.EndLine();
        if (receiver.WaitForReturn()) {
          console.output.WriteText("back");
          console.output.EndLine();
          break;
        }
        [[fallthrough]];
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
