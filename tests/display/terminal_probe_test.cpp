// The question put to a real pseudo-terminal, whose other side plays a terminal: one with sixel
// graphics, one with kitty's graphics protocol, and one that says nothing at all.
#include "plotlog/display/terminal_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using plotlog::TerminalAnswers;

// The program's side of the pseudo-terminal, in raw mode as the console is.
class PtyLink final : public plotlog::TerminalLink {
 public:
  explicit PtyLink(int descriptor) : descriptor_(descriptor) {}
  void Write(std::string_view bytes) override { ASSERT_EQ(::write(descriptor_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  int ReadByteWithin(int milliseconds) override {
    pollfd wait{descriptor_, POLLIN, 0};
    if (::poll(&wait, 1, milliseconds) != 1) return -1;
    unsigned char byte = 0;
    return ::read(descriptor_, &byte, 1) == 1 ? byte : -1;
  }
  void PushBack(std::string_view typed) override { pushed_back += typed; }

  std::string pushed_back;

 private:
  int descriptor_;
};

// The terminal's side: waits for the queries, then types what a user typed and answers as told.
class FakeTerminal {
 public:
  // `reply` is sent once the attributes query has arrived; empty means a terminal that never answers.
  FakeTerminal(std::string typed_first, std::string reply) {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    EXPECT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    if (!typed_first.empty()) Type(typed_first);
    responder_ = std::thread([this, reply = std::move(reply)] {
      std::string seen;
      while (!stop_ && seen.find("\x1b[c") == std::string::npos) {
        pollfd wait{master_, POLLIN, 0};
        if (::poll(&wait, 1, 20) != 1) continue;
        char buffer[256];
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0) return;
        seen.append(buffer, static_cast<std::size_t>(got));
      }
      queries = seen;
      if (!reply.empty()) Type(reply);
    });
  }
  ~FakeTerminal() {
    stop_ = true;
    if (responder_.joinable()) responder_.join();
    ::close(master_);
    ::close(slave_);
  }
  void Type(std::string_view bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  int program_side() const { return slave_; }
  // After this, `queries` holds what the program sent.
  void WaitUntilAsked() { responder_.join(); }
  std::string queries;

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread responder_;
};

std::string Unread(int descriptor) {
  std::string bytes;
  PtyLink link(descriptor);
  for (int byte; (byte = link.ReadByteWithin(50)) >= 0;) bytes += static_cast<char>(byte);
  return bytes;
}

TEST(TerminalProbeTest, SixelTerminalIsRecognisedAndTypedKeysAreHandedBack) {
  FakeTerminal terminal("x", "\x1b[4;600;800t\x1b[A\x1b[?63;1;2;4;6;9;15;22c");
  PtyLink link(terminal.program_side());
  const TerminalAnswers answers = plotlog::ProbeTerminal(link, 5000);
  terminal.WaitUntilAsked();
  EXPECT_EQ(terminal.queries, plotlog::kTerminalQueries);
  EXPECT_TRUE(answers.device_attributes);
  EXPECT_TRUE(answers.sixel);
  EXPECT_FALSE(answers.kitty);
  EXPECT_EQ(answers.text_area_width, 800);
  EXPECT_EQ(answers.text_area_height, 600);
  EXPECT_EQ(link.pushed_back, "x\x1b[A");
}

TEST(TerminalProbeTest, KittyTerminalIsRecognisedAndLaterKeysStayInTheTerminal) {
  FakeTerminal terminal("", "\x1b_Gi=4711;OK\x1b\\\x1b[6;16;8t\x1b[?62;22cafter");
  PtyLink link(terminal.program_side());
  const TerminalAnswers answers = plotlog::ProbeTerminal(link, 5000);
  terminal.WaitUntilAsked();
  EXPECT_TRUE(answers.kitty);
  EXPECT_FALSE(answers.sixel);
  EXPECT_EQ(answers.cell_width, 8);
  EXPECT_EQ(answers.cell_height, 16);
  EXPECT_EQ(link.pushed_back, "");
  EXPECT_EQ(Unread(terminal.program_side()), "after") << "bytes after the last answer must not be taken";
}

TEST(TerminalProbeTest, SilentTerminalGivesUpAtTheTimeOutKeepingTheKeys) {
  FakeTerminal terminal("q\x1b", "");
  PtyLink link(terminal.program_side());
  const TerminalAnswers answers = plotlog::ProbeTerminal(link, 200);
  terminal.WaitUntilAsked();
  EXPECT_FALSE(answers.device_attributes);
  EXPECT_FALSE(answers.sixel);
  EXPECT_FALSE(answers.kitty);
  EXPECT_EQ(link.pushed_back, "q\x1b");
}

}  // namespace
