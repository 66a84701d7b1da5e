/*
 * Drives livelog through a pseudo-terminal: one call answers the start-up dialogue, the other
 * follows the console reading by reading, using a cursor the caller keeps between calls.
 */
#include "bench/livelog/livelog_session.h"

#include "bench/support/bench_row.h"

namespace bench {

bool AnswerLivelogDialogue(testing_support::PtySession& livelog, const std::string& file_name,
                           const std::string& count) {
  if (!livelog.WaitFor("Input Filename: ")) return false;
  livelog.Send(file_name + "\r");
  if (!livelog.WaitFor("# readings: ")) return false;
  livelog.Send(count + "\r");
  if (!livelog.WaitFor("(y/n)")) return false;
  livelog.Send("n\r");
  return livelog.WaitFor("abort collection");
}

bool WaitForReadingLine(testing_support::PtySession& livelog, std::int64_t number, std::size_t& from,
                        std::chrono::milliseconds limit) {
  // Reading 7 gives "    7 -": the number is right-aligned in five columns.
  const std::string start = Text("%5lld -", static_cast<long long>(number));
  if (!livelog.WaitFor(start, limit, from)) return false;
  const std::size_t at = livelog.Output().find(start, from);
  // Waiting for the line feed keeps a partly printed line from counting.
  if (!livelog.WaitFor("\n", limit, at)) return false;
  // Moving past the line feed stops the next search from matching this line again.
  from = livelog.Output().find('\n', at) + 1;
  return true;
}

}  // namespace bench
