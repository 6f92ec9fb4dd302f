#include "database/conference_table.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "database/database_file.h"
#include "database/dbf_header.h"
#include "database/field_codec.h"
#include "database/index_file.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

constexpr std::size_t kMaxIndexes = 7;

struct AttachedIndex {
  AttachedIndex(const DatabaseFile& index_file, IndexEntries index_entries)
      : file(index_file), entries(std::move(index_entries)) {}

  DatabaseFile file;
  IndexEntries entries;
  bool changed = false;  // entries differ from the file
  // Whether every entry is under its record's key is known; else each entry
  // is checked when a walk reaches its record.
  bool keys_checked = false;
};

// The entries of an index file that build_index wrote from the table as it
// still is: attaching that file needs neither to read nor to check it.
struct BuiltIndex {
  IndexKey key;
  Text file_name;
  IndexEntries entries;
};

struct ConferenceTable {
  ConferenceTable(const DatabaseFile& table_file, const DbfHeader& table_header)
      : file(table_file), header(table_header) {}

  DatabaseFile file;
  DbfHeader header;
  FieldOffsets offsets{};
  std::vector<uint8_t> buffer;   // the record file.record_length bytes long
  std::vector<uint8_t> scratch;  // for records the mapped view cannot give
  uint32_t buffered = 0;         // the record in buffer; 0 for none
  bool buffer_changed = false;
  bool replaced = false;  // a field was replaced since open_table
  // Place in the controlling order; the order's size means at end.
  uint32_t position = 0;
  // The current record was reached through an entry not yet checked.
  bool reached_unchecked = false;
  std::vector<AttachedIndex> indexes;  // the last one controls
  std::vector<BuiltIndex> built;       // dropped when a record changes
  // Records appended with no index attached, not yet written: the last
  // ones, from record appended_first on.
  std::vector<uint8_t> appended;
  uint32_t appended_first = 0;
};

// Appended records are written in blocks of at least this size, which the
// host's buffer passes straight to the file: a write a record and its copy
// into the buffer cost the full run 5 percent.
constexpr std::size_t kAppendBlock = 64 * 1024;

IndexDef number_index_def{IndexKey::kConfNum, Text()};
IndexDef name_index_def{IndexKey::kConfName, Text()};
// The one conference table, open from open_table to close_table.
std::optional<ConferenceTable> open_one;

ConferenceTable& the_table() {
  if (!open_one) raise_run_time_error(kErrorTableNotOpen);
  return *open_one;
}

uint32_t order_size(const ConferenceTable& t) {
  return t.indexes.empty() ? t.header.record_count : t.indexes.back().entries.size();
}

uint32_t current_record(const ConferenceTable& t) {
  if (t.position >= order_size(t)) return 0;
  return t.indexes.empty() ? t.position + 1 : t.indexes.back().entries.record_at(t.position);
}

// Where record (0 for none) stands in the controlling order.
uint32_t place_of(const ConferenceTable& t, uint32_t record) {
  if (record == 0) return order_size(t);
  if (t.indexes.empty()) return record - 1;
  return t.indexes.back().entries.position_of(record);
}

uint64_t record_position(const ConferenceTable& t, uint32_t record) {
  return t.header.header_length + uint64_t{record - 1} * t.header.record_length;
}

// The record's bytes as the file holds them.
const uint8_t* stored_record(ConferenceTable& t, uint32_t record) {
  return t.file.record_at(record_position(t, record), t.header.record_length, t.scratch.data());
}

// Index files are built and checked record by record from the first: the
// records some way ahead are asked for early, so that reading the key does
// not wait for memory on every record.
constexpr uint32_t kPrefetchRecords = 16;

KeyOfRecord key_reader(ConferenceTable& t, IndexKey key) {
  return [&t, key](uint32_t record) {
    t.file.prefetch(record_position(t, record + kPrefetchRecords));
    return record_key(key, stored_record(t, record), t.offsets);
  };
}

// The controlling index gives the current record through an entry whose key
// is unchecked: mark it for check_reached.
void mark_reached(ConferenceTable& t) {
  t.reached_unchecked =
      !t.indexes.empty() && !t.indexes.back().keys_checked && t.position < order_size(t);
}

