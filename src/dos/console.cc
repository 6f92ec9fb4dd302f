#include "dos/console.h"

namespace talvorin {

void print_message(Console& console, const Text& text) {
  console.write("\r\n");
  console.write(text.view());
}

}  // namespace talvorin
