#include "database/database_build.h"

#include <cstdint>
#include <cstring>
#include <exception>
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
#include "database/job_thread.h"
#include "database/staged_database.h"
#include "dos/console.h"
#include "dos/note.h"
#include "dos/replace_folders.h"
#include "dos/text_file.h"
#include "pcboard/pcb_options.h"
#include "pcboard/pcboard_dat.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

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

  // Whether the records lie in a view: next then needs no room.
  bool viewed() const { return viewed_; }

  // The next record, where the view shows it, else read into room
  // (kCnamesRecordSize bytes); nullptr after a read error, with its number.
  const uint8_t* next(uint8_t* room, FileError* error) {
    if (!viewed_) {
      uint16_t done = 0;
      if (!read_block(dos_, file_, room, kCnamesRecordSize, &done, error)) return nullptr;
      std::memset(room + done, 0, kCnamesRecordSize - done);
      return room;
    }
    static constexpr uint8_t kNothing[kCnamesRecordSize] = {};
    const uint64_t at = at_;
    at_ += kCnamesRecordSize;
    if (at + kCnamesRecordSize <= view_.size) return view_.data + at;
    if (at >= view_.size) return kNothing;
    // The one record the file's end cuts.
    const auto held = static_cast<std::size_t>(view_.size - at);
    std::memcpy(cut_record_, view_.data + at, held);
    std::memset(cut_record_ + held, 0, kCnamesRecordSize - held);
    return cut_record_;
  }

  // The view was marked: what it showed is not the file.
  bool faulted() const { return viewed_ && view_.cut != nullptr && *view_.cut != 0; }

 private:
  DosServices& dos_;
  TextFile file_;
  MappedView view_;
  bool viewed_ = false;
  uint64_t at_ = kCnamesHeadSize;
  uint8_t cut_record_[kCnamesRecordSize];
};

// Conferences are converted and appended in blocks of this many: 527,072
// bytes of table records, which the host's buffer passes straight to the
// file, and 45 hand-overs to the conversion thread for 65,536 conferences.
// Blocks of 182 (64 KiB) made the handing over cost as much as the thread
// saved; 728 took as long as these, with twice the hand-overs.
constexpr uint32_t kBlockConferences = 1456;

// A block of conferences on its way into the table: their CNAMES records
// and the table records made of them.
struct ConferenceBlock {
  uint32_t first = 0;  // the first one's conference number
  uint32_t count = 0;
  const uint8_t* cnames[kBlockConferences] = {};
  std::vector<uint8_t> room;     // the CNAMES records read, where no view shows them
  std::vector<uint8_t> records;  // the table records made
  // Records made: count, or up to the one whose field raised, which is made
  // as far as it got.
  uint32_t made = 0;
  std::exception_ptr raised;
};

// Takes the CNAMES records of conferences first to first + count - 1;
// false after a read error, with its number.
bool take_block(CnamesReader& reader, uint32_t first, uint32_t count, ConferenceBlock& block,
                FileError* error) {
  block.first = first;
  block.count = count;
  if (!reader.viewed()) block.room.resize(std::size_t{kBlockConferences} * kCnamesRecordSize);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* room = reader.viewed() ? nullptr : &block.room[std::size_t{i} * kCnamesRecordSize];
    block.cnames[i] = reader.next(room, error);
    if (block.cnames[i] == nullptr) return false;
  }
  return true;
}

// What a build keeps of each record as it is made: the fields the index
// keys and the display file read, and the keys of both index files, taken
// from them.
struct KeptFields {
  KeptFields(KeptRecords& kept_records, uint32_t count)
      : records(kept_records),
        number(IndexKey::kConfNum, count, KeptRecords::offsets()),
        name(IndexKey::kConfName, count, KeptRecords::offsets()) {
    records.reserve(count);
  }
  void keep(const uint8_t* record, const FieldOffsets& offsets) {
    records.keep(record, offsets);
    const uint8_t* kept = records.record(records.size());
    number.add(kept);
    name.add(kept);
  }

  KeptRecords& records;
  RecordKeys number;
  RecordKeys name;
};

// Makes the block's table records, each kept as it is made. Runs beside
// the build's DOS calls, so makes none itself.
void convert_block(ConferenceBlock& block, const FieldOffsets& offsets, uint16_t length,
                   KeptFields& kept) {
  block.records.assign(std::size_t{block.count} * length, ' ');
  block.made = 0;
  block.raised = nullptr;
  for (uint32_t i = 0; i < block.count; ++i) {
    uint8_t* record = &block.records[std::size_t{i} * length];
    ++block.made;
    try {
      write_cnames_fields(block.cnames[i], static_cast<uint16_t>(block.first + i), record, offsets);
    } catch (...) {
      block.raised = std::current_exception();
      return;
    }
    kept.keep(record, offsets);
  }
}

