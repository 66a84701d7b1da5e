/*
 * Runs an Xvfb server for one test and drives it through child processes. The constructor checks
 * that every needed program exists, forks Xvfb and reads back the display number it reports; if
 * any step fails, the reason is left in missing_. Screenshot, FindWindow, PressKey, TypeText and
 * ResizeWindow each build a shell command and pass it to Run, which prefixes DISPLAY and hands it
 * to RunCapture. Start forks background programs and records their pids in clients_. FindPicture
 * crops a screenshot to an area and asks compare for an exact sub-image match, and AwaitPicture
 * repeats screenshot and search until the picture appears or vanishes; the destructor ends every
 * client still listed, then the server.
 */
#include "tests/display/virtual_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/display/image_tools.h"

namespace display_test {

namespace {

// Fixed absolute paths, checked by the constructor before anything is started and then used as
// they stand in exec calls and shell commands.
constexpr char kXvfb[] = "/usr/bin/Xvfb";
constexpr char kXdotool[] = "/usr/bin/xdotool";

// Sends SIGTERM and polls for up to 50 × 20 ms = 1 s, then falls back to SIGKILL and a blocking
// wait, so the child is reaped either way. A pid of 0 or less (a failed fork, or a server never
// started) is skipped, which keeps kill from reaching a whole process group.
void EndProcess(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    // With WNOHANG, waitpid returns 0 while the process still runs and its pid once it has ended
    // and been reaped.
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

// Every failure returns early with missing_ set and name_ empty; tests read missing() to skip.
VirtualDisplay::VirtualDisplay(int width, int height) {
  // All five programs are checked before forking, so a missing one leaves no server behind to end.
  for (const char* program : {kXvfb, kXdotool, kImport, kCompare, kConvert}) {
    if (!HaveProgram(program)) {
      missing_ = std::string(program) + " is not installed (apt-get install xvfb xdotool imagemagick)";
      return;
    }
  }
  // Xvfb picks a free display number itself and writes it to the descriptor it is given.
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) {
    missing_ = "no pipe for Xvfb";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The write end's number is passed as text; plain pipe() sets no close-on-exec flag, so the
  // descriptor survives fork and exec into Xvfb.
  const std::string descriptor = std::to_string(pipe_ends[1]);
  // In the child, execl replaces the process; _exit(127) runs only if it fails, and skips the
  // parent's atexit handlers and test teardown.
  server_ = ::fork();
  if (server_ == 0) {
    ::close(pipe_ends[0]);
    ::execl(kXvfb, kXvfb, "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  // The parent has closed its write end, so if Xvfb exits, read sees end of file and the loop
  // stops. Each poll waits up to 10 s for more data, so a silent server fails after 10 s.
  std::string number;
  pollfd wait{pipe_ends[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos && ::poll(&wait, 1, 10000) == 1) {
    char buffer[16];
    const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  // Without a whole line the server is ended and server_ reset, so the destructor does not try to
  // end it a second time.
  if (number.find('\n') == std::string::npos) {
    missing_ = "Xvfb did not start";
    EndProcess(server_);
    server_ = -1;
    return;
  }
  // Xvfb writes, for example, "99\n"; the name becomes ":99", the form DISPLAY takes.
  name_ = ":" + number.substr(0, number.find('\n'));
}

// Clients are ended first, while the server they draw on still runs. Clients that Ended already
// reaped are no longer in the list.
VirtualDisplay::~VirtualDisplay() {
  for (pid_t client : clients_) EndProcess(client);
  EndProcess(server_);
}

// The NAME=value prefix is shell syntax that sets DISPLAY for that one command only.
std::string VirtualDisplay::Run(const std::string& command, int& status) const {
  return RunCapture("DISPLAY=" + name_ + " " + command, status);
}

// arguments[0] must be a full path, because execv does not search PATH. The environment entries
// are NAME=value strings put after DISPLAY is set, so an entry naming DISPLAY overrides it.
pid_t VirtualDisplay::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("DISPLAY", name_.c_str(), 1);
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // A failed fork (-1) is returned to the caller but not recorded.
  if (pid > 0) clients_.push_back(pid);
  return pid;
}

// A signal death is reported the way a shell reports it: SIGTERM (15) gives 143. A program that is
// still running is neither reaped nor removed from clients_.
bool VirtualDisplay::Ended(pid_t pid, int& code) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) != pid) return false;
  code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::erase(clients_, pid);
  return true;
}

// import writes the whole root window to path; its messages go into the captured output, and only
// the exit status decides the result.
bool VirtualDisplay::Screenshot(const std::string& path) const {
  int status = 0;
  Run(std::string(kImport) + " -window root " + ShellQuote(path) + " 2>&1", status);
  return status == 0;
}

bool VirtualDisplay::FindWindow(const std::string& name_pattern, WindowGeometry& geometry, std::chrono::seconds limit) const {
  // A window is found as soon as it exists, before it has its size, and xdotool gives up when a
  // window it looks at goes away meanwhile: ask again until the window is shown.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    // Each round hands timeout the seconds left, rounded up and never below 1; with 2.3 s left it
    // gets 3. The do-while means at least one round always runs.
    const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
    int status = 0;
    const std::string out = Run("timeout " + std::to_string(std::max<long long>(1, left.count())) + " " + kXdotool +
                                    " search --sync --onlyvisible --name " + ShellQuote(name_pattern) +
                                    " getwindowgeometry --shell 2>/dev/null",
                                status);
    std::istringstream lines(out);
    std::string line;
    // found counts only X, Y, WIDTH and HEIGHT; WINDOW sets the id but is not counted. Success
    // needs all four values and a size above 1 × 1.
    int found = 0;
    while (std::getline(lines, line)) {
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = line.substr(0, equals);
      if (key == "WINDOW") geometry.id = line.substr(equals + 1);
      // atoi gives 0 for text that is not a number. Fields are written as lines arrive, so a
      // failed round can leave partial values in geometry.
      const int value = std::atoi(line.c_str() + equals + 1);
      int* field = key == "X" ? &geometry.x : key == "Y" ? &geometry.y : key == "WIDTH" ? &geometry.width
                 : key == "HEIGHT" ? &geometry.height : nullptr;
      if (field != nullptr) {
        *field = value;
        ++found;
      }
    }
    if (found == 4 && geometry.width > 1 && geometry.height > 1) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

namespace {

// Aims at the window's centre: a window at 0,0 of 660 × 546 gets "mousemove 330 273". windowfocus
// is added only when an id is known, so an area from TopLeftOf gets the pointer move alone.
std::string PointAndFocus(const WindowGeometry& window) {
  std::string command = std::string(kXdotool) + " mousemove " + std::to_string(window.x + window.width / 2) + " " +
                        std::to_string(window.y + window.height / 2);
  if (!window.id.empty()) command += " windowfocus " + window.id;
  return command;
}

}  // namespace

// The key goes in the same xdotool invocation, after the move and the focus.
bool VirtualDisplay::PressKey(const WindowGeometry& window, const std::string& key) const {
  int status = 0;
  Run(PointAndFocus(window) + " key " + ShellQuote(key), status);
  return status == 0;
}

bool VirtualDisplay::TypeText(const WindowGeometry& window, const std::string& text) const {
  int status = 0;
  Run(PointAndFocus(window), status);
  if (status != 0) return false;
  // xdotool types a line end as a key that terminals ignore, and "type" takes every word after
  // it as text: each line and each Return go in a command of their own.
  std::size_t start = 0;
  // "data.txt\nn\n5\n" becomes: type data.txt, key Return, type n, key Return, type 5, key Return.
  // In the last round start = 13 = size, so nothing is typed and start moves past the end. An
  // empty line ("a\n\nb") gives two Returns in a row. The first failing command stops the loop.
  while (start <= text.size() && status == 0) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) Run(std::string(kXdotool) + " type --delay 20 " + ShellQuote(text.substr(start, end - start)), status);
    if (end < text.size() && status == 0) Run(std::string(kXdotool) + " key Return", status);
    start = end + 1;
  }
  return status == 0;
}

// The id is cleared so that PointAndFocus does not focus an area. Width and height are capped by
// the window's own, while x and y stay the same.
WindowGeometry TopLeftOf(const WindowGeometry& window, int width, int height) {
  WindowGeometry area = window;
  area.id.clear();
  area.width = std::min(window.width, width);
  area.height = std::min(window.height, height);
  return area;
}

// The new size is stored in window only when xdotool succeeds, so later TopLeftOf areas use it; x
// and y are left as they were.
bool VirtualDisplay::ResizeWindow(WindowGeometry& window, int width, int height) const {
  int status = 0;
  Run(std::string(kXdotool) + " windowsize " + window.id + " " + std::to_string(width) + " " + std::to_string(height),
      status);
  if (status != 0) return false;
  window.width = width;
  window.height = height;
  return true;
}

bool FindPicture(const std::string& screenshot, const WindowGeometry& area, const std::string& picture, int& x,
                 int& y, const std::string& scratch_folder, std::string* why) {
  // Searching the whole screen takes ImageMagick half a minute; the window's own area is enough.
  const std::string crop = scratch_folder + "/area.png";
  // For example, "660x500+0+0". +repage drops the crop's offset, so compare reports positions
  // within the crop, and area.x and area.y are added back afterwards. area.png is overwritten on
  // every call.
  const std::string geometry = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" +
                               std::to_string(area.x) + "+" + std::to_string(area.y);
  int status = 0;
  RunCapture(std::string(kConvert) + " " + ShellQuote(screenshot) + " -crop " + geometry + " +repage " +
                 ShellQuote(crop) + " 2>&1",
             status);
  if (status != 0) {
    if (why != nullptr) *why = "convert could not crop the screenshot";
    return false;
  }
  // compare prints "<differing pixels> @ <x>,<y>" for the best place it found.
  const std::string result = RunCapture(std::string(kCompare) + " -metric AE -subimage-search " + ShellQuote(crop) +
                                            " " + ShellQuote(picture) + " null: 2>&1",
                                        status);
  int differing = -1;
  int at_x = 0;
  int at_y = 0;
  // Success needs all three numbers parsed and zero differing pixels under the AE metric. Any
  // other output, such as an error message, fails and is passed on through why.
  if (std::sscanf(result.c_str(), "%d @ %d,%d", &differing, &at_x, &at_y) != 3 || differing != 0) {
    if (why != nullptr) *why = "compare: " + result;
    return false;
  }
  x = area.x + at_x;
  y = area.y + at_y;
  return true;
}

// Each round reuses one screenshot file and stops as soon as FindPicture's answer equals present.
// A failed screenshot only records why and waits 200 ms. FindPicture leaves why untouched when it
// finds the picture, so the absence case sets why itself.
bool AwaitPicture(const VirtualDisplay& display, const WindowGeometry& area, const std::string& picture, bool present,
                  std::chrono::seconds limit, const std::string& scratch_folder) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const std::string shot = scratch_folder + "/screen.png";
  std::string why;
  do {
    int x = 0;
    int y = 0;
    if (!display.Screenshot(shot)) {
      why = "import could not take a screenshot";
    } else if (FindPicture(shot, area, picture, x, y, scratch_folder, &why) == present) {
      return true;
    } else if (!present) {
      why = "the picture is still there";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (std::chrono::steady_clock::now() < deadline);
  // The last screenshot outlives the scratch folder, for whoever looks into the failure.
  const std::string kept = (std::filesystem::temp_directory_path() /
                            ("display_test_failure_" + std::to_string(::getpid()) + "_" +
                             std::to_string(area.x) + "_" + std::to_string(area.y) + ".png"))
                               .string();
  // The pid and the area's corner in the name keep files from different processes and areas apart.
  // A failed copy, such as when no screenshot was ever taken, is ignored, and the message still
  // names the path.
  std::error_code ignored;
  std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing, ignored);
  std::fprintf(stderr, "last look in %dx%d+%d+%d: %s; screenshot kept as %s\n", area.width, area.height, area.x, area.y,
               why.c_str(), kept.c_str());
  return false;
}

}  // namespace display_test
