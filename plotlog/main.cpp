// plotlog: draws a reading file as a line graph and shows it until a key is pressed.
#include <string>

#include "common/console_dialogue.h"
#include "common/reading_file.h"
#include "plotlog/column_envelope.h"
#include "plotlog/csv_drawn_file.h"
#include "plotlog/display/graph_display.h"
#include "plotlog/followed_file.h"
#include "plotlog/graph_layout.h"
#include "plotlog/graph_picture.h"
#include "plotlog/long_graph.h"
#include "plotlog/plot_dialogue.h"
#include "plotlog/plot_options.h"
#include "plotlog/drawn_file.h"
#include "plotlog/reading_loader.h"
#include "plotlog/reading_table.h"
#include "plotlog/show_graph.h"

namespace {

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
  if (options.csv_path != nullptr && name.empty()) {
    console.exit_path.RunExitPath(common::ExitRequest{common::kExitUsage, false, 0, {},
                                                      "--csv needs the reading file's name: standard input is read once"});
  }
  // 4-5. Minutes or seconds, and the time between readings.
  const plotlog::GraphQuestions questions = plotlog::AskForInterval(console, options.interval);
  // --follow: the file watched from before it is read, so that nothing added meanwhile is missed.
  plotlog::FollowedFile followed(console, name.view(), options, questions, table, picture);
  if (options.follow && !followed.Start()) {
    console.exit_path.GiveUp("Can't follow " + Shown(name) + ": the system cannot watch it for changes");
  }
  plotlog::ChangingPicture* const changing = options.follow ? &followed : nullptr;
  // 6-7. Every line of the file counted, then the lines drawn read again: into the table, and
  // for more than the plot has columns into the columns as well.
  const bool long_file = plotlog::LoadDrawnFile(console, name, options, table, envelope);
  // The lowest and highest reading.
  plotlog::FindReadingRange(table, options.style);
  // 8. Files the graph cannot show are refused while the screen still shows text.
  plotlog::RefuseUnplottable(console, table, name, options.style);
  if (options.csv_path != nullptr) {
    // --csv: every file, short or long, drawn as columns placed by clock time.
    static plotlog::ClockAxisInput clock;
    clock = plotlog::PlaceReadingsByCsvTimes(console, name, options.csv_path, table.count, envelope);
    static plotlog::LongGraphInput timed_graph;
    timed_graph = plotlog::LongGraphInput{&envelope, questions, 1, &clock};
    plotlog::RefuseUndrawableLongGraph(console, timed_graph, name);
    plotlog::ShowGraph(console, table, questions, name, options, display, picture, &timed_graph, changing);
  }
  if (!long_file) {
    // 9. The graph, until a key is pressed; the program ends there.
    plotlog::ShowGraph(console, table, questions, name, options, display, picture, nullptr, changing);
  }
  // The time labels count from the first reading drawn, as the short graph's do, with or
  // without --range.
  const plotlog::LongGraphInput long_graph{&envelope, questions, 1};
  plotlog::RefuseUndrawableLongGraph(console, long_graph, name);
  // 9. The graph, until a key is pressed; the program ends there.
  plotlog::ShowGraph(console, table, questions, name, options, display, picture, &long_graph, changing);
}
