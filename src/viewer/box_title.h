#ifndef TALVORIN_VIEWER_BOX_TITLE_H_
#define TALVORIN_VIEWER_BOX_TITLE_H_

#include <optional>
#include <string>

#include "viewer/screen.h"

namespace talvorin {

// The text of the first row inside the screen's first box, in UTF-8 and
// without the blanks around it: in the menu, the board's name. A box is a
// top left corner (single or double lines) with a side below it; its first
// row runs to the last side on that row. None when the screen has no box.
std::optional<std::string> box_title(const Screen& screen);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_BOX_TITLE_H_
