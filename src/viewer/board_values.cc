/*
 * Works through three files in turn, each one naming the next: the configuration file fills the
 * global settings, settings.pcboard_dat leads to PCBOARD.DAT, which fills the global pcb_options,
 * and pcb_options.cnames_file leads to the conference names. Both globals are set back to their
 * defaults before they are filled, and stay filled after the call. Trouble with the configuration
 * file ends the whole read with an error. Trouble further along only puts a reason in
 * not_from_board, so a board that is set up in part still gives what it has.
 */
#include "viewer/board_values.h"

#include "config/settings.h"
#include "config/settings_reader.h"
#include "database/cnames_layout.h"
#include "dos/machine.h"
#include "pcboard/pcb_options.h"
#include "pcboard/pcboard_dat.h"
#include "text/bytes.h"
#include "text/text.h"
#include "viewer/file_bytes.h"
#include "viewer/silent_console.h"

namespace talvorin {

namespace {

constexpr std::size_t kConferenceNameSize = kCnamesItems[0].size;

// The main board's name: conference 0's, the first record's text up to its
// first NUL.
bool read_main_conference_name(DosServices& dos, std::string* name, std::string* error) {
  const std::string file = pcb_options.cnames_file.str();
  std::string bytes;
  if (!read_file_bytes(dos, file, file, &bytes, error)) return false;
  // The head and the whole name field must be there, since the view below is made from a bare
  // pointer and a size, which check nothing.
  if (bytes.size() < kCnamesHeadSize + kConferenceNameSize) {
    *error = file + " holds no conference";
    return false;
  }
  const std::string_view field(bytes.data() + kCnamesHeadSize, kConferenceNameSize);
  *name = std::string(field.substr(0, nul_at(field.data(), field.size())));
  return true;
}

void read_conference_values(Machine& machine, const SilentConsole& console,
                            const std::string& config, CallerValues* caller) {
  // Starts from defaults, so that no option of an earlier read stays when PCBOARD.DAT is not named
  // or not read.
  pcb_options = PcbOptions();
  if (settings.pcboard_dat.empty()) {
    const std::string why = config + " has no PCBOARD= line";
    caller->not_from_board["NUMCONF"] = why;
    caller->not_from_board["CONFNAME"] = why;
    return;
  }
  if (!read_pcboard_dat(machine, settings.pcboard_dat)) {
    const std::string why =
        "cannot read " + settings.pcboard_dat.str() + ": " + console.last_message();
    caller->not_from_board["NUMCONF"] = why;
    caller->not_from_board["CONFNAME"] = why;
    return;
  }
  // Kept even when the name below cannot be had: the two values come from different files and fail
  // apart.
  caller->values["NUMCONF"] = std::to_string(pcb_options.highest_conf);
  std::string name;
  std::string why;
  if (read_main_conference_name(machine.dos, &name, &why)) {
    caller->values["CONFNAME"] = name;
  } else {
    caller->not_from_board["CONFNAME"] = why;
  }
}

}  // namespace

bool read_board_values(DosServices& dos, const std::string& config, CallerValues* caller,
                       std::string* cnfn_file, std::string* error) {
  if (config.size() > Text::kCapacity) {
    *error = "the configuration file's name is longer than 255 characters";
    return false;
  }
  // Read first for an error of its own; the reader then opens it again.
  std::string bytes;
  if (!read_file_bytes(dos, config, config, &bytes, error)) return false;
  SilentConsole console;
  Machine machine{dos, console};
  // Must come before config_path is set and the file is read, as it wipes both.
  settings = Settings();
  // Found before its DRIVE lines apply, as the main program finds it.
  settings.config_path = dos.host_file_name(config);
  if (!read_settings(machine, Text(config))) {
    *error = "cannot read " + config + ": " + console.last_message();
    return false;
  }
  *cnfn_file = settings.cnfn_file.str();
  if (settings.bbs_name.empty()) {
    caller->not_from_board["BOARDNAME"] = config + " has no BBSNAME= line";
  } else {
    caller->values["BOARDNAME"] = settings.bbs_name.str();
  }
  // Needs the settings just read, and the DOS drives as their DRIVE lines map them, to find
  // PCBOARD.DAT. It gives no failure back: its reasons are in caller.
  read_conference_values(machine, console, config, caller);
  return true;
}

}  // namespace talvorin
