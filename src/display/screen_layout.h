#ifndef TALVORIN_DISPLAY_SCREEN_LAYOUT_H_
#define TALVORIN_DISPLAY_SCREEN_LAYOUT_H_

#include <array>
#include <cstdint>

#include "fileio/dos_services.h"
#include "fileio/text.h"
#include "fileio/text_file.h"

namespace talvorin {

inline constexpr int kScreenSlots = 36;

// The entries of one screen, in listing order; slots from entry_count on are
// empty.
struct ScreenEntries {
  std::array<Text, kScreenSlots> slots;
  int entry_count = 0;
};

// Writes one screen to file: the header box with the board's name and the
// legend, the entry lines, and the footer box "Screen p of m". Follows
// settings.bbs_name, settings.list_mode, settings.colors_on and the colour
// fields. Stops at the first line that cannot be written: false and its
// FileError.
bool write_screen(DosServices& dos, TextFile file, const ScreenEntries& entries,
                  uint16_t screen_number, uint16_t screen_count, FileError* error);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_SCREEN_LAYOUT_H_
