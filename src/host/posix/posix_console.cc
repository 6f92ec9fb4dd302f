#include "host/posix/posix_console.h"

#include <unistd.h>

#include <string>

#include "host/posix/posix_output.h"

namespace talvorin {

void PosixConsole::write(std::string_view bytes) {
  write_all(STDOUT_FILENO, bytes);
}

void PosixConsole::write_note(std::string_view line) {
  // One write a line, so that lines of two runs sharing the output do not mix.
  write_all(STDERR_FILENO, std::string(line) + "\n");
}

bool PosixConsole::is_terminal() const {
  return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace talvorin
