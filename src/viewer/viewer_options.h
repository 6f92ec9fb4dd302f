#ifndef TALVORIN_VIEWER_VIEWER_OPTIONS_H_
#define TALVORIN_VIEWER_VIEWER_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvorin {

// When the screens go out in colour: auto colours only a terminal.
enum class ColorWhen { kAutomatic, kAlways, kNever };

// What cnfnview is asked to do.
struct ViewerOptions {
  std::string file;    // the display file, a DOS name as on the board
  std::string config;  // the board's configuration file: its CNFN= names the file when none is
  std::string caller;  // KEY=value lines: the caller the file is shown to
  std::string png;     // pictures to <png>-1.png, <png>-2.png, ...
  std::string html;    // one page
  int screen = 0;      // only this screen (from 1); 0: all of them
  ColorWhen color = ColorWhen::kAutomatic;
  bool help = false;
  bool version = false;
};

inline constexpr std::string_view kViewerUsage =
    "usage: cnfnview FILE [--config TALVORIN.CFG] [--caller CALLER.TXT]\n"
    "                [--screen N] [--png OUT] [--html OUT.html] [--color=WHEN]\n"
    "       cnfnview --config TALVORIN.CFG [...]   (the file its CNFN= line names)\n"
    "       cnfnview --help | --version\n"
    "WHEN is auto (the default: colours only on a terminal), always or never;\n"
    "CALLER.TXT holds KEY=value lines (USER=, SECURITY=, ...: see cnfnview(1))\n";

// Reads the arguments (without the program's name). Gives false and what is
// wrong with them.
bool parse_viewer_options(const std::vector<std::string>& arguments, ViewerOptions* options,
                          std::string* error);

// Whether the terminal's screens or lines carry colours. An option given
// beats the environment: always and never hold whatever NO_COLOR says, and
// auto (given or not) colours only a terminal, and only when NO_COLOR is not
// set (no_color_set: set and not empty).
bool colors_wanted(ColorWhen when, bool output_is_terminal, bool no_color_set);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_VIEWER_OPTIONS_H_
