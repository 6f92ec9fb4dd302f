/*
 * Serves builds without libansilove: asking for a picture gives false and a message.
 */
#include "viewer/png_picture.h"

namespace talvorin {

bool png_pictures_available() {
  return false;
}

bool render_png(const Screen&, std::string*, std::string* error) {
  *error = "this cnfnview was built without libansilove, which makes the pictures";
  return false;
}

}  // namespace talvorin
