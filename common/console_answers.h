// Answers taken from typed lines as from a text: a read takes characters of the current line and
// asks for a new line only when it needs more. Keys are edited on the line as they are typed.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/key_decoder.h"
#include "common/typed_name.h"
#include "common/typed_text.h"

namespace common {

class ConsoleOutput;
class ExitPath;
class KeyWaits;
class PendingError;

class ConsoleAnswers {
 public:
  ConsoleAnswers(ConsoleOutput& output, KeyWaits& keys, ExitPath& exit_path, PendingError& errors)
      : keyboard_lines_(output, keys, exit_path), output_(output), errors_(errors) {}
  ConsoleAnswers(const ConsoleAnswers&) = delete;
  ConsoleAnswers& operator=(const ConsoleAnswers&) = delete;

  TypedName ReadName();
  unsigned char ReadAnswerChar();
  // The full 32-bit value; a text that is not a whole number leaves pending code 106 and gives 0.
  std::int32_t ReadInteger();
  // Writes the prompt and reads a whole number. On a terminal a text that is not one is answered
  // with "Please type a whole number." and the prompt again; without a terminal (answers from a
  // file or a pipe) it leaves pending code 106 and gives 0, as ReadInteger does.
  std::int32_t AskForInteger(std::string_view prompt);
  static bool IsYes(unsigned char answer) { return answer == 'Y' || answer == 'y'; }

 private:
  class KeyboardLines final : public LineSource {
   public:
    KeyboardLines(ConsoleOutput& output, KeyWaits& keys, ExitPath& exit_path)
        : output_(output), keys_(keys), exit_path_(exit_path) {}
    void TypeLine(TypedLine& line) override;

   private:
    std::optional<Key> NextKey();

    ConsoleOutput& output_;
    KeyWaits& keys_;
    ExitPath& exit_path_;
    // Kept from line to line: the LF of a CR LF pair from a file arrives after its line ended.
    KeyDecoder decoder_{false};
  };

  KeyboardLines keyboard_lines_;
  TypedText typed_text_{keyboard_lines_};
  ConsoleOutput& output_;
  PendingError& errors_;
};

}  // namespace common
