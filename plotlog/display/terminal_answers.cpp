#include "plotlog/display/terminal_answers.h"

namespace plotlog {

namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr unsigned char kBel = 0x07;

// The numbers of a CSI parameter list ("?62;4;22" gives 62, 4, 22). Empty parameters count as
// 0; at most 16 are kept and each stops growing at a million.
std::size_t ParseParameters(std::string_view text, std::array<int, 16>& numbers) {
  std::size_t count = 0;
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (value < 1000000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      if (count < numbers.size()) numbers[count++] = value;
      value = 0;
      any = true;
    }
  }
  if (any && count < numbers.size()) numbers[count++] = value;
  return count;
}

}  // namespace

void TerminalAnswerReader::StartSequence() {
  sequence_length_ = 0;
  sequence_overflow_ = false;
  Keep(kEsc);
  state_ = State::kEscape;
}

void TerminalAnswerReader::Keep(unsigned char byte) {
  if (sequence_length_ < sequence_.size()) {
    sequence_[sequence_length_++] = static_cast<char>(byte);
  } else {
    sequence_overflow_ = true;
  }
}

void TerminalAnswerReader::Type(unsigned char byte) {
  if (typed_length_ < typed_.size()) typed_[typed_length_++] = static_cast<char>(byte);
}

void TerminalAnswerReader::SequenceTyped() {
  for (std::size_t i = 0; i < sequence_length_; ++i) Type(static_cast<unsigned char>(sequence_[i]));
  sequence_length_ = 0;
  state_ = State::kText;
}

void TerminalAnswerReader::ControlSequenceDone() {
  const std::string_view sequence(sequence_.data(), sequence_length_);
  const char final_byte = sequence.back();
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  std::array<int, 16> numbers{};
  const std::size_t count = ParseParameters(parameters, numbers);

  if (final_byte == 'c' && !parameters.empty() && parameters.front() == '?') {
    answers_.device_attributes = true;
    // The first number is the terminal's class; the features follow it.
    for (std::size_t i = 1; i < count; ++i) {
      if (numbers[i] == 4) answers_.sixel = true;
    }
  } else if (final_byte == 't' && count == 3 && numbers[0] == 4) {
    answers_.text_area_height = numbers[1];
    answers_.text_area_width = numbers[2];
  } else if (final_byte == 't' && count == 3 && numbers[0] == 6) {
    answers_.cell_height = numbers[1];
    answers_.cell_width = numbers[2];
  } else {
    SequenceTyped();
    return;
  }
  sequence_length_ = 0;
  state_ = State::kText;
}

void TerminalAnswerReader::StringDone() {
  // ESC _ G <keys> ; <message>: the graphics protocol's reply to the query sent above.
  const std::string_view sequence(sequence_.data(), sequence_length_);
  if (!sequence_overflow_ && sequence.size() > 3 && sequence[1] == '_' && sequence[2] == 'G') {
    const std::string_view body = sequence.substr(3);
    const std::size_t split = body.find(';');
    if (split != std::string_view::npos) {
      const std::string_view keys = body.substr(0, split);
      const std::string_view message = body.substr(split + 1);
      if (keys.find(kGraphicsQueryId) != std::string_view::npos && message.starts_with("OK")) {
        answers_.kitty = true;
      }
    }
  }
  sequence_length_ = 0;
  state_ = State::kText;
}

void TerminalAnswerReader::Take(unsigned char byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEsc) {
        StartSequence();
      } else {
        Type(byte);
      }
      return;
    case State::kEscape:
      if (byte == '[') {
        Keep(byte);
        state_ = State::kControlSequence;
      } else if (byte == 'O') {
        Keep(byte);
        state_ = State::kSingleShift;
      } else if (byte == 'P' || byte == '_' || byte == ']' || byte == '^' || byte == 'X') {
        Keep(byte);
        state_ = State::kString;
      } else if (byte == kEsc) {
        SequenceTyped();
        StartSequence();
      } else {
        Keep(byte);  // Alt with a key
        SequenceTyped();
      }
      return;
    case State::kControlSequence:
      if (byte >= 0x40 && byte <= 0x7e) {
        Keep(byte);
        if (sequence_overflow_) {
          SequenceTyped();
        } else {
          ControlSequenceDone();
        }
      } else if (byte >= 0x20 && byte <= 0x3f) {
        Keep(byte);
      } else {
        // Not a control sequence after all: what came so far was typed, and so is this byte.
        SequenceTyped();
        Take(byte);
      }
      return;
    case State::kSingleShift:
      Keep(byte);
      SequenceTyped();
      return;
    case State::kString:
      if (byte == kEsc) {
        state_ = State::kStringEscape;
      } else if (byte == kBel) {
        StringDone();
      } else {
        Keep(byte);
      }
      return;
    case State::kStringEscape:
      StringDone();
      // ESC \ ends the string; any other ESC both ends it and starts a new sequence.
      if (byte != '\\') {
        StartSequence();
        Take(byte);
      }
      return;
  }
}

void TerminalAnswerReader::Finish() {
  switch (state_) {
    case State::kText:
      return;
    case State::kString:
    case State::kStringEscape:
      break;  // a control string is only ever an answer, even a cut one
    case State::kControlSequence:
      if (sequence_length_ > 2 && sequence_[2] == '?') break;  // the start of the attributes' answer
      SequenceTyped();
      return;
    case State::kEscape:
    case State::kSingleShift:
      SequenceTyped();
      return;
  }
  sequence_length_ = 0;
  state_ = State::kText;
}

}  // namespace plotlog
