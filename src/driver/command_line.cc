#include "driver/command_line.h"

#include "config/settings.h"
#include "dos/dos_name.h"
#include "text/bytes.h"
#include "text/text.h"

namespace talvorin {

namespace {

constexpr int kConfigFileCapacity = 65;

}  // namespace

bool parse_command_line(DosServices& dos, const std::vector<std::string>& words) {
  // Trimmed as DOS trims its tail; the blanks within stay.
  const std::string first(
      words.empty() ? std::string_view()
                    : without_trailing_blanks(without_leading_blanks_and_tabs(words.front())));
  settings.config_file = left_part(to_upper(Text(first)), kConfigFileCapacity);
  settings.config_path = first.empty() ? std::string() : dos.host_file_name(first);
  settings.build_requested = false;
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (upper_cased(words[k]).find("/B") != std::string::npos) settings.build_requested = true;
  }
  return config_file_exists(dos);
}

bool config_file_exists(DosServices& dos) {
  // As a DOS name: no wildcard, no folder; hidden and system files count.
  const std::string_view name = config_file_name();
  return !name.empty() && !has_dos_wildcard(name) &&
         dos.find_first(name, kAttributeHidden | kAttributeSystem) == kDosOk;
}

}  // namespace talvorin
