/*
 * Checks a combined log against the same run captured with its outputs apart. The log's lines are
 * sorted back into notes and console messages, and both lists must equal the separate captures in
 * content and order.
 */
#include "support/shared_log.h"

#include <string_view>
#include <vector>

namespace talvorin {

namespace {

// The non-empty lines of text, each without its CR LF or LF.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // Without a final LF, end is npos and the rest of the text is the last line.
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

bool is_note(const std::string& line, const std::vector<std::string>& notes) {
  for (const std::string& note : notes) {
    if (line == note) return true;
  }
  return false;
}

}  // namespace

testing::AssertionResult one_message_a_line(const std::string& log, const std::string& before,
                                            const ProgramRun& apart) {
  // This check comes first because substr below would throw on a log shorter than before.
  if (log.compare(0, before.size(), before) != 0) {
    return testing::AssertionFailure() << "the log lost what it held before";
  }
  const std::vector<std::string> notes = lines_of(apart.errors);
  std::vector<std::string> console = lines_of(apart.output);
  std::vector<std::string> seen_notes;
  std::vector<std::string> seen_console;
  // If console text "C" and note "N" run together as "CN", the line matches no note, lands among
  // the console lines and makes the comparison fail.
  for (const std::string& line : lines_of(std::string_view(log).substr(before.size()))) {
    (is_note(line, notes) ? seen_notes : seen_console).push_back(line);
  }
  if (seen_notes != notes || seen_console != console) {
    return testing::AssertionFailure() << "a message shares its line in the log:\n" << log;
  }
  return testing::AssertionSuccess();
}

}  // namespace talvorin
