/*
 * Applies a file of KEY=value lines to a caller line by line, and remembers which keys were set so
 * that derive_caller_values leaves those alone. The lines before a bad one have already changed
 * the caller when false is given, and nothing is derived then.
 */
#include "viewer/caller_file.h"

#include <set>

#include "text/bytes.h"
#include "viewer/file_bytes.h"
#include "viewer/trimmed.h"

namespace talvorin {

bool read_caller_file(std::string_view bytes, std::string_view name, const DosClock& now,
                      CallerValues* caller, std::string* error) {
  std::set<std::string, std::less<>> set_keys;
  int number = 0;
  while (!bytes.empty()) {
    ++number;
    const std::size_t end = bytes.find('\n');
    const std::string_view line = trimmed(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    // Only the first "=" divides the line, so a value may hold others.
    const std::size_t equals = line.find('=');
    std::string why;
    if (equals == std::string_view::npos) {
      why = "a line of KEY=value is wanted";
    } else if (const std::string_view key = trimmed(line.substr(0, equals));
               set_caller_value(*caller, key, trimmed(line.substr(equals + 1)), &why)) {
      // In capitals, as derive_caller_values looks its names up, so that "first=Pat" also keeps
      // FIRST from being derived.
      set_keys.insert(upper_cased(key));
      continue;
    }
    *error = std::string(name) + " line " + std::to_string(number) + ": " + why;
    return false;
  }
  // Done once after the last line, so that the order of the lines does not matter: FIRST= holds
  // whether it stands before or after USER=.
  derive_caller_values(*caller, now, set_keys);
  return true;
}

bool load_caller_file(DosServices& dos, const std::string& name, const DosClock& now,
                      CallerValues* caller, std::string* error) {
  std::string bytes;
  return read_file_bytes(dos, name, name, &bytes, error) &&
         read_caller_file(bytes, name, now, caller, error);
}

}  // namespace talvorin
