#include "pcboard/pcboard_dat.h"

#include <cstdint>
#include <string>

#include "config/failure_report.h"
#include "config/name_origin.h"
#include "config/settings.h"
#include "dos/console.h"
#include "dos/failure_explanation.h"
#include "dos/note.h"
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
// What of line 1 an explanation quotes.
constexpr std::size_t kQuotedLength = 60;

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

// How the reading of lines 1 to kLastLine ended.
struct Reading {
  FileError error = 0;  // of the failed read
  bool wrong_version = false;
  Text version_line;
  int lines = kLastLine;  // lines the file holds, as far as read
};

// The number of lines of a file whose end a read of line number met: an
// empty line there is only the end after the last line end.
int line_count(int number, const Text& line) {
  return line.empty() ? number - 1 : number;
}

// Reads lines 1 to kLastLine; lines past the end of the file read as empty.
Reading read_lines(DosServices& dos, TextFile file) {
  Reading reading;
  bool ended = false;
  for (int number = 1; number <= kLastLine; ++number) {
    bool end_of_file = false;
    Text line = read_line(dos, file, CURRENT_POSITION, &end_of_file, &reading.error);
    if (reading.error != 0) return reading;
    if (number == kVersionLine) reading.version_line = line;
    if (number == kVersionLine && find_text("14.5", line) == 0) {
      reading.wrong_version = true;
      return reading;
    }
    if (end_of_file && !ended) reading.lines = line_count(number, line);
    ended = ended || end_of_file;
    take_line(number, line);
  }
  return reading;
}

// A line of the file as an explanation quotes it: a long line cut. Its
// control bytes are written out with the rest of the note.
std::string quoted(const Text& line) {
  const std::string_view shown = line.view().substr(0, kQuotedLength);
  return "\"" + std::string(shown) + (shown.size() < line.view().size() ? "...\"" : "\"");
}

std::string config_on_host(DosServices& dos) {
  return host_name_of(dos, config_file_name());
}

void explain_missing(Machine& machine, const Text& name) {
  if (!name.empty()) {
    explain_missing_file(machine, name.view(), key_origin(machine.dos, "PCBOARD="));
    return;
  }
  machine.console.note(reason("PCBOARD=", "no PCBOARD= line with a value in " +
                                              config_on_host(machine.dos) +
                                              ": add one naming PCBoard's PCBOARD.DAT, such as "
                                              "PCBOARD=C:\\PCB\\PCBOARD.DAT."));
}

void explain_version(Machine& machine, const Text& name, const Text& line) {
  std::string read = line.empty() ? "is empty" : "reads " + quoted(line);
  machine.console.note(reason(name.str(), "line 1 of " +
                                              named_with_host_path(machine.dos, name.view()) + " " +
                                              read + ", without \"14.5\"."));
  machine.console.note(remedy(name.str(),
                              "the program reads the PCBOARD.DAT of PCBoard 14.5 only: check that "
                              "PCBOARD= in " +
                                  config_on_host(machine.dos) + " names it."));
}

// A run goes on with the lines missing read as empty, but PCBoard's own file
// is never this short.
void warn_if_short(Machine& machine, const Text& name, int lines) {
  if (lines >= kHighestConfLine) return;
  std::string ends =
      named_with_host_path(machine.dos, name.view()) + " ends after line " + std::to_string(lines);
  if (lines < kCnamesLine) {
    ends += ", before line 31 (the CNAMES file) and line 108 (the highest conference number)";
  } else {
    ends += ", before line 108 (the highest conference number)";
  }
  machine.console.note(
      warning(name.str(), ends + ", which read as empty: a build takes the main board alone."));
  machine.console.note(warning("PCBOARD=", "check that PCBOARD= in " + config_on_host(machine.dos) +
                                               " names PCBoard's whole PCBOARD.DAT."));
}

}  // namespace

bool read_pcboard_dat(Machine& machine, const Text& name) {
  if (!file_exists(machine.dos, name)) {
    print_message(machine.console, "Error, PCBOARD.DAT filename does not exist.");
    explain_missing(machine, name);
    return false;
  }
  TextFile file = 0;
  FileError error = 0;
  if (!open_file(machine.dos, name, kReadOnly, kDenyWrite, &file, &error)) {
    report_file_error(machine, "Error opening ", name, error, key_origin(machine.dos, "PCBOARD="));
    return false;
  }
  print_message(machine.console, "Loading PCBOARD.DAT options...");
  Reading reading = read_lines(machine.dos, file);
  close_file(machine.dos, file);
  if (reading.error != 0) {
    report_file_error(machine, "Error reading ", name, reading.error,
                      key_origin(machine.dos, "PCBOARD="));
    return false;
  }
  if (reading.wrong_version) {
    print_message(machine.console, "Error, incorrect PCBoard(tm) version.");
    explain_version(machine, name, reading.version_line);
    return false;
  }
  warn_if_short(machine, name, reading.lines);
  machine.console.note(
      account(name.str(), "line 1, the version line: " + quoted(reading.version_line)));
  machine.console.note(
      account(name.str(), "line 31 names the CNAMES file " + pcb_options.cnames_file.str() +
                              ", and line 108 gives " + std::to_string(pcb_options.highest_conf) +
                              " as the highest conference number: a build takes conferences 0 to " +
                              std::to_string(pcb_options.highest_conf)));
  return true;
}

NameOrigin cnames_origin(DosServices& dos) {
  return configured_origin(dos, "named on line " + std::to_string(kCnamesLine) + " of " +
                                    named_with_host_path(dos, settings.pcboard_dat.view()));
}

}  // namespace talvorin
