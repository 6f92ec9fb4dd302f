#ifndef TALVORIN_DOS_DOS_NAME_H_
#define TALVORIN_DOS_DOS_NAME_H_

#include <string_view>

namespace talvorin {

// The directory part of a DOS name, up to and including its last "\", "/"
// or drive colon; empty for a bare file name.
inline std::string_view directory_of(std::string_view name) {
  std::size_t end = name.find_last_of("\\/:");
  return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

}  // namespace talvorin

#endif  // TALVORIN_DOS_DOS_NAME_H_
