/*
 * Turns notes into lines for standard error and merges runs of warnings that differ only in the
 * subject they name. NoteJoiner stands before a target console and holds such warnings back. A
 * different note for standard error, a console write or a ready-made line flushes them first, so
 * the target gets these in order.
 */
#include "dos/note_lines.h"

#include "dos/escaped_controls.h"
#include "text/word_list.h"

namespace talvorin {

namespace {

// The text without the first place its subject is named at.
std::string without_subject(const Note& note) {
  std::string text = note.text;
  const std::size_t at = text.find(note.subject);
  if (at != std::string::npos) text.erase(at, note.subject.size());
  return text;
}

// Whether next says what first says, of another file.
bool says_the_same(const Note& first, const Note& next) {
  return first.kind == NoteKind::kWarning && next.kind == NoteKind::kWarning &&
         !first.subject.empty() && !next.subject.empty() && first.subject != next.subject &&
         without_subject(first) == without_subject(next);
}

}  // namespace

bool said_on_standard_error(const Note& note) {
  return note.kind != NoteKind::kAccount;
}

std::string note_words(const Note& note) {
  const std::string text = escaped_controls(note.text);
  return note.kind == NoteKind::kWarning ? "warning: " + text : text;
}

std::string note_line(std::string_view program, const Note& note) {
  return std::string(program) + ": " + note_words(note);
}

Note joined(const std::vector<Note>& notes) {
  if (notes.empty()) return Note{};
  if (notes.size() == 1) return notes.front();
  Note said = notes.front();
  std::vector<std::string> abouts{said.about};
  std::vector<std::string> others;
  for (std::size_t k = 1; k < notes.size(); ++k) {
    abouts.push_back(notes[k].about);
    others.push_back(notes[k].subject);
  }
  // The full stop gives way to the addition: "A is empty." and "B is empty." become "A is empty;
  // the same of B."
  if (!said.text.empty() && said.text.back() == '.') said.text.pop_back();
  said.text += "; the same of " + listed(others) + ".";
  said.about = listed(abouts);
  return said;
}

void NoteJoiner::write(std::string_view bytes) {
  flush();
  target().write(bytes);
}

void NoteJoiner::note(const Note& note) {
  // What standard error does not say keeps no warnings apart.
  if (!said_on_standard_error(note)) return target().note(note);
  // Comparing with the first is enough, as the others held have already matched it.
  if (!held_.empty() && says_the_same(held_.front(), note)) {
    held_.push_back(note);
    return;
  }
  flush();
  // Held even when alone, since only a later note shows whether a run begins here.
  if (note.kind == NoteKind::kWarning && !note.subject.empty()) {
    held_.push_back(note);
    return;
  }
  target().note(note);
}

void NoteJoiner::write_note(std::string_view line) {
  flush();
  target().write_note(line);
}

void NoteJoiner::flush() {
  if (held_.empty()) return;
  const Note said = joined(held_);
  // The joined note is a value of its own, so the run can be emptied before the target is called.
  held_.clear();
  target().note(said);
}

}  // namespace talvorin
