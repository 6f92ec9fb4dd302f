// The conference database from any bytes: CNAMES.DBF, CN_NUMB.FDX and
// CN_NAME.FDX packed into one input (a table alone gets its index files
// built). The table is opened and walked in both
// orders, then the display run reads it. Damage must end in one of the
// database layer's run-time errors, never outside a buffer or in a walk
// without end.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "database/conference_table.h"
#include "database/field_codec.h"
#include "display/display_file.h"
#include "dos/machine.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/packed_files.h"
#include "fuzz/scratch_drive.h"
#include "fuzz/table_walks.h"
#include "tests/support/string_console.h"
#include "tests/support/table_state.h"
#include "text/run_time_error.h"

namespace talvorin::fuzz {

namespace {

// Far more records than an input of this size can describe.
constexpr std::size_t kStepLimit = 100000;

void put_database(const ScratchDrive& drive, const std::vector<std::string_view>& files) {
  const char* names[] = {"CNAMES.DBF", "CN_NUMB.FDX", "CN_NAME.FDX"};
  for (std::size_t i = 0; i < files.size(); ++i) drive.put(names[i], files[i]);
}

// The run-time errors a database read from damaged files may end with.
void check_database_error(const RunTimeError& error) {
  switch (error.number()) {
    case 256:  // header shorter than 32 bytes
    case 257:  // not dBASE III, or descriptors cut short
    case 281:  // index file missing
    case 282:  // index file without its head or signature
    case 290:  // field of another width
    case 291:  // field missing
      return;
    default:
      std::fprintf(stderr, "run-time error %u\n", error.number());
      fuzz_check(false, "the database ended with an undocumented run-time error");
  }
}

uint32_t little_endian(std::string_view bytes, std::size_t at, std::size_t size) {
  uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// A table given without index files gets them from the program's own build,
// so that the walks and the display run meet any record contents, not only
// those that match index files the input carries. Only for a table whose
// header fits its size: the program builds indexes only on tables it wrote.
void build_missing_indexes(DosServices& dos, std::string_view table) {
  if (table.size() < 12) return;
  const uint32_t count = little_endian(table, 4, 4);
  const uint32_t header_length = little_endian(table, 8, 2);
  const uint32_t record_length = little_endian(table, 10, 2);
  if (count > 2000 || header_length + uint64_t{count} * record_length > table.size()) return;
  try {
    open_scratch_table(dos);
    build_index(number_index());
    build_index(name_index());
    close_table();
  } catch (const RunTimeError& error) {
    check_database_error(error);
  }
  close_table_on_exit();
}

// An index that attaches matches its table, so its walk is in key order and
// holds every record once.
void walk_both_orders(DosServices& dos) {
  try {
    open_scratch_table(dos);
    uint32_t previous_number = 0;
    const std::size_t by_number =
        walk_in_order(number_index(), kStepLimit, [&](const ConferenceRecord& record) {
          fuzz_check(previous_number <= record.conf_num, "number order: numbers descend");
          previous_number = record.conf_num;
        });
    std::string previous_name;
    const std::size_t by_name =
        walk_in_order(name_index(), kStepLimit, [&](const ConferenceRecord& record) {
          std::string name = to_upper(record.conf_name).str();
          fuzz_check(previous_name <= name, "name order: names descend");
          previous_name = name;
        });
    fuzz_check(by_number == by_name, "the two orders hold different numbers of records");
    close_table();
  } catch (const RunTimeError& error) {
    check_database_error(error);
  }
  close_table_on_exit();
  fuzz_check(!table_is_open(), "the table is still open after the walks");
}

// Every field of a record, for comparing walks.
std::string fields_of(const ConferenceRecord& record) {
  std::string fields = std::to_string(record.conf_num) + "|" + std::to_string(record.req_sec);
  for (int k = 0; k < kFieldCount; ++k) {
    if (const Text* text = text_value(record, static_cast<Field>(k))) fields += "|" + text->str();
  }
  return fields;
}

// How a walk is made: single steps, walk_stored_records.
enum class WalkKind { kSteps, kStored };

// What a walk in the order of index saw, and its run-time error (0 for none).
std::pair<std::vector<std::string>, unsigned> walked(DosServices& dos, IndexDef& index,
                                                     WalkKind kind) {
  std::vector<std::string> records;
  unsigned error = 0;
  auto keep = [&](const ConferenceRecord& record) { records.push_back(fields_of(record)); };
  try {
    open_scratch_table(dos);
    switch (kind) {
      case WalkKind::kSteps:
        walk_in_order(index, kStepLimit, keep);
        break;
      case WalkKind::kStored:
        walk_stored_in_one_call(index, kStepLimit, keep);
        break;
    }
    close_table();
  } catch (const RunTimeError& e) {
    error = e.number();
  }
  close_table_on_exit();
  return {records, error};
}

// walk_stored_records takes shortcuts; it must see what single steps see,
// and end as they end, in both orders, each walk on the files as given.
void compare_walks(ScratchDrive& drive, const std::vector<std::string_view>& files) {
  for (IndexDef* index : {&number_index(), &name_index()}) {
    std::pair<std::vector<std::string>, unsigned> seen[2];
    for (WalkKind kind : {WalkKind::kSteps, WalkKind::kStored}) {
      put_database(drive, files);
      if (files.size() == 1) build_missing_indexes(drive, files[0]);
      seen[static_cast<int>(kind)] = walked(drive, *index, kind);
    }
    fuzz_check(seen[0] == seen[1], "walk_stored_records and single steps see different records");
  }
}

void run_display(ScratchDrive& drive, std::size_t size) {
  StringConsole console;
  Machine machine{drive, console};
  settings = Settings();
  settings.conf_dbf_dir = "C:\\";
  settings.cnfn_file = "C:\\CNFN";
  settings.max_sec = 999;
  settings.sort_mode = size % 2 == 0 ? "1" : "2";
  settings.list_mode = size % 4 < 2 ? "V" : "H";
  bool written = false;
  try {
    ReplaceFolders folders(machine);
    written = write_display_file(machine, folders, settings.cnfn_file);
  } catch (const RunTimeError& error) {
    check_database_error(error);
  }
  close_table_on_exit();
  fuzz_check(!table_is_open(), "the table is still open after the display run");
  if (!written) return;
  const std::string cnfn = drive.get("CNFN");
  fuzz_check(cnfn.rfind("@POFF@\r\n", 0) == 0, "the display file does not begin with @POFF@");
  fuzz_check(cnfn.size() >= 16 && cnfn.compare(cnfn.size() - 8, 8, "@POFF@\r\n") == 0,
             "the display file does not end with @POFF@");
}

}  // namespace

void fuzz_table_walk(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> files = unpack_files(input, 3);

  ScratchDrive drive;
  put_database(drive, files);
  settings = Settings();
  if (files.size() == 1) build_missing_indexes(drive, files[0]);
  walk_both_orders(drive);
  compare_walks(drive, files);

  // Closing rewrote the header; the display run reads the files as given
  // (and the index files built, which the walks leave as they are).
  put_database(drive, files);
  run_display(drive, size);
}

}  // namespace talvorin::fuzz
