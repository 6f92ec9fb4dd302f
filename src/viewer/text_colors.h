#ifndef TALVORIN_VIEWER_TEXT_COLORS_H_
#define TALVORIN_VIEWER_TEXT_COLORS_H_

#include "viewer/ansi_sequence.h"
#include "viewer/screen.h"

namespace talvorin {

// The colours text goes out in: one state that @X codes and ANSI's SGR
// sequences both change, as a caller's terminal keeps one.
class TextColors {
 public:
  explicit TextColors(bool ice_colors) : ice_colors_(ice_colors) {}

  // What a character written now is shown in: reverse swaps foreground and
  // background, conceal shows the foreground in the background's colour.
  Attribute attribute() const { return shown_; }
  // @Xbf: exactly these colours, nothing reversed or concealed.
  void set(Attribute attribute);
  // ESC [ ... m. Colours of 256 or of 24 bits take the nearest of the 16
  // (of the 8 backgrounds, where the top bit is a blink); the numbers this
  // screen cannot show (underline, italics) change nothing.
  void select_graphics(const AnsiSequence& sequence);

 private:
  // Takes the colour of 38 or 48 that starts at index; gives the index
  // after it.
  int take_extended_color(const AnsiSequence& sequence, int index, bool foreground);
  void set_foreground(int color) { base_ = static_cast<Attribute>((base_ & 0xF0) | color); }
  void set_background(int color);
  void show();  // works out shown_ from the state

  bool ice_colors_;
  Attribute base_ = kLightGreyOnBlack;
  bool reverse_ = false;
  bool conceal_ = false;
  Attribute shown_ = kLightGreyOnBlack;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_TEXT_COLORS_H_
