#ifndef TALVORIN_VIEWER_DISPLAY_SCREENS_H_
#define TALVORIN_VIEWER_DISPLAY_SCREENS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/caller_values.h"
#include "viewer/screen.h"
#include "viewer/screen_painter.h"

namespace talvorin {

// A file that a % line shows in its place.
struct ShownFile {
  std::string name;  // what notes call it
  std::string bytes;
};
// Reads the file a % line names, the name as it stands there. Gives false
// and why it cannot be shown.
using FileLoader = std::function<bool(std::string_view name, ShownFile* file, std::string* error)>;

// What a display file is shown with.
struct DisplayContext {
  // The values of the macros; none: every macro that needs one stays text.
  const CallerValues* caller = nullptr;
  // Reads the files of % lines; none: none can be read.
  FileLoader load;
  // Takes the bells and waits, which only a terminal shows.
  MomentSink moments;
};

// What a reading gives besides its screens.
struct DisplayReport {
  int screens = 0;                 // handed over; always at least one
  std::vector<std::string> notes;  // what the sysop should hear, a line each
};

// Shows a display file as a caller's screen shows it and hands over every
// screen where it stops: at a "more" prompt (@MORE@, @WAIT@, @PAUSE@, or
// the board's own page break), before @CLS@ or ESC [ 2 J clears what has
// been written, and at the end or at @HANGUP@. The file's SAUCE record
// gives the width its lines wrap at and its colours' top bit. name: what
// the notes call the file.
DisplayReport read_display(std::string_view name, std::string_view file,
                           const DisplayContext& context, const ScreenSink& sink);

// The same for text shown as it stands, 80 columns wide, without a caller
// or other files: the number of screens.
int read_screens(std::string_view text, const ScreenSink& sink);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DISPLAY_SCREENS_H_
