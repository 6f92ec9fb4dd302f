#include "driver/command_line.h"

#include "config/settings.h"
#include "dos/text_file.h"

namespace talvorin {

namespace {

constexpr int kConfigFileCapacity = 65;

// The trimmed words: the first, up to the first blank, and the rest. Only a
// blank ends the first: a tab between name and switch keeps them one word.
struct Words {
  Text first;
  Text rest;
};

Words split_words(const Text& tail) {
  Text words = all_trim(tail);
  int blank = find_text(" ", words);
  if (blank == 0) return Words{words, Text()};
  return Words{left_part(words, blank - 1),
               substring(words, static_cast<int16_t>(blank + 1), Text::kCapacity)};
}

}  // namespace

bool parse_command_line(DosServices& dos, const Text& tail) {
  Text words = to_upper(tail);
  settings.config_file = left_part(split_words(words).first, kConfigFileCapacity);
  settings.build_requested = find_text("/B", words) != 0;
  return file_exists(dos, settings.config_file);
}

Text typed_config_file(const Text& tail) {
  return left_part(split_words(tail).first, kConfigFileCapacity);
}

bool rebuild_asked_by_name(const Text& tail) {
  Words words = split_words(to_upper(tail));
  return find_text("/B", words.first) != 0 && find_text("/B", words.rest) == 0;
}

}  // namespace talvorin
