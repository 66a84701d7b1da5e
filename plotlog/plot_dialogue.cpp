#include "plotlog/plot_dialogue.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/console_dialogue.h"
#include "common/reading_file.h"
#include "plotlog/graph_layout.h"
#include "plotlog/long_graph.h"

namespace plotlog {

void WriteBanner(common::ConsoleDialogue& console) {
  console.output.ClearScreen();
  console.output.WriteText("***** Display graph of data one piece per line *****");
  console.output.EndLine();
  console.output.EndLine();
}

TypedName AskForReadingFile(common::ConsoleDialogue& console, common::ReadingFileReader& reading_file,
                            const char* given) {
  TypedName name;
  if (given != nullptr) {
    for (const char c : NameFromOption(given)) {
      if (name.length < TypedName::kCapacity) name.text[name.length++] = c;
    }
    name.text[name.length] = '\0';
  } else {
    console.output.WriteText("Input Filename: ");
    name = console.answers.ReadName();
  }
  if (reading_file.OpenReadingFile(name.view()) != 0) {
    console.exit_path.CantOpenExit(name.view(), reading_file.OpenFailureReason());
  }
  return name;
}

GraphQuestions AskForInterval(common::ConsoleDialogue& console, std::optional<IntervalOption> given) {
  GraphQuestions questions;
  if (given) {
    questions.interval_in_minutes = given->in_minutes;
    questions.reading_interval = given->count;
    return questions;
  }
  console.output.WriteText("Interval in minutes, (not seconds), y/n?");
  questions.interval_in_minutes = common::ConsoleAnswers::IsYes(console.answers.ReadAnswerChar());
  questions.reading_interval = console.answers.AskForInteger(questions.interval_in_minutes
                                                                 ? "Minutes between data points: "
                                                                 : "Seconds between data points: ");
  console.errors.CheckIoResult();
  return questions;
}

void RefusePictureOverReadings(common::ConsoleDialogue& console, const PlotOptions& options, const TypedName& name) {
  if (options.png_path == nullptr) return;
  // Compared as files, not as names: another path, a symbolic or a hard link to the readings is
  // the same file, and a picture saved there would replace them. A name that does not exist yet
  // is no file at all.
  const std::filesystem::path readings = name.empty() ? std::filesystem::path("/dev/stdin") : std::filesystem::path(name.c_str());
  std::error_code error;
  if (!std::filesystem::equivalent(readings, options.png_path, error) || error) return;
  std::string reason = "--png ";
  reason += options.png_path;
  reason += name.empty() ? " is the file read as standard input" : " is the reading file " + std::string(name.view());
  reason += ": the picture would replace the readings";
  console.exit_path.RunExitPath(common::ExitRequest{common::kExitUsage, false, 0, {}, reason});
}

void RefuseUnplottable(common::ConsoleDialogue& console, const ReadingTable& table, const TypedName& name,
                       GraphStyle style) {
  // Built whole: a name can be as long as a path, and the line must not be cut.
  const std::string shown = name.empty() ? std::string("standard input") : std::string(name.view());
  std::string reason;
  if (table.count == 0) {
    reason = "No readings in " + shown;
  } else if (style == GraphStyle::kTrueValueAxis && table.bad_count == table.count) {
    reason = "No readings in " + shown +
             (table.count == 1 ? std::string(": its one line is not a number")
                               : ": none of its " + std::to_string(table.count) + " lines is a number");
  } else if (table.count > kMaxGraphReadings && style == GraphStyle::kClassic) {
    // The classic picture has one pixel column per reading and no other way to draw a file.
    reason = "Too many readings in " + shown + " for --classic: " + std::to_string(table.count) + ", at most " +
             std::to_string(kMaxGraphReadings);
  } else if (table.count > kMaxGraphReadings) {
    return;  // the long graph's own check follows once its columns are gathered
  } else if (!GraphArithmeticFits(GraphInputOf(table, GraphQuestions{}, style))) {
    reason = "Readings in " + shown + " are too large to draw";
  } else {
    return;
  }
  console.exit_path.GiveUp(reason);
}

void RefuseUndrawableLongGraph(common::ConsoleDialogue& console, const LongGraphInput& input, const TypedName& name) {
  if (LongGraphFits(input)) return;
  const std::string shown = name.empty() ? std::string("standard input") : std::string(name.view());
  console.exit_path.GiveUp(input.envelope->HasReading() ? "Readings in " + shown + " are too large to draw"
                                                        : "No readings in " + shown);
}

}  // namespace plotlog
