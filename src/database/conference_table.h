#ifndef TALVORIN_DATABASE_CONFERENCE_TABLE_H_
#define TALVORIN_DATABASE_CONFERENCE_TABLE_H_

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "database/conference_record.h"
#include "database/dbf_header.h"
#include "database/stored_record.h"
#include "dos/dos_services.h"
#include "text/text.h"

namespace talvorin {

enum class IndexKey : uint8_t {
  kConfNum,   // conf_num, unsigned 16 bits, ascending
  kConfName,  // conf_name as stored, a-z upper-cased, padded to 15; bytes ascending
};

// The definition of one index file: its key rule, fixed, and its file name.
struct IndexDef {
  IndexKey key;
  Text file_name;
};

// The two index definitions of the one conference table, under their names
// in the database directory. The build makes its files under other names
// with definitions of its own.
IndexDef& number_index();
IndexDef& name_index();

// Fills in the fields of a record being appended: its bytes, blank where a
// field lies, and where each field lies in them.
class RecordWriter {
 public:
  virtual void write_fields(uint8_t* record, const FieldOffsets& offsets) const = 0;

 protected:
  ~RecordWriter() = default;
};

// Operations on the one conference table. None reports a failure to its
// caller: every failure raises a RunTimeError with its number
// (text/run_time_error.h). An operation on the open table raises 261 when
// none is open; a read, write or create of the table or an index file that
// DOS refuses raises the DOS number itself (39 for a table that would pass
// DOS's 2 GiB); and once another program has changed the open table
// (MappedView::cut, or its time), whatever meets the change raises 30.
void set_index_file(IndexDef& index, const Text& file_name);
void create_table(DosServices& dos, const Text& file_name);
// 5 or 32 from DOS (another program holds the table) leaves no table open,
// for the next operation to raise 261; any other failure to open raises
// 302; a header shorter than 32 bytes 256; a version other than 3 or 83h, or
// descriptors that cannot be read whole or lack their 0Dh, 257; a field
// missing 291; one of another width, or outside the stored record, 290.
void open_table(DosServices& dos, const Text& file_name);
void append_blank();
// 297 for a number too wide for its field, which keeps what it had.
void replace_field(const ConferenceRecord& record, Field field);
// append_blank and a replace_field of every field in one step: writer fills
// the new record in place (and raises 297 as replace_field does).
void append_record(const RecordWriter& writer);
// Where the fields lie in the open table's records, and their length: for
// records made whole outside the table.
const FieldOffsets& field_offsets();
uint16_t record_length();
// Appends count records made whole, record_length() bytes each one after
// another, as append_record with a writer that copies each would.
void append_records(const uint8_t* records, uint32_t count);
void load_fields(ConferenceRecord& record, std::initializer_list<Field> fields);
// A walk's look at one record; false ends the walk after this record.
using StoredVisit = std::function<bool(const StoredRecord& record)>;
// What a walk with at_end, load_fields and skip_record(1) does, in one call
// instead of three a record: from the current record to the end of the
// controlling order, hands visit each record as the table holds it, so that
// only the fields visit asks for are read, and moves on, until the end or
// until visit gives false. visit must not use the table; if it raises, the
// table stays at its record.
void walk_stored_records(const StoredVisit& visit);
void build_index(const IndexDef& index);
// 281 when the index file cannot be opened, 282 when its head, its entries
// or their order do not match the table, 280 for an eighth index. An entry
// whose key is not its record's raises 282 when a walk reaches it.
void attach_index(const IndexDef& index);
void clear_indexes();
void go_top();
void skip_record(int32_t count);
bool at_end();
void close_table();

// The program's exit path: closes the table with its index files if it is
// still open.
void close_table_on_exit();

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_CONFERENCE_TABLE_H_
