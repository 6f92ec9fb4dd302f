#include "driver/check_files.h"

#include <map>
#include <set>
#include <string_view>

#include "config/settings.h"
#include "database/database_names.h"
#include "display/file_stem.h"
#include "dos/dos_name.h"
#include "dos/temporary_name.h"
#include "driver/run_record.h"
#include "pcboard/pcb_options.h"

namespace talvorin {

namespace {

using What = DryRunDos::Event::What;

// What the host finds a name by, the same for every name of one file or
// folder (a folder's without the separator that ends it).
std::string key_of(DosServices& dos, std::string_view name) {
  std::string key;
  if (dos.true_name(name, &key) != kDosOk) key = std::string(name);
  while (key.size() > 1 && is_dos_separator(key.back())) key.pop_back();
  return key;
}

bool is_temporary(std::string_view name) {
  TemporaryKind kind;
  uint32_t number = 0;
  return parse_temporary_name(name.substr(directory_of(name).size()), &kind, &number);
}

std::string number_words(FileError error) {
  return "DOS error " + std::to_string(error);
}

// What the settings make of a file or folder.
struct Role {
  std::string name;     // as the settings give it
  std::string role;     // empty for none
  std::string located;  // the name that finds it on the host
};

// The board's files by what the host finds them by: their DOS names as the
// settings give them, and their roles.
class Roles {
 public:
  Roles(DosServices& dos, const std::string& config_word) : dos_(dos) {
    add(config_word, "configuration file", config_file_name());
    add(settings.pcboard_dat.str(), "PCBOARD=");
    add(pcb_options.cnames_file.str(), "CNAMES file, named on line 31 of PCBOARD.DAT");
    const DatabaseNames names = database_names(settings.conf_dbf_dir);
    for (const Text* name : {&names.table, &names.number_index, &names.name_index}) {
      add(name->str(), "database");
    }
    add(run_record_name().str(), "record of the last run, for --if-changed");
    if (!settings.cnfn_file.empty()) {
      add(settings.cnfn_file.str(), "CNFN=");
      add(backup_name(settings.cnfn_file).str(), "backup");
    }
    add_folder(names.table.str(), "the database's folder");
    add_folder(settings.cnfn_file.str(), "the CNFN file's folder");
  }

  // The DOS name and role of name's file, and the name that finds it on
  // the host; name itself and no role for another.
  Role of(const std::string& key, const std::string& name) const {
    auto it = roles_.find(key);
    if (it != roles_.end()) return it->second;
    // A true name is shown as the host path it holds.
    const bool true_name = name.rfind(kTrueNamePrefix, 0) == 0;
    return {true_name ? name.substr(kTrueNamePrefix.size()) : name, "", name};
  }

 private:
  // opened: the name the run opens it by where that is not name (the
  // configuration file, named in host terms).
  void add(const std::string& name, const std::string& role, std::string_view opened = {}) {
    if (name.empty()) return;
    const std::string found(opened.empty() ? std::string_view(name) : opened);
    roles_.emplace(key_of(dos_, found), Role{name, role, found});
  }
  // The folder of file; said once for the database's and the menu's where
  // they are one.
  void add_folder(const std::string& file, const std::string& role) {
    if (file.empty()) return;
    const std::string key = key_of(dos_, folder_itself(directory_of(key_of(dos_, file))));
    std::string folder(directory_of(file));
    if (folder.empty()) folder = ".";
    auto [it, added] = roles_.emplace(key, Role{folder, role, folder});
    if (!added && it->second.role != role) {
      it->second.role = "the folder of the database and of the CNFN file";
    }
  }

  DosServices& dos_;
  std::map<std::string, Role> roles_;
};

// The files met, in their order, each with what was done to it.
class Ledger {
 public:
  Ledger(DosServices& dos, const Roles& roles) : dos_(dos), roles_(roles) {}

  void add(const std::string& name, const std::string& done) {
    const std::string key = key_of(dos_, name);
    auto it = at_.find(key);
    if (it == at_.end()) {
      const Role role = roles_.of(key, name);
      it = at_.emplace(key, files_.size()).first;
      files_.push_back(CheckedFile{role.name, role.role, dos_.locate(role.located).path, {}});
    }
    std::vector<std::string>& all = files_[it->second].done;
    if (all.empty() || all.back() != done) all.push_back(done);
  }
  // Takes back the last thing done to name (a trial creation removed again).
  bool last_was(const std::string& name, const std::string& done) const {
    auto it = at_.find(key_of(dos_, name));
    return it != at_.end() && !files_[it->second].done.empty() &&
           files_[it->second].done.back() == done;
  }
  void replace_last(const std::string& name, const std::string& done) {
    files_[at_.at(key_of(dos_, name))].done.back() = done;
  }

