// The terminal of a Windows host: a console shows UTF-8 and ANSI colours
// while the program runs, and keys are read one at a time without echo.
#include <windows.h>

#include <conio.h>
#include <io.h>

#include <atomic>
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

// The console as it was, for the Ctrl-C handler too, which runs on a thread
// of its own and can reach nothing else.
HANDLE saved_output = nullptr;
DWORD saved_mode = 0;
UINT saved_code_page = 0;
std::atomic<bool> console_changed{false};

void restore_console() {
  if (!console_changed.exchange(false)) return;
  SetConsoleMode(saved_output, saved_mode);
  if (saved_code_page != 0) SetConsoleOutputCP(saved_code_page);
}

// Ctrl-C while screens are drawn (at a prompt it is read raw, as a key): the
// console given back, then the system's own handler ends the program.
BOOL WINAPI restore_on_control(DWORD) {
  restore_console();
  return FALSE;
}

class WindowsTerminal : public ViewerTerminal {
 public:
  WindowsTerminal() : output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    DWORD mode = 0;
    console_ = GetConsoleMode(output_, &mode) != 0;
    interactive_ = console_ && _isatty(_fileno(stdin)) != 0;
    if (!console_) return;
    saved_output = output_;
    saved_mode = mode;
    saved_code_page = GetConsoleOutputCP();
    console_changed = true;
    SetConsoleCtrlHandler(restore_on_control, TRUE);
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleMode(output_, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  ~WindowsTerminal() override { restore_console(); }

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

  bool key_waiting() override { return _kbhit() != 0; }

  // _kbhit does not wait, so it is asked every few milliseconds.
  bool wait_for_key(int milliseconds) override {
    constexpr DWORD kPollMilliseconds = 10;
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    while (_kbhit() == 0) {
      if (GetTickCount64() >= end) return false;
      Sleep(kPollMilliseconds);
    }
    return true;
  }

  // As a console program that Ctrl-C ended: the status cmd and PowerShell
  // see for one.
  void end_interrupted() override {
    restore_console();
    ExitProcess(STATUS_CONTROL_C_EXIT);
  }

 private:
  HANDLE output_;
  bool console_ = false;
  bool interactive_ = false;
};

}  // namespace

std::unique_ptr<ViewerTerminal> make_native_terminal() {
  return std::make_unique<WindowsTerminal>();
}

}  // namespace talvorin
