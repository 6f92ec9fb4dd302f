#ifndef TALVORIN_VIEWER_NATIVE_TERMINAL_H_
#define TALVORIN_VIEWER_NATIVE_TERMINAL_H_

#include <memory>

#include "viewer/viewer_terminal.h"

namespace talvorin {

// The terminal of the machine cnfnview runs on: posix_terminal.cc or
// windows_terminal.cc, built into the program only.
std::unique_ptr<ViewerTerminal> make_native_terminal();

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_NATIVE_TERMINAL_H_
