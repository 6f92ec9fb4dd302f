#ifndef TALVORIN_CONFIG_SETTINGS_H_
#define TALVORIN_CONFIG_SETTINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

namespace talvorin {

// The configuration of the run: filled once at the start, read afterwards.
struct Settings {
  Text config_file;  // 65; set by the driver, upper-cased
  // The configuration file as the host's command line names it, whole, in
  // the form that no DRIVE line changes (host_file_name): what the run
  // opens and the notes name. Set by the driver; empty where only
  // config_file is set.
  std::string config_path;
  bool build_requested = false;  // set by the driver
  Text pcboard_dat;              // 65
  Text conf_dbf_dir;             // 65; empty or ending in a backslash
  Text cnfn_file;                // 65
  Text bbs_name;                 // 75
  Text sort_mode;                // 1
  Text list_mode;                // 1
  int16_t max_sec = 0;
  Text frame_color;  // 4 each
  Text bbs_name_color;
  Text numb_color;
  Text name_color;
  Text legend_color;
  Text bracket_color;
  Text reset_color;
  bool colors_on = false;
  // Bit n: the DRIVE line of drive 'A' + n fills a whole line, so it may
  // have been cut; for the notes about names on that drive.
  uint32_t full_drive_lines = 0;
};

// The program-wide record.
extern Settings settings;

// The name that opens the configuration file: config_path, else
// config_file.
inline std::string_view config_file_name() {
  return settings.config_path.empty() ? settings.config_file.view()
                                      : std::string_view(settings.config_path);
}

}  // namespace talvorin

#endif  // TALVORIN_CONFIG_SETTINGS_H_
