#include "driver/program.h"

#include <optional>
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
#include "display/file_stem.h"
#include "display/old_board_file.h"
#include "dos/failure_explanation.h"
#include "dos/note.h"
#include "dos/note_lines.h"
#include "dos/replace_folders.h"
#include "dos/text_file.h"
#include "driver/banner.h"
#include "driver/command_line.h"
#include "driver/held_console.h"
#include "driver/host_options.h"
#include "driver/if_changed.h"
#include "driver/option_words.h"
#include "driver/program_end.h"
#include "driver/read_recorder.h"
#include "driver/run_console.h"
#include "driver/run_record.h"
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
    machine.console.note(reason("",
                                "no configuration file named: give its name first, as in "
                                "talvorin TALVORIN.CFG /B."));
    return;
  }
  if (text_equals(name, "/B")) {
    machine.console.note(reason("/B",
                                "/B was taken as the configuration file's name: the name comes "
                                "first, as in talvorin TALVORIN.CFG /B."));
    return;
  }
  explain_missing_file(machine, words.front(), NameOrigin());
  if (find_text("\t", name) != 0) {
    machine.console.note(
        remedy("", "a tab does not part the words of the command line: use a blank."));
  }
}

// What the stages of one run share beside the machine: the files it reads,
// watched for the record of the run, and the console that holds what it
// says until --if-changed has decided.
struct RunState {
  ReadRecorder& reads;
  NoteJoiner& joiner;
  HeldConsole& held;
  bool if_changed;
  ChangeDecision* decision;
};

// Every file a run may replace, whose folders it holds (replace_folders.h).
std::vector<std::string> replaced_files() {
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  std::vector<std::string> files = {names.table.str(), names.number_index.str(),
                                    names.name_index.str(), run_record_name().str()};
  // No name holds no folder: its creation fails by itself.
  if (!settings.cnfn_file.empty()) {
    files.push_back(settings.cnfn_file.str());
    files.push_back(backup_name(settings.cnfn_file).str());
  }
  return files;
}

// --if-changed's decision, from the same reading of the configuration file
// and PCBOARD.DAT that the run goes on with; an up to date run then says
// nothing at all.
bool decided_to_go_ahead(Machine& machine, RunState& run, std::string_view when) {
  *run.decision = decide_if_changed(machine.dos, run.reads);
  machine.console.note(
      account(run_record_name().str(),
              "--if-changed" + std::string(when) +
                  (run.decision->run ? ": the run goes ahead: " : ": the run writes nothing: ") +
                  run.decision->reason));
  run.joiner.flush();
  if (run.decision->run) return true;
  run.held.drop();
  return false;
}

// Whether --if-changed lets the run go on: decided without a lock, and
// where it goes ahead, again once the run holds its folders (after any
// wait), from the record as the runs before it left it, so that of runs
// sent together by one change one writes the menu and the backup keeps the
// menu from before it. Where the folders cannot be had, the run goes ahead
// and meets the refusal where it needs them.
bool goes_ahead(Machine& machine, ReplaceFolders& folders, RunState& run) {
  if (run.if_changed && !decided_to_go_ahead(machine, run, "")) return false;
  folders.plan(replaced_files());
  if (!run.if_changed) return true;
  if (folders.hold_all() == kDosOk &&
      !decided_to_go_ahead(machine, run, ", decided again once the run holds its folders")) {
    return false;
  }
  run.held.release();
  if (run.decision->rebuild) settings.build_requested = true;
  return true;
}

// Why the run builds the database or not, for the account of the run:
// asked is /B.
std::string database_words(bool builds, bool asked) {
  if (!builds) return "the run uses the database as it is";
  if (settings.build_requested && !asked) {
    return "--if-changed finds the database out of date: the run builds it anew";
  }
  if (asked) return "/B asks for a rebuild: the run builds the database anew";
  return "missing: the run builds the database";
}

