#ifndef TALVORIN_DOS_TEMPORARY_NAME_H_
#define TALVORIN_DOS_TEMPORARY_NAME_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace talvorin {

// The names a file has for a moment while it replaces another, beside it:
// valid DOS names that say what they hold, ~TVnnnnn.NEW for a new file
// being made, ~TVnnnnn.OLD for an old file moved aside (nnnnn five hex
// digits). A run that stops between leaves them; the next one in that
// folder removes the first kind and names the second.
enum class TemporaryKind : uint8_t { kBeingMade, kMovedAside };

// How many numbers the names can hold: every one of five hex digits. A
// folder's names are taken in turn from 0, past those in use there.
inline constexpr uint32_t kTemporaryNumbers = 0x100000;

// What find_files takes to find names of both kinds.
inline constexpr std::string_view kTemporaryPattern = "~TV?????.*";

// The name of kind with number (below kTemporaryNumbers).
std::string temporary_name(TemporaryKind kind, uint32_t number);

// Whether name (a last part, letters in either case) has one of the forms;
// then its kind and number.
bool parse_temporary_name(std::string_view name, TemporaryKind* kind, uint32_t* number);

}  // namespace talvorin

#endif  // TALVORIN_DOS_TEMPORARY_NAME_H_
