#include "database/database_build.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/failure_report.h"
#include "config/settings.h"
#include "database/cnames_fields.h"
#include "database/cnames_layout.h"
#include "database/conference_table.h"
#include "database/database_names.h"
#include "database/staged_database.h"
#include "dos/console.h"
#include "dos/replace_folders.h"
#include "dos/replaced_file.h"
#include "dos/text_file.h"
#include "pcboard/pcb_options.h"
#include "pcboard/pcboard_dat.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

// A conference's fields from its CNAMES record, straight into the table's
// record.
class CnamesRecord : public RecordWriter {
 public:
  CnamesRecord(const uint8_t* cnames, uint16_t conf_num) : cnames_(cnames), conf_num_(conf_num) {}
  void write_fields(uint8_t* record, const FieldOffsets& offsets) const override {
    write_cnames_fields(cnames_, conf_num_, record, offsets);
  }

 private:
  const uint8_t* cnames_;
  uint16_t conf_num_;
};

// The open CNAMES record file; closed when it goes, a failure to close
// ignored.
class CnamesInput {
 public:
  CnamesInput(DosServices& dos, TextFile file) : dos_(dos), file_(file) {}
  ~CnamesInput() { close(); }
  CnamesInput(const CnamesInput&) = delete;
  CnamesInput& operator=(const CnamesInput&) = delete;

  TextFile file() const { return file_; }
  void close() {
    if (file_ != 0) close_file(dos_, file_);
    file_ = 0;
  }

 private:
  DosServices& dos_;
  TextFile file_;
};

// Appends one record per conference, 0 through highest_conf, to the open
// table. False after a read error, with the file closed and the message
// printed.
bool append_conferences(Machine& machine, CnamesInput& input, const Text& cnames_path) {
  FileError error = 0;
  read_word(machine.dos, input.file(), CURRENT_POSITION, &error);  // the head, not used
  uint8_t cnames[kCnamesRecordSize];
  // Wider than the conference number, so that the loop ends after 65535.
  for (uint32_t n = 0; n <= pcb_options.highest_conf; ++n) {
    // One read a record, from the handle's buffer: reading it item by item
    // would fail at the same record and store the same fields.
    uint16_t done = 0;
    if (!read_block(machine.dos, input.file(), cnames, kCnamesRecordSize, &done, &error)) {
      input.close();
      report_file_error(machine, "Error reading ", cnames_path, error, cnames_origin(machine.dos));
      return false;
    }
    // Past the end of the file every byte reads as 0, as read_text,
    // read_byte and read_word give what is missing: empty texts, blank
    // flags, a level of 0.
    std::memset(cnames + done, 0, kCnamesRecordSize - done);
    append_record(CnamesRecord(cnames, static_cast<uint16_t>(n)));
  }
  input.close();
  return true;
}

// Builds the staged table and both index files, under the names they are
// staged under; false after a read error.
bool build_staged(Machine& machine, CnamesInput& input, const Text& cnames_path,
                  const StagedDatabase& staged) {
  IndexDef number{number_index().key, staged.number_index()};
  IndexDef name{name_index().key, staged.name_index()};
  create_table(machine.dos, staged.table());
  open_table(machine.dos, staged.table());
  if (!append_conferences(machine, input, cnames_path)) return false;
  build_index(number);
  attach_index(number);
  build_index(name);
  attach_index(name);
  close_table();
  return true;
}

// Closes an unfinished table before its stage removes the files.
struct TableCloser {
  ~TableCloser() { close_table_on_exit(); }
};

}  // namespace

void tidy_database_folders(Machine& machine, const OldFileLooker& look) {
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  ReplaceFolders folders(machine, look);
  std::vector<std::string> tidied;
  for (const Text* name : {&names.table, &names.number_index, &names.name_index}) {
    ReplacedFile replaced;
    if (find_replaced_file(machine.dos, name->view(), &replaced) != kDosOk) continue;
    const std::string directory = replaced.directory.str();
    if (std::find(tidied.begin(), tidied.end(), directory) != tidied.end()) continue;
    folders.tidy_if_free(directory);
    tidied.push_back(directory);
  }
}

bool build_conference_database(Machine& machine, const Text& cnames_path,
                               const OldFileLooker& look) {
  TextFile file = 0;
  FileError error = 0;
  if (!open_file(machine.dos, cnames_path, kReadOnly, kDenyWrite, &file, &error)) {
    report_file_error(machine, "Error opening ", cnames_path, error, cnames_origin(machine.dos));
    return false;
  }
  CnamesInput input(machine.dos, file);
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  print_message(machine.console, "Building (" + names.table + ") datafile...");
  // The index definitions name the database's own files after the build.
  set_index_file(number_index(), names.number_index);
  set_index_file(name_index(), names.name_index);
  // The new files are made under other names and take the place of the old
  // ones only when complete; each beside its true name, which for a
  // directory value of full length lies outside that directory.
  StagedDatabase staged(machine, names.table, names.number_index, names.name_index, look);
  bool built = false;
  {
    TableCloser closer;
    built = build_staged(machine, input, cnames_path, staged);
  }
  if (built) staged.commit();
  return built;
}

}  // namespace talvorin
