// plotlog: draws a reading file as a line graph and shows it until a key is pressed.
#include "common/console_dialogue.h"
#include "common/reading_file.h"
#include "plotlog/display/graph_display.h"
#include "plotlog/graph_picture.h"
#include "plotlog/plot_dialogue.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_loader.h"
#include "plotlog/reading_table.h"
#include "plotlog/show_graph.h"

int main(int argc, char** argv) {
  const plotlog::PlotOptions options = plotlog::ReadCommandLine(argc, argv);
  common::ConsoleDialogue console;
  common::ReadingFileReader reading_file(console.errors);
  console.OpenConsole();
  // The readings and the picture (150 KB): fixed room, in static storage rather than on the stack
  // or the heap. Zeroed before main runs, nothing to allocate or to fail, and they outlive every
  // step, the exit path included, which ends the program from inside them.
  static plotlog::ReadingTable table;
  static plotlog::GraphPicture picture;
  // 0. A display asked for by name that this place cannot give is refused before any question.
  plotlog::GraphDisplay display(options.display);
  // 1. Banner.
  plotlog::WriteBanner(console);
  // 2-3. The file's name, and the file opened at once. A picture that would be saved over it is
  // refused now, before any more questions.
  const TypedName name = plotlog::AskForReadingFile(console, reading_file);
  plotlog::RefusePictureOverReadings(console, options, name);
  // 4-5. Minutes or seconds, and the time between readings.
  const plotlog::GraphQuestions questions = plotlog::AskForInterval(console);
  // 6. Every line of the file into the table.
  plotlog::LoadReadings(console, reading_file, table);
  // 7. The lowest and highest reading.
  plotlog::FindReadingRange(table, options.style);
  // 8. Files the graph cannot show are refused while the screen still shows text.
  plotlog::RefuseUnplottable(console, table, name, options.style);
  // 9. The graph, until a key is pressed; the program ends there.
  plotlog::ShowGraph(console, table, questions, name, options, display, picture);
}