// Appends one record per conference, 0 through highest_conf, to the open
// table. False after a read error, with the file closed and the message
// printed. Each block of conferences is converted on a thread of its own
// while the block before it is written and the one after it taken, so the
// conversion costs the run little beside the writes; every DOS call is
// made here, in the order of conferences.
bool append_conferences(Machine& machine, CnamesInput& input, const Text& cnames_path,
                        KeptFields& kept) {
  const uint32_t total = uint32_t{pcb_options.highest_conf} + 1;
  CnamesReader reader(machine.dos, input.file());
  FieldOffsets offsets{};
  uint16_t length = 0;
  ConferenceBlock blocks[2];
  ConferenceBlock* converting = nullptr;
  FileError error = kDosOk;
  bool taken = true;
  JobThread converter;  // after the blocks: waits for its job before they go
  for (uint32_t n = 0, next = 0; converting != nullptr || (taken && n < total); next ^= 1) {
    ConferenceBlock& block = blocks[next];
    const bool more = taken && n < total;
    if (more) taken = take_block(reader, n, std::min(kBlockConferences, total - n), block, &error);
    if (converting != nullptr) converter.wait();
    ConferenceBlock* const done = std::exchange(converting, nullptr);
    if (more && taken && (done == nullptr || !done->raised)) {
      if (n == 0) {
        // The table is asked for once the first record has been read, as
        // appending it would.
        offsets = field_offsets();
        length = record_length();
      }
      converter.start(
          [&block, &offsets, length, &kept] { convert_block(block, offsets, length, kept); });
      converting = &block;
      n += block.count;
    }
    if (done != nullptr) {
      append_records(done->records.data(), done->made);
      if (done->raised) std::rethrow_exception(done->raised);
    }
  }
  const bool faulted = reader.faulted();
  input.close();
  if (!taken || faulted) {
    report_file_error(machine, "Error reading ", cnames_path, taken ? kDosReadFault : error,
                      cnames_origin(machine.dos));
    return false;
  }
  return true;
}

// Builds the staged table and both index files, under the names they are
// staged under; false after a read error. The index files are made from the
// keys of the records as they were made, not read back from the table, and
// are left with built for the display file.
bool build_staged(Machine& machine, CnamesInput& input, const Text& cnames_path,
                  const StagedDatabase& staged, BuiltRecords& built) {
  create_table(machine.dos, staged.table());
  open_table(machine.dos, staged.table());
  KeptFields kept(built.records, uint32_t{pcb_options.highest_conf} + 1);
  if (!append_conferences(machine, input, cnames_path, kept)) return false;
  built.number_order = build_index_file(machine.dos, staged.number_index(), std::move(kept.number));
  built.name_order = build_index_file(machine.dos, staged.name_index(), std::move(kept.name));
  close_table();
  return true;
}

// Closes an unfinished table before its stage removes the files.
struct TableCloser {
  ~TableCloser() { close_table_on_exit(); }
};

// What the build read of the CNAMES file, for the account of the run.
void note_conferences_read(Machine& machine, const Text& cnames_path, uint64_t size) {
  const uint64_t held = size < kCnamesHeadSize ? 0 : (size - kCnamesHeadSize) / kCnamesRecordSize;
  const uint64_t taken = uint64_t{pcb_options.highest_conf} + 1;
  std::string text = "holds " + std::to_string(held) + " conference records (" +
                     std::to_string(size) + " bytes): the build took " + std::to_string(taken);
  if (held < taken) text += ", the last " + std::to_string(taken - held) + " of them empty";
  if (held > taken) text += " and left the last " + std::to_string(held - taken) + " out";
  machine.console.note(account(cnames_path.str(), text));
}

uint64_t file_size_of(DosServices& dos, TextFile file) {
  FileStatus status;
  return dos.status(file, &status) == kDosOk ? status.size : 0;
}

}  // namespace

bool build_conference_database(Machine& machine, ReplaceFolders& folders, const Text& cnames_path,
                               BuiltRecords* built) {
  TextFile file = 0;
  FileError error = 0;
  if (!open_file(machine.dos, cnames_path, kReadOnly, kDenyWrite, &file, &error)) {
    report_file_error(machine, "Error opening ", cnames_path, error, cnames_origin(machine.dos));
    return false;
  }
  const uint64_t cnames_size = file_size_of(machine.dos, file);
  CnamesInput input(machine.dos, file);
  const DatabaseNames names = database_names(settings.conf_dbf_dir);
  print_message(machine.console, "Building (" + names.table + ") datafile...");
  // The index definitions name the database's own files after the build.
  set_index_file(number_index(), names.number_index);
  set_index_file(name_index(), names.name_index);
  // The new files are made under other names and take the place of the old
  // ones only when complete; each beside its true name, which for a
  // directory value of full length lies outside that directory.
  StagedDatabase staged(folders, names.table, names.number_index, names.name_index);
  BuiltRecords records;
  bool done = false;
  {
    TableCloser closer;
    done = build_staged(machine, input, cnames_path, staged, records);
  }
  if (!done) return false;
  staged.commit();
  if (built != nullptr) *built = std::move(records);
  note_conferences_read(machine, cnames_path, cnames_size);
  return true;
}

}  // namespace talvorin
