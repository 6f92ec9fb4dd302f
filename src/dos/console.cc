#include "dos/console.h"

#include <string>

#include "dos/escaped_controls.h"

namespace talvorin {

namespace {

// The name the host knows the program by, as a shell's error lines start.
constexpr std::string_view kNotePrefix = "talvorin: ";

}  // namespace

void print_message(Console& console, const Text& text) {
  console.write("\r\n");
  console.write(text.view());
}

void print_note(Console& console, std::string_view text) {
  std::string line(kNotePrefix);
  line += escaped_controls(text);
  console.write_note(line);
}

}  // namespace talvorin
