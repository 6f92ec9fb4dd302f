#include "viewer/text_colors.h"

#include "viewer/vga_palette.h"

namespace talvorin {

namespace {

constexpr int kBright = 0x08;
constexpr Attribute kBlink = 0x80;
// ANSI numbers its colours red, green, blue; the PC blue, green, red.
constexpr int kPcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The levels of xterm's 6 x 6 x 6 colour cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// The PC colour of the first count VGA colours nearest to rgb.
int nearest_color(int red, int green, int blue, int count) {
  int best = 0;
  int best_distance = 0;
  for (int color = 0; color < count; ++color) {
    const Rgb& vga = kVgaPalette[color];
    const int dr = red - vga.red;
    const int dg = green - vga.green;
    const int db = blue - vga.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (color == 0 || distance < best_distance) {
      best = color;
      best_distance = distance;
    }
  }
  return best;
}

// Colour n of xterm's 256 as its red, green and blue, the first 16 as the
// VGA colours they name.
Rgb xterm_color(int n) {
  if (n < 16) return kVgaPalette[kPcColor[n & 7] | (n & 8)];
  if (n < 232) {
    n -= 16;
    return {static_cast<uint8_t>(kCubeLevels[n / 36]), static_cast<uint8_t>(kCubeLevels[n / 6 % 6]),
            static_cast<uint8_t>(kCubeLevels[n % 6])};
  }
  const auto grey = static_cast<uint8_t>(8 + 10 * (n - 232));
  return {grey, grey, grey};
}

}  // namespace

// Worked out when the colours change, not for every character.
void TextColors::show() {
  int foreground = base_ & 0x0F;
  int background = base_ >> 4;
  if (reverse_) {
    // The colours change places; brightness and blink stay where they are.
    const int swapped = background & 0x07;
    background = (background & 0x08) | (foreground & 0x07);
    foreground = (foreground & kBright) | swapped;
  }
  if (conceal_) foreground = background & 0x07;
  shown_ = static_cast<Attribute>(background << 4 | foreground);
}

void TextColors::set(Attribute attribute) {
  base_ = attribute;
  reverse_ = false;
  conceal_ = false;
  shown_ = attribute;
}

void TextColors::set_background(int color) {
  // Without iCE colours the top bit is the blink, which a colour keeps.
  if (!ice_colors_) color = (color & 0x07) | (base_ & kBlink ? 0x08 : 0);
  base_ = static_cast<Attribute>((base_ & 0x0F) | color << 4);
}

int TextColors::take_extended_color(const AnsiSequence& sequence, int index, bool foreground) {
  const int count = foreground || ice_colors_ ? 16 : 8;
  int color = -1;
  if (index + 1 < sequence.count && sequence.numbers[index] == 5) {
    const Rgb rgb = xterm_color(sequence.numbers[index + 1] & 0xFF);
    color = nearest_color(rgb.red, rgb.green, rgb.blue, count);
    index += 2;
  } else if (index + 3 < sequence.count && sequence.numbers[index] == 2) {
    color = nearest_color(sequence.numbers[index + 1], sequence.numbers[index + 2],
                          sequence.numbers[index + 3], count);
    index += 4;
  } else {
    return sequence.count;
  }
  if (foreground) {
    set_foreground(color);
  } else {
    set_background(color);
  }
  return index;
}

void TextColors::select_graphics(const AnsiSequence& sequence) {
  if (sequence.count == 0) set(kLightGreyOnBlack);
  for (int i = 0; i < sequence.count; ++i) {
    const int n = sequence.numbers[i];
    if (n == 0) {
      set(kLightGreyOnBlack);
    } else if (n == 1) {
      base_ |= kBright;
    } else if (n == 2 || n == 22) {
      base_ &= static_cast<Attribute>(~kBright);
    } else if (n == 5 || n == 6) {
      base_ |= kBlink;
    } else if (n == 25) {
      base_ &= static_cast<Attribute>(~kBlink);
    } else if (n == 7 || n == 27) {
      reverse_ = n == 7;
    } else if (n == 8 || n == 28) {
      conceal_ = n == 8;
    } else if ((n >= 30 && n <= 37) || n == 39) {
      set_foreground((base_ & kBright) | (n == 39 ? 7 : kPcColor[n - 30]));
    } else if (n >= 90 && n <= 97) {
      set_foreground(kBright | kPcColor[n - 90]);
    } else if ((n >= 40 && n <= 47) || n == 49) {
      set_background((base_ >> 4 & 0x08) | (n == 49 ? 0 : kPcColor[n - 40]));
    } else if (n >= 100 && n <= 107) {
      set_background(0x08 | kPcColor[n - 100]);
    } else if (n == 38 || n == 48) {
      i = take_extended_color(sequence, i + 1, n == 38) - 1;
    }
  }
  show();
}

}  // namespace talvorin
