#include "display/screen_layout.h"

#include <cstring>
#include <string_view>

#include "config/program_identity.h"
#include "config/settings.h"
#include "text/run_time_error.h"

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

// The footer box's text line is box_text_line of " ", "Screen p of m"
// left-justified to 26, "Available Conferences" left-justified to 33, the
// program's name and version right-justified to 15, and " ": all but the
// screen numbers is made once, as the text before them and the text after.
Text footer_front() {
  return join({settings.frame_color, ch(kSide), settings.bbs_name_color, " "});
}

Text footer_back() {
  Text program = join({kProgramName, " v.", kProgramVersion});
  return join({left_justify("Available Conferences", 33), right_justify(program, 15), " ",
               settings.frame_color, ch(kSide), settings.reset_color});
}

// Room for the longest entry line made in place: a slot's bytes are copied
// whole, and the line end follows the line.
constexpr std::size_t kEntryLineRoom = 2 * kColourColumnWidth + EntryText::kCapacity;
static_assert(kEntryLineRoom >= kRowSlots * kColourColumnWidth + 2);

// Line r of the entry lines: down the columns for "V", else across the rows;
// gives its length. Each slot is padded (or cut) to the column width, as
// pad_to_width does: its bytes go in whole, blanks after the entry, and the
// next column covers what lies beyond its own.
std::size_t make_entry_line(const ScreenEntries& entries, int r, int row_count, bool down,
                            char (&line)[kEntryLineRoom]) {
  static_assert(kColourColumnWidth <= EntryText::kCapacity);
  static const EntryText kNoEntry;
  const std::size_t width = settings.colors_on ? kColourColumnWidth : kPlainColumnWidth;
  for (int column = 0; column < kRowSlots; ++column) {
    int index = down ? r + column * row_count : kRowSlots * r + column;
    const EntryText& slot = index < entries.entry_count ? entries.slots[index] : kNoEntry;
    std::memcpy(line + column * width, slot.padded(), EntryText::kCapacity);
  }
  return kRowSlots * width;
}

// Writes the lines one by one until one fails.
class ScreenWriter {
 public:
  ScreenWriter(DosServices& dos, TextFile file, FileError* error)
      : dos_(dos), file_(file), error_(error) {}
  bool put(std::string_view line) {
    ok_ = ok_ && append_line(dos_, file_, line, error_);
    return ok_;
  }
  bool put(const Text& line) { return put(line.view()); }
  bool put(const char* line) { return put(std::string_view(line)); }
  bool put_in_place(char* line, std::size_t length) {
    ok_ = ok_ && append_line_in_place(dos_, file_, line, length, error_);
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  DosServices& dos_;
  TextFile file_;
  FileError* error_;
  bool ok_ = true;
};

}  // namespace

template <typename Make>
ScreenFrame::Line::Line(Make make) {
  try {
    text_ = make();
  } catch (const RunTimeError& error) {
    error_ = error.number();
  }
}

const Text& ScreenFrame::Line::text() const {
  if (error_ != 0) raise_run_time_error(error_);
  return text_;
}

ScreenFrame::ScreenFrame()
    : top_edge_([] { return edge_line(kTopLeft, kDoubleEdge, kTopRight); }),
      name_line_([] { return box_text_line(center_text(settings.bbs_name, kInnerWidth)); }),
      rule_([] { return edge_line(kRuleLeft, kRule, kRuleRight); }),
      legend_line_([] { return box_text_line(center_text(kLegend, kInnerWidth)); }),
      bottom_edge_([] { return edge_line(kBottomLeft, kDoubleEdge, kBottomRight); }),
      footer_front_(footer_front),
      footer_back_(footer_back) {}

Text ScreenFrame::footer_line(uint16_t screen_number, uint16_t screen_count) const {
  Text screen =
      join({"Screen ", number_to_text(screen_number), " of ", number_to_text(screen_count)});
  return join({footer_front_.text(), left_justify(screen, 26), footer_back_.text()});
}

bool write_screen(DosServices& dos, TextFile file, const ScreenFrame& frame,
                  const ScreenEntries& entries, uint16_t screen_number, uint16_t screen_count,
                  FileError* error) {
  static const Text kDownTheColumns("V");
  const bool down = text_equals(settings.list_mode, kDownTheColumns);
  const int row_count = (entries.entry_count + kRowSlots - 1) / kRowSlots;
  char line[kEntryLineRoom];
  ScreenWriter out(dos, file, error);
  out.put("@CLS@") && out.put(frame.top_edge()) && out.put(frame.name_line()) &&
      out.put(frame.rule()) && out.put(frame.legend_line()) && out.put(frame.bottom_edge()) &&
      out.put("");
  for (int r = 0; r < row_count && out.ok(); ++r) {
    out.put_in_place(line, make_entry_line(entries, r, row_count, down, line));
  }
  out.put("") && out.put(frame.top_edge()) &&
      out.put(frame.footer_line(screen_number, screen_count)) && out.put(frame.bottom_edge());
  return out.ok();
}

bool write_screen(DosServices& dos, TextFile file, const ScreenEntries& entries,
                  uint16_t screen_number, uint16_t screen_count, FileError* error) {
  return write_screen(dos, file, ScreenFrame(), entries, screen_number, screen_count, error);
}

}  // namespace talvorin
