#include "database/database_build.h"

#include <cstdint>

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
  bool end_of_file = false;
  switch (item.read_as) {
    case ReadAs::text: {
      Text text = read_text(dos, file, CURRENT_POSITION, item.size, &end_of_file, error);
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

Text file_error_message(const char* what, const Text& name, FileError error) {
  return Text(what) + name + ", #" + number_to_text(error) + ".";
}

// Fills the staged table from the open CNAMES record file and writes both
// index files. False after a read error, with the file closed and the
// message printed.
bool fill_staged(Host& host, TextFile file, const Text& cnames_path, StagedDatabase& staged) {
  set_index_file(number_index(), staged.number_index());
  set_index_file(name_index(), staged.name_index());
  create_table(host.dos, staged.table());
  open_table(host.dos, staged.table());
  FileError error = 0;
  read_word(host.dos, file, CURRENT_POSITION, &error);  // the head, not used
  error = 0;
  ConferenceRecord record;
  // Wider than the conference number, so that the loop ends after 65535.
  for (uint32_t n = 0; n <= pcb_options.highest_conf; ++n) {
    if (!read_conference(host.dos, file, record, &error)) {
      close_file(host.dos, file);
      print_message(host.console, file_error_message("Error reading ", cnames_path, error));
      return false;
    }
    record.conf_num = static_cast<uint16_t>(n);
    append_conference(record);
  }
  close_file(host.dos, file);
  build_index(number_index());
  attach_index(number_index());
  build_index(name_index());
  attach_index(name_index());
  close_table();
  return true;
}

}  // namespace

bool build_conference_database(Host& host, const Text& cnames_path) {
  TextFile file = 0;
  FileError error = 0;
  if (!open_file(host.dos, cnames_path, 0, 2, &file, &error)) {
    print_message(host.console, file_error_message("Error opening ", cnames_path, error));
    return false;
  }
  const Text& directory = settings.conf_dbf_dir;
  print_message(host.console, "Building (" + directory + "CNAMES.DBF) datafile...");
  Text table = directory + "CNAMES.DBF";
  Text number_file = directory + "CN_NUMB.FDX";
  Text name_file = directory + "CN_NAME.FDX";
  bool built = false;
  bool file_open = true;
  try {
    StagedDatabase staged(host.dos, directory);
    built = fill_staged(host, file, cnames_path, staged);
    file_open = false;
    if (built) staged.commit(table, number_file, name_file);
    // An unfinished table is dropped with its stage, closed first.
    close_table_on_exit();
  } catch (const RunTimeError&) {
    if (file_open) close_file(host.dos, file);
    close_table_on_exit();
    set_index_file(number_index(), number_file);
    set_index_file(name_index(), name_file);
    throw;
  }
  set_index_file(number_index(), number_file);
  set_index_file(name_index(), name_file);
  return built;
}

}  // namespace talvorin
