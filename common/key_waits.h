// The key test and the waits for a key: the keyboard is looked at, never taken from, and every
// wait blocks on the console and the signals alone.
#pragma once

namespace common {

class ExitPath;

class KeyWaits {
 public:
  explicit KeyWaits(ExitPath& exit_path) : exit_path_(exit_path) {}

  // The console is a terminal: there is a keyboard, and keys can end waits. Without one there is
  // no key, and the end of the answers' input ends nothing.
  bool HasKeyboard() const;
  // True when a key waits (or the break key was pressed); the key is not taken.
  bool KeyWaiting() const;
  // Something shown that has to be drawn again after the terminal changed size or came back from
  // a stop.
  using RedrawProcedure = void (*)(void* context);
  // Blocks until KeyWaiting() would be true. Acts on requests to end that arrive meanwhile, and
  // has the picture redrawn when the terminal asks for it.
  void WaitForKey(RedrawProcedure redraw = nullptr, void* context = nullptr);
  // Ends the program for a signal that asked it to end, and handles stops; called by every wait.
  // True when the terminal changed size or came back from a stop.
  bool ActOnSignals();

 private:
  ExitPath& exit_path_;
};

}  // namespace common
