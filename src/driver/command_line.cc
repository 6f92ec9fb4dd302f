#include "driver/command_line.h"

#include "config/settings.h"
#include "dos/text_file.h"

namespace talvorin {

namespace {

constexpr int kConfigFileCapacity = 65;

}  // namespace

bool parse_command_line(DosServices& dos, const Text& tail) {
  Text words = all_trim(to_upper(tail));
  // Only a blank ends the name: a tab between name and switch keeps them one word.
  int blank = find_text(" ", words);
  Text name = blank == 0 ? words : left_part(words, blank - 1);
  settings.config_file = left_part(name, kConfigFileCapacity);
  settings.build_requested = find_text("/B", words) != 0;
  return file_exists(dos, settings.config_file);
}

}  // namespace talvorin
