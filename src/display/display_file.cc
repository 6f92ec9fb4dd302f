#include "display/display_file.h"

namespace talvorin {

// Placeholder until the display run lands.
bool write_display_file(Host&, const Text&) { return true; }

}  // namespace talvorin
