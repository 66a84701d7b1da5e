// What the end-to-end tests under Wine share: the Windows build under test, the simulated logger
// on COM2, and a program of the build started in a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/wine/wine_console.h"

namespace wine {

const WineSetup& TheWindowsBuild();

// The simulated logger with its device reached as COM2: loggersim keeps the link the Wine
// prefix maps COM2 to (<Windows build>/com2) pointed at its pseudo-terminal.
std::vector<std::string> OnCom2(std::vector<std::string> logger_arguments);

class WineTest : public ::testing::Test {
 protected:
  // A program that is missing fails the test: the Windows build is what is under test.
  void SetUp() override;

  // The program of the Windows build by its name, under Wine in the scratch folder.
  testing_support::PtySession::Options Program(const std::string& name, const std::vector<std::string>& arguments = {});

  e2e::ScratchFolder folder;
};

// The console text, for a failure message.
inline std::string Shown(testing_support::PtySession& session) { return ConsoleText(session.Output()); }

// Text that has to be on the console before keys are typed.
#define WINE_WAIT(session, text) \
  ASSERT_TRUE(wine::WaitForText((session), (text))) << "never saw: " << (text) << "\n" << wine::Shown(session)

#define WINE_ANSWER(session, ...) \
  ASSERT_TRUE(wine::AnswerQuestions((session), __VA_ARGS__)) << "a question never came:\n" << wine::Shown(session)

}  // namespace wine
