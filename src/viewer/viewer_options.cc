/*
 * Turns the command line into a ViewerOptions in one pass and stops at the first mistake, leaving
 * its wording in error. parse_viewer_options sorts each word into option or file name and hands
 * options to take_option, which may move the shared index on past a value it used. Flags, colour
 * words and options with a value each go their own way there. colors_wanted stands apart:
 * run_viewer calls it later, when it knows what the output is.
 */
#include "viewer/viewer_options.h"

#include "viewer/decimal_number.h"

namespace talvorin {

namespace {

constexpr int kHighestScreen = 1 << 30;

// Refuses 0 because ViewerOptions::screen uses it for all screens. The target is written only once
// the number has passed, so a refused word leaves it unchanged.
bool read_screen_number(const std::string& word, int* screen) {
  int number = 0;
  if (!read_decimal(word, &number) || number < 1 || number > kHighestScreen) return false;
  *screen = number;
  return true;
}

// "--png OUT" or "--png=OUT": the value, taken from the next argument when
// it is not joined on.
bool take_value(const std::vector<std::string>& arguments, std::size_t* i, std::string_view name,
                std::string* value, std::string* error) {
  // The caller has matched the word with is_option, so a word longer than the name has "=" right
  // after it: "--png=a.png" with the 5 characters of "--png" gives the text from index 6, "a.png".
  // Otherwise the next argument is taken whatever it looks like, even one that starts with "-",
  // and the index moves on so that the main loop does not read it again.
  const std::string& word = arguments[*i];
  if (word.size() > name.size()) {
    *value = word.substr(name.size() + 1);
  } else if (*i + 1 < arguments.size()) {
    *value = arguments[++*i];
  } else {
    *error = std::string(name) + " needs a value";
    return false;
  }
  // Catches both "--png=" and an empty next argument.
  if (value->empty()) {
    *error = std::string(name) + " needs a value";
    return false;
  }
  return true;
}

bool is_option(const std::string& word, std::string_view name) {
  // The "=" test keeps a longer word such as "--pngs" from passing as "--png".
  return word == name || (word.size() > name.size() && word.compare(0, name.size(), name) == 0 &&
                          word[name.size()] == '=');
}

// The words ls and grep take for --color=WHEN.
struct ColorWord {
  std::string_view word;
  ColorWhen when;
};
constexpr ColorWord kColorWords[] = {
    {"auto", ColorWhen::kAutomatic},   {"tty", ColorWhen::kAutomatic},
    {"if-tty", ColorWhen::kAutomatic}, {"always", ColorWhen::kAlways},
    {"yes", ColorWhen::kAlways},       {"force", ColorWhen::kAlways},
    {"never", ColorWhen::kNever},      {"no", ColorWhen::kNever},
    {"none", ColorWhen::kNever},
};

// "--color" alone asks for colours, as with ls; a value goes with "=" only,
// so that "--color FILE" still names the file.
bool take_color(const std::string& word, std::string_view name, ViewerOptions* options,
                std::string* error) {
  if (word == name) {
    options->color = ColorWhen::kAlways;
    return true;
  }
  const std::string value = word.substr(name.size() + 1);
  for (const ColorWord& color : kColorWords) {
    // The match is exact, case included, and an empty value as in "--color=" matches no word and
    // ends in the error.
    if (value != color.word) continue;
    options->color = color.when;
    return true;
  }
  *error = std::string(name) + " needs always, never or auto, not \"" + value + "\"";
  return false;
}

bool take_option(const std::vector<std::string>& arguments, std::size_t* i, ViewerOptions* options,
                 std::string* error) {
  const std::string& word = arguments[*i];
  if (word == "--help" || word == "-h") {
    options->help = true;
    return true;
  }
  if (word == "--version" || word == "-V") {
    options->version = true;
    return true;
  }
  if (word == "--no-color" || word == "--no-colour") {
    options->color = ColorWhen::kNever;
    return true;
  }
  for (std::string_view name : {"--color", "--colour"}) {
    if (is_option(word, name)) return take_color(word, name, options, error);
  }
  struct Valued {
    std::string_view name;
    std::string* value;
  };
  // The screen number arrives as text first; the other values go straight into the options. A
  // repeated option overwrites the earlier value.
  std::string screen;
  const Valued valued[] = {{"--config", &options->config},
                           {"--caller", &options->caller},
                           {"--png", &options->png},
                           {"--html", &options->html},
                           {"--screen", &screen}};
  for (const Valued& option : valued) {
    if (!is_option(word, option.name)) continue;
    if (!take_value(arguments, i, option.name, option.value, error)) return false;
    // The address tells which option was matched, so only --screen is converted.
    if (option.value == &screen && !read_screen_number(screen, &options->screen)) {
      *error = "--screen needs a screen number from 1 on, not \"" + screen + "\"";
      return false;
    }
    return true;
  }
  *error = "unknown option \"" + word + "\"";
  return false;
}

}  // namespace

bool parse_viewer_options(const std::vector<std::string>& arguments, ViewerOptions* options,
                          std::string* error) {
  *options = ViewerOptions();
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // After the first "--" even a word that starts with "-" is a file name. A lone "-" is one in
    // either case, as an option needs more than one character.
    if (!options_end && word == "--") {
      options_end = true;
    } else if (!options_end && word.size() > 1 && word[0] == '-') {
      if (!take_option(arguments, &i, options, error)) return false;
    } else if (options->file.empty()) {
      options->file = word;
      if (word.empty()) {
        *error = "the display file's name is empty";
        return false;
      }
    } else {
      *error = "one display file at a time: \"" + options->file + "\" and \"" + word + "\"";
      return false;
    }
  }
  // Help and version need no file, but this comes after the loop, so a bad option anywhere on the
  // line still fails.
  if (options->help || options->version) return true;
  // With --config the file may stay unnamed here, as the board's CNFN= line can name it.
  if (options->file.empty() && options->config.empty()) {
    *error = "no display file given";
    return false;
  }
  return true;
}

bool colors_wanted(ColorWhen when, bool output_is_terminal, bool no_color_set) {
  switch (when) {
    case ColorWhen::kAlways:
      return true;
    case ColorWhen::kNever:
      return false;
    case ColorWhen::kAutomatic:
      break;
  }
  return output_is_terminal && !no_color_set;
}

}  // namespace talvorin
