// dumplog's questions, in the order they are asked.
#pragma once

namespace dumplog {

void WriteBanner();
// Asks for the name and creates the file at once; a file that cannot be created ends the program.
void AskForReadingFile();
bool AskForFahrenheit();
void WriteButtonRequest();

}  // namespace dumplog
