#include "common/writer_questions.h"

#include "common/console_dialogue.h"
#include "common/reading_file.h"

namespace common {

void AskForReadingFile(ConsoleDialogue& console, ReadingFileWriter& writer) {
  console.output.WriteText("Input Filename: ");
  const TypedName name = console.answers.ReadName();
  if (writer.CreateReadingFile(name.view()) != 0) {
    console.exit_path.CantOpenExit(name.view(), writer.OpenFailureReason());
  }
}

bool AskForFahrenheit(ConsoleDialogue& console) {
  console.output.WriteText("Change to degrees F? (y/n)");
  return ConsoleAnswers::IsYes(console.answers.ReadAnswerChar());
}

}  // namespace common
