// The one way to write to the console. Every write acts on a break or a request to end that is
// pending after it, the same for every caller: the dialogue, progress shown in place, a graph.
#pragma once

#include <cstdint>
#include <string_view>

namespace common {

class ExitPath;

class ConsoleOutput {
 public:
  explicit ConsoleOutput(ExitPath& exit_path) : exit_path_(exit_path) {}

  void ClearScreen();
  void WriteText(std::string_view text);
  void EndLine();
  // Right-justified in a field of the given width; a narrower field gives the text alone.
  void WriteInteger(std::int64_t value, int width);
  // Bytes that do not move the dialogue's line on: escape sequences, a picture, a line redrawn
  // in place. The line an end's message may have to start stays as the dialogue left it.
  void WriteInPlace(std::string_view bytes);

  // The last text the dialogue wrote did not end its line.
  bool MidLine() const { return mid_line_; }
  void NoteLineEnded() { mid_line_ = false; }

 private:
  void AfterOutput();

  ExitPath& exit_path_;
  // Whether the last text written left the cursor inside a line, so that an end's message can
  // start a line of its own.
  bool mid_line_ = false;
};

}  // namespace common
