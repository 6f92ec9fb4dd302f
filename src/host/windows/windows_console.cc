/*
 * Sends output to the standard output handle taken at construction, and notes to standard error.
 * The constructor picks the path: on a console it saves the mode and code page, sets its own and
 * tries to turn ANSI on. After that, write passes bytes straight through or, where ANSI could not
 * be had, carries out two sequences by console calls. The destructor puts back what was saved, so
 * both settings must be read before either is changed.
 */
#include "host/windows/windows_console.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/windows/windows_output.h"

namespace talvorin {

namespace {

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif

constexpr UINT kCodePage437 = 437;
constexpr WORD kLightGreyOnBlack = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
constexpr std::string_view kAnsiClear = "\x1b[2J";
constexpr std::string_view kAnsiHome = "\x1b[H";

HANDLE host(void* handle) {
  return static_cast<HANDLE>(handle);
}

bool usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Windows 10's test whether two handles are one object (one pipe, one
// file); null on an older Windows.
using CompareHandles = BOOL(WINAPI*)(HANDLE, HANDLE);
CompareHandles handle_comparison() {
  HMODULE kernel = GetModuleHandleA("kernelbase.dll");
  if (kernel == nullptr) return nullptr;
  FARPROC found = GetProcAddress(kernel, "CompareObjectHandles");
  // Through a function type without arguments, which any can be cast to.
  return reinterpret_cast<CompareHandles>(reinterpret_cast<void (*)()>(found));
}

// Volume serial number and file index together identify a file; a failed query counts as two
// different files.
bool same_disk_file(HANDLE one, HANDLE other) {
  if (GetFileType(one) != FILE_TYPE_DISK || GetFileType(other) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return GetFileInformationByHandle(one, &first) && GetFileInformationByHandle(other, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

WindowsConsole::WindowsConsole() : output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console, so for a pipe or a file terminal_ stays false and
  // no setting is touched.
  terminal_ =
      output_ != nullptr && output_ != INVALID_HANDLE_VALUE && GetConsoleMode(host(output_), &mode);
  if (!terminal_) return;
  saved_mode_ = mode;
  saved_code_page_ = GetConsoleOutputCP();
  // The box characters of the banner and of board names are code page 437.
  SetConsoleOutputCP(kCodePage437);
  // The call fails on a console that does not know the virtual terminal flag; write then handles
  // the sequences itself.
  ansi_ = SetConsoleMode(host(output_),
                         mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

WindowsConsole::~WindowsConsole() {
  if (!terminal_) return;
  SetConsoleMode(host(output_), saved_mode_);
  // 0 means the code page could not be read, so there is none to go back to.
  if (saved_code_page_ != 0) SetConsoleOutputCP(saved_code_page_);
}

void WindowsConsole::write(std::string_view bytes) {
  if (!terminal_ || ansi_) {
    write_bytes(bytes);
    return;
  }
  // A console without ANSI: do the banner's two sequences by hand.
  while (!bytes.empty()) {
    if (bytes.substr(0, kAnsiClear.size()) == kAnsiClear) {
      clear_screen();
      bytes.remove_prefix(kAnsiClear.size());
    } else if (bytes.substr(0, kAnsiHome.size()) == kAnsiHome) {
      home_cursor();
      bytes.remove_prefix(kAnsiHome.size());
    } else {
      // Searching from 1 lets an escape at the front that begins neither sequence go out as it is;
      // from 0 it would be found again and the loop would never advance. With "AB" before a clear,
      // escape is 2: AB is written and the next round clears.
      std::size_t escape = bytes.find('\x1b', 1);
      write_bytes(bytes.substr(0, escape));
      bytes.remove_prefix(escape == std::string_view::npos ? bytes.size() : escape);
    }
  }
}

void WindowsConsole::write_bytes(std::string_view bytes) {
  write_all(output_, bytes);
}

void WindowsConsole::write_note(std::string_view line) {
  write_all(GetStdHandle(STD_ERROR_HANDLE), std::string(line) + "\r\n");
}

bool WindowsConsole::can_clear_screen() const {
  const char* kind = std::getenv("TERM");
  return terminal_ && (kind == nullptr || std::strcmp(kind, "dumb") != 0);
}

bool WindowsConsole::notes_join_output() const {
  HANDLE notes = GetStdHandle(STD_ERROR_HANDLE);
  if (!usable(host(output_)) || !usable(notes)) return false;
  if (host(output_) == notes) return true;
  // A pipe tells nothing of itself but through the comparison; without it
  // two pipes are taken for two.
  const CompareHandles compare = handle_comparison();
  if (compare != nullptr && compare(host(output_), notes)) return true;
  // Two separate opens of one file are different objects to the comparison, so files are matched
  // by identity as well.
  return same_disk_file(host(output_), notes);
}

void WindowsConsole::clear_screen() {
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (!GetConsoleScreenBufferInfo(host(output_), &screen)) return;
  // The whole buffer, not just the visible window: 80 columns by 300 rows give 24000 cells.
  DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
  DWORD done = 0;
  COORD origin{0, 0};
  FillConsoleOutputCharacterA(host(output_), ' ', cells, origin, &done);
  FillConsoleOutputAttribute(host(output_), kLightGreyOnBlack, cells, origin, &done);
  // The fills change only cells already there; this colours the text written next.
  SetConsoleTextAttribute(host(output_), kLightGreyOnBlack);
  home_cursor();
}

void WindowsConsole::home_cursor() {
  SetConsoleCursorPosition(host(output_), COORD{0, 0});
}

}  // namespace talvorin