// An entry whose key is not its record's: 282, unless another program
// changed the table under the run, so that the record read as zeros.
[[noreturn]] void raise_key_mismatch(ConferenceTable& t) {
  raise_run_time_error(t.file.changed_elsewhere() ? kDosReadFault : kErrorIndexBad);
}

// The stored bytes of the current record, read now anyway, against the key
// of the entry that reached it: an index file with a key its record lacks
// raises 282 before the record is used.
void check_reached(ConferenceTable& t, const uint8_t* stored) {
  if (!t.reached_unchecked) return;
  t.reached_unchecked = false;
  const IndexEntries& entries = t.indexes.back().entries;
  if (!entries.key_is_of(t.position, stored, t.offsets)) raise_key_mismatch(t);
}

// Every entry of index against the table, for an index that no walk will
// check entry by entry any more.
void check_all_keys(ConferenceTable& t, AttachedIndex& index) {
  if (index.keys_checked) return;
  try {
    check_keys(index.entries, key_reader(t, index.entries.key()));
  } catch (const RunTimeError&) {
    if (t.file.changed_elsewhere()) raise_run_time_error(kDosReadFault);
    throw;
  }
  index.keys_checked = true;
}

// A walk reads the record kPrefetchRecords places on soon: ask for its
// security level, which every walk reads first, and its file list. Always
// inlined: as a function of its own the compiler found it without effect
// and dropped its calls, and the walks asked for nothing ahead.
[[gnu::always_inline]] inline void prefetch_ahead(const ConferenceTable& t) {
  uint32_t ahead = t.position + kPrefetchRecords;
  if (ahead >= order_size(t)) return;
  uint32_t record = t.indexes.empty() ? ahead + 1 : t.indexes.back().entries.record_at(ahead);
  uint64_t at = record_position(t, record);
  t.file.prefetch(at + t.offsets[static_cast<int>(Field::req_sec)]);
  t.file.prefetch(at + t.offsets[static_cast<int>(Field::dir_lst)]);
}

void write_appended(ConferenceTable& t) {
  if (t.appended.empty()) return;
  const uint32_t length = static_cast<uint32_t>(t.appended.size());
  t.file.write_at(record_position(t, t.appended_first), t.appended.data(), length);
  t.appended.clear();
}

// The buffered record, if changed.
void write_back_buffer(ConferenceTable& t) {
  if (!t.buffer_changed) return;
  uint32_t current = current_record(t);
  t.file.write_at(record_position(t, t.buffered), t.buffer.data(), t.header.record_length);
  t.buffer_changed = false;
  t.built.clear();
  if (t.indexes.empty()) return;
  for (AttachedIndex& index : t.indexes) {
    index.entries.remove(t.buffered);
    index.entries.insert(record_key(index.entries.key(), t.buffer.data(), t.offsets), t.buffered);
    index.changed = true;
  }
  t.position = place_of(t, current);
}

// Every change not yet written.
void write_back(ConferenceTable& t) {
  write_appended(t);
  write_back_buffer(t);
}

// The current record's bytes in the buffer; nullptr when there is none.
uint8_t* load_current(ConferenceTable& t) {
  uint32_t record = current_record(t);
  if (record == 0) return nullptr;
  if (record != t.buffered) {
    write_back(t);
    const uint8_t* stored = stored_record(t, record);
    check_reached(t, stored);
    std::memmove(t.buffer.data(), stored, t.header.record_length);
    t.buffered = record;
  } else if (t.reached_unchecked) {
    check_reached(t, t.buffer_changed ? stored_record(t, record) : t.buffer.data());
  }
  return t.buffer.data();
}

// The current record's bytes for reading, nullptr when there is none. Read
// where the file holds them (a walk in name order touches only the fields it
// reads), unless the buffer holds the record or changes still to be written.
const uint8_t* read_current(ConferenceTable& t) {
  write_appended(t);
  uint32_t record = current_record(t);
  if (record == 0) return nullptr;
  if (record == t.buffered || t.buffer_changed) return load_current(t);
  const uint8_t* stored = stored_record(t, record);
  check_reached(t, stored);
  return stored;
}

// The field's working value as a walk reads it from the record.
void load_field(const StoredRecord& stored, Field field, ConferenceRecord& record) {
  if (Text* text = text_value(record, field)) {
    text->assign(stored.text(field));
  } else if (field == Field::conf_num) {
    record.conf_num = stored.number(field);
  } else {
    record.req_sec = static_cast<int16_t>(stored.number(field));
  }
}

