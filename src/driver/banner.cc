#include "driver/banner.h"

#include <array>
#include <string>

#include "config/program_identity.h"
#include "text/text.h"

namespace talvorin {

namespace {

// ANSI: erase the screen, cursor to the top left corner.
constexpr const char* kClearScreen = "\x1b[2J\x1b[H";

constexpr const char* kHostOptions =
    "options, before the file name:\n"
    "  --check          report what a run would read and use, and whether it would\n"
    "                   end \"Done!\"; writes nothing\n"
    "  --if-changed     run only when the menu or the database is older than a file\n"
    "                   it is made from, or missing\n"
    "  --wait=SECONDS   wait up to SECONDS for another run that holds a file or the\n"
    "                   database folder, instead of ending with #32\n"
    "  --help, -h       this text\n"
    "  --version, -V    the version\n"
    "\n"
    "See man talvorin for the whole story.\n";

// The usage text, its last line empty.
std::array<Text, 5> usage_lines() {
  return {Text("usage: ") + kProgramName + " [filename.ext] [/B]", Text(),
          "where: [filename.ext] = name of configuration file",
          "                 [/B] = switch to build CNAMES datafile", Text()};
}

}  // namespace

void show_banner(Console& console) {
  // In a pipe, a log file or on a dumb terminal the escape sequence would
  // only be noise.
  if (console.can_clear_screen()) console.write(kClearScreen);
  print_message(console, Text(kProgramName) + " v." + kProgramVersion + " - " +
                             "Conference Directory Generator" + " for PCBoard(tm) v.14.5a");
  print_message(console, "Writes the conference join menu of a board from its conference files.");
  print_message(console, "");
}

void show_usage(Console& console) {
  for (const Text& line : usage_lines()) print_message(console, line);
}

void show_help(Console& console) {
  std::string text;
  for (const Text& line : usage_lines()) text += line.str() + "\n";
  text += kHostOptions;
  console.write(text);
}

}  // namespace talvorin
