#include "pcboard/pcboard_dat.h"

#include <cstdint>

#include "dos/console.h"
#include "dos/file_error_text.h"
#include "dos/text_file.h"
#include "pcboard/pcb_options.h"

namespace talvorin {

namespace {

constexpr int kVersionLine = 1;
constexpr int kCnamesLine = 31;
constexpr int kHighestConfLine = 108;
// Lines past this one are not read.
constexpr int kLastLine = 179;
constexpr int kCnamesCapacity = 45;

// The name is cut to its capacity before the suffix is added: joining first
// raises 303 for a trimmed line of 251 characters or more, which this way
// gives its first 45. Shorter lines give the same name either way.
Text cnames_file_from(const Text& line) {
  return left_part(left_part(all_trim(line), kCnamesCapacity) + ".@@@", kCnamesCapacity);
}

uint16_t highest_conf_from(const Text& line) {
  return static_cast<uint16_t>(text_to_number(all_trim(line)));
}

void take_line(int number, const Text& line) {
  if (number == kCnamesLine) pcb_options.cnames_file = cnames_file_from(line);
  if (number == kHighestConfLine) pcb_options.highest_conf = highest_conf_from(line);
}

// Reads lines 1 to kLastLine; lines past the end of the file read as empty.
// Gives the failure message, or the empty text when all went well.
Text read_lines(DosServices& dos, TextFile file, const Text& name) {
  for (int number = 1; number <= kLastLine; ++number) {
    bool end_of_file = false;
    FileError error = 0;
    Text line = read_line(dos, file, CURRENT_POSITION, &end_of_file, &error);
    if (error != 0) return file_error_text("Error reading ", name, error);
    if (number == kVersionLine && find_text("14.5", line) == 0) {
      return "Error, incorrect PCBoard(tm) version.";
    }
    take_line(number, line);
  }
  return Text();
}

}  // namespace

bool read_pcboard_dat(Host& host, const Text& name) {
  if (!file_exists(host.dos, name)) {
    print_message(host.console, "Error, PCBOARD.DAT filename does not exist.");
    return false;
  }
  TextFile file = 0;
  FileError error = 0;
  if (!open_file(host.dos, name, kReadOnly, kDenyWrite, &file, &error)) {
    print_message(host.console, file_error_text("Error opening ", name, error));
    return false;
  }
  print_message(host.console, "Loading PCBOARD.DAT options...");
  Text failure = read_lines(host.dos, file, name);
  close_file(host.dos, file);
  if (!failure.empty()) {
    print_message(host.console, failure);
    return false;
  }
  return true;
}

}  // namespace talvorin
