// The questions both programs that write a reading file ask, in their words. An answer already
// given as an option is not asked: its prompt is not shown and nothing is read for it.
#pragma once

#include <optional>
#include <string>

namespace common {

class ConsoleDialogue;
class ReadingFileWriter;

// "Input Filename: " (or the name given), and the file opened or created at once (an existing
// one keeps its bytes until the first reading is written; with `append` it keeps them for good
// and the readings are added after them); a file that cannot be opened ends the program with
// "Can't open " and the name, and the system's reason on the next line.
void AskForReadingFile(ConsoleDialogue& console, ReadingFileWriter& writer,
                       const std::optional<std::string>& given = std::nullopt, bool append = false);
// "Change to degrees F? (y/n)": true for an answer that begins with Y or y.
bool AskForFahrenheit(ConsoleDialogue& console, std::optional<bool> given = std::nullopt);

}  // namespace common
