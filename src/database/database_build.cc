#include "database/database_build.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/failure_report.h"
#include "config/settings.h"
#include "database/built_records.h"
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
// record, and the fields the index files and the display file read kept.
class CnamesRecord : public RecordWriter {
 public:
  CnamesRecord(const uint8_t* cnames, uint16_t conf_num, KeptRecords& kept)
      : cnames_(cnames), conf_num_(conf_num), kept_(kept) {}
  void write_fields(uint8_t* record, const FieldOffsets& offsets) const override {
    write_cnames_fields(cnames_, conf_num_, record, offsets);
    kept_.keep(record, offsets);
  }

 private:
  const uint8_t* cnames_;
  uint16_t conf_num_;
  KeptRecords& kept_;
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

// The CNAMES records in order, each kCnamesRecordSize bytes, whatever lies
// past the end of the file as zeros (as read_text, read_byte and read_word
// give what is missing: empty texts, blank flags, a level of 0). Seen where
// a view of the file shows them, which costs no copy; where the host gives
// no view, read one record at a time from the handle's buffer, which fails
// at the same record as reading it item by item would. A view that another
// program cut short, or whose pages could not be read, shows zeros there
// and is marked: that is a read fault.
class CnamesReader {
 public:
  CnamesReader(DosServices& dos, TextFile file) : dos_(dos), file_(file) {
    if (dos.map_view(file, &view_) == kDosOk) {
      viewed_ = true;
      return;
    }
    FileError error = 0;
    read_word(dos, file, CURRENT_POSITION, &error);  // the head, not used
  }

  // The next record; nullptr after a read error, with its number.
  const uint8_t* next(FileError* error) {
    if (!viewed_) {
      uint16_t done = 0;
      if (!read_block(dos_, file_, scratch_, kCnamesRecordSize, &done, error)) return nullptr;
      std::memset(scratch_ + done, 0, kCnamesRecordSize - done);
      return scratch_;
    }
    const uint64_t at = at_;
    at_ += kCnamesRecordSize;
    if (at + kCnamesRecordSize <= view_.size) return view_.data + at;
    const std::size_t held = at < view_.size ? static_cast<std::size_t>(view_.size - at) : 0;
    if (held > 0) std::memcpy(scratch_, view_.data + at, held);
    std::memset(scratch_ + held, 0, kCnamesRecordSize - held);
    return scratch_;
  }

  // The view was marked: what it showed is not the file.
  bool faulted() const { return viewed_ && view_.cut != nullptr && *view_.cut != 0; }

 private:
  DosServices& dos_;
  TextFile file_;
  MappedView view_;
  bool viewed_ = false;
  uint64_t at_ = kCnamesHeadSize;
  uint8_t scratch_[kCnamesRecordSize];
};

// Appends one record per conference, 0 through highest_conf, to the open
// table. False after a read error, with the file closed and the message
// printed.
bool append_conferences(Machine& machine, CnamesInput& input, const Text& cnames_path,
                        KeptRecords& kept) {
  kept.reserve(uint32_t{pcb_options.highest_conf} + 1);
  CnamesReader reader(machine.dos, input.file());
  // Wider than the conference number, so that the loop ends after 65535.
  for (uint32_t n = 0; n <= pcb_options.highest_conf; ++n) {
    FileError error = 0;
    const uint8_t* cnames = reader.next(&error);
    if (cnames == nullptr) {
      input.close();
      report_file_error(machine, "Error reading ", cnames_path, error, cnames_origin(machine.dos));
      return false;
    }
    append_record(CnamesRecord(cnames, static_cast<uint16_t>(n), kept));
  }
  const bool faulted = reader.faulted();
  input.close();
  if (faulted) {
    report_file_error(machine, "Error reading ", cnames_path, kDosReadFault,
                      cnames_origin(machine.dos));
    return false;
  }
  return true;
}

// Builds the staged table and both index files, under the names they are
// staged under; false after a read error. The index files are made from the
// records as they were appended, not read back from the table, and are
// left with built for the display file.
bool build_staged(Machine& machine, CnamesInput& input, const Text& cnames_path,
                  const StagedDatabase& staged, BuiltRecords& built) {
  create_table(machine.dos, staged.table());
  open_table(machine.dos, staged.table());
  if (!append_conferences(machine, input, cnames_path, built.records)) return false;
  built.number_order =
      build_index_file(machine.dos, staged.number_index(), built.records.keys(IndexKey::kConfNum));
  built.name_order =
      build_index_file(machine.dos, staged.name_index(), built.records.keys(IndexKey::kConfName));
  close_table();
  return true;
}

// Closes an unfinished table before its stage removes the files.
struct TableCloser {
  ~TableCloser() { close_table_on_exit(); }
};

}  // namespace

void tidy_database_folders(Machine& machine) {
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  ReplaceFolders folders(machine);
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

bool build_conference_database(Machine& machine, const Text& cnames_path, BuiltRecords* built) {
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
  StagedDatabase staged(machine, names.table, names.number_index, names.name_index);
  BuiltRecords records;
  bool done = false;
  {
    TableCloser closer;
    done = build_staged(machine, input, cnames_path, staged, records);
  }
  if (!done) return false;
  staged.commit();
  if (built != nullptr) *built = std::move(records);
  return true;
}

}  // namespace talvorin