void move_by(ConferenceTable& t, int32_t count) {
  write_back(t);
  int64_t moved = int64_t{t.position} + count;
  t.position = static_cast<uint32_t>(std::clamp<int64_t>(moved, 0, order_size(t)));
  mark_reached(t);
  prefetch_ahead(t);
}

// The walk of walk_stored_records: step looks at each record's bytes as the
// file holds them and gives whether to go on. A pending change is written
// back first, so every record reads from the file and no step changes the
// order.
template <typename Step>
void walk_table(ConferenceTable& t, const Step& step) {
  write_back(t);
  const uint32_t size = order_size(t);
  const IndexEntries* order = t.indexes.empty() ? nullptr : &t.indexes.back().entries;
  const bool unchecked = order != nullptr && !t.indexes.back().keys_checked;
  while (t.position < size) {
    const uint32_t number = order != nullptr ? order->record_at(t.position) : t.position + 1;
    const uint8_t* bytes = stored_record(t, number);
    check_reached(t, bytes);
    const bool more = step(bytes);
    ++t.position;
    t.reached_unchecked = unchecked && t.position < size;
    prefetch_ahead(t);
    if (!more) return;
  }
}

// Writes out changed entries and releases the handle; gives the first
// failure's number, 0 for none.
uint16_t detach(ConferenceTable& t, AttachedIndex& index) {
  uint16_t failure = 0;
  if (index.changed) {
    try {
      // Written back whole: entries no walk reached are checked first.
      check_all_keys(t, index);
      write_index_entries(index.file, index.entries);
    } catch (const RunTimeError& error) {
      failure = error.number();
    }
  }
  FileError closed = index.file.close();
  return failure != 0 ? failure : closed;
}

uint16_t detach_all(ConferenceTable& t) {
  uint16_t failure = 0;
  for (AttachedIndex& index : t.indexes) {
    uint16_t error = detach(t, index);
    if (failure == 0) failure = error;
  }
  t.indexes.clear();
  t.reached_unchecked = false;
  return failure;
}

ConferenceTable read_table(DosServices& dos, TextFile handle) {
  DatabaseFile file(dos, handle);
  file.watch_for_changes();
  uint8_t head[kHeaderHeadLength];
  if (file.read_at(0, head, sizeof head) != sizeof head) raise_run_time_error(kErrorHeaderShort);
  DbfHeader header = parse_header_head(head);
  if (!is_dbase3_version(header.version)) raise_run_time_error(kErrorHeaderBad);
  std::size_t rest =
      header.header_length > kHeaderHeadLength ? header.header_length - kHeaderHeadLength : 0;
  std::vector<uint8_t> descriptors(rest);
  if (file.read_at(kHeaderHeadLength, descriptors.data(), static_cast<uint32_t>(rest)) != rest) {
    raise_run_time_error(kErrorHeaderBad);
  }
  ConferenceTable t(file, header);
  t.offsets = bind_fields(descriptors.data(), descriptors.size(), header.record_length);
  t.buffer.assign(header.record_length, ' ');
  t.scratch.assign(header.record_length, ' ');
  return t;
}

}  // namespace

IndexDef& number_index() {
  return number_index_def;
}
IndexDef& name_index() {
  return name_index_def;
}

void set_index_file(IndexDef& index, const Text& file_name) {
  index.file_name = file_name;
}

void create_table(DosServices& dos, const Text& file_name) {
  Text name = find_text(".", file_name) == 0 ? file_name + ".dbf" : file_name;
  std::vector<uint8_t> header = new_table_header(dos.today());
  TextFile handle = 0;
  if (FileError error = dos.create(name.str(), kAttributeNormal, &handle))
    raise_run_time_error(error);
  DatabaseFile file(dos, handle);
  try {
    file.write_at(0, header.data(), static_cast<uint32_t>(header.size()));
  } catch (const RunTimeError&) {
    file.close();
    throw;
  }
  if (FileError error = file.close()) raise_run_time_error(error);
}

