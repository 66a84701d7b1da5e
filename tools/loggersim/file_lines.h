// The lines a file gives the live stream. A file is split as a reading file is read: a line ends
// at CR LF, at a CR alone or at a line feed alone, and a Ctrl-Z ends the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace loggersim {

// --file: each line without the blanks around it, sent as written; empty lines are skipped.
std::vector<std::string> ValuesOfReadingFile(std::string_view contents);

// --replay: the logger that wrote the file, line for line. A line that holds a reading gives
// its value; any other line (the "  ----" of a line that held no temperature, an empty line)
// keeps its place as `bad_text`, so that a reading's position, which is its time, stays true.
std::vector<std::string> ReplayOfReadingFile(std::string_view contents, std::string_view bad_text);

// Without the blanks, tabs and line ends around it.
std::string_view Trimmed(std::string_view text);

}  // namespace loggersim
