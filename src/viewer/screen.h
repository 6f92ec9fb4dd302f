#ifndef TALVORIN_VIEWER_SCREEN_H_
#define TALVORIN_VIEWER_SCREEN_H_

#include <array>
#include <cstdint>

namespace talvorin {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// A PC text attribute as an @X code sets it: the background in the high four
// bits (8 and up: blinking, on the background of the number less 8), the
// foreground in the low four (8 and up: bright). A file drawn for iCE colours
// (its SAUCE record says so) takes the top bit for a bright background
// instead of a blink.
using Attribute = uint8_t;
inline constexpr Attribute kLightGreyOnBlack = 0x07;

// The bits of an attribute that give its background.
inline Attribute background_bits(bool ice_colors) {
  return ice_colors ? 0xF0 : 0x70;
}

inline int foreground_of(Attribute attribute) {
  return attribute & 0x0F;
}
inline int background_of(Attribute attribute, bool ice_colors = false) {
  return ice_colors ? attribute >> 4 : (attribute >> 4) & 0x07;
}
inline bool blinks(Attribute attribute, bool ice_colors = false) {
  return !ice_colors && (attribute & 0x80) != 0;
}

// One character place: the code page 437 byte shown there and its colours.
struct Cell {
  uint8_t character = ' ';
  Attribute attribute = kLightGreyOnBlack;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Whether a cell shows nothing but its background: its glyph has no dots.
inline bool shows_blank(const Cell& cell) {
  return cell.character == ' ' || cell.character == 0x00 || cell.character == 0xFF;
}

// Whether a cell shows as it would in the colours current: a blank shows
// only its background, so any foreground will do for it.
inline bool looks_alike(Attribute current, const Cell& cell, bool ice_colors = false) {
  if (current == cell.attribute) return true;
  return shows_blank(cell) && ((current ^ cell.attribute) & background_bits(ice_colors)) == 0;
}

// What the caller's 80 x 25 screen shows when it stops: at a "more" prompt,
// before it is cleared, or at the end of the file.
struct Screen {
  std::array<Cell, kScreenColumns * kScreenRows> cells{};
  // Stopped at a "more" prompt, which the cells show; a key goes on.
  bool at_prompt = false;
  // Where the cursor stands, from 0: after the prompt when there is one.
  int cursor_row = 0;
  int cursor_column = 0;
  // Where the prompt begins on the cursor's row, when there is one.
  int prompt_column = 0;
  // The top bit of every attribute is a bright background, not a blink.
  bool ice_colors = false;

  Cell& at(int row, int column) { return cells[row * kScreenColumns + column]; }
  const Cell& at(int row, int column) const { return cells[row * kScreenColumns + column]; }
};

// The number of rows up to the last one that shows anything, and of cells in
// a row up to the last that shows anything but a black background: what an
// output needs to write of them.
int used_rows(const Screen& screen);
int used_columns(const Screen& screen, int row);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_SCREEN_H_
