/*
 * Queues what a run says while holding_ is set, and otherwise hands each call straight to
 * target(). release replays the queue in the order it was filled, drop passes on part of it; both
 * leave the queue empty and holding_ false, so later calls go straight through.
 */
#include "driver/held_console.h"

#include "dos/note_lines.h"

namespace talvorin {

void HeldConsole::write(std::string_view bytes) {
  if (!holding_) return target().write(bytes);
  held_.push_back(Said{Said::kBytes, std::string(bytes), Note{}});
}

void HeldConsole::note(const Note& note) {
  if (!holding_) return target().note(note);
  held_.push_back(Said{Said::kNote, "", note});
}

void HeldConsole::write_note(std::string_view line) {
  if (!holding_) return target().write_note(line);
  held_.push_back(Said{Said::kLine, std::string(line), Note{}});
}

void HeldConsole::release() {
  holding_ = false;
  for (const Said& said : held_) {
    switch (said.what) {
      case Said::kBytes:
        target().write(said.text);
        break;
      case Said::kLine:
        target().write_note(said.text);
        break;
      case Said::kNote:
        target().note(said.note);
        break;
    }
  }
  // run_dos_program releases once more when a run ends; the emptied queue keeps it from repeating
  // anything.
  held_.clear();
}

void HeldConsole::drop() {
  // What the stages met is the account of the run, which is not what it
  // says.
  for (const Said& said : held_) {
    if (said.what == Said::kNote && !said_on_standard_error(said.note)) target().note(said.note);
  }
  held_.clear();
  holding_ = false;
}

}  // namespace talvorin
