#ifndef TALVORIN_TESTS_SUPPORT_ARGUMENTS_H_
#define TALVORIN_TESTS_SUPPORT_ARGUMENTS_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvorin {

// The arguments a shell makes of a command line without quotes: its words
// between blanks.
inline std::vector<std::string> arguments_of(std::string_view line) {
  std::vector<std::string> words;
  while (!line.empty()) {
    const std::size_t end = line.find(' ');
    if (end != 0) words.emplace_back(line.substr(0, end));
    line.remove_prefix(end == std::string_view::npos ? line.size() : end + 1);
  }
  return words;
}

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_ARGUMENTS_H_
