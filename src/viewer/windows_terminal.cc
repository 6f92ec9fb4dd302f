// The terminal of a Windows host: a console shows UTF-8 and ANSI colours
// while the program runs, and keys are read one at a time without echo.
#include <windows.h>

#include <conio.h>
#include <io.h>

#include <cstdio>

#include "host/windows/windows_output.h"
#include "viewer/native_terminal.h"

namespace talvorin {

namespace {

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif

// _getch gives one of these before the code of an arrow or function key.
constexpr int kExtendedKey = 0x00;
constexpr int kExtendedKeyToo = 0xE0;

class WindowsTerminal : public ViewerTerminal {
 public:
  WindowsTerminal() : output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    DWORD mode = 0;
    console_ = GetConsoleMode(output_, &mode) != 0;
    interactive_ = console_ && _isatty(_fileno(stdin)) != 0;
    if (!console_) return;
    saved_mode_ = mode;
    saved_code_page_ = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleMode(output_, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  ~WindowsTerminal() override {
    if (!console_) return;
    SetConsoleMode(output_, saved_mode_);
    if (saved_code_page_ != 0) SetConsoleOutputCP(saved_code_page_);
  }

  void write(std::string_view bytes) override { write_all(output_, bytes); }
  void write_error(std::string_view bytes) override {
    write_all(GetStdHandle(STD_ERROR_HANDLE), bytes);
  }
  bool interactive() const override { return interactive_; }
  bool output_is_terminal() const override { return console_; }
  // The console window, not its buffer, which is taller.
  TerminalSize size() const override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!console_ || GetConsoleScreenBufferInfo(output_, &info) == 0) return {};
    return {info.srWindow.Right - info.srWindow.Left + 1,
            info.srWindow.Bottom - info.srWindow.Top + 1};
  }

  // The console echoes no key until it is read, and _getch reads it raw.
  void hold_keys() override {}

  int read_key() override {
    const int key = _getch();
    if (key != kExtendedKey && key != kExtendedKeyToo) return key;
    _getch();
    return kOtherKey;
  }

 private:
  HANDLE output_;
  bool console_ = false;
  bool interactive_ = false;
  DWORD saved_mode_ = 0;
  UINT saved_code_page_ = 0;
};

}  // namespace

std::unique_ptr<ViewerTerminal> make_native_terminal() {
  return std::make_unique<WindowsTerminal>();
}

}  // namespace talvorin
