/*
 * Draws either the long graph or the table's own graph into the picture, saves it as a PNG when a
 * path is given, and shows it until a key is pressed. After the display it names the lines that
 * are not readings again, then ends the program. A picture that cannot be written ends the program
 * at once through the exit path.
 */
#include "plotlog/show_graph.h"

#include <string>
#include <string_view>

#include "common/console_dialogue.h"
#include "plotlog/bad_line_note.h"
#include "plotlog/graph_layout.h"
#include "plotlog/png_writer.h"

namespace plotlog {

namespace {

// A failed write goes to GiveUp with one line that names the path and the reason.
void SavePicture(common::ConsoleDialogue& console, const PlanarScreen& screen, const char* path) {
  const PngResult saved = WriteScreenPng(screen, path);
  if (!saved.ok()) {
    const std::string reason = "Can't write the picture to " + std::string(path) + ": " + saved.message;
    console.exit_path.GiveUp(reason);
  }
}

}  // namespace

void SaveGraphPicture(common::ConsoleDialogue& console, const PlotOptions& options, const GraphPicture& picture) {
  if (options.png_path != nullptr) SavePicture(console, picture.screen, options.png_path);
}

void ShowGraph(common::ConsoleDialogue& console, const ReadingTable& table, const GraphQuestions& questions, const TypedName& name,
               const PlotOptions& options, GraphDisplay& display, GraphPicture& picture,
               const LongGraphInput* long_graph, ChangingPicture* changing) {
  // A given long graph takes the place of the table's graph. The table still feeds the note about
  // lines that are not readings.
  if (long_graph != nullptr) {
    DrawLongGraph(*long_graph, picture.screen, picture.labels);
  } else {
    DrawGraph(GraphInputOf(table, questions, options.style), picture.screen, picture.labels);
  }
  // The picture is saved before any display, and also when there is none.
  SaveGraphPicture(console, options, picture);
  if (display.kind() != DisplayKind::kNone) {
    display.ShowUntilKey(picture.screen, picture.labels,
                         name.empty() ? std::string_view("standard input") : name.view(), changing);
    // A display that took the whole terminal may have covered the "Error in data" lines (a
    // terminal without an alternate screen loses them): they are named again below the graph.
    if (const std::string note = BadLineNote(table, options.style); !note.empty()) {
      console.output.WriteText(note);
      console.output.EndLine();
    }
  }
  // Both paths end here, with or without a display, so ShowGraph never returns.
  console.exit_path.EndProgram(common::kExitOrderly);
}

}  // namespace plotlog
