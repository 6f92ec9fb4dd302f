/*
 * Gathers what is written through the Console interface into two growing strings, one for output
 * and one for notes, and answers the questions about terminal, screen clearing and joined notes
 * with false.
 */
#ifndef TALVORIN_FUZZ_CAPTURED_CONSOLE_H_
#define TALVORIN_FUZZ_CAPTURED_CONSOLE_H_

#include <string>
#include <string_view>

#include "dos/console.h"

namespace talvorin::fuzz {

// Keeps what the program prints, for the targets' checks.
class CapturedConsole : public Console {
 public:
  void write(std::string_view bytes) override { output_.append(bytes); }
  bool is_terminal() const override { return false; }
  bool can_clear_screen() const override { return false; }
  // Adds the line end itself, so "a" then "b" is kept as "a\nb\n"; write() adds nothing to its
  // bytes.
  void write_note(std::string_view line) override {
    notes_.append(line);
    notes_ += '\n';
  }
  bool notes_join_output() const override { return false; }
  // The reference follows the live string, so later writes show through it.
  const std::string& output() const { return output_; }
  const std::string& notes() const { return notes_; }

 private:
  std::string output_;
  std::string notes_;
};

}  // namespace talvorin::fuzz

#endif  // TALVORIN_FUZZ_CAPTURED_CONSOLE_H_
