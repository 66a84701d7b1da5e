#include "common/writer_questions.h"

#include "common/console_dialogue.h"
#include "common/reading_file.h"

namespace WriterQuestions {

void AskForReadingFile() {
  ConsoleDialogue::WriteText("Input Filename: ");
  const TypedName name = ConsoleDialogue::ReadName();
  if (ReadingFile::CreateReadingFile(name.view()) != 0) {
    ConsoleDialogue::CantOpenExit(name.view(), ReadingFile::OpenFailureReason());
  }
}

bool AskForFahrenheit() {
  ConsoleDialogue::WriteText("Change to degrees F? (y/n)");
  return ConsoleDialogue::IsYes(ConsoleDialogue::ReadAnswerChar());
}

}  // namespace WriterQuestions
