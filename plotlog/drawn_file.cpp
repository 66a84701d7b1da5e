#include "plotlog/drawn_file.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "common/console_dialogue.h"
#include "plotlog/graph_layout.h"
#include "plotlog/plot_dialogue.h"
#include "plotlog/reading_lines.h"
#include "plotlog/reading_loader.h"
#include "plotlog/reading_spool.h"

namespace plotlog {

namespace {

// Only a regular file gives the same bytes when it is opened again; anything else (standard
// input, a pipe, a device) is kept in the spool while it is counted.
bool ReadableTwice(const TypedName& name) {
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(std::filesystem::path(name.c_str()), error) && !error;
}

std::string Shown(const TypedName& name) { return name.empty() ? std::string("standard input") : std::string(name.view()); }

}  // namespace

bool LoadDrawnFile(common::ConsoleDialogue& console, const TypedName& name, const PlotOptions& options,
                   ReadingTable& table, ColumnEnvelope& envelope) {
  // The buffer of 64 KB in static storage, as the table is.
  static ReadingLines lines;
  // Every line counted; what cannot be read twice kept in the spool meanwhile.
  ReadingSpool spool;
  // A followed file is being written: a last line without its end is left for the next picture,
  // and lines added between the two passes for the next load.
  const bool being_written = options.follow;
  if (ReadableTwice(name)) {
    if (!lines.Open(name.view(), being_written)) console.exit_path.CantOpenExit(name.view(), "");
  } else {
    if (const std::string problem = spool.Create(console.exit_path); !problem.empty()) {
      console.exit_path.GiveUp("Can't keep " + Shown(name) + " to read it twice: " + problem);
    }
    // A named pipe or device is read where the dialogue found it, by its name once more.
    if (name.empty()) {
      lines.OpenStandardInput();
    } else if (!lines.Open(name.view(), being_written)) {
      console.exit_path.CantOpenExit(name.view(), "");
    }
  }
  const std::int64_t line_count = CountReadingLines(console, lines, spool.active() ? &spool : nullptr);
  const ReadingRange* range = options.range ? &*options.range : nullptr;
  const LineSelectionResult selected = SelectLines(range, line_count);
  if (line_count > 0 && !selected.error.empty()) {
    console.exit_path.GiveUp("No readings in " + Shown(name) + ": " + std::string(selected.error) + " (" +
                             std::to_string(line_count) + ")");
  }
  const bool long_file = selected.selection.count > kMaxGraphReadings;
  // An empty file, or one too long for the classic picture, is refused before it is read again.
  table.count = selected.selection.count;
  if (table.count == 0 || (long_file && options.style == GraphStyle::kClassic)) {
    RefuseUnplottable(console, table, name, options.style);
  }
  // The lines drawn, read again: into the table, and for more than the plot has columns into
  // the columns as well; a file that changed meanwhile is refused as a whole.
  if (spool.active()) {
    if (const std::string problem = spool.Finish(); !problem.empty()) {
      console.exit_path.GiveUp("Can't keep " + Shown(name) + " to read it twice: " + problem);
    }
  }
  const std::string again = spool.name().empty() ? std::string(name.view()) : spool.name();
  if (!lines.Open(again, being_written)) {
    console.exit_path.GiveUp(Shown(name) + " changed while it was read: it cannot be opened again");
  }
  const DrawnLines drawn = ReadDrawnLines(lines, selected.selection, line_count, being_written, table,
                                          long_file ? &envelope : nullptr, &console.output);
  if (drawn.error != 0) {
    console.errors.SetPendingError(drawn.error);
    console.errors.CheckIoResult();
  }
  if (!drawn.problem.empty()) console.exit_path.GiveUp(drawn.changed ? Shown(name) + " " + drawn.problem : drawn.problem);
  spool.Remove();
  return long_file;
}

}  // namespace plotlog
