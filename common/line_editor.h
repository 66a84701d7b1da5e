// Editing of one typed line: characters are appended and echoed up to 126 of them, Backspace
// removes the last, Esc removes all, Enter ends the line. Other control keys do nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/key_decoder.h"

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 126;

  // What to show for one key; room for clearing a whole line.
  struct Echo {
    std::array<char, kMaxLength * 3 + 2> text{};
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
