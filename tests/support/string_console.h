#ifndef TALVORIN_TESTS_SUPPORT_STRING_CONSOLE_H_
#define TALVORIN_TESTS_SUPPORT_STRING_CONSOLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos/console.h"

namespace talvorin {

// A console that keeps every byte written to it, and apart from them the
// host's notes: as values, and as the lines standard error says of them,
// each followed by "\n".
class StringConsole : public Console {
 public:
  explicit StringConsole(bool terminal = false) : terminal_(terminal) {}

  void write(std::string_view bytes) override { output_.append(bytes); }
  bool is_terminal() const override { return terminal_; }
  bool can_clear_screen() const override { return terminal_; }
  void note(const Note& note) override {
    given_.push_back(note);
    Console::note(note);
  }
  void write_note(std::string_view line) override {
    notes_.append(line);
    notes_ += '\n';
  }
  bool notes_join_output() const override { return notes_join_output_; }

  void set_terminal(bool terminal) { terminal_ = terminal; }
  // As when the host's notes go to the same pipe or file as the output.
  void set_notes_join_output(bool joined) { notes_join_output_ = joined; }
  const std::string& output() const { return output_; }
  const std::string& notes() const { return notes_; }
  // Every note given, those standard error does not say among them.
  const std::vector<Note>& given() const { return given_; }
  void clear() {
    output_.clear();
    notes_.clear();
    given_.clear();
  }

 private:
  bool terminal_;
  bool notes_join_output_ = false;
  std::string output_;
  std::string notes_;
  std::vector<Note> given_;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_STRING_CONSOLE_H_
