#include "tools/loggersim/simulator.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/loggersim/device_link.h"
#include "tools/loggersim/pty_line.h"

namespace loggersim {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// How often the receiving side is looked at while the last bytes are being taken before an
// unplug; the system gives no notice of a reader emptying its input.
constexpr auto kDrainCheck = std::chrono::milliseconds(10);
constexpr auto kDrainLimit = std::chrono::seconds(5);
// A receiver that keeps up never makes a write wait; the signals are looked at between turns.
constexpr std::int64_t kBytesPerTurn = 4096;

enum class Phase { kWaitOpen, kWaitButton, kSending, kDraining, kUnplugged, kHolding };

class Simulator {
 public:
  Simulator(const RunSettings& settings, ByteSource source)
      : settings_(settings), source_(std::move(source)) {}

  int Run() {
    if (!TakeSignals()) return 1;
    std::string error;
    if ((settings_.named_by_link && !link_.Prepare(settings_.link_path, error)) || !PlugIn(error)) {
      std::fprintf(stderr, "loggersim: %s\n", error.c_str());
      return 1;
    }
    const std::string& name = settings_.named_by_link ? link_.Path() : line_.DevicePath();
    std::printf("%s\n", name.c_str());
    std::fflush(stdout);
    for (;;) {
      if (const int status = Step(); status >= 0) return status;
    }
  }

