#ifndef TALVORIN_VIEWER_VIEWER_OPTIONS_H_
#define TALVORIN_VIEWER_VIEWER_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvorin {

// What cnfnview is asked to do.
struct ViewerOptions {
  std::string file;    // the display file, a DOS name as on the board
  std::string config;  // or the configuration file whose CNFN= names it
  std::string png;     // pictures to <png>-1.png, <png>-2.png, ...
  std::string html;    // one page
  int screen = 0;      // only this screen (from 1); 0: all of them
  bool no_color = false;
  bool help = false;
  bool version = false;
};

inline constexpr std::string_view kViewerUsage =
    "usage: cnfnview FILE [--screen N] [--png OUT] [--html OUT.html] [--no-color]\n"
    "       cnfnview --config TALVORIN.CFG [--screen N] [--png OUT] [--html OUT.html] "
    "[--no-color]\n"
    "       cnfnview --help | --version\n";

// Reads the arguments (without the program's name). Gives false and what is
// wrong with them.
bool parse_viewer_options(const std::vector<std::string>& arguments, ViewerOptions* options,
                          std::string* error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_VIEWER_OPTIONS_H_
