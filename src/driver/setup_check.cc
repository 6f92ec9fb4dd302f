#include "driver/setup_check.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "config/name_origin.h"
#include "config/settings.h"
#include "database/cnames_layout.h"
#include "database/database_names.h"
#include "display/display_variants.h"
#include "display/file_stem.h"
#include "display/old_board_file.h"
#include "dos/dos_name.h"
#include "dos/dry_run_dos.h"
#include "dos/failure_explanation.h"
#include "dos/machine.h"
#include "dos/note_lines.h"
#include "dos/replace_folders.h"
#include "dos/replace_notes.h"
#include "dos/replaced_file.h"
#include "dos/text_file.h"
#include "driver/command_line.h"
#include "driver/if_changed.h"
#include "driver/program.h"
#include "driver/run_record.h"
#include "pcboard/pcb_options.h"

namespace talvorin {

namespace {

constexpr std::string_view kNotePrefix = "talvorin: ";
constexpr std::string_view kWarning = "warning: ";

// The dry run's console: its DOS messages and its notes, kept apart.
class CapturingConsole : public Console {
 public:
  void write(std::string_view bytes) override { output_.append(bytes); }
  bool is_terminal() const override { return false; }
  bool can_clear_screen() const override { return false; }
  bool notes_join_output() const override { return false; }
  void note(const Note& note) override {
    if (said_on_standard_error(note)) notes_.push_back(note_words(note));
  }
  void write_note(std::string_view line) override {
    if (line.substr(0, kNotePrefix.size()) == kNotePrefix) line.remove_prefix(kNotePrefix.size());
    notes_.emplace_back(line);
  }

  // The last message that is not empty.
  std::string last_message() const {
    std::string_view rest = output_;
    while (!rest.empty()) {
      const std::size_t start = rest.rfind("\r\n");
      std::string_view message = start == std::string_view::npos ? rest : rest.substr(start + 2);
      if (!message.empty()) return std::string(message);
      rest = rest.substr(0, start == std::string_view::npos ? 0 : start);
    }
    return "";
  }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  std::string output_;
  std::vector<std::string> notes_;
};

class Report {
 public:
  explicit Report(Console& console) : console_(console) {}
  void line(const std::string& text) { console_.write(text + "\n"); }

