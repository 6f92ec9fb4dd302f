#include "display/file_stem.h"

#include <algorithm>

namespace talvorin {

namespace {

constexpr int kMaxStemLength = 64;

// Length of the directory part: 0 when the name has no separator.
int directory_length(const Text& name) {
  return std::max({find_last("\\", name), find_last("/", name), find_last(":", name)});
}

}  // namespace

Text file_stem(const Text& name) {
  const int directory = directory_length(name);
  const Text last = substring(name, static_cast<int16_t>(directory + 1), Text::kCapacity);
  const int stop = find_text(".", last);
  Text stem = stop > 0 ? left_part(name, directory + stop - 1) : all_trim(name);
  return left_part(stem, kMaxStemLength);
}

}  // namespace talvorin
