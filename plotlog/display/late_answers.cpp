#include "plotlog/display/late_answers.h"

namespace plotlog {

bool LateAnswerFilter::RealKeyWaiting() {
  if (!pending_) return true;
  int byte = link_->ReadByteWithin(0);
  // Nothing to read although input was said to wait: the input has ended, which ends the graph.
  if (byte < 0) return true;
  // Everything there now is read, so that typed bytes go back in their order; the typed room of
  // the reader bounds it.
  TerminalAnswerReader reader;
  while (byte >= 0) {
    reader.Take(static_cast<unsigned char>(byte));
    if (reader.typed().size() >= TerminalAnswerReader::kTypedCapacity) break;
    byte = link_->ReadByteWithin(reader.InSequence() ? kAnswerRestMilliseconds : 0);
  }
  reader.Finish();
  if (reader.Complete()) pending_ = false;
  if (reader.typed().empty()) return false;
  link_->ReturnToTerminal(reader.typed());
  return true;
}

}  // namespace plotlog
