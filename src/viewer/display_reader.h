#ifndef TALVORIN_VIEWER_DISPLAY_READER_H_
#define TALVORIN_VIEWER_DISPLAY_READER_H_

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/display_macro.h"
#include "viewer/display_screens.h"
#include "viewer/screen_painter.h"

namespace talvorin {

// Goes through the text of display files byte by byte as the board sends
// them and carries out what it meets on the caller's screen: the @ codes
// and macros, ANSI's escape sequences, the line commands (! runs a program,
// which is only noted; % shows another file in the line's place).
class DisplayReader {
 public:
  DisplayReader(const DisplayContext& context, ScreenPainter& painter)
      : context_(context), painter_(painter) {}

  // depth: how many % lines led to this file.
  void read(std::string_view name, std::string_view text, int depth = 0);
  // Whether @HANGUP@ ended the display.
  bool hung_up() const { return hung_up_; }
  // What the sysop should hear, in the order met; the macros it does not
  // know, in one note about the file name.
  std::vector<std::string> notes(std::string_view name) const;

 private:
  // The bytes the code, sequence or line command at text[at] takes, the
  // lines it ends counted; 0 where it is shown as text.
  std::size_t command(std::string_view name, int& line, std::string_view text, std::size_t at,
                      int depth);
  // The bytes the line command at text[at] takes, its line end included; 0
  // where the line is shown as text.
  std::size_t line_command(std::string_view name, int line, std::string_view text, std::size_t at,
                           int depth);
  void show_file(std::string_view name, int line, std::string_view shown, int depth);
  // The bytes the code at text[at], an '@', takes; 0 for none.
  std::size_t code(std::string_view text, std::size_t at);
  bool carry_out_control(const DisplayMacro& macro);
  bool show_value(const DisplayMacro& macro);

  const DisplayContext& context_;
  ScreenPainter& painter_;
  bool hung_up_ = false;
  std::vector<std::string> notes_;
  std::vector<std::string> unknown_;  // the macros as written, each once
  std::set<std::string, std::less<>> unknown_seen_;
  std::set<std::string, std::less<>> sample_noted_;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DISPLAY_READER_H_
