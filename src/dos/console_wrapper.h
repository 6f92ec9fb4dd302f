#ifndef TALVORIN_DOS_CONSOLE_WRAPPER_H_
#define TALVORIN_DOS_CONSOLE_WRAPPER_H_

#include <string_view>

#include "dos/console.h"

namespace talvorin {

// A console in front of another that passes every call on: a layer derives
// from it and overrides only what it changes (what it holds, joins or adds).
class ConsoleWrapper : public Console {
 public:
  explicit ConsoleWrapper(Console& target) : target_(target) {}

  void write(std::string_view bytes) override { target_.write(bytes); }
  bool is_terminal() const override { return target_.is_terminal(); }
  bool can_clear_screen() const override { return target_.can_clear_screen(); }
  void note(const Note& note) override { target_.note(note); }
  void write_note(std::string_view line) override { target_.write_note(line); }
  bool notes_join_output() const override { return target_.notes_join_output(); }

 protected:
  Console& target() const { return target_; }

 private:
  Console& target_;
};

}  // namespace talvorin

#endif  // TALVORIN_DOS_CONSOLE_WRAPPER_H_
