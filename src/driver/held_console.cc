#include "driver/held_console.h"

namespace talvorin {

void HeldConsole::write(std::string_view bytes) {
  if (!holding_) return console_.write(bytes);
  held_.push_back(Said{false, std::string(bytes)});
}

void HeldConsole::write_note(std::string_view line) {
  if (!holding_) return console_.write_note(line);
  held_.push_back(Said{true, std::string(line)});
}

void HeldConsole::release() {
  holding_ = false;
  for (const Said& said : held_) {
    if (said.note) {
      console_.write_note(said.text);
    } else {
      console_.write(said.text);
    }
  }
  held_.clear();
}

void HeldConsole::drop() {
  held_.clear();
  holding_ = false;
}

}  // namespace talvorin
