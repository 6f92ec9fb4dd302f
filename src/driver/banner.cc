#include "driver/banner.h"

#include "config/program_identity.h"
#include "text/text.h"

namespace talvorin {

namespace {

// ANSI: erase the screen, cursor to the top left corner.
constexpr const char* kClearScreen = "\x1b[2J\x1b[H";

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
  print_message(console, Text("usage: ") + kProgramName + " [filename.ext] [/B]");
  print_message(console, "");
  print_message(console, "where: [filename.ext] = name of configuration file");
  print_message(console, "                 [/B] = switch to build CNAMES datafile");
  print_message(console, "");
}

}  // namespace talvorin
