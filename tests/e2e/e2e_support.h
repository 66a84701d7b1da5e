// What the end-to-end tests share: a scratch folder, files in it, and the programs' paths.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/pty_session.h"
#include "tests/support/scratch_folder.h"

namespace e2e {

using testing_support::ScratchFolder;

testing_support::PtySession::Options Program(const char* path, const ScratchFolder& folder,
                                             std::initializer_list<std::string> arguments = {});
testing_support::PtySession::Options Program(const char* path, const ScratchFolder& folder,
                                             const std::vector<std::string>& arguments);

// plotlog's three questions answered: the file's name, seconds, and the interval as typed.
void AnswerPlotDialogue(testing_support::PtySession& plot, const std::string& name, const std::string& interval);

// Answers each question in turn for as long as the program asks: a program that ends before a
// question comes (it refused something first) is not a failure here; the caller looks at how
// it ended.
void AnswerWhileAsked(testing_support::PtySession& session,
                      const std::vector<std::pair<std::string, std::string>>& questions_and_answers);

// A test that must not pass by accident: the prompt has to be on the screen before keys are typed.
#define E2E_WAIT(session, text) ASSERT_TRUE((session).WaitFor(text)) << "never saw: " << (text) << "\n" << (session).Output()

}  // namespace e2e

namespace e2e {

// The simulated datalogger as a separate process: it prints the device to give to --port, and
// presses its button when Press() is called.
class Logger {
 public:
  explicit Logger(std::initializer_list<std::string> arguments);
  explicit Logger(const std::vector<std::string>& arguments);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  const std::string& device() const { return device_; }
  void Press();
  // Pulls the cable (closes its side of the line).
  void Unplug();
  // Waits for the simulator to end by itself; returns its exit code, or -1 after the limit.
  int WaitForEnd(std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  pid_t pid_ = -1;
  int to_logger_ = -1;
  std::string device_;
};

}  // namespace e2e
