#ifndef TALVORIN_DRIVER_HELD_CONSOLE_H_
#define TALVORIN_DRIVER_HELD_CONSOLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos/console.h"
#include "dos/console_wrapper.h"

namespace talvorin {

// The console of a run that may yet turn out to have nothing to do
// (--if-changed): while holding, it keeps what the run says, bytes and
// notes in their order; released, it says all of it and passes on from
// then on; dropped, it says nothing of it, and passes on only the notes of
// the account of the run, which standard error does not say. Not holding,
// it passes every call on at once.
class HeldConsole : public ConsoleWrapper {
 public:
  HeldConsole(Console& console, bool holding) : ConsoleWrapper(console), holding_(holding) {}

  void write(std::string_view bytes) override;
  void note(const Note& note) override;
  void write_note(std::string_view line) override;

  void release();
  void drop();

 private:
  // Bytes of the console, a line of the host's voice, or a note.
  struct Said {
    enum { kBytes, kLine, kNote } what;
    std::string text;
    Note note;
  };

  bool holding_;
  std::vector<Said> held_;
};

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_HELD_CONSOLE_H_
