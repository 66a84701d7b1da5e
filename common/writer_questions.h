// The questions both programs that write a reading file ask, in their words.
#pragma once

namespace WriterQuestions {

// "Input Filename: ", and the file created (or emptied) at once; a file that cannot be created
// ends the program with "Can't open " and the name.
void AskForReadingFile();
// "Change to degrees F? (y/n)": true for an answer that begins with Y or y.
bool AskForFahrenheit();

}  // namespace WriterQuestions
