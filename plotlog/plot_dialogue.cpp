#include "plotlog/plot_dialogue.h"

#include <cstdio>

#include "common/console_dialogue.h"
#include "common/reading_file.h"
#include "plotlog/graph_layout.h"

namespace plotlog {

namespace CD = ConsoleDialogue;

void WriteBanner() {
  CD::ClearScreen();
  CD::WriteText("***** Display graph of data one piece per line *****");
  CD::EndLine();
  CD::EndLine();
}

TypedName AskForReadingFile() {
  CD::WriteText("Input Filename: ");
  const TypedName name = CD::ReadName();
  if (ReadingFile::OpenReadingFile(name.view()) != 0) CD::CantOpenExit(name.view());
  return name;
}

GraphQuestions AskForInterval() {
  GraphQuestions questions;
  CD::WriteText("Interval in minutes, (not seconds), y/n?");
  questions.interval_in_minutes = CD::IsYes(CD::ReadAnswerChar());
  CD::WriteText(questions.interval_in_minutes ? "Minutes between data points: " : "Seconds between data points: ");
  questions.reading_interval = CD::ReadInteger();
  CD::CheckIoResult();
  return questions;
}

void RefuseUnplottable(const ReadingTable& table, const TypedName& name) {
  const char* shown = name.empty() ? "standard input" : name.c_str();
  char reason[160];
  if (table.count == 0) {
    std::snprintf(reason, sizeof reason, "No readings in %s", shown);
  } else if (table.count > kMaxGraphReadings) {
    std::snprintf(reason, sizeof reason, "Too many readings in %s: %ld, at most %d", shown,
                  static_cast<long>(table.count), static_cast<int>(kMaxGraphReadings));
  } else if (!GraphArithmeticFits(GraphInputOf(table, GraphQuestions{}))) {
    std::snprintf(reason, sizeof reason, "Readings in %s are too large to draw", shown);
  } else {
    return;
  }
  CD::GiveUp(reason);
}

}  // namespace plotlog
