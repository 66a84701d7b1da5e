// livelog's questions, in the order they are asked.
#pragma once

#include <cstdint>

namespace livelog {

void WriteBanner();
// The number of readings wanted; 0 or less means "until a key is pressed".
std::int32_t AskForCount();
void WriteStartLines();

}  // namespace livelog
