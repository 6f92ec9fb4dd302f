#ifndef TALVORIN_CONFIG_SETTINGS_WARNINGS_H_
#define TALVORIN_CONFIG_SETTINGS_WARNINGS_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos/machine.h"
#include "text/text.h"

namespace talvorin {

// What a configuration file's lines probably did not mean, gathered while
// it is read: a key no reader knows, blanks before a key or its "=", a key
// given twice, a needed key missing or empty, a DRIVE line whose folder
// does not exist. They only look: the reading stays as it is.
class SettingsWarnings {
 public:
  // The keys the reader knows, with their "=" ("PCBOARD=", ...).
  explicit SettingsWarnings(std::vector<std::string_view> known_keys);

  // key is the key the line set ("CNFN=", "DRIVEC="), empty for none.
  void look_at(int line_number, const Text& line, std::string_view key);
  // After the last line, with settings filled: every warning, one note each.
  void report(Machine& machine, std::string_view config_file) const;

 private:
  struct KeyLines {
    std::string key;
    std::vector<int> lines;
    Text value;  // of the last line, for a DRIVE key
  };
  void look_at_ignored(int line_number, const Text& line);
  std::string nearest_key(std::string_view word) const;
  std::string consequence(std::string_view key) const;
  const KeyLines* find(std::string_view key) const;

  std::vector<std::string_view> known_keys_;
  std::vector<KeyLines> seen_;
  struct LineWarning {
    std::string about;  // the key of the line; empty: the file
    std::string text;   // "line n: ...", without its end
    std::string means;  // the known key the line meant to set, or none
  };
  std::vector<LineWarning> line_warnings_;
  bool previous_full_ = false;  // the line before filled a whole line
};

// The number of one-character edits (insert, delete, replace) that turn a
// into b.
int edit_distance(std::string_view a, std::string_view b);

}  // namespace talvorin

#endif  // TALVORIN_CONFIG_SETTINGS_WARNINGS_H_
