/*
 * Looks for the full stop only past the directory part, so one in a folder's name does not end the
 * stem.
 */
#include "display/file_stem.h"

#include "dos/dos_name.h"

namespace talvorin {

namespace {

constexpr int kMaxStemLength = 64;

}  // namespace

Text file_stem(const Text& name) {
  const int directory = static_cast<int>(directory_of(name.view()).size());
  const Text last = substring(name, static_cast<int16_t>(directory + 1), Text::kCapacity);
  const int stop = find_text(".", last);
  // 'C:\PCB\CNFN.TXT' has directory 7 and stop 5, so 11 characters stay.
  Text stem = stop > 0 ? left_part(name, directory + stop - 1) : all_trim(name);
  return left_part(stem, kMaxStemLength);
}

}  // namespace talvorin
