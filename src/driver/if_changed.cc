#include "driver/if_changed.h"

#include <initializer_list>
#include <string_view>

#include "config/settings.h"
#include "config/settings_reader.h"
#include "database/database_names.h"
#include "dos/console.h"
#include "dos/machine.h"
#include "dos/text_file.h"
#include "driver/command_line.h"
#include "pcboard/pcb_options.h"
#include "pcboard/pcboard_dat.h"

namespace talvorin {

namespace {

// Takes every byte and note and shows none: an up-to-date menu leaves
// both outputs empty.
class SilentConsole : public Console {
 public:
  void write(std::string_view) override {}
  bool is_terminal() const override { return false; }
  bool can_clear_screen() const override { return false; }
  void write_note(std::string_view) override {}
  bool notes_join_output() const override { return false; }
};

// True when any existing input is newer than output.
bool any_newer(const std::optional<DosFileTime>& output,
               std::initializer_list<std::optional<DosFileTime>> inputs) {
  for (const std::optional<DosFileTime>& input : inputs) {
    if (input && is_newer(*input, *output)) return true;
  }
  return false;
}

// The oldest of times; none when one is missing.
std::optional<DosFileTime> oldest(std::initializer_list<std::optional<DosFileTime>> times) {
  std::optional<DosFileTime> found;
  for (const std::optional<DosFileTime>& time : times) {
    if (!time) return std::nullopt;
    if (!found || is_newer(*found, *time)) found = time;
  }
  return found;
}

ChangeDecision going_ahead(const char* reason, bool rebuild = false) {
  return ChangeDecision{true, rebuild, reason};
}

}  // namespace

bool is_newer(const DosFileTime& a, const DosFileTime& b) {
  if (a.host_exact != 0 && b.host_exact != 0) return a.host_exact > b.host_exact;
  if (a.date != b.date) return a.date > b.date;
  return a.time > b.time;
}

std::optional<DosFileTime> file_time(DosServices& dos, const Text& name) {
  TextFile file = 0;
  FileError error = 0;
  // Deny none: asking the time keeps no other program out.
  if (!open_file(dos, name, kReadOnly, kDenyNone, &file, &error)) return std::nullopt;
  DosFileTime time;
  const bool got = dos.get_time(file, &time) == kDosOk;
  close_file(dos, file);
  if (!got) return std::nullopt;
  return time;
}

ChangeDecision decide_if_changed(DosServices& dos, const std::vector<std::string>& words) {
  settings = Settings();
  pcb_options = PcbOptions();
  SilentConsole silent;
  Machine quiet{dos, silent};
  if (!parse_command_line(dos, words) || !read_settings(quiet, settings.config_file) ||
      !read_pcboard_dat(quiet, settings.pcboard_dat)) {
    return going_ahead("the configuration or PCBOARD.DAT cannot be read");
  }
  const std::optional<DosFileTime> config = file_time(dos, Text(config_file_name()));
  const std::optional<DosFileTime> pcboard_dat = file_time(dos, settings.pcboard_dat);
  const std::optional<DosFileTime> cnames = file_time(dos, pcb_options.cnames_file);
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  const std::optional<DosFileTime> number_index = file_time(dos, names.number_index);
  const std::optional<DosFileTime> name_index = file_time(dos, names.name_index);
  const std::optional<DosFileTime> database =
      oldest({file_time(dos, names.table), number_index, name_index});
  if (!database) return going_ahead("a file of the database is missing", true);
  if (any_newer(database, {pcboard_dat, cnames})) {
    return going_ahead("PCBOARD.DAT or the CNAMES file is newer than the database", true);
  }
  const std::optional<DosFileTime> cnfn = file_time(dos, settings.cnfn_file);
  if (!cnfn) return going_ahead("the CNFN file is missing");
  // The index files date the build: every run rewrites the table's header
  // as it closes it, which gives the table a new time, the same bytes.
  if (any_newer(cnfn, {config, pcboard_dat, number_index, name_index})) {
    return going_ahead(
        "the configuration file, PCBOARD.DAT or CNAMES.DBF is newer than the CNFN file");
  }
  return ChangeDecision{false, false, "the CNFN file and the database are up to date"};
}

}  // namespace talvorin
