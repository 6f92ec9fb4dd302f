#include "driver/program.h"

#include "config/settings.h"
#include "config/settings_reader.h"
#include "database/conference_table.h"
#include "database/database_build.h"
#include "display/display_file.h"
#include "dos/host.h"
#include "dos/text_file.h"
#include "driver/banner.h"
#include "driver/command_line.h"
#include "driver/program_end.h"
#include "pcboard/pcb_options.h"
#include "pcboard/pcboard_dat.h"

namespace talvorin {

namespace {

constexpr int kSuccessStatus = 0;
constexpr int kFailureStatus = 1;

bool database_needed(DosServices& dos) {
  return !file_exists(dos, settings.conf_dbf_dir + "CNAMES.DBF") || settings.build_requested;
}

// The stages in their fixed order; the first that fails ends the run. Each
// prints its own message, so nothing is added here.
int run_stages(Host& host, const Text& tail) {
  show_banner(host.console);
  if (!parse_command_line(host.dos, tail)) {
    show_usage(host.console);
    return kFailureStatus;
  }
  if (!read_settings(host, settings.config_file)) return kFailureStatus;
  if (!read_pcboard_dat(host, settings.pcboard_dat)) return kFailureStatus;
  if (database_needed(host.dos) && !build_conference_database(host, pcb_options.cnames_file)) {
    return kFailureStatus;
  }
  if (!write_display_file(host, settings.cnfn_file)) return kFailureStatus;
  return kSuccessStatus;
}

}  // namespace

int run_program(const Text& tail, DosServices& dos, Console& console) {
  // Fresh records, so that one process can run the program more than once.
  settings = Settings();
  pcb_options = PcbOptions();
  Host host{dos, console};
  return run_to_end(
      console, [&] { return run_stages(host, tail); }, [] { close_table_on_exit(); });
}

}  // namespace talvorin
