#ifndef TALVORIN_VIEWER_VIEWER_PROGRAM_H_
#define TALVORIN_VIEWER_VIEWER_PROGRAM_H_

#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "dos/dos_time.h"
#include "viewer/viewer_terminal.h"

namespace talvorin {

// What a shell shows for a program that Ctrl-C ended (128 + SIGINT).
inline constexpr int kInterruptedStatus = 130;

// One run of cnfnview with these arguments (the program's name left out).
// no_color_set: the environment asks for no colours (NO_COLOR); now: the
// local date and time the macros show. Gives the exit status: 0, after the
// notes of what was not shown as the board would show it, or 1 after one
// message on standard error. After Ctrl-C the terminal ends the program;
// one that cannot makes it give kInterruptedStatus.
int run_viewer(const std::vector<std::string>& arguments, DosServices& dos,
               ViewerTerminal& terminal, bool no_color_set, const DosClock& now = DosClock{});

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_VIEWER_PROGRAM_H_
