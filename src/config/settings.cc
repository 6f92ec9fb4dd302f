#include "config/settings.h"

namespace talvorin {

Settings settings;

}  // namespace talvorin
