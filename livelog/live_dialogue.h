// livelog's questions, in the order they are asked.
#pragma once

#include <cstdint>

namespace livelog {

void WriteBanner();
// Asks for the name and creates the file at once; a file that cannot be created ends the program.
void AskForReadingFile();
// The number of readings wanted; 0 or less means "until a key is pressed".
std::int32_t AskForCount();
bool AskForFahrenheit();
void WriteStartLines();

}  // namespace livelog
