// A program of the Windows build run under Wine as a console program at a terminal: in a
// pseudo-terminal of its own, the console driven by keys typed into it. Shared by the end-to-end
// tests under Wine and the Wine benchmark.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pty_session.h"

namespace wine {

// Where the programs are and what runs them: the Windows build folder (scripts/build-windows; its
// Wine prefix is wine-prefix inside it) and the Wine loader.
struct WineSetup {
  std::string windows_build;
  std::string wine;

  // A program of the build by its name ("livelog"): <build>/livelog/livelog.exe.
  std::string Program(const std::string& name) const;
};

// The options that run `exe` with `arguments` under Wine, in `folder`. The terminal is made raw
// before Wine starts, but with ISIG: keys typed before the program has set its console modes
// would otherwise pass the terminal's line editing, and Ctrl-C reaches Wine's console only as
// the terminal's SIGINT.
testing_support::PtySession::Options WineProgram(const WineSetup& setup, const std::string& exe,
                                                 const std::string& folder,
                                                 const std::vector<std::string>& arguments = {});

// What a terminal shows of Wine's console output, line by line. Wine's console hides and shows
// the cursor around each write, clears the screen at the start and writes runs of blanks as
// "clear to the end of the line, cursor forward": the cursor moves forward become blanks again
// and every other escape sequence goes.
std::string ConsoleText(std::string_view raw);

// Waits until the console text holds `text` after position `from` of ConsoleText(Output()).
bool WaitForText(testing_support::PtySession& session, std::string_view text,
                 std::chrono::milliseconds limit = std::chrono::seconds(20), std::size_t from = 0);

// Answers each question in turn as it appears on the console; false (having typed what it
// could) when one does not come within the limit.
bool AnswerQuestions(testing_support::PtySession& session,
                     const std::vector<std::pair<std::string, std::string>>& questions_and_answers);

}  // namespace wine
