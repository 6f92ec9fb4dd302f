#include "database/database_build.h"

#include <cstdint>

#include "config/file_error_text.h"
#include "config/settings.h"
#include "database/conference_record.h"
#include "database/conference_table.h"
#include "database/field_codec.h"
#include "database/staged_database.h"
#include "fileio/console.h"
#include "fileio/run_time_error.h"
#include "fileio/text_file.h"
#include "pcboard/pcb_options.h"

namespace talvorin {

namespace {

enum class ReadAs : uint8_t { text, byte, word };

// One read of a CNAMES record, in file order.
struct CnamesItem {
  ReadAs read_as;
  uint8_t size;
  bool stored;  // false: read and dropped
  Field field;
};

constexpr CnamesItem kCnamesItems[] = {
    {ReadAs::text, 14, true, Field::conf_name},  {ReadAs::byte, 1, true, Field::pub_conf},
    {ReadAs::text, 2, false, Field::conf_num},   {ReadAs::byte, 1, true, Field::priv_upld},
    {ReadAs::byte, 1, true, Field::priv_msgs},   {ReadAs::byte, 1, true, Field::echo_mail},
    {ReadAs::word, 2, true, Field::req_sec},     {ReadAs::text, 5, false, Field::conf_num},
    {ReadAs::text, 32, true, Field::msg_file},   {ReadAs::text, 32, true, Field::user_menu},
    {ReadAs::text, 32, true, Field::sysop_menu}, {ReadAs::text, 32, true, Field::news_file},
    {ReadAs::byte, 1, true, Field::pubupldsrt},  {ReadAs::text, 29, true, Field::pubuplddir},
    {ReadAs::text, 26, true, Field::pubupldloc}, {ReadAs::byte, 1, true, Field::priupldsrt},
    {ReadAs::text, 29, true, Field::priuplddir}, {ReadAs::text, 26, true, Field::priupldloc},
    {ReadAs::text, 186, false, Field::conf_num}, {ReadAs::text, 29, true, Field::dir_menu},
    {ReadAs::text, 33, true, Field::dir_lst},    {ReadAs::text, 33, true, Field::dir_path},
};

// Makes the item's read at the file's current position and stores its value.
void read_item(DosServices& dos, TextFile file, const CnamesItem& item, ConferenceRecord& record,
               FileError* error) {
  switch (item.read_as) {
    case ReadAs::text: {
      // The end of the file is not looked for: what is missing reads as blank.
      Text text = read_text(dos, file, CURRENT_POSITION, item.size, nullptr, error);
      if (item.stored) *text_value(record, item.field) = text;
      break;
    }
    case ReadAs::byte:
      *text_value(record, item.field) = char_of(read_byte(dos, file, CURRENT_POSITION, error));
      break;
    case ReadAs::word:
      record.req_sec = static_cast<int16_t>(read_word(dos, file, CURRENT_POSITION, error));
      break;
  }
}

// All reads of one conference; false at the first that fails.
bool read_conference(DosServices& dos, TextFile file, ConferenceRecord& record, FileError* error) {
  for (const CnamesItem& item : kCnamesItems) {
    read_item(dos, file, item, record, error);
    if (*error != 0) return false;
  }
  return true;
}

void append_conference(const ConferenceRecord& record) {
  append_blank();
  for (int k = 0; k < kFieldCount; ++k) replace_field(record, static_cast<Field>(k));
}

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
  read_word(host.dos, input.file(), CURRENT_POSITION, &error);  // the head, not used
  error = 0;
  ConferenceRecord record;
  // Wider than the conference number, so that the loop ends after 65535.
  for (uint32_t n = 0; n <= pcb_options.highest_conf; ++n) {
    if (!read_conference(host.dos, input.file(), record, &error)) {
      input.close();
      print_message(host.console, file_error_text("Error reading ", cnames_path, error));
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
    print_message(host.console, file_error_text("Error opening ", cnames_path, error));
    return false;
  }
  CnamesInput input(host.dos, file);
  const Text& directory = settings.conf_dbf_dir;
  Text table = directory + "CNAMES.DBF";
  print_message(host.console, "Building (" + table + ") datafile...");
  FinalIndexNames final_names{directory + "CN_NUMB.FDX", directory + "CN_NAME.FDX"};
  // The new files are made under other names and take the place of the old
  // ones only when complete.
  StagedDatabase staged(host.dos, directory);
  bool built = false;
  {
    TableCloser closer;
    built = build_staged(host, input, cnames_path, staged);
  }
  if (built) staged.commit(table, final_names.number_file, final_names.name_file);
  return built;
}

}  // namespace talvorin