  std::vector<CheckedFile> files() && { return std::move(files_); }

 private:
  DosServices& dos_;
  const Roles& roles_;
  std::map<std::string, std::size_t> at_;
  std::vector<CheckedFile> files_;
};

// What an open met: the file read, opened to be written in place, or why
// not.
std::string opened_words(const DryRunDos::Event& event) {
  const bool writing = event.what == What::kOpened;
  if (event.error == kDosOk) return writing ? "opened to be written in place" : "read";
  if (event.error == kDosFileNotFound) return "missing";
  return std::string(writing ? "not opened to be written: " : "not read: ") +
         number_words(event.error);
}

// What a move of a new file over target says: made or replaced, and what
// the new file is given.
std::string moved_in_words(const DryRunDos::Event& move, const std::string& given) {
  std::string words = move.replaced ? "replaced by a new file" : "made";
  if (!given.empty()) words += " (" + given + ")";
  return words;
}

}  // namespace

std::vector<CheckedFile> checked_files(DryRunDos& dry, const std::string& config_word) {
  const Roles roles(dry, config_word);
  Ledger ledger(dry, roles);
  std::set<std::string> made;                // temporaries of this run, by key
  std::map<std::string, std::string> given;  // what each would be given
  for (const DryRunDos::Event& event : dry.events()) {
    const bool temporary = is_temporary(event.name);
    const std::string key = key_of(dry, event.name);
    const std::string failed = event.error == kDosOk ? "" : ": " + number_words(event.error);
    switch (event.what) {
      case What::kRead:
      case What::kOpened:
        if (!temporary) ledger.add(event.name, opened_words(event));
        break;
      case What::kMissing:
        if (!temporary) ledger.add(event.name, "missing");
        break;
      case What::kMade:
        if (temporary && event.error == kDosOk) made.insert(key);
        if (!temporary)
          ledger.add(event.name, event.error == kDosOk ? "made" : "not made" + failed);
        break;
      case What::kGiven:
        given[key] = event.given;
        break;
      case What::kMoved:
        if (is_temporary(event.to)) break;  // an old file moved aside
        if (event.error != kDosOk) {
          ledger.add(event.to, "not replaced" + failed);
        } else if (temporary) {
          ledger.add(event.to, moved_in_words(event, given[key]));
        } else {
          ledger.add(event.to, "moved there from " + event.name);
        }
        break;
      case What::kRemoved:
        if (temporary && made.count(key) != 0) break;
        if (temporary) {
          ledger.add(event.name, event.error == kDosOk
                                     ? "a new file a stopped run was making: removed"
                                     : "a new file a stopped run was making, not removed" + failed);
        } else if (event.error == kDosOk && ledger.last_was(event.name, "made")) {
          // A file made to see that it can be, and removed again.
          ledger.replace_last(event.name, "can be made there");
        } else {
          ledger.add(event.name, event.error == kDosOk ? "removed" : "not removed" + failed);
        }
        break;
      case What::kHeld:
        ledger.add(event.name, event.error == kDosOk ? "held while the run replaces files in it"
                               : event.error == kDosSharingViolation ? "held by another run"
                                                                     : "not held" + failed);
        break;
      case What::kWaited:
        break;
    }
  }
  return std::move(ledger).files();
}

std::vector<std::string> checked_waits(DryRunDos& dry, const std::string& config_word) {
  const Roles roles(dry, config_word);
  std::vector<std::string> waits;
  for (const DryRunDos::Event& event : dry.events()) {
    if (event.what != What::kWaited) continue;
    const Role role = roles.of(key_of(dry, event.name), event.name);
    const std::string& name = role.name;
    const std::string path = dry.locate(role.located).path;
    const std::string seconds = std::to_string(event.seconds);
    waits.push_back(name + (path.empty() || path == name ? "" : " (" + path + ")") + ": up to " +
                    seconds + (event.seconds == 1 ? " second" : " seconds") +
                    ", for another run holds it now; whether it lets go by then cannot be known "
                    "beforehand");
  }
  return waits;
}

}  // namespace talvorin
