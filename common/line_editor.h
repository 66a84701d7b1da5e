// Editing of one typed line: characters are appended and echoed up to the longest line an answer
// can be (a whole path), Backspace removes the last, Esc removes all, Enter ends the line. A
// character that finds the line full is refused with the bell, so that what is shown is what is
// kept. Other control keys do nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/key_decoder.h"
#include "common/typed_name.h"

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = kLongestTypedLine;

  // What to show for one key; room for clearing a whole line. Left uninitialised: one is made for
  // every key, and only its first `length` characters are ever looked at.
  struct Echo {
    std::array<char, kMaxLength * 3 + 2> text;
    std::size_t length = 0;
    std::string_view view() const { return {text.data(), length}; }
    void Append(std::string_view piece) {
      for (char c : piece) {
        if (length < text.size()) text[length++] = c;
      }
    }
  };

  // Returns true when the key ended the line.
  bool Feed(const Key& key, Echo& echo);
  std::string_view line() const { return {chars_.data(), length_}; }
  void Clear() { length_ = 0; }

 private:
  void EraseLast(Echo& echo);

  std::array<char, kMaxLength> chars_{};
  std::size_t length_ = 0;
};
