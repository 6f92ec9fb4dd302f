// The configuration file: any bytes read as the program's own KEY=value file.
#include <string_view>

#include "config/settings.h"
#include "config/settings_reader.h"
#include "dos/machine.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_drive.h"
#include "tests/support/string_console.h"

namespace talvorin::fuzz {

namespace {

// Reads the global settings, so it must run after read_settings(); the limits hold for any input,
// an empty file included.
void check_capacities() {
  fuzz_check(settings.pcboard_dat.length() <= 65, "pcboard_dat over 65 characters");
  fuzz_check(settings.conf_dbf_dir.length() <= 65, "conf_dbf_dir over 65 characters");
  fuzz_check(settings.cnfn_file.length() <= 65, "cnfn_file over 65 characters");
  fuzz_check(settings.bbs_name.length() <= 75, "bbs_name over 75 characters");
  fuzz_check(settings.sort_mode.length() <= 1, "sort_mode over 1 character");
  fuzz_check(settings.list_mode.length() <= 1, "list_mode over 1 character");
  // Even a file that gives no limit, or gives 0, must leave a nonzero one.
  fuzz_check(settings.max_sec != 0, "max_sec left 0");
}

// Colours are all or nothing. If a file leaves only name_color set, any becomes true while the
// other five are empty, and the last loop aborts: the reader must have filled them.
void check_colors() {
  const Text* colors[] = {&settings.frame_color, &settings.bbs_name_color, &settings.numb_color,
                          &settings.name_color,  &settings.legend_color,   &settings.bracket_color};
  bool any = false;
  for (const Text* color : colors) {
    fuzz_check(color->length() <= 4, "colour over 4 characters");
    any = any || !color->empty();
  }
  fuzz_check(settings.colors_on == any, "colors_on does not follow the colour fields");
  if (!settings.colors_on) {
    fuzz_check(settings.reset_color.empty(), "reset colour without colours");
    return;
  }
  fuzz_check(settings.reset_color == Text("@X07"), "reset colour is not @X07");
  for (const Text* color : colors) fuzz_check(!color->empty(), "an empty colour with colours on");
}

}  // namespace

void fuzz_config_file(const uint8_t* data, std::size_t size) {
  ScratchDrive drive;
  drive.put("TALVORIN.CFG", std::string_view(reinterpret_cast<const char*>(data), size));
  StringConsole console;
  Machine machine{drive, console};
  // settings is a global that outlives one input, so without this reset values from the previous
  // input would reach the checks. The path is set afterwards because the reset replaces the whole
  // object.
  settings = Settings();
  settings.config_file = "C:\\TALVORIN.CFG";
  const bool read = read_settings(machine, settings.config_file);
  // A file that is there and readable is always read whole.
  fuzz_check(read, "a readable configuration file failed");
  // The comparison is exact, so one additional message from the reader, even a harmless one, fails
  // the target.
  fuzz_check(console.output() == "\r\nLoading configuration file...", "unexpected console output");
  check_capacities();
  check_colors();
}

}  // namespace talvorin::fuzz
