/*
 * Decides whether an --if-changed run has work to do, and after a run keeps what the next decision
 * compares with. decide_if_changed loads the record and asks database_decision first;
 * menu_decision has its turn when the database is up to date. Both compare recorded files with the
 * files as the recorder saw them read or as they stand now, and join the differences into one
 * reason. The file names come from settings and pcb_options, which must be filled before either
 * entry point is called.
 */
#include "driver/if_changed.h"

#include <ctime>
#include <optional>
#include <string_view>

#include "config/settings.h"
#include "database/database_names.h"
#include "dos/console.h"
#include "dos/error_meanings.h"
#include "dos/failure_explanation.h"
#include "driver/run_record.h"
#include "pcboard/pcb_options.h"

namespace talvorin {

namespace {

// The differences found, each "NAME: how", in the words of the check.
class Differences {
 public:
  explicit Differences(DosServices& dos) : dos_(dos) {}

  // was against the file as read or as it stands; none: it is missing.
  void look(std::string_view name, const FileRecord& was, const FileRecord* now) {
    if (now == nullptr) return add(name, "missing, or not to be looked at");
    add(name, how_it_differs(dos_, name, was, *now));
  }
  // "C:\PCB\CNAMES.@@@ (its host path): another size: ...".
  void add(std::string_view name, const std::string& how) {
    // An empty text means that the file does not differ, so any() stays false when all files
    // match.
    if (how.empty()) return;
    if (!said_.empty()) said_ += "; ";
    said_ += named_with_host_path(dos_, name) + ": " + how;
  }
  bool any() const { return !said_.empty(); }
  const std::string& said() const { return said_; }

