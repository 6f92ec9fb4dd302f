#ifndef TALVORIN_DRIVER_BANNER_H_
#define TALVORIN_DRIVER_BANNER_H_

#include "dos/console.h"

namespace talvorin {

// Clears the screen (on a terminal only) and shows the title and a notice
// line, then an empty message.
void show_banner(Console& console);

// The usage text: five messages.
void show_usage(Console& console);

// --help: the usage text's lines, then the host options, as the host's
// voice on standard output (LF line ends).
void show_help(Console& console);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_BANNER_H_