void open_table(DosServices& dos, const Text& file_name) {
  if (open_one) close_table();
  TextFile handle = 0;
  FileError error = dos.open(file_name.str(), kReadWriteDenyAll, &handle);
  // Held by another program: the next operation finds no open table.
  if (error == kDosAccessDenied || error == kDosSharingViolation) return;
  if (error != kDosOk) raise_run_time_error(kErrorTableOpen);
  try {
    open_one.emplace(read_table(dos, handle));
  } catch (const RunTimeError&) {
    dos.close(handle);
    throw;
  }
}

void append_blank() {
  ConferenceTable& t = the_table();
  write_back(t);
  if (t.header.record_count == std::numeric_limits<uint32_t>::max()) {
    raise_run_time_error(kDosDiskFull);
  }
  uint32_t record = ++t.header.record_count;
  t.built.clear();
  t.reached_unchecked = false;
  std::fill(t.buffer.begin(), t.buffer.end(), ' ');
  t.buffered = record;
  t.buffer_changed = true;
  for (AttachedIndex& index : t.indexes) {
    index.entries.insert(record_key(index.entries.key(), t.buffer.data(), t.offsets), record);
    index.changed = true;
  }
  t.position = place_of(t, record);
}

void replace_field(const ConferenceRecord& record, Field field) {
  ConferenceTable& t = the_table();
  uint8_t* bytes = load_current(t);
  if (bytes == nullptr) return;
  t.replaced = true;
  t.buffer_changed = true;
  encode_field(record, field, bytes + t.offsets[static_cast<int>(field)]);
}

void append_record(const RecordWriter& writer) {
  ConferenceTable& t = the_table();
  if (!t.indexes.empty()) {
    // Every attached index takes the record's key when it is written back.
    append_blank();
    t.replaced = true;
    writer.write_fields(t.buffer.data(), t.offsets);
    return;
  }
  write_back_buffer(t);
  if (t.header.record_count == std::numeric_limits<uint32_t>::max()) {
    raise_run_time_error(kDosDiskFull);
  }
  const uint32_t record = ++t.header.record_count;
  t.built.clear();
  t.reached_unchecked = false;
  t.replaced = true;
  t.position = place_of(t, record);
  if (t.appended.empty()) {
    t.appended_first = record;
    t.appended.reserve(kAppendBlock + t.header.record_length);
  }
  const std::size_t at = t.appended.size();
  t.appended.resize(at + t.header.record_length, ' ');
  // A field that raises leaves the record counted and written as far as it
  // got, as replacing the fields one by one would.
  writer.write_fields(&t.appended[at], t.offsets);
  if (t.appended.size() >= kAppendBlock) write_appended(t);
}

const FieldOffsets& field_offsets() {
  return the_table().offsets;
}

uint16_t record_length() {
  return the_table().header.record_length;
}

void append_records(const uint8_t* records, uint32_t count) {
  ConferenceTable& t = the_table();
  const uint16_t length = t.header.record_length;
  if (!t.indexes.empty()) {
    // Each record's key goes into the attached indexes.
    struct Copy : RecordWriter {
      explicit Copy(const uint8_t* from, uint16_t size) : bytes(from), length(size) {}
      void write_fields(uint8_t* record, const FieldOffsets&) const override {
        std::memcpy(record, bytes, length);
      }
      const uint8_t* bytes;
      uint16_t length;
    };
    for (uint32_t i = 0; i < count; ++i)
      append_record(Copy(records + std::size_t{i} * length, length));
    return;
  }
  if (count == 0) return;
  write_back(t);
  if (std::numeric_limits<uint32_t>::max() - t.header.record_count < count) {
    raise_run_time_error(kDosDiskFull);
  }
  const uint32_t first = t.header.record_count + 1;
  t.header.record_count += count;
  t.built.clear();
  t.reached_unchecked = false;
  t.replaced = true;
  t.position = place_of(t, t.header.record_count);
  // Straight from the caller's bytes: a block of 64 KiB or more passes the
  // host's buffer.
  t.file.write_at(record_position(t, first), records, static_cast<uint32_t>(count * length));
}

void load_fields(ConferenceRecord& record, std::initializer_list<Field> fields) {
  ConferenceTable& t = the_table();
  const uint8_t* bytes = read_current(t);
  // With no current record every field reads as from NUL bytes: empty, 0.
  std::vector<uint8_t> none;
  if (bytes == nullptr) {
    none.assign(t.header.record_length, 0);
    bytes = none.data();
  }
  const StoredRecord stored(bytes, t.offsets);
  for (Field field : fields) load_field(stored, field, record);
}