 private:
  Console& console_;
};

// found, readable, writable, read-only, held by another run: what the run
// meets at name.
std::string file_state(DosServices& dos, const HostPlace& place, std::string_view name) {
  if (place.is_folder) {
    return std::string(place.writable ? "a folder, writable" : "a folder, not writable") +
           (place.locked ? ", held by another run" : "");
  }
  if (place.is_special) return "a FIFO, socket or device, not a file";
  std::string state = "found";
  TextFile probe = 0;
  const FileError error = dos.open(name, open_mode(kReadOnly, kDenyWrite), &probe);
  if (error == kDosOk) {
    dos.close(probe);
    state += ", readable";
  } else if (error == kDosSharingViolation) {
    state += ", held by another run";
  } else {
    state += ", not readable (DOS error " + std::to_string(error) + ")";
  }
  if (place.read_only) return state + ", read-only";
  state += place.writable ? ", writable" : ", not writable";
  // Whose a file is that this user may not open, as the run's note says.
  const bool refused = error == kDosAccessDenied || !place.writable;
  if (refused && !place.owner.empty()) {
    state += ", belongs to " + place.owner + (place.mode.empty() ? "" : ", mode " + place.mode);
  }
  return state;
}

void report_place(Report& report, DosServices& dos, std::string_view role, std::string_view name,
                  std::string_view config_file, std::string_view looked_up = {}) {
  if (name.empty()) {
    report.line("  " + std::string(role) + ": none named");
    return;
  }
  if (looked_up.empty()) looked_up = name;
  const HostPlace place = dos.locate(looked_up);
  const std::string head = "  " + std::string(name) + " (" + std::string(role) + "): ";
  if (place.reach == HostPlace::Reach::kFound) {
    report.line(head + place.path + ", " + file_state(dos, place, looked_up));
  } else if (place.reach == HostPlace::Reach::kNoFile) {
    report.line(head + place.path + ", missing");
  } else {
    // Before the configuration file is read, no DRIVE line applies.
    const NameOrigin origin = config_file.empty() ? NameOrigin() : configured_origin(dos, "");
    report.line(head + describe_place(dos, looked_up, origin));
  }
}

void report_files(Report& report, DosServices& dos) {
  const std::string config = settings.config_file.str();
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  const Text& cnfn = settings.cnfn_file;
  const std::string cnfn_folder(directory_of(cnfn.view()));
  report.line("files and folders the run uses:");
  report_place(report, dos, "configuration file", config, "", config_file_name());
  report_place(report, dos, "PCBOARD=", settings.pcboard_dat.view(), config);
  report_place(report, dos, "CNAMES file, line 31 of PCBOARD.DAT", pcb_options.cnames_file.view(),
               config);
  report_place(report, dos, "database folder",
               settings.conf_dbf_dir.empty() ? "." : settings.conf_dbf_dir.view(), config);
  for (const Text* name : {&names.table, &names.number_index, &names.name_index}) {
    report_place(report, dos, "database", name->view(), config);
  }
  report_place(report, dos, "record of the last run, for --if-changed", run_record_name().view(),
               config);
  if (cnfn.empty()) {
    report_place(report, dos, "CNFN=", "", config);
  } else {
    report_place(report, dos, "CNFN file's folder", cnfn_folder.empty() ? "." : cnfn_folder,
                 config);
    report_place(report, dos, "CNFN=", cnfn.view(), config);
    report_place(report, dos, "backup", backup_name(cnfn).view(), config);
  }
}

// What stopped runs left where the run makes the temporary files of the
// files it replaces. The run itself names the old files moved aside, so
// their warnings are not said twice.
void report_leftovers(Report& report, DosServices& dos, std::vector<std::string>* skipped) {
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  std::vector<Text> replaced_names = {names.table, names.number_index, names.name_index};
  if (!settings.cnfn_file.empty()) {
    replaced_names.push_back(settings.cnfn_file);
    replaced_names.push_back(backup_name(settings.cnfn_file));
  }
  std::vector<std::string> folders;
  for (const Text& name : replaced_names) {
    ReplacedFile replaced;
    if (find_replaced_file(dos, name.view(), &replaced) != kDosOk) continue;
    const std::string folder = replaced.directory.str();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  std::vector<std::string> lines;
  for (const std::string& folder : folders) {
    Leftovers found;
    if (find_leftovers(dos, folder, &found) != kDosOk) continue;
    for (const std::string& name : found.being_made) {
      lines.push_back(host_name_of(dos, name) +
                      ": a new file that a stopped run was making; the next run removes it");
    }
    for (const std::string& name : found.moved_aside) {
      const std::string note =
          note_words(moved_aside_note(dos, name, look_at_old_board_file(dos, name)));
      skipped->push_back(note);
      lines.push_back(note.substr(kWarning.size()));
    }
  }
  report.line(std::string("left by stopped runs:") + (lines.empty() ? " nothing" : ""));
  for (const std::string& line : lines) report.line("  " + line);
}

void report_pcboard(Report& report, DosServices& dos) {
  TextFile file = 0;
  FileError error = 0;
  if (!open_file(dos, settings.pcboard_dat, kReadOnly, kDenyWrite, &file, &error)) {
    report.line("PCBoard version line: PCBOARD.DAT cannot be read");
    return;
  }
  bool end = false;
  const Text version = read_line(dos, file, CURRENT_POSITION, &end, &error);
  close_file(dos, file);
  report.line("PCBoard version line: " + version.str());
  if (pcb_options.cnames_file.empty()) return;  // the run did not get so far
  const uint32_t conferences = pcb_options.highest_conf + 1u;
  std::string counts = "conferences: line 108 of PCBOARD.DAT gives " +
                       std::to_string(pcb_options.highest_conf) +
                       " as the highest number, so a build takes " + std::to_string(conferences);
  if (!open_file(dos, pcb_options.cnames_file, kReadOnly, kDenyWrite, &file, &error)) {
    report.line(counts + "; the CNAMES file cannot be read");
    return;
  }
  const uint32_t size = file_size(dos, file);
  close_file(dos, file);
  const uint32_t records =
      size < kCnamesHeadSize ? 0 : (size - kCnamesHeadSize) / kCnamesRecordSize;
  counts += "; the CNAMES file holds " + std::to_string(records) + " (" + std::to_string(size) +
            " bytes)";
  if (records < conferences) {
    counts += ", so a build takes the last " + std::to_string(conferences - records) +
              " as empty conferences";
  } else if (records > conferences) {
    counts += ", so a build leaves the last " + std::to_string(records - conferences) + " out";
  }
  report.line(counts);
}

void report_database(Report& report, DosServices& dos, const ChangeDecision& decision,
                     bool if_changed) {
  if (if_changed) {
    report.line(std::string("--if-changed: ") +
                (decision.run ? "a run now goes ahead: " : "a run now writes nothing: ") +
                decision.reason);
    if (!decision.run) return;
  }
  if (!database_needed(dos)) {
    report.line("database: a run now uses it as it is");
  } else if (!file_exists(dos, database_names(settings.conf_dbf_dir).table)) {
    report.line("database: a run now builds it, for CNAMES.DBF is missing");
  } else {
    report.line(std::string("database: a run now rebuilds it, for ") +
                (decision.rebuild ? "--if-changed finds it out of date" : "/B asks for it"));
  }
}

void report_variants(Report& report, DosServices& dos, std::vector<std::string>* skipped) {
  if (settings.cnfn_file.empty()) return;
  const std::vector<DisplayVariant> variants = find_display_variants(dos, settings.cnfn_file);
  report.line(std::string("display files PCBoard shows in place of the CNFN file:") +
              (variants.empty() ? " none" : ""));
  for (const DisplayVariant& variant : variants) {
    report.line("  " + variant.name + ": to " + variant.callers);
    skipped->push_back(note_words(display_variant_warning(dos, variant)));
  }
}

void report_warnings(Report& report, const CapturingConsole& run,
                     const std::vector<std::string>& skipped) {
  std::vector<std::string> warnings;
  for (const std::string& note : run.notes()) {
    if (note.substr(0, kWarning.size()) != kWarning) continue;
    if (std::find(skipped.begin(), skipped.end(), note) != skipped.end()) continue;
    warnings.push_back(note.substr(kWarning.size()));
  }
  report.line(std::string("warnings:") + (warnings.empty() ? " none" : ""));
  for (const std::string& warning : warnings) report.line("  " + warning);
}

// The run's last message and its explanations: the reason, and what to do.
void report_result(Report& report, const CapturingConsole& run, int status, bool usage,
                   bool goes_ahead) {
  if (!goes_ahead) {
    report.line("result: a run now writes nothing and ends with exit status 0");
    return;
  }
  if (status == kSuccessStatus) {
    report.line("result: a run now ends \"Done!\"");
    return;
  }
  report.line("result: a run now does not end \"Done!\":");
  report.line(usage ? "  the usage text, for no configuration file of that name is found"
                    : "  " + run.last_message());
  for (const std::string& note : run.notes()) {
    if (note.substr(0, kWarning.size()) != kWarning) report.line("  " + note);
  }
}

}  // namespace

int run_setup_check(DosServices& dos, Console& console, const HostOptions& options) {
  DryRunDos dry(dos);
  CapturingConsole run;
  Machine machine{dry, run};
  ChangeDecision decision;
  const int status = run_dos_program(machine, options.dos_words, options.if_changed, &decision);

  Report report(console);
  report.line("check of " + settings.config_file.str() + ": nothing is written");
  if (!config_file_exists(dos)) {
    report_place(report, dos, "configuration file", settings.config_file.view(), "",
                 config_file_name());
    report_result(report, run, status, true, true);
    return kFailureStatus;
  }
  report_files(report, dos);
  std::vector<std::string> skipped_warnings;
  report_leftovers(report, dos, &skipped_warnings);
  if (!settings.pcboard_dat.empty()) report_pcboard(report, dos);
  report_database(report, dos, decision, options.if_changed);
  report_variants(report, dos, &skipped_warnings);
  report_warnings(report, run, skipped_warnings);
  report_result(report, run, status, false, decision.run);
  return status == kSuccessStatus ? kSuccessStatus : kFailureStatus;
}

}  // namespace talvorin
