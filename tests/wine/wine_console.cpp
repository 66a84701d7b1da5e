#include "tests/wine/wine_console.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>

namespace wine {

std::string WineSetup::Program(const std::string& name) const {
  return windows_build + "/" + name + "/" + name + ".exe";
}

testing_support::PtySession::Options WineProgram(const WineSetup& setup, const std::string& exe,
                                                 const std::string& folder,
                                                 const std::vector<std::string>& arguments) {
  testing_support::PtySession::Options options;
  // The shell sets the terminal and becomes Wine, so the session's process is Wine's, and then
  // the program's: its exit status is the program's exit code.
  options.arguments = {"/bin/sh", "-c", "stty raw isig && exec \"$0\" \"$@\"", setup.wine, exe};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.working_directory = folder;
  options.environment = {"WINEPREFIX=" + setup.windows_build + "/wine-prefix", "WINEDEBUG=-all", "TERM=xterm",
                         "DISPLAY=", "WAYLAND_DISPLAY="};
  return options;
}

std::string ConsoleText(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  std::size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] != '\x1b') {
      text.push_back(raw[i++]);
      continue;
    }
    if (i + 1 < raw.size() && raw[i + 1] == '[') {
      // Control sequence: parameters and intermediates, then one final byte from @ to ~.
      std::size_t end = i + 2;
      while (end < raw.size() && (raw[end] < '@' || raw[end] > '~')) ++end;
      if (end == raw.size()) break;  // cut off: the rest comes with the next read
      if (raw[end] == 'C') {
        const std::string count(raw.substr(i + 2, end - i - 2));
        const int blanks = count.empty() ? 1 : std::atoi(count.c_str());
        text.append(static_cast<std::size_t>(blanks > 0 ? blanks : 1), ' ');
      }
      i = end + 1;
    } else if (i + 1 < raw.size() && raw[i + 1] == ']') {
      // Operating system command (the window's title): up to BEL or ESC backslash.
      const std::size_t bell = raw.find('\a', i);
      const std::size_t string_end = raw.find("\x1b\\", i + 2);
      const std::size_t end = std::min(bell, string_end == std::string_view::npos ? string_end : string_end + 1);
      if (end == std::string_view::npos) break;
      i = end + 1;
    } else {
      i += 2;
    }
  }
  return text;
}

bool WaitForText(testing_support::PtySession& session, std::string_view text, std::chrono::milliseconds limit,
                 std::size_t from) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const std::string shown = ConsoleText(session.Output());
    if (shown.size() > from && shown.find(text, from) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > deadline || session.Ended()) {
      return ConsoleText(session.Output()).find(text, from) != std::string::npos;
    }
    ::poll(nullptr, 0, 20);  // the session reads the terminal only when asked
  }
}

bool AnswerQuestions(testing_support::PtySession& session,
                     const std::vector<std::pair<std::string, std::string>>& questions_and_answers) {
  std::size_t from = 0;
  for (const auto& [question, answer] : questions_and_answers) {
    if (!WaitForText(session, question, std::chrono::seconds(20), from)) return false;
    from = ConsoleText(session.Output()).find(question, from) + question.size();
    session.Send(answer + "\r");
  }
  return true;
}

}  // namespace wine