 private:
  bool TakeSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) sigaddset(&set, number);
    if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return false;
    signals_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signals_ < 0) std::perror("loggersim: signalfd");
    return signals_ >= 0;
  }

  bool PlugIn(std::string& error) {
    if (!line_.Open(error)) return false;
    if (settings_.named_by_link && !link_.PointTo(line_.DevicePath(), error)) return false;
    phase_ = Phase::kWaitOpen;
    blocked_ = false;
    return true;
  }

  // The name goes first, so that whoever sees the hang-up finds it gone.
  void PullCable() {
    if (settings_.named_by_link) link_.Remove();
    line_.Unplug();
  }

  bool Replugging() const { return settings_.replug_after_ms >= 0; }

  // One wait and what follows from it. Returns the exit status once the run is over, else -1.
  int Step() {
    std::array<pollfd, 4> watched{};
    nfds_t count = 0;
    watched[count++] = {signals_, POLLIN, 0};
    watched[count++] = {line_.OpenWatch(), POLLIN, 0};
    const bool watch_keys = phase_ == Phase::kWaitButton && settings_.button_on_enter && keys_open_;
    if (watch_keys) watched[count++] = {STDIN_FILENO, POLLIN, 0};
    nfds_t sender = count;
    if (phase_ == Phase::kSending && blocked_) watched[count++] = {line_.Sender(), POLLOUT, 0};

    timespec timeout{};
    const bool limited = Timeout(timeout);
    if (ppoll(watched.data(), count, limited ? &timeout : nullptr, nullptr) < 0 && errno != EINTR) {
      std::perror("loggersim: ppoll");
      return 1;
    }
    if (watched[0].revents != 0) {
      if (const int status = TakeSignal(); status >= 0) return status;
    }
    if (watched[1].revents != 0) {
      line_.TakeOpenNotices();
      if (line_.EverOpened() && line_.OpenedByOthers() == 0) return 0;  // the receiver is done
      if (phase_ == Phase::kWaitOpen && line_.OpenedByOthers() > 0) Opened();
    }
    if (watch_keys && watched[2].revents != 0) TakeKeys();
    if (sender < count && watched[sender].revents != 0) blocked_ = false;
    return Advance();
  }

  bool Timeout(timespec& timeout) const {
    Clock::time_point until;
    switch (phase_) {
      case Phase::kWaitButton:
        if (settings_.button_on_enter) return false;
        until = opened_at_ + std::chrono::milliseconds(settings_.button_delay_ms);
        break;
      case Phase::kSending:
        if (blocked_) return false;
        until = next_due_;
        break;
      case Phase::kDraining:
        until = Clock::now() + kDrainCheck;
        break;
      case Phase::kUnplugged:
        until = replug_at_;
        break;
      default:
        return false;
    }
    const auto left = std::max(until - Clock::now(), Clock::duration::zero());
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timeout.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    timeout.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    return true;
  }

  int TakeSignal() {
    signalfd_siginfo info{};
    if (read(signals_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return -1;
    // SIGUSR1 pulls the cable; SIGINT, SIGTERM and SIGHUP end the run, which closes our side too.
    PullCable();
    return 0;
  }

  void Opened() {
    opened_at_ = Clock::now();
    if (!settings_.wait_for_button) {
      StartSending();
    } else {
      phase_ = Phase::kWaitButton;
      if (settings_.button_on_enter) {
        std::fprintf(stderr, "loggersim: press Enter to press the datalogger's button\n");
      }
    }
  }

  void TakeKeys() {
    std::array<char, 256> typed;
    const ssize_t count = read(STDIN_FILENO, typed.data(), typed.size());
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
      keys_open_ = false;  // no one can press the button any more; signals still end the run
      return;
    }
    if (count > 0 &&
        std::find(typed.begin(), typed.begin() + count, '\n') != typed.begin() + count) {
      StartSending();
    }
  }

  // The pace, and the bytes before the next unplug, count from here.
  void StartSending() {
    phase_ = Phase::kSending;
    started_ = Clock::now();
    next_due_ = started_;
    sent_ = 0;
  }

  int Advance() {
    const auto now = Clock::now();
    switch (phase_) {
      case Phase::kWaitButton:
        if (!settings_.button_on_enter &&
            now >= opened_at_ + std::chrono::milliseconds(settings_.button_delay_ms)) {
          StartSending();
          return Send();
        }
        return -1;
      case Phase::kSending:
        return Send();
      case Phase::kDraining:
        return Drain();
      case Phase::kUnplugged:
        return now >= replug_at_ ? Replug() : -1;
      default:
        return -1;
    }
  }

  // Writes what is due by now; sets up the next wake.
  int Send() {
    if (blocked_) return -1;
    const std::int64_t turn_ends = sent_ + kBytesPerTurn;
    for (;;) {
      if (UnplugDue()) return StartDraining(Replugging());
      if (sent_ >= turn_ends) {
        next_due_ = Clock::now();
        return -1;
      }
      if (offset_ == piece_.size()) {
        offset_ = 0;
        piece_.clear();
        if (!source_(piece_)) {
          if (settings_.unplug_at_end) return StartDraining(false);
          phase_ = Phase::kHolding;
          return -1;
        }
        continue;
      }
      std::int64_t allowed = static_cast<std::int64_t>(piece_.size() - offset_);
      if (UnplugAhead()) allowed = std::min(allowed, settings_.unplug_after - sent_);
      if (!settings_.fast) {
        const double elapsed = Seconds(Clock::now() - started_).count();
        const auto due =
            static_cast<std::int64_t>(std::floor(elapsed * settings_.bytes_per_second)) + 1;
        if (due <= sent_) {
          next_due_ = started_ + std::chrono::duration_cast<Clock::duration>(Seconds(
                                     static_cast<double>(sent_) / settings_.bytes_per_second));
          return -1;
        }
        allowed = std::min(allowed, due - sent_);
      }
      const ssize_t written =
          write(line_.Sender(), piece_.data() + offset_, static_cast<std::size_t>(allowed));
      if (written < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          blocked_ = true;
          return -1;
        }
        std::perror("loggersim: write");
        return 1;
      }
      offset_ += static_cast<std::size_t>(written);
      sent_ += written;
    }
  }

  // An unplug after N bytes is still to come in this plug-in: always without replugging, else
  // until the last replug, after which the cable stays in.
  bool UnplugAhead() const {
    return settings_.unplug_after >= 0 && (!Replugging() || replugs_ < settings_.replug_times);
  }
  bool UnplugDue() const { return UnplugAhead() && sent_ >= settings_.unplug_after; }

  int StartDraining(bool replug) {
    replug_after_drain_ = replug;
    phase_ = Phase::kDraining;
    drain_until_ = Clock::now() + kDrainLimit;
    empty_checks_ = 0;
    return -1;
  }

  // The cable is pulled once the receiving side has taken everything: twice found empty, since
  // bytes just written may not have reached the device's side at the first look.
  int Drain() {
    empty_checks_ = line_.Unread() == 0 ? empty_checks_ + 1 : 0;
    if (empty_checks_ < 2 && Clock::now() < drain_until_) return -1;
    PullCable();
    if (!replug_after_drain_) return 0;
    phase_ = Phase::kUnplugged;
    replug_at_ = Clock::now() + std::chrono::milliseconds(settings_.replug_after_ms);
    return -1;
  }

  // Nothing was sent while unplugged; a line cut by the pull goes out again whole, so that the
  // receiver, which drops the piece it had, gets every line whole and once.
  int Replug() {
    ++replugs_;
    if (offset_ != piece_.size()) offset_ = 0;
    std::string error;
    if (!PlugIn(error)) {
      std::fprintf(stderr, "loggersim: %s\n", error.c_str());
      return 1;
    }
    return -1;
  }

  RunSettings settings_;
  ByteSource source_;
  PtyLine line_;
  DeviceLink link_;
  int signals_ = -1;
  Phase phase_ = Phase::kWaitOpen;
  bool keys_open_ = true;
  bool blocked_ = false;
  std::string piece_;
  std::size_t offset_ = 0;
  std::int64_t sent_ = 0;
  Clock::time_point opened_at_;
  Clock::time_point started_;
  Clock::time_point next_due_;
  Clock::time_point drain_until_;
  int empty_checks_ = 0;
  bool replug_after_drain_ = false;
  Clock::time_point replug_at_;
  int replugs_ = 0;
};

}  // namespace

int RunSimulator(const RunSettings& settings, ByteSource source) {
  return Simulator(settings, std::move(source)).Run();
}

}  // namespace loggersim
