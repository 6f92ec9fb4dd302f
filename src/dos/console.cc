#include "dos/console.h"

#include "dos/note_lines.h"

namespace talvorin {

namespace {

// The name the host knows the program by, as a shell's error lines start.
constexpr std::string_view kProgram = "talvorin";

}  // namespace

void Console::note(const Note& note) {
  if (said_on_standard_error(note)) write_note(note_line(kProgram, note));
}

void print_message(Console& console, const Text& text) {
  console.write("\r\n");
  console.write(text.view());
}

}  // namespace talvorin
