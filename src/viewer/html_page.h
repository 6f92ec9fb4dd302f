#ifndef TALVORIN_VIEWER_HTML_PAGE_H_
#define TALVORIN_VIEWER_HTML_PAGE_H_

#include <bitset>
#include <string>
#include <string_view>

#include "viewer/screen.h"

namespace talvorin {

// One self-contained HTML page of screens: inline CSS, no script, nothing
// fetched. Each screen is an 80 x 25 grid in the VGA colours, blinking text
// blinks, and the page prints with its colours.
class HtmlPage {
 public:
  explicit HtmlPage(std::string_view title);

  void add_screen(const Screen& screen);
  // The whole page.
  std::string finish() const;

 private:
  void add_row(const Screen& screen, int row);

  std::string title_;
  std::string body_;
  std::bitset<256> used_;  // the attributes that need a style
  int screens_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_HTML_PAGE_H_
