#include "driver/program.h"

#include "config/program_identity.h"
#include "config/settings.h"
#include "config/settings_reader.h"
#include "database/conference_table.h"
#include "database/database_build.h"
#include "database/database_names.h"
#include "display/display_file.h"
#include "dos/failure_explanation.h"
#include "dos/host.h"
#include "dos/text_file.h"
#include "driver/banner.h"
#include "driver/command_line.h"
#include "driver/program_end.h"
#include "driver/run_console.h"
#include "pcboard/pcb_options.h"
#include "pcboard/pcboard_dat.h"

namespace talvorin {

namespace {

constexpr int kSuccessStatus = 0;
constexpr int kFailureStatus = 1;

Text table_name() {
  return database_names(settings.conf_dbf_dir).table;
}

bool database_needed(DosServices& dos) {
  return !file_exists(dos, table_name()) || settings.build_requested;
}

// Why the usage text came, which it does not say itself.
void explain_usage(Host& host) {
  const Text& name = settings.config_file;
  if (name.empty()) {
    print_note(host.console,
               "no configuration file named: give its name first, as in "
               "talvorin TALVORIN.CFG /B.");
    return;
  }
  if (text_equals(name, "/B")) {
    print_note(host.console,
               "/B was taken as the configuration file's name: the name comes "
               "first, as in talvorin TALVORIN.CFG /B.");
    return;
  }
  explain_missing_file(host, name.view(), "");
  if (find_text("\t", name) != 0) {
    print_note(host.console, "a tab does not part the words of the command line: use a blank.");
  }
}

void warn_of_rebuild_by_name(Host& host, const Text& tail) {
  if (!rebuild_asked_by_name(tail)) return;
  print_note(host.console, "warning: \"/B\" inside the configuration file's name " +
                               settings.config_file.str() +
                               " asks for the rebuild of the database, as the switch /B does.");
  print_note(host.console,
             "warning: to read it without a rebuild, run from its folder and name "
             "the file alone.");
}

// The stages in their fixed order; the first that fails ends the run. Each
// prints its own message, so nothing is added here.
int run_stages(Host& host, const Text& tail) {
  show_banner(host.console);
  if (!parse_command_line(host.dos, tail)) {
    show_usage(host.console);
    explain_usage(host);
    return kFailureStatus;
  }
  warn_of_rebuild_by_name(host, tail);
  if (!read_settings(host, settings.config_file)) return kFailureStatus;
  if (!read_pcboard_dat(host, settings.pcboard_dat)) return kFailureStatus;
  if (!database_needed(host.dos)) {
    tidy_database_folders(host);
  } else if (!build_conference_database(host, pcb_options.cnames_file)) {
    return kFailureStatus;
  }
  if (!write_display_file(host, settings.cnfn_file)) return kFailureStatus;
  return kSuccessStatus;
}

// What a host's users ask of every program, in place of the run.
int answer_host_option(Console& console, HostOption option) {
  if (option == HostOption::kHelp) {
    show_usage(console);
  } else {
    console.write(Text(kProgramName).str() + " " + kProgramVersion + "\r\n");
  }
  return kSuccessStatus;
}

}  // namespace

int run_program(const Text& tail, DosServices& dos, Console& console) {
  // Fresh records, so that one process can run the program more than once.
  settings = Settings();
  pcb_options = PcbOptions();
  RunConsole run_console(console);
  if (HostOption option = host_option(tail); option != HostOption::kNone) {
    int status = answer_host_option(run_console, option);
    run_console.finish();
    return status;
  }
  Host host{dos, run_console};
  int status = run_to_end(
      run_console, [&] { return run_stages(host, tail); }, [] { close_table_on_exit(); },
      [&](uint16_t number) {
        explain_run_time_error(host, number, table_name().view(), pcb_options.cnames_file.view(),
                               settings.config_file.view());
      });
  run_console.finish();
  return status;
}

}  // namespace talvorin
