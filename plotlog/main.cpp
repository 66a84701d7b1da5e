// plotlog: draws a reading file as a line graph and shows it until a key is pressed.
#include <filesystem>
#include <string>
#include <system_error>

#include "common/console_dialogue.h"
#include "common/reading_file.h"
#include "plotlog/column_envelope.h"
#include "plotlog/display/graph_display.h"
#include "plotlog/followed_file.h"
#include "plotlog/graph_layout.h"
#include "plotlog/graph_picture.h"
#include "plotlog/long_graph.h"
#include "plotlog/plot_dialogue.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_loader.h"
#include "plotlog/reading_spool.h"
#include "plotlog/reading_table.h"
#include "plotlog/show_graph.h"

namespace {

// Only a regular file gives the same bytes when it is opened again; anything else (standard
// input, a pipe, a device) is kept in the spool while it is counted.
bool ReadableTwice(const TypedName& name) {
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(std::filesystem::path(name.c_str()), error) && !error;
}

std::string Shown(const TypedName& name) { return name.empty() ? std::string("standard input") : std::string(name.view()); }

}  // namespace

int main(int argc, char** argv) {
  const plotlog::PlotOptions options = plotlog::ReadCommandLine(argc, argv);
  common::ConsoleDialogue console;
  common::ReadingFileReader reading_file(console.errors);
  console.OpenConsole();
  // The readings, the columns of a long file and the picture (165 KB): fixed room, in static
  // storage rather than on the stack or the heap, however long the file. Zeroed before main
  // runs, nothing to allocate or to fail, and they outlive every step, the exit path included,
  // which ends the program from inside them.
  static plotlog::ReadingTable table;
  static plotlog::ColumnEnvelope envelope;
  static plotlog::GraphPicture picture;
  // 0. A display asked for by name that this place cannot give is refused before any question.
  plotlog::GraphDisplay display(console, options.display);
  // 1. Banner.
  plotlog::WriteBanner(console);
  // 2-3. The file's name, and the file opened at once. A picture that would be saved over it is
  // refused now, before any more questions.
  const TypedName name = plotlog::AskForReadingFile(console, reading_file, options.input);
  plotlog::RefusePictureOverReadings(console, options, name);
  if (options.follow && name.empty()) {
    console.exit_path.RunExitPath(common::ExitRequest{common::kExitUsage, false, 0, {},
                                                      "--follow needs a file's name: standard input cannot be followed"});
  }
  // 4-5. Minutes or seconds, and the time between readings.
  const plotlog::GraphQuestions questions = plotlog::AskForInterval(console, options.interval);
  // --follow: the file watched from before it is read, so that nothing added meanwhile is missed.
  plotlog::FollowedFile followed(console, name.view(), options, questions, table, picture);
  if (options.follow && !followed.Start()) {
    console.exit_path.GiveUp("Can't follow " + Shown(name) + ": the system cannot watch it for changes");
  }
  plotlog::ChangingPicture* const changing = options.follow ? &followed : nullptr;
  // 6. Every line of the file counted, the first ones drawn into the table; what cannot be read
  // twice kept in the spool meanwhile.
  plotlog::ReadingSpool spool;
  if (!ReadableTwice(name)) {
    if (const std::string problem = spool.Create(console.exit_path); !problem.empty()) {
      console.exit_path.GiveUp("Can't keep " + Shown(name) + " to read it twice: " + problem);
    }
  }
  const plotlog::ReadingRange* range = options.range ? &*options.range : nullptr;
  const std::int64_t line_count =
      plotlog::LoadReadings(console, reading_file, table, range, spool.active() ? &spool : nullptr);
  const plotlog::LineSelectionResult selected = plotlog::SelectLines(range, line_count);
  if (line_count > 0 && !selected.error.empty()) {
    console.exit_path.GiveUp("No readings in " + Shown(name) + ": " + std::string(selected.error) + " (" +
                             std::to_string(line_count) + ")");
  }
  table.count = selected.selection.count;
  // 7. The lowest and highest reading.
  plotlog::FindReadingRange(table, options.style);
  // 8. Files the graph cannot show are refused while the screen still shows text.
  plotlog::RefuseUnplottable(console, table, name, options.style);
  if (table.count <= plotlog::kMaxGraphReadings) {
    // 9. The graph, until a key is pressed; the program ends there.
    plotlog::ShowGraph(console, table, questions, name, options, display, picture, nullptr, changing);
  }
  // 8a. More than the plot has columns: the file read again, its drawn lines gathered into the
  // columns, and refused as a whole when it changed meanwhile or cannot be drawn.
  if (spool.active()) {
    if (const std::string problem = spool.Finish(); !problem.empty()) {
      console.exit_path.GiveUp("Can't keep " + Shown(name) + " to read it twice: " + problem);
    }
  }
  const std::string again = spool.name().empty() ? std::string(name.view()) : spool.name();
  if (reading_file.OpenReadingFile(again) != 0) {
    console.exit_path.GiveUp(Shown(name) + " changed while it was read: it cannot be opened again: " +
                             std::string(reading_file.OpenFailureReason()));
  }
  plotlog::GatherColumns(console, reading_file, selected.selection, line_count, envelope, Shown(name));
  spool.Remove();
  // The time labels count from the first reading drawn, as the short graph's do, with or
  // without --range.
  const plotlog::LongGraphInput long_graph{&envelope, questions, 1};
  plotlog::RefuseUndrawableLongGraph(console, long_graph, name);
  // 9. The graph, until a key is pressed; the program ends there.
  plotlog::ShowGraph(console, table, questions, name, options, display, picture, &long_graph, changing);
}
