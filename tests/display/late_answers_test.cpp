// Answers to the graphics queries that come after the choice of display stopped waiting: dropped
// whenever they arrive, while a real key ends the graph and goes back to the terminal. Time is a
// value here: each byte of the scripted terminal comes after a pause, and a read gets it only
// when it is willing to wait that long.
#include "plotlog/display/late_answers.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

#include "plotlog/display/terminal_probe.h"

namespace {

using plotlog::LateAnswerFilter;

class ScriptedTerminal final : public plotlog::TerminalLink {
 public:
  // Bytes that arrive `pause` milliseconds after the read before them.
  void Arrive(std::string_view bytes, int pause = 0) {
    for (char c : bytes) {
      script_.push_back({static_cast<unsigned char>(c), pause});
      pause = 0;
    }
  }
  void Write(std::string_view bytes) override { written += bytes; }
  int ReadByteWithin(int milliseconds) override {
    ++reads;
    if (script_.empty() || script_.front().pause > milliseconds) return -1;
    const int byte = script_.front().byte;
    script_.pop_front();
    return byte;
  }
  void PushBack(std::string_view typed) override { pushed_back += typed; }
  void ReturnToTerminal(std::string_view typed) override { returned += typed; }
  std::size_t left() const { return script_.size(); }

  std::string written;
  std::string pushed_back;
  std::string returned;
  int reads = 0;

 private:
  struct Byte {
    unsigned char byte;
    int pause;
  };
  std::deque<Byte> script_;
};

constexpr std::string_view kLateAnswers = "\x1b_Gi=4711;ENOTSUPPORTED\x1b\\\x1b[4;480;640t\x1b[6;16;8t\x1b[?62;4c";

TEST(LateAnswerFilterTest, AnswersAreDroppedAndTypedBytesGoBackInOrder) {
  struct Case {
    const char* name;
    std::string waiting;
    bool key;              // the graph ends
    std::string returned;  // given back to the terminal
    bool still_pending;    // the last answer has not come yet
  };
  const Case cases[] = {
      {"all answers, no key", std::string(kLateAnswers), false, "", false},
      {"a key", "q", true, "q", true},
      {"answers, then a key", std::string(kLateAnswers) + "q", true, "q", false},
      {"a key, then answers", "q" + std::string(kLateAnswers), true, "q", false},
      {"keys around an answer", "a\x1b[6;16;8tb", true, "ab", true},
      {"a cursor key", "\x1b[A", true, "\x1b[A", true},
      {"Escape alone", "\x1b", true, "\x1b", true},
      {"Alt with a key", "\x1bx", true, "\x1bx", true},
      {"the size answers only", "\x1b[4;480;640t\x1b[6;16;8t", false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedTerminal terminal;
    terminal.Arrive(c.waiting);
    LateAnswerFilter filter(terminal, true);
    EXPECT_EQ(filter.RealKeyWaiting(), c.key);
    EXPECT_EQ(terminal.returned, c.returned);
    EXPECT_EQ(filter.pending(), c.still_pending);
    EXPECT_EQ(terminal.left(), 0u) << "everything waiting is looked at";
    EXPECT_EQ(terminal.pushed_back, "");
  }
}

// An answer whose bytes come apart (a slow link) is waited for to its end instead of being cut
// into a sequence and typed text.
TEST(LateAnswerFilterTest, AnAnswerThatComesInPiecesIsDroppedWhole) {
  ScriptedTerminal terminal;
  terminal.Arrive("\x1b[?6");
  terminal.Arrive("2;4c", plotlog::kAnswerRestMilliseconds);
  LateAnswerFilter filter(terminal, true);
  EXPECT_FALSE(filter.RealKeyWaiting());
  EXPECT_EQ(terminal.returned, "");
  EXPECT_FALSE(filter.pending());
}

// Once nothing is pending (the terminal answered in time, or the late answers have come), a
// waiting key is not even read: it stays where it is, for the shell.
TEST(LateAnswerFilterTest, NothingPendingReadsNothing) {
  ScriptedTerminal terminal;
  terminal.Arrive("q");
  LateAnswerFilter answered(terminal, false);
  EXPECT_TRUE(answered.RealKeyWaiting());
  EXPECT_EQ(terminal.reads, 0);

  ScriptedTerminal late;
  late.Arrive(kLateAnswers);
  LateAnswerFilter filter(late, true);
  EXPECT_FALSE(filter.RealKeyWaiting());
  late.Arrive("q");
  const int reads = late.reads;
  EXPECT_TRUE(filter.RealKeyWaiting());
  EXPECT_EQ(late.reads, reads);
  EXPECT_EQ(late.left(), 1u);
}

// Input said to wait but nothing to read: the input has ended, and that ends the graph rather
// than a wait that wakes for ever.
TEST(LateAnswerFilterTest, EndedInputEndsTheGraph) {
  ScriptedTerminal terminal;
  LateAnswerFilter filter(terminal, true);
  EXPECT_TRUE(filter.RealKeyWaiting());
  EXPECT_EQ(terminal.returned, "");
}

// The probe itself: an answer under way when its time runs out is read to its end, so that its
// tail does not later look typed.
TEST(TerminalProbeTest, AnAnswerUnderWayAtTheTimeOutIsReadToItsEnd) {
  ScriptedTerminal terminal;
  terminal.Arrive("x\x1b[?6");
  terminal.Arrive("3;4c", plotlog::kAnswerRestMilliseconds);
  const plotlog::TerminalAnswers answers = plotlog::ProbeTerminal(terminal, 1);
  EXPECT_EQ(terminal.written, plotlog::kTerminalQueries);
  EXPECT_TRUE(answers.device_attributes);
  EXPECT_TRUE(answers.sixel);
  EXPECT_EQ(terminal.pushed_back, "x");
  EXPECT_EQ(terminal.left(), 0u);
}

TEST(TerminalProbeTest, AnAnswerThatHasNotBegunAtTheTimeOutIsLeftForLater) {
  ScriptedTerminal terminal;
  terminal.Arrive("\x1b[?62;4c", 100000);
  const plotlog::TerminalAnswers answers = plotlog::ProbeTerminal(terminal, 1);
  EXPECT_FALSE(answers.device_attributes);
  EXPECT_EQ(terminal.left(), 8u);
}

}  // namespace
