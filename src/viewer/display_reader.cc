#include "viewer/display_reader.h"

#include <algorithm>

#include "text/word_list.h"
#include "viewer/ansi_controls.h"
#include "viewer/ansi_sequence.h"
#include "viewer/display_bytes.h"
#include "viewer/trimmed.h"

namespace talvorin {

namespace {

// Files shown by % lines inside one another: a file that shows itself
// ends there.
constexpr int kDeepestFiles = 8;

enum class Control { kClear, kPrompt, kPagesOff, kPagesOn, kClearToEnd, kBeep, kHangUp, kNothing };

struct ControlName {
  std::string_view name;
  Control control;
};

// The macros that act rather than show a value. QON, QOFF, XON and XOFF
// change how the board listens to the caller's keys: nothing to see.
constexpr ControlName kControls[] = {
    {"CLS", Control::kClear},         {"MORE", Control::kPrompt},   {"WAIT", Control::kPrompt},
    {"PAUSE", Control::kPrompt},      {"POFF", Control::kPagesOff}, {"PON", Control::kPagesOn},
    {"CLREOL", Control::kClearToEnd}, {"BEEP", Control::kBeep},     {"HANGUP", Control::kHangUp},
    {"QON", Control::kNothing},       {"QOFF", Control::kNothing},  {"XON", Control::kNothing},
    {"XOFF", Control::kNothing},
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// @X with fewer than two hex digits, which a line cut short may leave
// (@X0@X03): a colour code gone wrong, not a macro.
bool is_broken_color(std::string_view name) {
  return name.size() <= 2 && name[0] == 'X' && (name.size() == 1 || hex_digit(name[1]) >= 0);
}

// The bytes that may be more than a character: codes, sequences, line
// commands, line ends and tabs.
bool is_special(char c) {
  switch (c) {
    case '\r':
    case '\n':
    case '\t':
    case '\0':
    case '!':
    case '%':
    case '@':
    case '\x1b':
      return true;
    default:
      return false;
  }
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Whether text[at] ends a line: LF, or CR where no LF follows it, as the
// board's files have CR LF, LF or CR line ends.
bool ends_line(std::string_view text, std::size_t at) {
  return text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
}

// The bytes of the line that begins at text[at], its line end included.
std::size_t line_length(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && !ends_line(text, end)) ++end;
  return std::min(end + 1, text.size()) - at;
}

std::string where(std::string_view name, int line) {
  return std::string(name) + " line " + std::to_string(line);
}

}  // namespace

void DisplayReader::read(std::string_view name, std::string_view text, int depth) {
  int line = 1;
  std::size_t at = 0;
  // Looked for ahead: the loop then asks one question a byte, not two.
  std::size_t sauce_block = next_sauce_block(text, 0);
  while (at < text.size() && !painter_.stopped() && !hung_up_) {
    if (at >= sauce_block) {
      // One that a sequence or a line took part of stays theirs.
      if (at == sauce_block) at += sauce_block_at(text, at);
      sauce_block = next_sauce_block(text, at);
      continue;
    }
    const char c = text[at];
    switch (c) {
      case '\r':
        painter_.carriage_return();
        if (ends_line(text, at)) ++line;
        break;
      case '\n':
        // A line end of LF alone starts the next line at its first column too.
        painter_.carriage_return();
        painter_.line_feed();
        ++line;
        break;
      case '\t':
        painter_.tab();
        break;
      case '\0':
        // A terminal shows nothing for a NUL.
        break;
      case '!':
      case '%':
      case '@':
      case '\x1b':
        if (const std::size_t taken = command(name, line, text, at, depth)) {
          at += taken;
          continue;
        }
        painter_.put(static_cast<uint8_t>(c));
        break;
      default: {
        // Plain characters go out as a run.
        const std::size_t limit = std::min(text.size(), sauce_block);
        std::size_t end = at + 1;
        while (end < limit && !is_special(text[end])) ++end;
        painter_.put_run(text.substr(at, end - at));
        at = end;
        continue;
      }
    }
    ++at;
  }
}

std::size_t DisplayReader::command(std::string_view name, int& line, std::string_view text,
                                   std::size_t at, int depth) {
  if (text[at] == '@') return code(text, at);
  if (text[at] == '\x1b') {
    const AnsiSequence sequence = read_ansi_sequence(text, at);
    carry_out(sequence, painter_);
    return sequence.length;
  }
  if (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r') return 0;
  const std::size_t taken = line_command(name, line, text, at, depth);
  if (taken > 0 && ends_line(text, at + taken - 1)) ++line;
  return taken;
}

std::size_t DisplayReader::line_command(std::string_view name, int line, std::string_view text,
                                        std::size_t at, int depth) {
  const std::size_t taken = line_length(text, at);
  // The name right after the ! or %, then what goes with it.
  const std::string_view rest = text.substr(at + 1, taken - 1);
  std::size_t word_end = 0;
  while (word_end < rest.size() && !is_blank(rest[word_end]) && rest[word_end] != '\r' &&
         rest[word_end] != '\n') {
    ++word_end;
  }
  const std::string_view file = rest.substr(0, word_end);
  if (file.empty()) return 0;
  if (text[at] == '!') {
    const std::string_view arguments = trimmed(rest.substr(word_end));
    notes_.push_back(where(name, line) + " runs " + std::string(file) +
                     (arguments.empty() ? "" : " (with " + std::string(arguments) + ")") +
                     " for a caller; cnfnview runs no program");
    return taken;
  }
  show_file(name, line, file, depth);
  return taken;
}

void DisplayReader::show_file(std::string_view name, int line, std::string_view shown, int depth) {
  const std::string not_shown = where(name, line) + ": %" + std::string(shown) + " is not shown: ";
  if (depth + 1 >= kDeepestFiles) {
    notes_.push_back(not_shown + "files shown by % lines inside one another go no deeper than " +
                     std::to_string(kDeepestFiles));
    return;
  }
  ShownFile file;
  std::string error = "no file is read here";
  if (!context_.load || !context_.load(shown, &file, &error)) {
    notes_.push_back(not_shown + error);
    return;
  }
  read(file.name, display_text(file.bytes).text, depth + 1);
}

std::size_t DisplayReader::code(std::string_view text, std::size_t at) {
  if (at + 3 < text.size() && text[at + 1] == 'X') {
    const int background = hex_digit(text[at + 2]);
    const int foreground = hex_digit(text[at + 3]);
    if (background >= 0 && foreground >= 0) {
      painter_.colors().set(static_cast<Attribute>(background << 4 | foreground));
      return 4;
    }
  }
  const std::optional<DisplayMacro> macro = read_display_macro(text, at);
  if (!macro || is_broken_color(macro->name)) return 0;
  if (carry_out_control(*macro) || show_value(*macro)) return macro->length;
  // Shown as it stands, and its closing @ may begin a code.
  const std::string_view written = text.substr(at, macro->length);
  if (!unknown_seen_.contains(written)) {
    unknown_seen_.emplace(written);
    unknown_.emplace_back(written);
  }
  return 0;
}

bool DisplayReader::carry_out_control(const DisplayMacro& macro) {
  if (macro.has_number) {
    if (macro.aligned) return false;
    if (macro.name == "POS") {
      painter_.pad_to(macro.number - 1);
    } else if (macro.name == "DELAY") {
      painter_.moment(Moment{.tenths = macro.number});
    } else {
      return false;
    }
    return true;
  }
  for (const ControlName& control : kControls) {
    if (macro.name != control.name) continue;
    switch (control.control) {
      case Control::kClear:
        painter_.clear(kLightGreyOnBlack);
        break;
      case Control::kPrompt:
        painter_.prompt();
        break;
      case Control::kPagesOff:
      case Control::kPagesOn:
        painter_.set_page_breaks(control.control == Control::kPagesOn);
        break;
      case Control::kClearToEnd:
        painter_.erase_line(0);
        break;
      case Control::kBeep:
        painter_.moment(Moment{.bell = true});
        break;
      case Control::kHangUp:
        hung_up_ = true;
        break;
      case Control::kNothing:
        break;
    }
    return true;
  }
  return false;
}

bool DisplayReader::show_value(const DisplayMacro& macro) {
  if (context_.caller == nullptr) return false;
  const auto& values = context_.caller->values;
  const auto value = values.find(macro.name);
  if (value == values.end()) return false;
  for (char c : fitted_value(value->second, macro)) painter_.put(static_cast<uint8_t>(c));
  const auto& missing = context_.caller->not_from_board;
  const auto why = missing.find(macro.name);
  if (why != missing.end() && sample_noted_.insert(why->first).second) {
    notes_.push_back("@" + why->first + "@ shows the sample board's \"" + value->second +
                     "\": " + why->second);
  }
  return true;
}

std::vector<std::string> DisplayReader::notes(std::string_view name) const {
  std::vector<std::string> notes = notes_;
  if (!unknown_.empty()) {
    notes.push_back(std::string(name) +
                    " holds macros that cnfnview does not know, shown as they " +
                    "stand: " + listed(unknown_));
  }
  return notes;
}

}  // namespace talvorin
