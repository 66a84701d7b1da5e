// What waits on the console is not always typed: a terminal that answered the graphics queries
// too late for the choice of display sends its answers while the graph is shown. A filter takes
// such bytes away before anything counts as the key that ends the graph.
#pragma once

namespace plotlog {

class KeyFilter {
 public:
  virtual ~KeyFilter() = default;
  // Called when input waits on the console. Takes away what was not typed and gives everything
  // typed back to the terminal, in order; true when a key (or the end of input) still waits.
  virtual bool RealKeyWaiting() = 0;
};

}  // namespace plotlog
