/*
 * Asks the two questions both reading-file writers need, unless an option already answered them.
 * The file is opened or created as soon as its name is known; if the system refuses it, the
 * console's exit path ends the program with the writer's reason.
 */
#include "common/writer_questions.h"

#include "common/console_dialogue.h"
#include "common/reading_file.h"

namespace common {

void AskForReadingFile(ConsoleDialogue& console, ReadingFileWriter& writer, const std::optional<std::string>& given,
                       bool append) {
  TypedName name;
  if (given) {
    for (const char c : *given) {
      // A given name is copied only up to the capacity, leaving room for the closing NUL.
      if (name.length < TypedName::kCapacity) name.text[name.length++] = c;
    }
    name.text[name.length] = '\0';
  } else {
    console.output.WriteText("Input Filename: ");
    name = console.answers.ReadName();
  }
  const std::uint16_t error = append ? writer.AppendToReadingFile(name.view()) : writer.CreateReadingFile(name.view());
  if (error != 0) console.exit_path.CantOpenExit(name.view(), writer.OpenFailureReason());
}

bool AskForFahrenheit(ConsoleDialogue& console, std::optional<bool> given) {
  if (given) return *given;
  console.output.WriteText("Change to degrees F? (y/n)");
  return ConsoleAnswers::IsYes(console.answers.ReadAnswerChar());
}

}  // namespace common
