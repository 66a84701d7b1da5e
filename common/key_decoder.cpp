/*
 * Decodes terminal bytes one at a time with a small state machine. In the ground state a byte is
 * classified into a key; an Esc opens states that swallow control sequences, single shifts and
 * terminal report strings until their terminator. Timeout() turns a pending Esc into a key. The
 * carriage-return flag carries across calls so that a CR LF pair yields a single Enter.
 */
#include "common/key_decoder.h"

namespace {
constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kLineFeed = 0x0A;
}  // namespace

Key KeyDecoder::Classify(unsigned char byte) {
  // The previous byte's flag is read before it is overwritten for this byte.
  const bool after_carriage_return = last_was_carriage_return_;
  last_was_carriage_return_ = byte == kCarriageReturn;
  if (byte == kCarriageReturn) return {Key::Kind::kEnter, byte};
  if (byte == kLineFeed) {
    // CR LF from a file is one line end, not two.
    if (line_feed_ends_line_ && !after_carriage_return) return {Key::Kind::kEnter, byte};
    return {Key::Kind::kIgnored, byte};
  }
  if (byte == 0x08 || byte == 0x7F) return {Key::Kind::kBackspace, byte};
  if (byte < 0x20) return {Key::Kind::kIgnored, byte};
  return {Key::Kind::kCharacter, byte};
}

std::optional<Key> KeyDecoder::Feed(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      if (byte == kEsc) {
        // An escape sequence breaks a CR LF pair, so a line feed after it counts as a line end on
        // its own.
        last_was_carriage_return_ = false;
        state_ = State::kEscape;
        return std::nullopt;
      }
      return Classify(byte);
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kControlSequence;
      } else if (byte == 'O') {
        state_ = State::kSingleShift;
      } else if (byte == 'P' || byte == ']' || byte == '_' || byte == '^' || byte == 'X') {
        state_ = State::kString;  // a terminal report; none of it is typing
      } else if (byte == kEsc) {
        // The state stays kEscape, so the second Esc is judged by the byte that comes after it.
        return Key{Key::Kind::kEscape, kEsc};  // the first Esc stood alone; the second may start a sequence
      } else {
        state_ = State::kGround;  // Alt with a key: no character of its own
      }
      return std::nullopt;
    case State::kControlSequence:
      // A control sequence ends at its final byte: the up arrow, Esc [ A, ends at 'A'.
      if (byte >= 0x40 && byte <= 0x7E) state_ = State::kGround;
      return std::nullopt;
    case State::kSingleShift:
      // A single shift takes exactly one more byte, as in Esc O P.
      state_ = State::kGround;
      return std::nullopt;
    case State::kString:
      // A string ends on BEL or on Esc followed by a backslash.
      if (byte == 0x07) state_ = State::kGround;
      else if (byte == kEsc) state_ = State::kStringEscape;
      return std::nullopt;
    case State::kStringEscape:
      state_ = byte == '\\' ? State::kGround : State::kString;
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Key> KeyDecoder::Timeout() {
  const bool lone_escape = state_ == State::kEscape;
  state_ = State::kGround;
  if (lone_escape) return Key{Key::Kind::kEscape, kEsc};
  return std::nullopt;
}
