#ifndef TALVORIN_VIEWER_SCREEN_OUTPUTS_H_
#define TALVORIN_VIEWER_SCREEN_OUTPUTS_H_

#include <optional>
#include <string>

#include "dos/dos_services.h"
#include "viewer/html_page.h"
#include "viewer/output_files.h"
#include "viewer/screen.h"
#include "viewer/screen_pager.h"
#include "viewer/viewer_options.h"
#include "viewer/viewer_terminal.h"

namespace talvorin {

// Where the screens of a file go, as the options say: PNG pictures, an HTML
// page, or the terminal, screen by screen or through a pipe. The files are
// put in place together by finish (output_files.h).
class ScreenOutputs {
 public:
  // input: the display file shown, by the DOS name it was read by.
  ScreenOutputs(DosServices& dos, ViewerTerminal& terminal, const ViewerOptions& options,
                bool colors, const std::string& input);

  // Takes the next screen of the file; false when no more are wanted (the
  // one screen asked for is done, a key said stop, or a file failed).
  bool take(const Screen& screen);
  // Takes a bell or a wait, which only the terminal's screens show, and
  // they only when every screen is; false when a key says to stop.
  bool take_moment(const Screen& screen, const Moment& moment);
  // Why the screens stopped going out, when a file failed; else empty.
  const std::string& failure() const { return failure_; }
  // Whether Ctrl-C on the terminal stopped them.
  bool interrupted() const { return pager_ && pager_->interrupted(); }
  // Writes what is still held and puts the files in place. Gives false and
  // why; the previous files are then as they were.
  bool finish(std::string* error);

 private:
  bool wanted() const;
  void write_picture(const Screen& screen);
  void write_lines(const Screen& screen);
  void flush_lines();

  ViewerTerminal& terminal_;
  const ViewerOptions& options_;
  OutputFiles files_;
  bool colors_;
  std::optional<HtmlPage> page_;
  std::optional<ScreenPager> pager_;
  bool to_terminal_ = false;
  std::string lines_;  // written to a pipe in large pieces
  int number_ = 0;     // of the screen being taken
  int taken_ = 0;      // screens that were wanted
  std::string failure_;
};

// The name of screen number's picture: out-<number>.png, a ".png" at the end
// of out left out.
std::string picture_name(const std::string& out, int number);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_SCREEN_OUTPUTS_H_
