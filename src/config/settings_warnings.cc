/*
 * Gathers what is worth telling the sysop while the configuration file is read, and prints it
 * afterwards. A line that set a key is remembered under that key, while an ignored one may become
 * a warning at once. What an ignored line leads to is worked out only in report, since it depends
 * on later lines and on the finished settings. The lines must come in file order, because a full
 * line changes how the next one is judged. report reads the global settings, so defaults and
 * colours must be filled in before it runs.
 */
#include "config/settings_warnings.h"

#include <algorithm>
#include <numeric>

#include "config/settings.h"
#include "dos/console.h"
#include "dos/failure_explanation.h"
#include "dos/note.h"
#include "dos/text_file.h"
#include "text/bytes.h"
#include "text/word_list.h"

namespace talvorin {

namespace {

// The keys a run cannot do without, and what their absence leads to.
struct NeededKey {
  const char* key;
  Text Settings::*field;
  const char* consequence;
};

constexpr NeededKey kNeededKeys[] = {
    {"PCBOARD=", &Settings::pcboard_dat,
     "the run ends with \"Error, PCBOARD.DAT filename does not exist.\""},
    {"CONFDBF=", &Settings::conf_dbf_dir, "the database is kept in the current directory"},
    {"CNFN=", &Settings::cnfn_file, "the run cannot name the menu it writes"},
};

std::string trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  const std::size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

bool is_drive_key(std::string_view word) {
  return word.size() == 6 && word.substr(0, 5) == "DRIVE" && word[5] >= 'A' && word[5] <= 'Z';
}

std::string line_list(const std::vector<int>& lines) {
  std::vector<std::string> numbers;
  for (int line : lines) numbers.push_back(std::to_string(line));
  return listed(numbers);
}

}  // namespace

// Counts the single-letter insertions, removals and replacements that turn a into b, keeping one
// row of the usual table: after round i, row[j] is the distance from the first i letters of a to
// the first j of b. Swapped letters cost two, so "MAXSCE" is 2 from "MAXSEC".
int edit_distance(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      // Here row[j] is still the previous round's value and row[j - 1] already this round's;
      // diagonal saves the previous round's row[j - 1], which has been overwritten.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

SettingsWarnings::SettingsWarnings(std::vector<std::string_view> known_keys)
    : known_keys_(std::move(known_keys)) {}

void SettingsWarnings::look_at(int line_number, const Text& line, std::string_view key) {
  const bool after_full_line = previous_full_;
  // Set for comments and settings too, so the tail of a long comment is told as a tail and not as
  // an unknown key. A tail that happens to begin with a key has set it and is recorded below.
  previous_full_ = line.length() == kLongestLine;
  if (key.empty() && after_full_line && !line.empty()) {
    line_warnings_.push_back({"",
                              "line " + std::to_string(line_number) +
                                  ": the end of a line longer than the " +
                                  std::to_string(kLongestLine) +
                                  " characters a line holds, read as a line of its own and "
                                  "ignored",
                              ""});
    return;
  }
  if (key.empty()) {
    look_at_ignored(line_number, line);
    return;
  }
  auto it = std::find_if(seen_.begin(), seen_.end(),
                         [&](const KeyLines& seen) { return seen.key == key; });
  if (it == seen_.end()) it = seen_.insert(seen_.end(), KeyLines{std::string(key), {}, Text()});
  // Line numbers are added in rising order, so lines.back() is the line whose value the reader
  // kept, and value is overwritten to match it.
  it->lines.push_back(line_number);
  it->value = all_trim(substring(line, static_cast<int16_t>(key.size() + 1), Text::kCapacity));
}

// A line the reader passed over: a comment and an empty line mean to be;
// anything else probably meant a setting.
void SettingsWarnings::look_at_ignored(int line_number, const Text& line) {
  const std::string_view text = line.view();
  // Only a ";" in column 1 makes a comment, as in the reader; " ; text" goes on and is warned of.
  if (text.empty() || text.front() == ';' || trimmed(text).empty()) return;
  const std::string at = "line " + std::to_string(line_number) + ": ";
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    line_warnings_.push_back(
        {"",
         at + "\"" + trimmed(text) +
             "\" is no KEY=value line, so it is ignored (a comment begins with ;)",
         ""});
    return;
  }
  const std::string word = upper_cased(trimmed(text.substr(0, equals)));
  const std::string key = word + "=";
  // A known word arrives here only because the reader did not find its key whole at column 1.
  // Either a blank stands before the word (" SORT=1") or, failing that, one stands between word
  // and "=" ("SORT =1"), which is why the second branch needs no test of its own.
  const bool known = is_drive_key(word) ||
                     std::find(known_keys_.begin(), known_keys_.end(), key) != known_keys_.end();
  if (known && (text.front() == ' ' || text.front() == '\t')) {
    line_warnings_.push_back(
        {key, at + key + " is ignored, for a key must begin in column 1", key});
  } else if (known) {
    line_warnings_.push_back(
        {key, at + key + " is ignored, for no blank may stand before its \"=\"", key});
  } else {
    std::string warning = at + trimmed(text.substr(0, equals)) +
                          "= is no key the program knows, so the line is ignored";
    const std::string nearest = nearest_key(word);
    if (!nearest.empty()) warning += "; did you mean " + nearest + "?";
    line_warnings_.push_back({key, warning, nearest});
  }
}

// The known key a slip of a letter or two away, when one is; DRIVE keys
// are not suggested, their letter being the sysop's own.
std::string SettingsWarnings::nearest_key(std::string_view word) const {
  std::string best;
  int best_distance = 3;
  for (std::string_view key : known_keys_) {
    const std::string_view name = key.substr(0, key.size() - 1);
    const int distance = edit_distance(word, name);
    // The start value of 3 allows at most two slips, and they must be fewer than half the key's
    // letters: SORT allows one (2 * 2 is not below 4), MAXSEC two. On a tie the earlier known key
    // stays.
    if (distance < best_distance && 2 * distance < static_cast<int>(name.size())) {
      best = std::string(key);
      best_distance = distance;
    }
  }
  return best;
}

// What the run does with key (a known key's "MAXSEC=") where the line that
// meant to set it is ignored: "MAXSEC stays 999, so conferences up to
// security 999 are listed". Empty for none, and for a key whose absence is
// warned of on its own.
std::string SettingsWarnings::consequence(std::string_view key) const {
  if (key.empty() || is_drive_key(key.substr(0, key.size() - 1))) return "";
  for (const NeededKey& needed : kNeededKeys) {
    if (key == needed.key) return "";
  }
  // The valid line may stand before or after the ignored one, as the whole file has been seen by
  // now.
  if (const KeyLines* given = find(key)) {
    return "line " + std::to_string(given->lines.back()) + " gives " + std::string(key) +
           ", which counts";
  }
  const std::string name(key.substr(0, key.size() - 1));
  if (key == "BBSNAME=") return name + " stays empty, so the screens show no board's name";
  if (key == "SORT=") return name + " stays empty, so conferences are listed by their names";
  if (key == "LIST=") {
    return name + " stays empty, so each screen lists its conferences across the rows";
  }
  if (key == "MAXSEC=") {
    // The reader has already turned a limit of 0 into 999, so this is the limit in force.
    const std::string limit = std::to_string(settings.max_sec);
    return name + " stays " + limit + ", so conferences up to security " + limit + " are listed";
  }
  // A colour.
  if (settings.colors_on) {
    // The reader gives reset_color the same default as the colour fields left empty, so it stands
    // for whichever colour key was meant.
    return name + " stays " + settings.reset_color.str() +
           ", the colour a colour key that is not given gets";
  }
  return name + " stays empty, and with no colour key given the menu has no colour codes";
}

const SettingsWarnings::KeyLines* SettingsWarnings::find(std::string_view key) const {
  auto it = std::find_if(seen_.begin(), seen_.end(),
                         [&](const KeyLines& seen) { return seen.key == key; });
  return it == seen_.end() ? nullptr : &*it;
}

void SettingsWarnings::report(Machine& machine, std::string_view config_file) const {
  // The file as the host finds it, as the notes that explain a failure name it.
  // Looked up only for a warning: a run that goes well asks the host nothing.
  std::string head;
  const auto warn = [&](std::string about, const std::string& text) {
    // An empty head means not looked up yet; the added blank keeps it from being empty afterwards,
    // so the host is asked once at most.
    if (head.empty()) head = host_name_of(machine.dos, config_file) + " ";
    machine.console.note(
        warning(about.empty() ? std::string(config_file) : std::move(about), head + text));
  };
  for (const LineWarning& line : line_warnings_) {
    // The joint depends on how the text ends: "did you mean MAXSEC=?" is followed by a blank and
    // "MAXSEC stays 999, ...", while a text without a question takes a colon.
    const std::string then = consequence(line.means);
    if (then.empty()) {
      warn(line.about, line.text + (line.text.back() == '?' ? "" : "."));
    } else {
      warn(line.about, line.text + (line.text.back() == '?' ? " " : ": ") + then + ".");
    }
  }
  for (const KeyLines& seen : seen_) {
    if (seen.lines.size() < 2) continue;
    warn(seen.key, "lines " + line_list(seen.lines) + " each give " + seen.key + "; line " +
                       std::to_string(seen.lines.back()) + " counts.");
  }
  for (const NeededKey& needed : kNeededKeys) {
    if (!(settings.*needed.field).empty()) continue;
    const KeyLines* seen = find(needed.key);
    const std::string where = seen == nullptr ? std::string(needed.key) + " is missing"
                                              : "line " + std::to_string(seen->lines.back()) +
                                                    ": " + needed.key + " is empty";
    warn(needed.key, where + ": " + needed.consequence + ".");
  }
  for (const KeyLines& seen : seen_) {
    if (seen.key.rfind("DRIVE", 0) != 0 || seen.value.empty()) continue;
    const HostPlace place = machine.dos.locate(std::string(1, seen.key[5]) + ":\\");
    if (place.reach != HostPlace::Reach::kNoFolder &&
        place.reach != HostPlace::Reach::kNotAFolder) {
      continue;
    }
    const char drive = seen.key[5];
    // The reader clears and sets this bit anew for each DRIVE line of the letter, so it speaks of
    // the same last line that is named here. Drive D is bit 3; when set, the folder may be missing
    // only because its name was cut.
    const bool full = (settings.full_drive_lines >> (drive - 'A') & 1) != 0;
    warn(seen.key, "line " + std::to_string(seen.lines.back()) + ": " + seen.key + " maps drive " +
                       drive + ": to " + place.drive_folder + ", which does not exist" +
                       (full ? "; " + full_drive_line_words(drive) : "") + ".");
  }
}

}  // namespace talvorin
