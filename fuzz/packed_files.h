#ifndef TALVORIN_FUZZ_PACKED_FILES_H_
#define TALVORIN_FUZZ_PACKED_FILES_H_

#include <string>
#include <string_view>
#include <vector>

namespace talvorin::fuzz {

// Several files in one fuzz input, each after the first preceded by
// kFileSeparator (the fuzzers' dictionary holds it, so mutations keep it).
inline constexpr std::string_view kFileSeparator = "%%FILE%%";

// The parts of input, at most max_parts; the last part keeps any further
// separators.
std::vector<std::string_view> unpack_files(std::string_view input, std::size_t max_parts);
std::string pack_files(const std::vector<std::string>& files);

}  // namespace talvorin::fuzz

#endif  // TALVORIN_FUZZ_PACKED_FILES_H_
