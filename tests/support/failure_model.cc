#include "support/failure_model.h"

#include <cstdio>
#include <map>

#include "support/sweep_board.h"

namespace talvorin {

namespace {

bool is_database_name(const std::string& name) {
  return name == "DB/CNAMES.DBF" || name == "DB/CN_NUMB.FDX" || name == "DB/CN_NAME.FDX";
}

FileRole role_of_final_name(const std::string& name) {
  // The folders, as held, identified and searched.
  if (name == "DB" || name == "GEN" || name == "DB/" || name == "GEN/" ||
      name.find('?') != std::string::npos) {
    return FileRole::kFolder;
  }
  if (name == "BOARD.CFG") return FileRole::kConfig;
  if (name == "PCB/PCBOARD.DAT") return FileRole::kPcboardDat;
  if (name == "PCB/CNAMES.@@@") return FileRole::kCnames;
  if (name == "DB/CNAMES.DBF") return FileRole::kTable;
  if (name == "DB/CN_NUMB.FDX" || name == "DB/CN_NAME.FDX") return FileRole::kIndex;
  if (name == "GEN/CNFN.TXT") return FileRole::kCnfn;
  if (name == "GEN/CNFN.BAK") return FileRole::kBackup;
  if (name == "DB/TALVORIN.RUN") return FileRole::kRecord;
  if (name.starts_with("GEN/")) return FileRole::kCnfnTemporary;
  return FileRole::kUnknown;
}

bool is_open_kind(DosService service) {
  return service == DosService::kOpen || service == DosService::kCreate ||
         service == DosService::kCreateNew;
}

bool is_access_kind(DosService service) {
  return service == DosService::kRead || service == DosService::kSeek;
}

Reaction ignored() {
  return Reaction{Reaction::kIgnored, {}};
}

Reaction ends(std::vector<std::string> messages) {
  return Reaction{Reaction::kEnds, std::move(messages)};
}

Reaction ends(std::string message) {
  return ends(std::vector<std::string>{std::move(message)});
}

Reaction run_time_error(unsigned number) {
  return ends(run_time_error_report(number));
}

}  // namespace

bool refused_open(DosService service, FileError error) {
  return service == DosService::kOpen &&
         (error == kDosAccessDenied || error == kDosSharingViolation);
}

const char* file_role_name(FileRole role) {
  switch (role) {
    case FileRole::kNone:
      return "none";
    case FileRole::kConfig:
      return "configuration file";
    case FileRole::kPcboardDat:
      return "PCBOARD.DAT";
    case FileRole::kCnames:
      return "CNAMES record file";
    case FileRole::kTable:
      return "table";
    case FileRole::kIndex:
      return "index file";
    case FileRole::kCnfn:
      return "CNFN file";
    case FileRole::kBackup:
      return "backup file";
    case FileRole::kCnfnTemporary:
      return "new CNFN file";
    case FileRole::kFolder:
      return "folder";
    case FileRole::kRecord:
      return "record of the run";
    case FileRole::kUnknown:
      break;
  }
  return "unknown";
}

FileError FaultNumbers::for_service(DosService service) const {
  if (every != 0) return every;
  // The true name is looked for as an open looks for the file.
  if (is_open_kind(service) || service == DosService::kTrueName) return open;
  switch (service) {
    case DosService::kWrite:
      return kDosDiskFull;
    case DosService::kRemove:
    case DosService::kReplace:
      return kDosAccessDenied;
    case DosService::kFindFirst:
    case DosService::kGetAttributes:
      return kDosFileNotFound;
    default:
      return kDosGeneralFailure;
  }
}

std::string message_text(const std::string& message) {
  return "\r\n" + message;
}

std::string run_time_error_report(unsigned number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06u", number);
  return message_text(std::string("Runtime: Error #") + digits) + message_text("");
}

std::string file_message(const char* operation, const char* name, FileError error) {
  return message_text(std::string(operation) + name + ", #" + std::to_string(error) + ".");
}

std::string usage_text() {
  return message_text("usage: TALVORIN [filename.ext] [/B]") + message_text("") +
         message_text("where: [filename.ext] = name of configuration file") +
         message_text("                 [/B] = switch to build CNAMES datafile") + message_text("");
}

FailureModel::FailureModel(const CallTrace& good)
    : good_(good), commit_start_(good.size()), commit_end_(good.size()), plan_end_(good.size()) {
  for (std::size_t k = 0; k < good.size(); ++k) {
    if (good[k].service == DosService::kFindFirst && good[k].name == "DB/CNAMES.DBF") {
      plan_end_ = k;
      break;
    }
  }
  // A file made under another name becomes the one it is moved over.
  // The record kept after "Done!" may reuse a temporary name of the build.
  std::map<std::string, std::string> becomes;
  for (std::size_t k = 0; k < good.size(); ++k) {
    if (good[k].service == DosService::kReplace && !after_done(k)) {
      becomes[good[k].source] = good[k].name;
    }
  }
  // The commit ends with the new table moved in and the old files removed;
  // it begins at the first look at an old file, after the database
  // directory's lock.
  std::size_t table_in = good.size();
  for (std::size_t k = 0; k < good.size(); ++k) {
    if (good[k].service == DosService::kReplace && good[k].name == "DB/CNAMES.DBF") table_in = k;
  }
  std::size_t locked = table_in;  // no commit without a table moved in
  for (std::size_t k = 0; k < table_in; ++k) {
    if (good[k].service == DosService::kLockDirectory && good[k].name == "DB/") {
      locked = k;
      break;
    }
  }
  for (std::size_t k = locked; k < table_in && table_in < good.size(); ++k) {
    if (good[k].service != DosService::kTrueName && is_database_name(good[k].name)) {
      commit_start_ = k;
      break;
    }
  }
  if (commit_start_ < good.size()) {
    commit_end_ = table_in;
    while (commit_end_ + 1 < good.size() && good[commit_end_ + 1].service == DosService::kRemove &&
           good[commit_end_ + 1].name.starts_with("DB/")) {
      ++commit_end_;
    }
  }
  for (std::size_t k = 0; k < good.size(); ++k) {
    const TracedCall& call = good[k];
    if (call.name.empty()) {
      roles_.push_back(FileRole::kNone);
      continue;
    }
    if (after_done(k) && call.name.starts_with("DB/")) {
      roles_.push_back(FileRole::kRecord);
      continue;
    }
    // The database's files are made under other names; the new display
    // file keeps its own role until it is in place.
    auto found = becomes.find(call.name);
    if (call.name.starts_with("DB/") && role_of_final_name(call.name) == FileRole::kUnknown) {
      roles_.push_back(found == becomes.end() ? FileRole::kTable
                                              : role_of_final_name(found->second));
    } else if (role_of_final_name(call.name) == FileRole::kCnfnTemporary &&
               found != becomes.end() && found->second == "GEN/CNFN.BAK") {
      roles_.push_back(FileRole::kBackup);  // a copy made whole before it is the backup
    } else {
      roles_.push_back(role_of_final_name(call.name));
    }
  }
}

bool FailureModel::after_done(std::size_t k) const {
  // "Done!" is the console's last message: the calls after it meet the
  // console at its end.
  return !good_.empty() && good_.back().console_at > 0 &&
         good_[k].console_at == good_.back().console_at;
}

bool FailureModel::injectable(std::size_t k) const {
  return good_[k].service != DosService::kToday && good_[k].service != DosService::kMapDrive;
}

bool FailureModel::first_read_of_handle(std::size_t k) const {
  for (std::size_t i = k; i-- > 0;) {
    const TracedCall& call = good_[i];
    if (call.handle != good_[k].handle) continue;
    if (call.service == DosService::kRead) return false;
    if (call.service == DosService::kOpen) return true;
  }
  return true;
}

bool FailureModel::reservation_close(std::size_t k) const {
  return good_[k].service == DosService::kClose && k > 0 &&
         good_[k - 1].service == DosService::kCreateNew && good_[k - 1].handle == good_[k].handle;
}

Reaction FailureModel::react(std::size_t k, FileError error, bool persistent,
                             const FaultNumbers& numbers) const {
  const TracedCall& call = good_[k];
  // After "Done!" the run keeps its record for --if-changed: a failure
  // there changes nothing of the run, but may leave the record's
  // temporary file, which the next run removes.
  if (after_done(k)) {
    Reaction r = ignored();
    r.leaves_temporary = true;
    return r;
  }
  if (call.service == DosService::kVersion) {
    // DOS before 3.0: no sharing modes, and no create-new, which then fails
    // with error 0. The host's own files do not need create-new for the new
    // file, so going on as usual is accepted too.
    if (k + 1 < good_.size() && good_[k + 1].service == DosService::kCreateNew) {
      Reaction r = ends(file_message("Error creating ", SweepBoard::kCnfnFile, 0));
      r.kind = Reaction::kEndsOrIgnored;
      return r;
    }
    return ignored();
  }
  // A host that cannot map a file is read instead.
  if (call.service == DosService::kMapView) {
    if (!persistent) return ignored();
    if (roles_[k] == FileRole::kCnames) {
      return ends(file_message("Error reading ", SweepBoard::kCnamesFile,
                               numbers.for_service(DosService::kRead)));
    }
    return run_time_error(numbers.for_service(DosService::kRead));
  }
  return react_to_file(k, error, persistent, numbers);
}

Reaction FailureModel::react_to_file(std::size_t k, FileError error, bool persistent,
                                     const FaultNumbers& numbers) const {
  // What a file shows of itself beside its bytes: its other names and its
  // metadata, which a new file keeps where it can; nothing is lost when
  // they cannot be had.
  const DosService service = good_[k].service;
  if (service == DosService::kIdentify || service == DosService::kKeepMetadata ||
      service == DosService::kFindFiles || service == DosService::kStatus ||
      service == DosService::kStatusOf) {
    return ignored();
  }
  // A folder whose file's name cannot be followed is left out of the plan,
  // and held when a file is made there.
  if (service == DosService::kTrueName && k < plan_end_) return ignored();
  if (in_commit(k)) return react_in_commit(k, error, persistent, numbers);
  switch (roles_[k]) {
    case FileRole::kConfig:
      return react_to_text_input(k, error, SweepBoard::kConfigName, usage_text());
    case FileRole::kPcboardDat:
      return react_to_text_input(k, error, SweepBoard::kPcboardDat,
                                 message_text("Error, PCBOARD.DAT filename does not exist."));
    case FileRole::kCnames:
      return react_to_cnames(k, error);
    case FileRole::kTable:
    case FileRole::kIndex:
      return react_to_database(k, error, persistent, numbers);
    case FileRole::kCnfn:
      return react_to_cnfn(k, error, persistent, numbers);
    case FileRole::kBackup:
      return react_to_backup(k, error);
    case FileRole::kCnfnTemporary:
      return react_to_new_cnfn(k, error);
    case FileRole::kFolder:
      return react_to_folder(k, error, persistent);
    case FileRole::kRecord:  // kept after "Done!", above
    case FileRole::kNone:
    case FileRole::kUnknown:
      break;
  }
  return unexpected(k);
}

Reaction FailureModel::unexpected(std::size_t k) const {
  return ends("unexpected call: " + std::string(dos_service_name(good_[k].service)) + " on " +
              file_role_name(roles_[k]) + " " + good_[k].name);
}

// The configuration file and PCBOARD.DAT: looked for, opened, read by lines.
Reaction FailureModel::react_to_text_input(std::size_t k, FileError error, const char* name,
                                           const std::string& missing) const {
  const DosService service = good_[k].service;
  if (service == DosService::kFindFirst) return ends(missing);
  if (service == DosService::kOpen) return ends(file_message("Error opening ", name, error));
  if (is_access_kind(service)) return ends(file_message("Error reading ", name, error));
  if (service == DosService::kClose) return ignored();
  return unexpected(k);
}

Reaction FailureModel::react_to_cnames(std::size_t k, FileError error) const {
  const DosService service = good_[k].service;
  if (service == DosService::kOpen) {
    return ends(file_message("Error opening ", SweepBoard::kCnamesFile, error));
  }
  // The head's value is not used and its failure not reported; the records
  // are then read from where the head began.
  if (service == DosService::kRead && first_read_of_handle(k)) {
    return Reaction{Reaction::kIgnoredDataDiffers, {}};
  }
  if (is_access_kind(service)) {
    return ends(file_message("Error reading ", SweepBoard::kCnamesFile, error));
  }
  if (service == DosService::kClose) return ignored();
  return unexpected(k);
}

// The table and its index files, under their own names or the names they
// are built under: every failure is a run-time error.
Reaction FailureModel::react_to_database(std::size_t k, FileError error, bool persistent,
                                         const FaultNumbers& numbers) const {
  const DosService service = good_[k].service;
  const bool table = roles_[k] == FileRole::kTable;
  if (table && service == DosService::kFindFirst) {
    // No table: it is built. When every call fails, the build's first one,
    // the open of the CNAMES record file, fails.
    if (!persistent) return Reaction{Reaction::kBuildsInstead, {}};
    return ends(file_message("Error opening ", SweepBoard::kCnamesFile, numbers.open));
  }
  if (service == DosService::kOpen) {
    // Access denied and sharing violation leave the table closed: the next
    // operation finds it so.
    if (table) return run_time_error(refused_open(service, error) ? 261 : 302);
    return run_time_error(281);
  }
  // A name reserved and closed at once holds nothing to lose.
  if (reservation_close(k)) return ignored();
  // The table's time, taken to see changes another program makes under the
  // run: without it, that check tells nothing.
  if (table && service == DosService::kGetTime) return ignored();
  if (service == DosService::kRemove && good_[k].name != "DB/CNAMES.DBF") {
    Reaction r = ignored();
    r.leaves_temporary = true;
    return r;
  }
  // 282 is for an index head that is short or not an index's; a read that
  // DOS refuses shows its own number, as for every table and index file.
  return run_time_error(error);
}

// The commit: each old file is opened as the build in place would have
// written over it, then moved aside to a name reserved for it; the new files
// move in. Every failure is a run-time error of its own number, but for the
// closes (of the test's handle, of a reservation, of the lock), which lose
// nothing, and the removals of names (a reservation freed, an old file once
// replaced), which leave a temporary file.
Reaction FailureModel::react_in_commit(std::size_t k, FileError error, bool persistent,
                                       const FaultNumbers& numbers) const {
  const DosService service = good_[k].service;
  if (service == DosService::kClose) return ignored();
  if (service == DosService::kRemove) {
    Reaction r = ignored();
    r.leaves_temporary = true;
    return r;
  }
  // The old file seems missing, so it is not moved aside and the new one is
  // moved over it; when every call fails, that move fails first.
  if (service == DosService::kOpen && error == kDosFileNotFound) {
    return persistent ? run_time_error(numbers.for_service(DosService::kReplace)) : ignored();
  }
  // A failed move puts the previous files back; on a disk that fails for
  // good that fails too, and the table may be left moved aside.
  Reaction r = run_time_error(error);
  r.table_may_be_gone = persistent;
  return r;
}

// The old CNFN file: looked for, copied to the backup, tested for read-only,
// and, with no old file, the name tried by a trial creation.
Reaction FailureModel::react_to_cnfn(std::size_t k, FileError error, bool persistent,
                                     const FaultNumbers& numbers) const {
  const DosService service = good_[k].service;
  if (service == DosService::kFindFirst) {
    // The old file seems gone, so it is neither copied nor deleted, and
    // creating the new one meets it (80), or meets the failing disk where
    // the new file's true name is looked for.
    if (good_[k].result != kDosOk) return ignored();
    return ends(
        file_message("Error creating ", SweepBoard::kCnfnFile,
                     persistent ? numbers.for_service(DosService::kTrueName) : kDosFileExists));
  }
  // The copy to the backup fails: the old file stays in place, since
  // replacing it would leave no copy of it anywhere.
  if (service == DosService::kOpen || service == DosService::kRead) {
    return ends(file_message("Error backing up ", SweepBoard::kCnfnFile, error));
  }
  // Where the new file goes is not found, the trial creation fails, or the
  // new file cannot take the old one's place: it is not created.
  if (service == DosService::kTrueName || service == DosService::kCreateNew ||
      service == DosService::kReplace) {
    return ends(file_message("Error creating ", SweepBoard::kCnfnFile, error));
  }
  // The copy's source closed, the trial file closed and removed, the
  // read-only test, the source's time: nothing is lost by their failure.
  if (service == DosService::kClose || service == DosService::kRemove ||
      service == DosService::kGetAttributes || service == DosService::kGetTime) {
    return ignored();
  }
  return unexpected(k);
}

Reaction FailureModel::react_to_backup(std::size_t k, FileError error) const {
  const DosService service = good_[k].service;
  if (service == DosService::kSetTime) return ignored();
  if (service == DosService::kRemove) {
    Reaction r = ignored();
    r.leaves_temporary = true;
    return r;
  }
  // A close writes out what is buffered: a failure there is the copy's.
  if (service == DosService::kTrueName || service == DosService::kCreate ||
      service == DosService::kCreateNew || service == DosService::kWrite ||
      service == DosService::kClose || service == DosService::kReplace) {
    return ends(file_message("Error backing up ", SweepBoard::kCnfnFile, error));
  }
  return unexpected(k);
}

// The new CNFN file under its temporary name; a failing close may have lost
// buffered lines, so it is a failed write.
Reaction FailureModel::react_to_new_cnfn(std::size_t k, FileError error) const {
  const DosService service = good_[k].service;
  if (service == DosService::kCreateNew) {
    return ends(file_message("Error creating ", SweepBoard::kCnfnFile, error));
  }
  if (service == DosService::kWrite || service == DosService::kClose) {
    return ends(file_message("Error writing to ", SweepBoard::kCnfnFile, error));
  }
  if (service == DosService::kRemove) return ignored();
  return unexpected(k);
}

// A folder of the run, held with the others before the first file is made
// in one (a rebuild: its run-time error), or before the display stage opens
// the table; identified, tested, or searched for what stopped runs left.
// Without every lock nothing is made: the display stage says so as the
// backup copy would, or where no old file is found (as on a failing disk)
// the new file. The rest loses nothing.
Reaction FailureModel::react_to_folder(std::size_t k, FileError error, bool persistent) const {
  if (good_[k].service != DosService::kLockDirectory) return ignored();
  const std::string backing_up =
      message_text(std::string("Backing up (") + SweepBoard::kCnfnFile + ") CNFN file...");
  for (std::size_t j = k + 1; j < good_.size(); ++j) {
    if (good_[j].service != DosService::kCreateNew) continue;
    switch (roles_[j]) {
      case FileRole::kBackup:
        if (!persistent) {
          return ends(backing_up + file_message("Error backing up ", SweepBoard::kCnfnFile, error));
        }
        [[fallthrough]];
      case FileRole::kCnfn:
      case FileRole::kCnfnTemporary:
        return ends(backing_up + file_message("Error creating ", SweepBoard::kCnfnFile, error));
      default:
        return run_time_error(error);
    }
  }
  return unexpected(k);
}

std::size_t FailureModel::deciding_call(std::size_t k, const FaultNumbers& numbers,
                                        Reaction* reaction) const {
  bool table_closed = false;
  for (std::size_t j = k; j < good_.size(); ++j) {
    DosService service = good_[j].service;
    // Not failed by a failing disk.
    if (service == DosService::kVersion || !injectable(j) || after_done(j)) continue;
    const FileError error = numbers.for_service(service);
    const bool database = roles_[j] == FileRole::kTable || roles_[j] == FileRole::kIndex;
    if (table_closed && database) {
      *reaction = run_time_error(261);
      return j;
    }
    if (roles_[j] == FileRole::kTable && refused_open(service, error) && !in_commit(j)) {
      // The table stays closed; the calls open_table would have made on it
      // are not made, and the next table operation meets a closed table.
      table_closed = true;
      while (j + 1 < good_.size() && good_[j + 1].handle == good_[j].handle) ++j;
      continue;
    }
    Reaction r = react(j, error, true, numbers);
    if (r.kind == Reaction::kIgnored || r.kind == Reaction::kIgnoredDataDiffers) continue;
    *reaction = r;
    return j;
  }
  *reaction = ignored();
  return good_.size();
}

}  // namespace talvorin