void walk_stored_records(const StoredVisit& visit) {
  ConferenceTable& t = the_table();
  walk_table(t, [&](const uint8_t* bytes) { return visit(StoredRecord(bytes, t.offsets)); });
}

void build_index(const IndexDef& index) {
  ConferenceTable& t = the_table();
  write_back(t);
  RecordKeys keys(index.key, t.header.record_count, t.offsets);
  for (uint32_t record = 1; record <= t.header.record_count; ++record) {
    t.file.prefetch(record_position(t, record + kPrefetchRecords));
    keys.add(stored_record(t, record));
  }
  IndexEntries entries = build_index_file(t.file.dos(), index.file_name, std::move(keys));
  std::erase_if(t.built, [&](const BuiltIndex& b) { return b.file_name == index.file_name; });
  t.built.push_back({index.key, index.file_name, std::move(entries)});
}

namespace {

// The entries build_index left for this file, taken out; none when the table
// changed since or another file was built.
std::optional<IndexEntries> take_built(ConferenceTable& t, const IndexDef& index) {
  for (auto b = t.built.begin(); b != t.built.end(); ++b) {
    if (b->key == index.key && b->file_name == index.file_name) {
      IndexEntries entries = std::move(b->entries);
      t.built.erase(b);
      return entries;
    }
  }
  return std::nullopt;
}

}  // namespace

void attach_index(const IndexDef& index) {
  ConferenceTable& t = the_table();
  TextFile handle = 0;
  if (t.file.dos().open(index.file_name.str(), kReadWriteDenyAll, &handle) != kDosOk) {
    raise_run_time_error(kErrorIndexOpen);
  }
  DatabaseFile file(t.file.dos(), handle);
  uint32_t current = current_record(t);
  try {
    std::optional<IndexEntries> built = take_built(t, index);
    IndexEntries entries =
        built ? std::move(*built) : read_index_file(file, index.key, t.header.record_count);
    if (t.indexes.size() == kMaxIndexes) raise_run_time_error(kErrorTooManyIndexes);
    // The index that controlled until now is walked no more.
    if (!t.indexes.empty()) check_all_keys(t, t.indexes.back());
    t.indexes.emplace_back(file, std::move(entries));
    t.indexes.back().keys_checked = built.has_value();
  } catch (const RunTimeError&) {
    file.close();
    throw;
  }
  t.position = place_of(t, current);
  mark_reached(t);
}

void clear_indexes() {
  ConferenceTable& t = the_table();
  uint32_t current = current_record(t);
  uint16_t failure = detach_all(t);
  t.position = place_of(t, current);
  if (failure != 0) raise_run_time_error(failure);
}

void go_top() {
  ConferenceTable& t = the_table();
  write_back(t);
  t.position = 0;
  mark_reached(t);
}

void skip_record(int32_t count) {
  move_by(the_table(), count);
}

bool at_end() {
  return current_record(the_table()) == 0;
}

void close_table() {
  ConferenceTable& t = the_table();
  uint16_t failure = 0;
  try {
    write_back(t);
  } catch (const RunTimeError& error) {
    failure = error.number();
  }
  if (t.replaced) set_header_date(t.header, t.file.dos().today());
  auto summary = header_summary(t.header);
  try {
    t.file.write_at(0, summary.data(), static_cast<uint32_t>(summary.size()));
  } catch (const RunTimeError& error) {
    if (failure == 0) failure = error.number();
  }
  uint16_t detached = detach_all(t);
  // Another program changed the table under the run (then the writes above
  // were refused): whatever else failed followed from that.
  const bool changed = t.file.changed_elsewhere();
  FileError closed = t.file.close();
  open_one.reset();
  for (uint16_t error : {detached, uint16_t{closed}}) {
    if (failure == 0) failure = error;
  }
  if (changed) failure = kDosReadFault;
  if (failure != 0) raise_run_time_error(failure);
}

void close_table_on_exit() {
  if (!open_one) return;
  try {
    close_table();
  } catch (const RunTimeError&) {
    // The ending is already decided; the report, if any, was printed.
  }
}

}  // namespace talvorin
