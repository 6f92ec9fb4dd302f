#ifndef TALVORIN_DRIVER_HELD_CONSOLE_H_
#define TALVORIN_DRIVER_HELD_CONSOLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos/console.h"

namespace talvorin {

// The console of a run that may yet turn out to have nothing to do
// (--if-changed): while holding, it keeps what the run says, bytes and
// notes in their order; released, it says all of it and passes on from
// then on; dropped, it says nothing of it, and passes on only the notes of
// the account of the run, which standard error does not say. Not holding,
// it passes every call on at once.
class HeldConsole : public Console {
 public:
  HeldConsole(Console& console, bool holding) : console_(console), holding_(holding) {}

  void write(std::string_view bytes) override;
  void note(const Note& note) override;
  void write_note(std::string_view line) override;
  bool is_terminal() const override { return console_.is_terminal(); }
  bool can_clear_screen() const override { return console_.can_clear_screen(); }
  bool notes_join_output() const override { return console_.notes_join_output(); }

  void release();
  void drop();

 private:
  // Bytes of the console, a line of the host's voice, or a note.
  struct Said {
    enum { kBytes, kLine, kNote } what;
    std::string text;
    Note note;
  };

  Console& console_;
  bool holding_;
  std::vector<Said> held_;
};

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_HELD_CONSOLE_H_
