// The questions both programs that write a reading file ask, in their words.
#pragma once

namespace common {

class ConsoleDialogue;
class ReadingFileWriter;

// "Input Filename: ", and the file opened or created at once (an existing one keeps its bytes
// until the first reading is written); a file that cannot be opened
// ends the program with "Can't open " and the name, and the system's reason on the next line.
void AskForReadingFile(ConsoleDialogue& console, ReadingFileWriter& writer);
// "Change to degrees F? (y/n)": true for an answer that begins with Y or y.
bool AskForFahrenheit(ConsoleDialogue& console);

}  // namespace common
