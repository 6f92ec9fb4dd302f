#ifndef TALVORIN_DISPLAY_SCREEN_LAYOUT_H_
#define TALVORIN_DISPLAY_SCREEN_LAYOUT_H_

#include <array>
#include <cstdint>

#include "display/entry_text.h"
#include "dos/dos_services.h"
#include "dos/text_file.h"
#include "text/text.h"

namespace talvorin {

inline constexpr int kScreenSlots = 36;

// The entries of one screen, in listing order; slots from entry_count on are
// empty.
struct ScreenEntries {
  std::array<EntryText, kScreenSlots> slots;
  int entry_count = 0;
};

// The lines that every screen of a file shares, made once from
// settings.bbs_name, settings.colors_on and the colour fields. A line that
// cannot be made (joining its pieces reaches 255 characters) raises 303
// where a screen first uses it.
class ScreenFrame {
 public:
  ScreenFrame();

  const Text& top_edge() const { return top_edge_.text(); }
  const Text& name_line() const { return name_line_.text(); }
  const Text& rule() const { return rule_.text(); }
  const Text& legend_line() const { return legend_line_.text(); }
  const Text& bottom_edge() const { return bottom_edge_.text(); }
  // The footer box's text line, "Screen p of m" and the rest.
  Text footer_line(uint16_t screen_number, uint16_t screen_count) const;

 private:
  class Line {
   public:
    template <typename Make>
    explicit Line(Make make);
    const Text& text() const;

   private:
    Text text_;
    uint16_t error_ = 0;
  };

  Line top_edge_;
  Line name_line_;
  Line rule_;
  Line legend_line_;
  Line bottom_edge_;
  Line footer_front_;
  Line footer_back_;
};

// Writes one screen to file: the header box with the board's name and the
// legend, the entry lines, and the footer box "Screen p of m". Follows
// settings.bbs_name, settings.list_mode, settings.colors_on and the colour
// fields. Stops at the first line that cannot be written: false and its
// FileError.
bool write_screen(DosServices& dos, TextFile file, const ScreenFrame& frame,
                  const ScreenEntries& entries, uint16_t screen_number, uint16_t screen_count,
                  FileError* error);
// The same with the frame made for this screen alone.
bool write_screen(DosServices& dos, TextFile file, const ScreenEntries& entries,
                  uint16_t screen_number, uint16_t screen_count, FileError* error);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_SCREEN_LAYOUT_H_
