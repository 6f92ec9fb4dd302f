#ifndef TALVORIN_DRIVER_RUN_CONSOLE_H_
#define TALVORIN_DRIVER_RUN_CONSOLE_H_

#include <string_view>

#include "dos/console.h"
#include "dos/console_wrapper.h"

namespace talvorin {

// The console of one run, in front of the host's. Messages end without a
// line break, so on a terminal the line a message leaves open is ended
// before a note, which would run on after it, and at the end of the run,
// where the shell's prompt would. Through a pipe or into a file every byte
// of the console stays as the program writes it; where the notes go to the
// same pipe or file, a note after an open line starts with a line end of
// its own, on standard error's side.
class RunConsole : public ConsoleWrapper {
 public:
  explicit RunConsole(Console& target) : ConsoleWrapper(target) {}

  void write(std::string_view bytes) override;
  void note(const Note& note) override;
  void write_note(std::string_view line) override;

  // Ends the run's output.
  void finish();

 private:
  void end_open_line();
  // Before a line of standard error.
  void before_note();

  bool line_open_ = false;
};

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_RUN_CONSOLE_H_
