#ifndef TALVORIN_HOST_WINDOWS_WINDOWS_CONSOLE_H_
#define TALVORIN_HOST_WINDOWS_WINDOWS_CONSOLE_H_

#include <string_view>

#include "dos/console.h"

namespace talvorin {

// Standard output on Windows. On a console it shows code page 437 and honours
// the ANSI clear of the banner (itself where the console knows no ANSI); in
// a pipe or a file the bytes go out unchanged. The console's own settings
// come back when the object goes.
class WindowsConsole : public Console {
 public:
  WindowsConsole();
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  void write(std::string_view bytes) override;
  bool is_terminal() const override { return terminal_; }
  // A console window knows no TERM; only TERM=dumb (set by hand, or by a
  // POSIX shell on Windows) keeps the banner from clearing it.
  bool can_clear_screen() const override;
  // To standard error, with Windows' line end.
  void write_note(std::string_view line) override;
  bool notes_join_output() const override;

 private:
  void write_bytes(std::string_view bytes);
  void clear_screen();
  void home_cursor();

  void* output_;
  bool terminal_ = false;
  bool ansi_ = false;
  unsigned long saved_mode_ = 0;
  unsigned int saved_code_page_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_WINDOWS_WINDOWS_CONSOLE_H_
