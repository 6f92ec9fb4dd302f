#include "display/screen_layout.h"

#include <vector>

#include "config/program_identity.h"
#include "config/settings.h"

namespace talvorin {

namespace {

constexpr int kInnerWidth = 76;
constexpr int kRowSlots = 3;
// An entry is 25 characters on the screen; with colours it holds six codes
// of 4 characters.
constexpr int kPlainColumnWidth = 26;
constexpr int kColourColumnWidth = 50;

// Frame characters, code page 437.
constexpr char kTopLeft = '\xD5';
constexpr char kTopRight = '\xB8';
constexpr char kDoubleEdge = '\xCD';
constexpr char kBottomLeft = '\xD4';
constexpr char kBottomRight = '\xBE';
constexpr char kSide = '\xB3';
constexpr char kRuleLeft = '\xC3';
constexpr char kRuleRight = '\xB4';
constexpr char kRule = '\xC4';

constexpr const char* kLegend = "Legend:  [E] Echoed, [P] Private, [*] Additional Files";

Text ch(char c) {
  return Text(std::string_view(&c, 1));
}

Text edge_line(char left, char edge, char right) {
  return join({settings.frame_color, ch(left), repeat_text(ch(edge), kInnerWidth), ch(right),
               settings.reset_color});
}

// A text line inside a box; inner is exactly kInnerWidth characters on screen.
Text box_text_line(const Text& inner) {
  const Text& fc = settings.frame_color;
  const Text side = ch(kSide);
  return join({fc, side, settings.bbs_name_color, inner, fc, side, settings.reset_color});
}

Text footer_text(uint16_t screen_number, uint16_t screen_count) {
  Text screen =
      join({"Screen ", number_to_text(screen_number), " of ", number_to_text(screen_count)});
  Text program = join({kProgramName, " v.", kProgramVersion});
  return join({" ", left_justify(screen, 26), left_justify("Available Conferences", 33),
               right_justify(program, 15), " "});
}

Text slot(const ScreenEntries& entries, int index) {
  return index < entries.entry_count ? entries.slots[index] : Text();
}

// Line r of the entry lines: down the columns for "V", else across the rows.
Text entry_line(const ScreenEntries& entries, int r, int row_count) {
  const bool down = text_equals(settings.list_mode, "V");
  const int width = settings.colors_on ? kColourColumnWidth : kPlainColumnWidth;
  Text columns[kRowSlots];
  for (int column = 0; column < kRowSlots; ++column) {
    int index = down ? r + column * row_count : kRowSlots * r + column;
    columns[column] = pad_to_width(slot(entries, index), width, ' ');
  }
  static_assert(kRowSlots == 3);
  return join({columns[0], columns[1], columns[2]});
}

std::vector<Text> screen_lines(const ScreenEntries& entries, uint16_t screen_number,
                               uint16_t screen_count) {
  const int row_count = (entries.entry_count + kRowSlots - 1) / kRowSlots;
  std::vector<Text> lines = {
      "@CLS@",
      edge_line(kTopLeft, kDoubleEdge, kTopRight),
      box_text_line(center_text(settings.bbs_name, kInnerWidth)),
      edge_line(kRuleLeft, kRule, kRuleRight),
      box_text_line(center_text(kLegend, kInnerWidth)),
      edge_line(kBottomLeft, kDoubleEdge, kBottomRight),
      "",
  };
  for (int r = 0; r < row_count; ++r) lines.push_back(entry_line(entries, r, row_count));
  lines.push_back("");
  lines.push_back(edge_line(kTopLeft, kDoubleEdge, kTopRight));
  lines.push_back(box_text_line(footer_text(screen_number, screen_count)));
  lines.push_back(edge_line(kBottomLeft, kDoubleEdge, kBottomRight));
  return lines;
}

}  // namespace

bool write_screen(DosServices& dos, TextFile file, const ScreenEntries& entries,
                  uint16_t screen_number, uint16_t screen_count, FileError* error) {
  for (const Text& line : screen_lines(entries, screen_number, screen_count)) {
    if (!write_line(dos, file, line, CURRENT_POSITION, error)) return false;
  }
  return true;
}

}  // namespace talvorin
