// The one way every program ends: the reading file's lines saved, the exit hook (the serial port
// given back), the console closed (a pending break acted on), the terminal and the signals given
// back, the message, the exit code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/failure_place.h"

namespace common {

class ConsoleOutput;
class PendingError;

struct ExitRequest {
  int exit_code = 0;
  bool failure = false;  // write the failure message with number and place
  std::uint16_t number = 0;
  FailurePlace place{};
  std::string_view reason{};  // one line that says why the program could not do its job
};

// What saving the readings came to. A failure is reported on every end, in one line, after the
// terminal is back: "Readings could not be saved to NAME: REASON".
struct SaveOutcome {
  std::uint16_t error = 0;  // 0: every reading is where it belongs
  std::string_view where;   // the file's name, or "standard output"
  std::string_view reason;  // the system's words
};

class ExitPath {
 public:
  ExitPath(ConsoleOutput& output, PendingError& errors) : output_(output), errors_(errors) {}

  // Makes this the exit path that the platform's signal action ends the program through.
  void TakeSignals();

  [[noreturn]] void RunExitPath(const ExitRequest& request);
  [[noreturn]] void EndProgram(int exit_code);
  // The program could not do its job: the console is restored, then one line says why; exit 1.
  [[noreturn]] void GiveUp(std::string_view reason);
  // "Can't open NAME", then the system's reason on a line of its own (when there is one); exit 1.
  [[noreturn]] void CantOpenExit(std::string_view name, std::string_view reason);
  [[noreturn]] void FailureExit(std::uint16_t number, FailurePlace place);

  // The break key pressed while nothing reads the keyboard: acted on at once ("^C", exit 255).
  [[noreturn]] void ActOnBreakNow();
  // Ends the program for a signal that asked it to end; returns when none has come.
  void ActOnTermination();
  // What the break key does wherever it is acted on: the keys typed ahead dropped, "^C" shown.
  void AcknowledgeBreak();

  using ExitProcedure = void (*)(void* context);
  // One slot; filling it replaces what it held.
  void SetExitHook(ExitProcedure procedure, void* context);
  // Writes out a file's buffered readings and puts them on the disk on every end, before the
  // exit hook runs, so that nothing shown is lost: the reading file's and the CSV log's, each
  // with its own saver, run in the order they were added. Separate from the hook, which belongs
  // to the receiver. Adding a saver for a context that has one replaces it.
  using OutputSaver = SaveOutcome (*)(void* context);
  static constexpr std::size_t kMaxOutputSavers = 4;
  void AddOutputSaver(OutputSaver saver, void* context);
  void RemoveOutputSaver(void* context);
  // The readings go to standard output: no message may go there then, so every message goes to
  // the console.
  void SetStandardOutputCarriesReadings(bool carries) { standard_output_carries_readings_ = carries; }
  // True once the program is on its way out: a signal then no longer starts another end.
  bool ExitPathRunning() const { return ending_; }

 private:
  ConsoleOutput& output_;
  PendingError& errors_;
  ExitProcedure exit_hook_ = nullptr;
  void* exit_hook_context_ = nullptr;
  struct SaverSlot {
    OutputSaver saver = nullptr;
    void* context = nullptr;
  };
  std::array<SaverSlot, kMaxOutputSavers> output_savers_{};
  bool ending_ = false;
  bool standard_output_carries_readings_ = false;
};

}  // namespace common
