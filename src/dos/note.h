#ifndef TALVORIN_DOS_NOTE_H_
#define TALVORIN_DOS_NOTE_H_

#include <cstdint>
#include <string>

namespace talvorin {

// What a note of the host's voice is for. Code decides by the kind, never
// by a note's words.
enum class NoteKind : uint8_t {
  kWarning,  // something the run met that the sysop should look at; it goes on
  kReason,   // after a failure's message: why it failed
  kRemedy,   // after a failure's message: what to do
  kAccount,  // what a stage met or decided: said by --check alone
};

// One note, as a value: the stages give them to the console, which says
// them on standard error (note_lines.h), holds them or keeps them for
// --check.
struct Note {
  NoteKind kind = NoteKind::kWarning;
  // The file (its DOS name, or its host path where it was named so) or the
  // key ("MAXSEC=") the note is about; empty for the run or its command
  // line.
  std::string about;
  // The words of text that name what it is about ("C:\PCB\GEN\CNFN
  // (/srv/bbs/PCB/GEN/CNFN)"), where the same words could be said of
  // another file: such notes in a row are said as one line. Empty for none.
  std::string subject;
  // The whole line, without the program's name and "warning: ".
  std::string text;

  friend bool operator==(const Note&, const Note&) = default;
};

inline Note warning(std::string about, std::string text, std::string subject = "") {
  return Note{NoteKind::kWarning, std::move(about), std::move(subject), std::move(text)};
}
inline Note reason(std::string about, std::string text) {
  return Note{NoteKind::kReason, std::move(about), "", std::move(text)};
}
inline Note remedy(std::string about, std::string text) {
  return Note{NoteKind::kRemedy, std::move(about), "", std::move(text)};
}
inline Note account(std::string about, std::string text) {
  return Note{NoteKind::kAccount, std::move(about), "", std::move(text)};
}

}  // namespace talvorin

#endif  // TALVORIN_DOS_NOTE_H_
