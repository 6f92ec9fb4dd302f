#include "host/posix/posix_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

bool PosixConsole::can_clear_screen() const {
  const char* kind = std::getenv("TERM");
  return is_terminal() && kind != nullptr && *kind != '\0' && std::strcmp(kind, "dumb") != 0;
}

bool PosixConsole::notes_join_output() const {
  // One pipe or one file, however each descriptor was opened.
  struct stat output {};
  struct stat notes {};
  return ::fstat(STDOUT_FILENO, &output) == 0 && ::fstat(STDERR_FILENO, &notes) == 0 &&
         output.st_dev == notes.st_dev && output.st_ino == notes.st_ino;
}

}  // namespace talvorin
