// Turns the bytes a terminal sends into the keys the line input knows. Cursor and function keys
// arrive as escape sequences and are recognised whole so that none of their bytes is typed; a
// lone Esc is told from the start of a sequence by the caller's short wait (Timeout()).
#pragma once

#include <cstdint>
#include <optional>

struct Key {
  enum class Kind { kCharacter, kEnter, kBackspace, kEscape, kIgnored };
  Kind kind = Kind::kIgnored;
  unsigned char byte = 0;
};

class KeyDecoder {
 public:
  // A line feed ends a line only where lines come from a file or a pipe, not from a keyboard.
  explicit KeyDecoder(bool line_feed_ends_line) : line_feed_ends_line_(line_feed_ends_line) {}
  void SetLineFeedEndsLine(bool ends) { line_feed_ends_line_ = ends; }
  // The LF of a CR LF pair was taken by the caller itself: a line feed that comes next is a line
  // end of its own.
  void LineFeedTaken() { last_was_carriage_return_ = false; }

  std::optional<Key> Feed(unsigned char byte);
  // No further byte came in time: an open Esc was a key of its own.
  std::optional<Key> Timeout();
  // An Esc or a sequence has begun and more bytes belong to it.
  bool InSequence() const { return state_ != State::kGround; }

 private:
  enum class State { kGround, kEscape, kControlSequence, kSingleShift, kString, kStringEscape };
  Key Classify(unsigned char byte);

  bool line_feed_ends_line_;
  bool last_was_carriage_return_ = false;
  State state_ = State::kGround;
};
