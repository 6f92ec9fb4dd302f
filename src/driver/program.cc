#include "driver/program.h"

#include <string>
#include <vector>

#include "config/name_origin.h"
#include "config/program_identity.h"
#include "config/settings.h"
#include "config/settings_reader.h"
#include "database/conference_table.h"
#include "database/database_build.h"
#include "database/database_names.h"
#include "display/display_file.h"
#include "display/display_variants.h"
#include "dos/failure_explanation.h"
#include "dos/text_file.h"
#include "driver/banner.h"
#include "driver/command_line.h"
#include "driver/host_options.h"
#include "driver/if_changed.h"
#include "driver/option_words.h"
#include "driver/program_end.h"
#include "driver/run_console.h"
#include "driver/setup_check.h"
#include "pcboard/pcb_options.h"
#include "pcboard/pcboard_dat.h"

namespace talvorin {

namespace {

Text table_name() {
  return database_names(settings.conf_dbf_dir).table;
}

// Why the usage text came, which it does not say itself. The name looked
// for is shown as typed: upper-cased, it is the same on DOS, but not where
// the sysop typed it.
void explain_usage(Machine& machine, const std::vector<std::string>& words) {
  const Text& name = settings.config_file;
  if (name.empty()) {
    print_note(machine.console,
               "no configuration file named: give its name first, as in "
               "talvorin TALVORIN.CFG /B.");
    return;
  }
  if (text_equals(name, "/B")) {
    print_note(machine.console,
               "/B was taken as the configuration file's name: the name comes "
               "first, as in talvorin TALVORIN.CFG /B.");
    return;
  }
  explain_missing_file(machine, words.front(), NameOrigin());
  if (find_text("\t", name) != 0) {
    print_note(machine.console, "a tab does not part the words of the command line: use a blank.");
  }
}

// The stages in their fixed order; the first that fails ends the run. Each
// prints its own DOS message, and the driver adds no DOS message of its
// own but the banner and the usage text; what it adds here are the host's
// notes (why the usage text came, warnings about the command tail).
int run_stages(Machine& machine, const std::vector<std::string>& words, bool rebuild) {
  show_banner(machine.console);
  if (!parse_command_line(machine.dos, words)) {
    show_usage(machine.console);
    explain_usage(machine, words);
    return kFailureStatus;
  }
  if (rebuild) settings.build_requested = true;
  warn_of_option_words(machine.console, words);
  if (!read_settings(machine, settings.config_file)) return kFailureStatus;
  if (!read_pcboard_dat(machine, settings.pcboard_dat)) return kFailureStatus;
  if (!database_needed(machine.dos)) {
    tidy_database_folders(machine);
  } else if (!build_conference_database(machine, pcb_options.cnames_file)) {
    return kFailureStatus;
  }
  warn_of_display_variants(machine, settings.cnfn_file);
  if (!write_display_file(machine, settings.cnfn_file)) return kFailureStatus;
  return kSuccessStatus;
}

// What the host options ask for in place of the run, or before it.
int answer_options(const HostOptions& options, DosServices& dos, Console& console) {
  if (!options.wrong_word.empty()) {
    const bool wait = options.wrong_word.rfind("--wait", 0) == 0;
    print_note(console, options.wrong_word +
                            (wait ? ": SECONDS is a whole number from 0 to " +
                                        std::to_string(kLongestWait) + ", as in --wait=60."
                                  : " is no option of the program (talvorin --help lists them)."));
    return kUsageErrorStatus;
  }
  if (options.help) {
    show_help(console);
    return kSuccessStatus;
  }
  if (options.version) {
    console.write(Text(kProgramName).str() + " " + kProgramVersion + "\r\n");
    return kSuccessStatus;
  }
  if (options.check) return run_setup_check(dos, console, options);
  dos.set_wait(options.wait_seconds);
  bool rebuild = false;
  if (options.if_changed) {
    const ChangeDecision decision = decide_if_changed(dos, options.dos_words);
    if (!decision.run) return kSuccessStatus;
    rebuild = decision.rebuild;
  }
  Machine machine{dos, console};
  return run_dos_program(machine, options.dos_words, rebuild);
}

}  // namespace

bool database_needed(DosServices& dos) {
  return !file_exists(dos, table_name()) || settings.build_requested;
}

int run_dos_program(Machine& machine, const std::vector<std::string>& words, bool rebuild) {
  // Fresh records, so that one process can run the program more than once.
  settings = Settings();
  pcb_options = PcbOptions();
  return run_to_end(
      machine.console, [&] { return run_stages(machine, words, rebuild); },
      [] { close_table_on_exit(); },
      [&](const RunTimeError& error) {
        explain_run_time_error(machine, error.number(), error.file().view(), table_name().view(),
                               database_origin(machine.dos), pcb_options.cnames_file.view());
      });
}

int run_program(const std::vector<std::string>& arguments, DosServices& dos, Console& console) {
  RunConsole run_console(console);
  const int status = answer_options(parse_host_options(arguments), dos, run_console);
  run_console.finish();
  return status;
}

}  // namespace talvorin
