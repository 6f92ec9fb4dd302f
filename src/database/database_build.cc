#include "database/database_build.h"

#include <cstdint>

#include "config/failure_report.h"
#include "config/settings.h"
#include "database/cnames_fields.h"
#include "database/cnames_layout.h"
#include "database/conference_record.h"
#include "database/conference_table.h"
#include "database/field_codec.h"
#include "database/staged_database.h"
#include "dos/console.h"
#include "dos/item_reader.h"
#include "dos/text_file.h"
#include "pcboard/pcb_options.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

// Makes the item's read at the file's current position and stores its value.
void read_item(ItemReader& input, const CnamesItem& item, ConferenceRecord& record,
               FileError* error) {
  switch (item.read_as) {
    case ReadAs::text:
      // The end of the file is not looked for: what is missing reads as blank.
      input.read_text_into(item.stored ? text_value(record, item.field) : nullptr, item.size,
                           error);
      break;
    case ReadAs::byte: {
      // char_of: the one character, or the empty text for 0.
      const char byte = static_cast<char>(input.read_byte(error));
      text_value(record, item.field)->assign(std::string_view(&byte, 1));
      break;
    }
    case ReadAs::word:
      record.req_sec = static_cast<int16_t>(input.read_word(error));
      break;
  }
}

// All reads of one conference; false at the first that fails.
bool read_conference(ItemReader& input, ConferenceRecord& record, FileError* error) {
  for (const CnamesItem& item : kCnamesItems) {
    read_item(input, item, record, error);
    if (*error != 0) return false;
  }
  return true;
}

void append_conference(const ConferenceRecord& record) {
  append_blank();
  for (int k = 0; k < kFieldCount; ++k) replace_field(record, static_cast<Field>(k));
}

// A conference whose record bytes the reader holds whole: its fields go
// from them straight into the table's record, with no working values in
// between.
class WholeRecord : public RecordWriter {
 public:
  WholeRecord(const uint8_t* cnames, uint16_t conf_num) : cnames_(cnames), conf_num_(conf_num) {}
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
bool append_conferences(Host& host, CnamesInput& input, const Text& cnames_path) {
  FileError error = 0;
  ItemReader items(host.dos, input.file());
  items.read_word(&error);  // the head, not used
  error = 0;
  ConferenceRecord record;
  // Wider than the conference number, so that the loop ends after 65535.
  for (uint32_t n = 0; n <= pcb_options.highest_conf; ++n) {
    // Item by item where the buffer runs out, so that the reads the host
    // makes there, and any failure, come at the same item.
    if (const uint8_t* whole = items.take_whole(kCnamesRecordSize)) {
      append_record(WholeRecord(whole, static_cast<uint16_t>(n)));
      continue;
    }
    if (!read_conference(items, record, &error)) {
      input.close();
      report_file_error(host, "Error reading ", cnames_path, error);
      return false;
    }
    record.conf_num = static_cast<uint16_t>(n);
    append_conference(record);
  }
  input.close();
  return true;
}

// Builds the staged table and both index files; false after a read error.
bool build_staged(Host& host, CnamesInput& input, const Text& cnames_path,
                  const StagedDatabase& staged) {
  set_index_file(number_index(), staged.number_index());
  set_index_file(name_index(), staged.name_index());
  create_table(host.dos, staged.table());
  open_table(host.dos, staged.table());
  if (!append_conferences(host, input, cnames_path)) return false;
  build_index(number_index());
  attach_index(number_index());
  build_index(name_index());
  attach_index(name_index());
  close_table();
  return true;
}

// Gives the index definitions their names in the database directory when
// the build ends, however it ends.
struct FinalIndexNames {
  Text number_file;
  Text name_file;
  ~FinalIndexNames() {
    set_index_file(number_index(), number_file);
    set_index_file(name_index(), name_file);
  }
};

// Closes an unfinished table before its stage removes the files.
struct TableCloser {
  ~TableCloser() { close_table_on_exit(); }
};

}  // namespace

bool build_conference_database(Host& host, const Text& cnames_path) {
  TextFile file = 0;
  FileError error = 0;
  if (!open_file(host.dos, cnames_path, 0, 2, &file, &error)) {
    report_file_error(host, "Error opening ", cnames_path, error);
    return false;
  }
  CnamesInput input(host.dos, file);
  const Text& directory = settings.conf_dbf_dir;
  Text table = directory + "CNAMES.DBF";
  print_message(host.console, "Building (" + table + ") datafile...");
  FinalIndexNames final_names{directory + "CN_NUMB.FDX", directory + "CN_NAME.FDX"};
  // The new files are made under other names and take the place of the old
  // ones only when complete; each beside its true name, which for a
  // directory value of full length lies outside that directory.
  StagedDatabase staged(host.dos, table, final_names.number_file, final_names.name_file);
  bool built = false;
  {
    TableCloser closer;
    built = build_staged(host, input, cnames_path, staged);
  }
  if (built) staged.commit();
  return built;
}

}  // namespace talvorin