 private:
  DosServices& dos_;
  std::string said_;
};

// Looks at the file afresh, at the moment of the call; none when it cannot be recorded.
std::optional<FileRecord> standing(DosServices& dos, std::string_view name) {
  FileRecord file;
  if (!record_of(dos, name, &file)) return std::nullopt;
  return file;
}

// The file as this run read it, which may no longer be what stands on disk; null when the recorder
// has no read of that name.
const FileRecord* as_read(const ReadRecorder& reads, std::string_view name) {
  const ReadRecorder::Read* read = reads.read_of(name);
  return read == nullptr ? nullptr : &read->file;
}

// Points into the optional it is given. Where that is a temporary, as in the calls to look, the
// pointer lasts until the end of the full expression, so it must not be stored.
const FileRecord* pointer(const std::optional<FileRecord>& file) {
  return file ? &*file : nullptr;
}

ChangeDecision going_ahead(std::string reason, bool rebuild) {
  return ChangeDecision{true, rebuild, std::move(reason)};
}

// The database as the run meets it, against the record of its build.
std::optional<ChangeDecision> database_decision(DosServices& dos, const ReadRecorder& reads,
                                                const RunRecord& record) {
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  for (const Text* name : {&names.table, &names.number_index, &names.name_index}) {
    // One missing file is enough to need a rebuild, whatever the record says, so this comes before
    // the recorded build is looked at.
    if (!standing(dos, name->view())) return going_ahead(name->str() + " is missing", true);
  }
  if (!record.build) {
    return going_ahead("no build of the database is recorded in " + run_record_name().str(), true);
  }
  Differences differences(dos);
  differences.look(settings.pcboard_dat.view(), record.build->pcboard_dat,
                   as_read(reads, settings.pcboard_dat.view()));
  // The CNAMES file is taken as it stands, since the run reads it in the build, which comes after
  // this decision; PCBOARD.DAT has been read already.
  differences.look(pcb_options.cnames_file.view(), record.build->cnames,
                   pointer(standing(dos, pcb_options.cnames_file.view())));
  if (differences.any()) {
    return going_ahead("not as the last build read them: " + differences.said(), true);
  }
  // None means that the database needs no rebuild, which leaves the decision to the menu.
  return std::nullopt;
}

// The menu, against the record of the last run of this configuration file.
ChangeDecision menu_decision(DosServices& dos, const ReadRecorder& reads, const RunRecord& record) {
  const std::string key = menu_key(dos, config_file_name());
  const MenuRecord* menu = nullptr;
  // The loop runs to the end, so of several records with the same key the last one counts.
  for (const MenuRecord& kept : record.menus) {
    if (kept.key == key) menu = &kept;
  }
  if (key.empty() || menu == nullptr) {
    // From here on rebuild is false: the run writes the menu again from the database as it is.
    return going_ahead(
        "no run of " + settings.config_file.str() + " is recorded in " + run_record_name().str(),
        false);
  }
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  Differences differences(dos);
  differences.look(settings.config_file.view(), menu->config, as_read(reads, config_file_name()));
  // The table's header is written again by every run: its time tells
  // nothing.
  std::optional<FileRecord> table = standing(dos, names.table.view());
  if (table) table->written = menu->table.written;
  // With the recorded time copied in above, a new time by itself makes no difference here; a table
  // that is missing still does.
  differences.look(names.table.view(), menu->table, pointer(table));
  differences.look(names.number_index.view(), menu->number_index,
                   pointer(standing(dos, names.number_index.view())));
  differences.look(names.name_index.view(), menu->name_index,
                   pointer(standing(dos, names.name_index.view())));
  differences.look(settings.cnfn_file.view(), menu->cnfn,
                   pointer(standing(dos, settings.cnfn_file.view())));
  if (differences.any()) {
    return going_ahead("not as the last run read and left them: " + differences.said(), false);
  }
  return ChangeDecision{false, false, "the menu and the database are as the last run left them"};
}

// A file time in local time, as a sysop reads his clock.
std::string local_time_text(int64_t nanoseconds) {
  // Whole seconds are enough for the text; the division drops the rest, so 1'500'000'000 gives 1.
  const std::time_t seconds = static_cast<std::time_t>(nanoseconds / 1'000'000'000);
  // localtime gives a buffer that its next call may overwrite, so the text is made from it before
  // returning; the warning below calls this function twice in one expression.
  const std::tm* local = std::localtime(&seconds);
  if (local == nullptr) return std::to_string(seconds) + " seconds after 1970";
  // A date with a four-digit year takes 19 characters and the closing null, well within 32.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

void warn_of_times_ahead(Machine& machine, const ReadRecorder& reads) {
  for (const ReadRecorder::Read& read : reads.reads()) {
    if (!read.known || !time_ahead_of_clock(read.status)) continue;
    machine.console.note(warning(
        read.name, named_with_host_path(machine.dos, read.name) + " is dated " +
                       local_time_text(read.status.written) + ", later than the clock (" +
                       local_time_text(read.status.looked) +
                       "): --if-changed tells a change of it by its bytes until then; set the "
                       "clock, or the file's time, right."));
  }
}

// All or nothing: an empty key, or one file that cannot be recorded, gives no menu record at all.
std::optional<MenuRecord> menu_left(DosServices& dos, const ReadRecorder& reads,
                                    const std::string& key) {
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  MenuRecord menu;
  menu.key = key;
  const FileRecord* config = as_read(reads, config_file_name());
  if (menu.key.empty() || config == nullptr || !record_of(dos, names.table.view(), &menu.table) ||
      !record_of(dos, names.number_index.view(), &menu.number_index) ||
      !record_of(dos, names.name_index.view(), &menu.name_index) ||
      !record_of(dos, settings.cnfn_file.view(), &menu.cnfn)) {
    return std::nullopt;
  }
  // The configuration file goes in as read, not as it stands now: if it was edited during the run,
  // the next run reads something else and goes ahead.
  menu.config = *config;
  return menu;
}

}  // namespace

// Reads the record from disk at each call. goes_ahead may call it a second time once the folders
// are held, and then sees what other runs have written meanwhile.
ChangeDecision decide_if_changed(DosServices& dos, const ReadRecorder& reads) {
  RunRecord record;
  if (!read_run_record(dos, &record)) {
    return going_ahead("no record of the last run in " + run_record_name().str(), true);
  }
  if (std::optional<ChangeDecision> database = database_decision(dos, reads, record)) {
    return *database;
  }
  return menu_decision(dos, reads, record);
}

void keep_run_record(Machine& machine, ReplaceFolders& folders, const ReadRecorder& reads,
                     bool built, bool if_changed) {
  warn_of_times_ahead(machine, reads);
  // A build whose reads are not all known is recorded as none, so the
  // next run builds again.
  std::optional<BuildRecord> build;
  const FileRecord* pcboard_dat = as_read(reads, settings.pcboard_dat.view());
  const FileRecord* cnames = as_read(reads, pcb_options.cnames_file.view());
  // run_stages watches the CNAMES file just for a build, so a run without one leaves build empty
  // as well; built is passed along to tell the two cases apart.
  if (pcboard_dat != nullptr && cnames != nullptr) build = BuildRecord{*pcboard_dat, *cnames};
  const std::string key = menu_key(machine.dos, config_file_name());
  // menu_left looks at the files here, after the stages have written them, so the record holds
  // their final state.
  const FileError error =
      update_run_record(machine, folders, built, build, key, menu_left(machine.dos, reads, key));
  // Without --if-changed a failure to write the record is passed over in silence.
  if (error == kDosOk || !if_changed) return;
  const ErrorMeaning& meaning = error_meaning(error);
  machine.console.note(warning(run_record_name().str(),
                               named_with_host_path(machine.dos, run_record_name().view()) +
                                   " cannot be written to keep the record of this run (" +
                                   meaning.meaning + ", DOS error " + std::to_string(error) +
                                   "), so the next --if-changed run goes ahead again."));
}

}  // namespace talvorin
