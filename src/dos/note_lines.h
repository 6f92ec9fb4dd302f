#ifndef TALVORIN_DOS_NOTE_LINES_H_
#define TALVORIN_DOS_NOTE_LINES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/console.h"
#include "dos/console_wrapper.h"
#include "dos/note.h"

namespace talvorin {

// The one place where notes become lines of standard error, for both
// programs.

// Whether standard error says the note: all but what --check alone reports.
bool said_on_standard_error(const Note& note);

// The note's words as a line says them, without the program's name:
// "warning: " before a warning, every control byte written out
// (escaped_controls.h).
std::string note_words(const Note& note);

// The line of program ("talvorin", "cnfnview"): "talvorin: " and the words.
std::string note_line(std::string_view program, const Note& note);

// Warnings in a row that say the same of other files, as one: the first's
// words, then "; the same of" and the others' subjects. Empty notes for
// none.
Note joined(const std::vector<Note>& notes);

// A console in front of another that says the same warning about several
// files in a row once (joined), and passes everything else on as it comes.
class NoteJoiner : public ConsoleWrapper {
 public:
  explicit NoteJoiner(Console& target) : ConsoleWrapper(target) {}
  ~NoteJoiner() override { flush(); }
  NoteJoiner(const NoteJoiner&) = delete;
  NoteJoiner& operator=(const NoteJoiner&) = delete;

  void write(std::string_view bytes) override;
  void note(const Note& note) override;
  void write_note(std::string_view line) override;

  // Says the warnings it holds.
  void flush();

 private:
  std::vector<Note> held_;
};

}  // namespace talvorin

#endif  // TALVORIN_DOS_NOTE_LINES_H_
