#include "plotlog/show_graph.h"

#include <memory>
#include <string>

#include "common/console_dialogue.h"
#include "plotlog/bad_line_note.h"
#include "plotlog/graph_layout.h"
#include "plotlog/png_writer.h"

namespace plotlog {

namespace {

// The picture is 150 KB: it lives for the whole run, not on the stack.
PlanarScreen screen;
GraphLabels labels;

void SavePicture(const char* path) {
  const PngResult saved = WriteScreenPng(screen, path);
  if (!saved.ok()) {
    const std::string reason = "Can't write the picture to " + std::string(path) + ": " + saved.message;
    ConsoleDialogue::GiveUp(reason);
  }
}

}  // namespace

DisplayChoice ChooseGraphDisplay(const PlotOptions& options) {
  DisplayChoice choice = ChooseDisplay(options.display);
  if (!choice.unavailable.empty()) ConsoleDialogue::GiveUp(choice.unavailable);
  return choice;
}

void ShowGraph(const ReadingTable& table, const GraphQuestions& questions, const TypedName& name,
               const PlotOptions& options, const DisplayChoice& display) {
  DrawGraph(GraphInputOf(table, questions, options.style), screen, labels);
  if (options.png_path != nullptr) SavePicture(options.png_path);
  if (display.kind != DisplayKind::kNone) {
    const std::unique_ptr<GraphView> view = MakeGraphView(display);
    view->Show(screen, labels, name.empty() ? std::string_view("standard input") : name.view());
    view->WaitForKey();
    view->Close();
    // A display that took the whole terminal may have covered the "Error in data" lines (a
    // terminal without an alternate screen loses them): they are named again below the graph.
    if (const std::string note = BadLineNote(table, options.style); !note.empty()) {
      ConsoleDialogue::WriteText(note);
      ConsoleDialogue::EndLine();
    }
  }
  ConsoleDialogue::EndProgram(ConsoleDialogue::kExitOrderly);
}

}  // namespace plotlog
