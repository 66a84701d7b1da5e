// The dialogue every program holds with its user, made of its jobs: output, answers, the key
// test and waits, the pending error, and the exit path with its hooks. Each program's main
// creates one and hands it to the code that talks to the user, writes a file or waits.
#pragma once

#include "common/console_answers.h"
#include "common/console_output.h"
#include "common/exit_codes.h"
#include "common/exit_path.h"
#include "common/key_waits.h"
#include "common/pending_error.h"

namespace common {

class ConsoleDialogue {
 public:
  ConsoleDialogue() { errors.SetExitPath(exit_path); }
  ConsoleDialogue(const ConsoleDialogue&) = delete;
  ConsoleDialogue& operator=(const ConsoleDialogue&) = delete;

  // Called once, first thing: takes the console and the signals.
  void OpenConsole();

  // In the order they depend on each other: each part is built before the parts that use it
  // (the exit path only keeps a reference to the output until it ends the program).
  PendingError errors;
  ExitPath exit_path{output, errors};
  ConsoleOutput output{exit_path};
  KeyWaits keys{exit_path};
  ConsoleAnswers answers{output, keys, exit_path, errors};
};

}  // namespace common
