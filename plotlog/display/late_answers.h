// Answers to the graphics queries that arrive after the choice of display stopped waiting for
// them (a slow remote link): they come while the graph is shown, and must not be taken for the
// key that ends it.
#pragma once

#include "plotlog/display/terminal_probe.h"
#include "plotlog/views/key_filter.h"

namespace plotlog {

class LateAnswerFilter final : public KeyFilter {
 public:
  // `pending`: the terminal was asked and its last answer has not come yet. Without one nothing
  // is read: a waiting key is left where it is.
  LateAnswerFilter(TerminalLink& link, bool pending) : link_(&link), pending_(pending) {}

  // Reads what waits (and the rest of an answer under way), drops the answers and gives every
  // typed byte back to the terminal in the order typed. Once the last answer has come, it reads
  // nothing more.
  bool RealKeyWaiting() override;
  bool pending() const { return pending_; }

 private:
  TerminalLink* link_;
  bool pending_;
};

}  // namespace plotlog