// The stages in their fixed order; the first that fails ends the run. Each
// prints its own DOS message, and the driver adds no DOS message of its
// own but the banner and the usage text; what it adds here are the host's
// notes (why the usage text came, warnings about the command line).
int run_stages(Machine& machine, ReplaceFolders& folders, const std::vector<std::string>& words,
               RunState& run) {
  show_banner(machine.console);
  if (!parse_command_line(machine.dos, words)) {
    show_usage(machine.console);
    explain_usage(machine, words);
    return kFailureStatus;
  }
  warn_of_option_words(machine.console, words);
  run.reads.watch(config_file_name());
  if (!read_settings(machine, settings.config_file)) return kFailureStatus;
  run.reads.watch(settings.pcboard_dat.view());
  if (!read_pcboard_dat(machine, settings.pcboard_dat)) return kFailureStatus;
  const bool asked = settings.build_requested;
  if (!goes_ahead(machine, folders, run)) return kSuccessStatus;
  // A build hands the display file its records, which are then not read back.
  std::optional<BuiltRecords> built;
  const bool builds = !file_exists(machine.dos, table_name()) || settings.build_requested;
  machine.console.note(account(table_name().str(), database_words(builds, asked)));
  if (builds) {
    run.reads.watch(pcb_options.cnames_file.view());
    if (!build_conference_database(machine, folders, pcb_options.cnames_file, &built.emplace())) {
      return kFailureStatus;
    }
  }
  warn_of_display_variants(machine, settings.cnfn_file);
  if (!write_display_file(machine, folders, settings.cnfn_file, built ? &*built : nullptr)) {
    return kFailureStatus;
  }
  keep_run_record(machine, folders, run.reads, builds, run.if_changed);
  return kSuccessStatus;
}

// What the host options ask for in place of the run, or before it.
int answer_options(const HostOptions& options, DosServices& dos, Console& console) {
  if (!options.wrong_word.empty()) {
    const bool wait = options.wrong_word.rfind("--wait", 0) == 0;
    console.note(
        reason(options.wrong_word,
               options.wrong_word + (wait ? ": SECONDS is a whole number from 0 to " +
                                                std::to_string(kLongestWait) + ", as in --wait=60."
                                          : " is no option of the program (talvorin --help lists "
                                            "them).")));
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
  Machine machine{dos, console};
  return run_dos_program(machine, options.dos_words, options.if_changed);
}

}  // namespace

int run_dos_program(Machine& machine, const std::vector<std::string>& words, bool if_changed) {
  // Fresh records, so that one process can run the program more than once.
  settings = Settings();
  pcb_options = PcbOptions();
  ChangeDecision decided;
  ReadRecorder reads(machine.dos);
  HeldConsole held(machine.console, if_changed);
  NoteJoiner joiner(held);
  Machine run_machine{reads, joiner};
  RunState run{reads, joiner, held, if_changed, &decided};
  // Held until the table is closed, however the run ends. Where the menu
  // shares the database's folder, an old menu may be there.
  ReplaceFolders folders(run_machine, look_at_old_board_file);
  const int status = run_to_end(
      joiner, [&] { return run_stages(run_machine, folders, words, run); },
      [] { close_table_on_exit(); },
      [&](const RunTimeError& error) {
        // A refused lock of the run's folders may be met on the menu's.
        const bool menu = !settings.cnfn_file.empty() && error.file() == settings.cnfn_file;
        explain_run_time_error(run_machine, error.number(), error.file().view(),
                               table_name().view(),
                               menu ? key_origin(reads, "CNFN=") : database_origin(reads),
                               pcb_options.cnames_file.view());
      });
  joiner.flush();
  held.release();
  return status;
}

int run_program(const std::vector<std::string>& arguments, DosServices& dos, Console& console) {
  RunConsole run_console(console);
  const int status = answer_options(parse_host_options(arguments), dos, run_console);
  run_console.finish();
  return status;
}

}  // namespace talvorin
