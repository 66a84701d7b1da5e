// What a terminal says about its graphics, read out of the bytes that come back after the
// queries. Those bytes can hold keys the user typed meanwhile; they are kept apart, in order,
// so that they can be handed back to whatever reads the keyboard next.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace plotlog {

// Sent together, in this order. Terminals answer in order, and every terminal answers the last
// one (primary device attributes), so its answer means that no other answer is still coming.
//  - the graphics protocol's query: a 1 x 1 image that is checked, not stored or shown;
//  - the text area's size in pixels (CSI 14 t) and the character cell's size (CSI 16 t);
//  - primary device attributes (CSI c); parameter 4 in the answer means sixel graphics.
inline constexpr std::string_view kGraphicsQueryId = "i=4711";
inline constexpr std::string_view kTerminalQueries =
    "\x1b_Gi=4711,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[14t"
    "\x1b[16t"
    "\x1b[c";

struct TerminalAnswers {
  bool device_attributes = false;  // the last answer came: nothing more is to be waited for
  bool sixel = false;
  bool kitty = false;
  int text_area_width = 0;  // pixels; 0 when not told
  int text_area_height = 0;
  int cell_width = 0;
  int cell_height = 0;
};

// Takes the terminal's bytes one at a time. Answers are recognised by their form: control
// strings (DCS, OSC, APC, ...) and the CSI answers above are never produced by a key; every
// other byte, escape sequences of keys included, is typed input. Holds everything in fixed room.
class TerminalAnswerReader {
 public:
  static constexpr std::size_t kTypedCapacity = 256;

  void Take(unsigned char byte);
  // No more bytes will come. An escape sequence left open was typed (the Escape key alone, or a
  // key's sequence cut short) unless it is plainly the start of an answer.
  void Finish();

  bool Complete() const { return answers_.device_attributes; }
  // An escape sequence or control string has begun and is not finished: more of it is coming.
  bool InSequence() const { return state_ != State::kText; }
  const TerminalAnswers& answers() const { return answers_; }
  std::string_view typed() const { return {typed_.data(), typed_length_}; }

 private:
  enum class State { kText, kEscape, kControlSequence, kSingleShift, kString, kStringEscape };

  void StartSequence();
  void Keep(unsigned char byte);
  void Type(unsigned char byte);
  void SequenceTyped();
  void ControlSequenceDone();
  void StringDone();

  TerminalAnswers answers_;
  State state_ = State::kText;
  std::array<char, 128> sequence_{};
  std::size_t sequence_length_ = 0;
  bool sequence_overflow_ = false;
  std::array<char, kTypedCapacity> typed_{};
  std::size_t typed_length_ = 0;
};

}  // namespace plotlog
