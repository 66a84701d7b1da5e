#include "common/command_line.h"

#include <cstdio>
#include <cstdlib>

#include "common/console_dialogue.h"

namespace {

[[noreturn]] void UsageError(const ProgramDescription& program, const char* problem, std::string_view word) {
  std::fprintf(stderr, "%.*s: %s '%.*s'\nTry '%.*s --help' for more information.\n",
               static_cast<int>(program.name.size()), program.name.data(), problem, static_cast<int>(word.size()),
               word.data(), static_cast<int>(program.name.size()), program.name.data());
  std::exit(ConsoleDialogue::kExitUsage);
}

}  // namespace

void ParseCommandLine(int argc, char** argv, const ProgramDescription& program, std::span<const CommandOption> options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-h") {
      std::fwrite(program.help.data(), 1, program.help.size(), stdout);
      std::exit(ConsoleDialogue::kExitOrderly);
    }
    if (word == "--version") {
      std::printf("%.*s %.*s\n", static_cast<int>(program.name.size()), program.name.data(),
                  static_cast<int>(kSuiteVersion.size()), kSuiteVersion.data());
      std::exit(ConsoleDialogue::kExitOrderly);
    }
    if (!word.starts_with("-")) UsageError(program, "takes no file arguments (it asks for the file name); unexpected", word);

    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const CommandOption* match = nullptr;
    for (const CommandOption& option : options) {
      if (option.name == name) match = &option;
    }
    if (match == nullptr) UsageError(program, "unknown option", word);
    if (equals != std::string_view::npos) {
      *match->value = argv[i] + equals + 1;
    } else if (i + 1 < argc) {
      *match->value = argv[++i];
    } else {
      UsageError(program, "option needs a value:", word);
    }
    if (**match->value == '\0') UsageError(program, "option needs a value:", name);
  }
}
