/*
 * Splits one fuzz input into files at a separator, and joins files into such an input.
 */
#include "fuzz/packed_files.h"

namespace talvorin::fuzz {

// The parts are views into input, whose bytes must outlive them. With max_parts 2,
// "a%%FILE%%b%%FILE%%c" gives "a" and "b%%FILE%%c"; empty input gives one empty part.
std::vector<std::string_view> unpack_files(std::string_view input, std::size_t max_parts) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < max_parts) {
    std::size_t end = input.find(kFileSeparator);
    if (end == std::string_view::npos) break;
    parts.push_back(input.substr(0, end));
    input.remove_prefix(end + kFileSeparator.size());
  }
  parts.push_back(input);
  return parts;
}

std::string pack_files(const std::vector<std::string>& files) {
  std::string packed;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) packed += kFileSeparator;
    packed += files[i];
  }
  return packed;
}

}  // namespace talvorin::fuzz
