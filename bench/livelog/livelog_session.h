// livelog driven as a user at a terminal would drive it: the dialogue answered, then the console
// lines of the readings awaited one by one.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "tests/support/pty_session.h"

namespace bench {

// Answers the file name, the count and "degrees C"; true once the program has said that it
// starts collecting (it opens the port right after).
bool AnswerLivelogDialogue(testing_support::PtySession& livelog, const std::string& file_name,
                           const std::string& count);

// Waits until the console line of reading `number` is complete, looking at the output from
// `from` on; moves `from` past that line.
bool WaitForReadingLine(testing_support::PtySession& livelog, std::int64_t number, std::size_t& from,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace bench
