#include "viewer/png_picture.h"

#include <ansilove.h>

#include <vector>

namespace talvorin {

bool png_pictures_available() {
  return true;
}

bool render_png(const Screen& screen, std::string* png, std::string* error) {
  // The screen alone, as a binary screen dump: character and attribute for
  // each cell, 80 to a row; the loader's own codes never come into it. A
  // picture cannot blink: blinking text is drawn in its visible phase, with
  // the blink bit left out (the library takes a blink on black for dark
  // grey). With iCE colours that bit is the bright background.
  const uint8_t kept_bits = screen.ice_colors ? 0xFF : 0x7F;
  std::vector<uint8_t> dump;
  dump.reserve(screen.cells.size() * 2);
  for (const Cell& cell : screen.cells) {
    dump.push_back(cell.character);
    dump.push_back(cell.attribute & kept_bits);
  }
  ansilove_ctx context{};
  ansilove_options options{};
  if (ansilove_init(&context, &options) != 0) {
    *error = "libansilove would not start";
    return false;
  }
  options.columns = kScreenColumns;
  options.font = ANSILOVE_FONT_CP437;
  options.bits = 8;
  options.icecolors = screen.ice_colors;
  context.buffer = dump.data();
  context.length = dump.size();
  const bool rendered = ansilove_binary(&context, &options) == 0;
  if (rendered) {
    png->assign(reinterpret_cast<const char*>(context.png.buffer),
                static_cast<std::size_t>(context.png.length));
  } else {
    *error = ansilove_error(&context);
  }
  // The buffer is ours, not a mapping of the library's.
  context.buffer = nullptr;
  context.length = 0;
  ansilove_clean(&context);
  return rendered;
}

}  // namespace talvorin
