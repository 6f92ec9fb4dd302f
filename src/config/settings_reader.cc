#include "config/settings_reader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "config/failure_report.h"
#include "config/settings.h"
#include "config/settings_warnings.h"
#include "dos/console.h"
#include "dos/text_file.h"

namespace talvorin {

namespace {

enum class ValueKind : uint8_t {
  kText,       // the span, trimmed
  kDirectory,  // as text, then ending in a backslash
  kNumber,     // the span read as a number
};

// A setting line: the key in capitals, and the columns of its value. Each
// span is as wide as the field it fills, so no value needs a further cut.
struct KeyRule {
  const char* key;
  ValueKind kind;
  Text Settings::*field;  // none for the number
  int16_t first_column;
  uint16_t width;
};

constexpr KeyRule kKeyRules[] = {
    {"PCBOARD=", ValueKind::kText, &Settings::pcboard_dat, 9, 65},
    {"CONFDBF=", ValueKind::kDirectory, &Settings::conf_dbf_dir, 9, 65},
    {"CNFN=", ValueKind::kText, &Settings::cnfn_file, 6, 65},
    {"BBSNAME=", ValueKind::kText, &Settings::bbs_name, 9, 75},
    {"SORT=", ValueKind::kText, &Settings::sort_mode, 6, 1},
    {"LIST=", ValueKind::kText, &Settings::list_mode, 6, 1},
    {"MAXSEC=", ValueKind::kNumber, nullptr, 8, 3},
    {"FRAMECOLOR=", ValueKind::kText, &Settings::frame_color, 12, 4},
    {"BBSNAMECOLOR=", ValueKind::kText, &Settings::bbs_name_color, 14, 4},
    {"NUMBCOLOR=", ValueKind::kText, &Settings::numb_color, 11, 4},
    {"NAMECOLOR=", ValueKind::kText, &Settings::name_color, 11, 4},
    {"LEGENDCOLOR=", ValueKind::kText, &Settings::legend_color, 13, 4},
    {"BRACKETCOLOR=", ValueKind::kText, &Settings::bracket_color, 14, 4},
};

constexpr Text Settings::*kColorFields[] = {
    &Settings::frame_color, &Settings::bbs_name_color, &Settings::numb_color,
    &Settings::name_color,  &Settings::legend_color,   &Settings::bracket_color,
};

constexpr int kDirectoryCapacity = 65;
constexpr const char* kDefaultColor = "@X07";
constexpr int16_t kNoSecurityLimit = 999;

bool starts_with_key(const Text& upper_line, const char* key) {
  return text_equals(substring(upper_line, 1, static_cast<uint16_t>(std::strlen(key))), key);
}

// Whether a CONFDBF value ends in the backslash that names the folder's
// files after it.
bool ends_in_backslash(const Text& directory) {
  return !directory.empty() && find_last("\\", directory) == text_length(directory);
}

Text with_trailing_backslash(const Text& directory) {
  if (directory.empty() || ends_in_backslash(directory)) return directory;
  return left_part(directory + "\\", kDirectoryCapacity);
}

void store_value(const KeyRule& rule, const Text& line) {
  Text span = substring(line, rule.first_column, rule.width);
  switch (rule.kind) {
    case ValueKind::kText:
      settings.*rule.field = all_trim(span);
      break;
    case ValueKind::kDirectory:
      settings.*rule.field = with_trailing_backslash(all_trim(span));
      break;
    case ValueKind::kNumber:
      // Kept to its low 16 bits, as a signed 16-bit setting.
      settings.max_sec = static_cast<int16_t>(static_cast<uint16_t>(text_to_number(span)));
      break;
  }
}

// DRIVE<letter>=<host directory>: where a DOS drive letter lives on the host,
// a relative folder taken from the configuration file's. A DOS build knows
// no such key and ignores these lines. Gives the key, empty for none.
std::string apply_drive_line(DosServices& dos, const Text& line, const Text& upper_line,
                             std::string_view config_file) {
  if (upper_line.length() < 7 || !starts_with_key(upper_line, "DRIVE")) return "";
  unsigned char letter = upper_line.at(6);
  if (letter < 'A' || letter > 'Z' || upper_line.at(7) != '=') return "";
  Text directory = all_trim(substring(line, 8, Text::kCapacity));
  dos.map_drive(static_cast<char>(letter), directory.view(), config_file);
  const uint32_t drive_bit = uint32_t{1} << (letter - 'A');
  settings.full_drive_lines &= ~drive_bit;
  if (line.length() == kLongestLine) settings.full_drive_lines |= drive_bit;
  return upper_line.str().substr(0, 7);
}

// Gives the key the line set, empty for none.
std::string apply_line(DosServices& dos, const Text& line, std::string_view config_file) {
  if (!line.empty() && line.at(1) == ';') return "";
  Text upper_line = to_upper(line);
  for (const KeyRule& rule : kKeyRules) {
    if (starts_with_key(upper_line, rule.key)) {
      store_value(rule, line);
      return rule.key;
    }
  }
  return apply_drive_line(dos, line, upper_line, config_file);
}

SettingsWarnings make_warnings() {
  std::vector<std::string_view> keys;
  for (const KeyRule& rule : kKeyRules) keys.emplace_back(rule.key);
  return SettingsWarnings(std::move(keys));
}

// The fields that take a default when the file leaves them out.
void reset_defaulted_fields() {
  for (Text Settings::*field : kColorFields) settings.*field = Text();
  settings.reset_color = Text();
  settings.conf_dbf_dir = Text();
  settings.max_sec = 0;
  settings.colors_on = false;
}

// Colours are written only when the file names at least one; the others then
// fall back to light grey.
void apply_color_rule() {
  settings.colors_on = false;
  for (Text Settings::*field : kColorFields) {
    if (!(settings.*field).empty()) settings.colors_on = true;
  }
  if (!settings.colors_on) return;
  for (Text Settings::*field : kColorFields) {
    if ((settings.*field).empty()) settings.*field = kDefaultColor;
  }
  settings.reset_color = kDefaultColor;
}

// A directory value as long as a name can be has no room for the backslash:
// the database's files are then named beside that folder, not in it.
void warn_of_full_directory(Console& console) {
  const Text& directory = settings.conf_dbf_dir;
  if (directory.empty() || ends_in_backslash(directory)) return;
  console.note(warning("CONFDBF=", "CONFDBF=" + directory.str() + " fills all " +
                                       std::to_string(kDirectoryCapacity) +
                                       " characters, so no \"\\\" is added: the database is " +
                                       directory.str() +
                                       "CNAMES.DBF, beside that folder, not in it."));
}

}  // namespace

bool read_settings(Machine& machine, const Text& config_file) {
  // The file the driver found, under the name no DRIVE line changes.
  const std::string_view opened =
      settings.config_path.empty() ? config_file.view() : std::string_view(settings.config_path);
  TextFile file = 0;
  FileError error = 0;
  if (!open_long_named_file(machine.dos, opened, kReadOnly, kDenyWrite, &file, &error)) {
    report_file_error(machine, "Error opening ", config_file, error, NameOrigin());
    return false;
  }
  print_message(machine.console, "Loading configuration file...");
  reset_defaulted_fields();
  SettingsWarnings warnings = make_warnings();
  bool end_of_file = false;
  int line_number = 0;
  do {
    // The line that reaches the end of the file is a line too.
    Text line = read_line(machine.dos, file, CURRENT_POSITION, &end_of_file, &error);
    ++line_number;
    if (error == 0) warnings.look_at(line_number, line, apply_line(machine.dos, line, opened));
  } while (error == 0 && !end_of_file);
  if (settings.max_sec == 0) settings.max_sec = kNoSecurityLimit;
  apply_color_rule();
  close_file(machine.dos, file);
  if (error != 0) {
    report_file_error(machine, "Error reading ", config_file, error, NameOrigin());
    return false;
  }
  warn_of_full_directory(machine.console);
  warnings.report(machine, opened);
  return true;
}

}  // namespace talvorin
