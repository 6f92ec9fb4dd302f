#ifndef TALVORIN_DOS_DOS_NAME_H_
#define TALVORIN_DOS_DOS_NAME_H_

#include <string>
#include <string_view>

#include "text/bytes.h"

namespace talvorin {

// The syntax of DOS names, the one place every layer and host takes it
// from: "\" and "/" both separate folders, and a name may begin with a
// drive, a letter and ":" ("C:\PCB\CNFN", "C:CNFN").

inline bool is_dos_separator(char c) {
  return c == '\\' || c == '/';
}

// A separator or a drive's colon: what a folder part of a name ends in.
inline bool ends_dos_folder(char c) {
  return is_dos_separator(c) || c == ':';
}

// Whether name begins with a drive's colon, whatever stands before it
// ("1:" too, which names no drive).
inline bool has_drive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':';
}

// The drive letter c stands for, in capitals; 0 for anything but A to Z in
// either case.
inline char drive_letter(char c) {
  const char upper = upper_case(c);
  return upper >= 'A' && upper <= 'Z' ? upper : 0;
}

// The drive letter name begins with, in capitals; 0 for none.
inline char drive_letter_of(std::string_view name) {
  return has_drive(name) ? drive_letter(name[0]) : 0;
}

// What a true name (dos_services.h) begins with on a host that marks one;
// a host path follows. No DOS name is taken for one: it cannot hold "?".
inline constexpr std::string_view kTrueNamePrefix = "\\\\?\\";

// Whether name holds "*" or "?", which DOS takes for wildcards; a true
// name's mark is none.
inline bool has_dos_wildcard(std::string_view name) {
  if (name.substr(0, kTrueNamePrefix.size()) == kTrueNamePrefix) {
    name.remove_prefix(kTrueNamePrefix.size());
  }
  return name.find_first_of("*?") != std::string_view::npos;
}

// The directory part of a DOS name, up to and including its last "\", "/"
// or drive colon; empty for a bare file name.
inline std::string_view directory_of(std::string_view name) {
  std::size_t end = name.find_last_of("\\/:");
  return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

// A folder's directory part (as directory_of gives it) as a name of the
// folder itself: without the separator that ends it, unless that is a
// root's; "." for the current one, "C:." for a drive's.
inline std::string folder_itself(std::string_view directory) {
  if (directory.empty()) return ".";
  std::string name(directory);
  const char last = name.back();
  if (!ends_dos_folder(last)) return name;
  if (!is_dos_separator(last)) return name + ".";  // a drive alone: its current folder
  // The separator that ends a root's name ("\", "C:\", a true name's
  // "\\?\") stays.
  if (name.size() > 1) {
    const char before = name[name.size() - 2];
    if (!ends_dos_folder(before) && before != '?') name.pop_back();
  }
  return name;
}

// The DOS device a name stands for, in capitals ("NUL" for "C:\PCB\nul.txt"):
// DOS keeps CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 for its
// devices in every folder and with any extension. Empty for a file's name.
inline std::string dos_device_of(std::string_view name) {
  std::string_view base = name.substr(directory_of(name).size());
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string upper = upper_cased(base);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return upper;
  const bool numbered = upper.size() == 4 && upper[3] >= '1' && upper[3] <= '9';
  if (numbered && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0)) {
    return upper;
  }
  return "";
}

// Whether name (a last part) matches pattern as find_files takes it: "*"
// any run of characters, "?" any one, A-Z in either case.
inline bool matches_dos_pattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || upper_case(pattern[p]) == upper_case(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace talvorin

#endif  // TALVORIN_DOS_DOS_NAME_H_
