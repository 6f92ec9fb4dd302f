#ifndef TALVORIN_VIEWER_HTML_PAGE_H_
#define TALVORIN_VIEWER_HTML_PAGE_H_

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/screen.h"

namespace talvorin {

// One self-contained HTML page of screens: inline CSS, no script, nothing
// fetched. Each screen is an 80 x 25 grid in the VGA colours, blinking text
// blinks, and the page prints with its colours. Its title is the board's
// name when the file shows one, else the file's name.
class HtmlPage {
 public:
  explicit HtmlPage(std::string_view file_name);

  // Takes the title from the file's first box: called with every screen
  // of the file in turn, shown on the page or not.
  void find_title(const Screen& screen);
  void add_screen(const Screen& screen);
  // The whole page.
  std::string finish() const;

 private:
  void add_row(const Screen& screen, int row);

  std::string file_name_;
  std::optional<std::string> box_title_;  // of the first box found
  std::string body_;
  std::bitset<512> used_;  // the styles needed, by attribute (256 up: with iCE colours)
  int screens_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_HTML_PAGE_H_
