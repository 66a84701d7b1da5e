// plotlog: draws a reading file as a line graph and shows it until a key is pressed.
#include "common/console_dialogue.h"
#include "plotlog/plot_dialogue.h"
#include "plotlog/plot_options.h"
#include "plotlog/reading_loader.h"
#include "plotlog/show_graph.h"

namespace {

plotlog::ReadingTable table;
plotlog::GraphQuestions questions;

}  // namespace

int main(int argc, char** argv) {
  const plotlog::PlotOptions options = plotlog::ReadCommandLine(argc, argv);
  ConsoleDialogue::OpenConsole();
  // 0. A display asked for by name that this place cannot give is refused before any question.
  const plotlog::DisplayChoice display = plotlog::ChooseGraphDisplay(options);
  // 1. Banner.
  plotlog::WriteBanner();
  // 2-3. The file's name, and the file opened at once. A picture that would be saved over it is
  // refused now, before any more questions.
  const TypedName name = plotlog::AskForReadingFile();
  plotlog::RefusePictureOverReadings(options, name);
  // 4-5. Minutes or seconds, and the time between readings.
  questions = plotlog::AskForInterval();
  // 6. Every line of the file into the table.
  plotlog::LoadReadings(table);
  // 7. The lowest and highest reading.
  plotlog::FindReadingRange(table, options.style);
  // 8. Files the graph cannot show are refused while the screen still shows text.
  plotlog::RefuseUnplottable(table, name, options.style);
  // 9. The graph, until a key is pressed; the program ends there.
  plotlog::ShowGraph(table, questions, name, options, display);
}
