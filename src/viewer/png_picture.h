#ifndef TALVORIN_VIEWER_PNG_PICTURE_H_
#define TALVORIN_VIEWER_PNG_PICTURE_H_

#include <string>

#include "viewer/screen.h"

namespace talvorin {

// Whether this build makes PNG pictures: only with libansilove.
bool png_pictures_available();

// The screen as a PNG picture of 640 x 400 pixels: 8 x 16 VGA glyphs in the
// 16 VGA colours, blinking text in its visible phase. Gives false and why.
bool render_png(const Screen& screen, std::string* png, std::string* error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_PNG_PICTURE_H_
