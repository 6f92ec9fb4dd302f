#ifndef TALVORIN_TESTS_DATABASE_TABLE_FIXTURE_H_
#define TALVORIN_TESTS_DATABASE_TABLE_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <memory>
#include "database/conference_table.h"

#include "host/native_host.h"
#include "support/faulty_dos_services.h"
#include "support/temp_dir.h"
#include "text/run_time_error.h"

namespace talvorin {

// The run-time error number that statement raises; 0 when it raises none.
#define RUN_TIME_ERROR_OF(statement)      \
  [&]() -> int {                          \
    try {                                 \
      statement;                          \
    } catch (const RunTimeError& error) { \
      return error.number();              \
    }                                     \
    return 0;                             \
  }()

inline uint32_t le32(const std::string& bytes, std::size_t at) {
  auto b = [&](std::size_t i) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i]));
  };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

inline uint16_t le16(const std::string& bytes, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

// A temporary directory, the POSIX services behind a fault wrapper, and the
// one table closed again after each test.
class TableTest : public ::testing::Test {
 protected:
  TableTest() : native_(make_native_dos_services()), dos_(*native_) {}
  ~TableTest() override { close_table_on_exit(); }

  // The DOS name of a file in the directory.
  Text name(const std::string& file) const { return Text(dir_.file(file)); }

  // A table of the 20 fields holding these records, made through the table
  // operations; the table is closed again.
  void make_table(const std::vector<ConferenceRecord>& records,
                  const std::string& file = "CNAMES.DBF") {
    create_table(dos_, name(file));
    open_table(dos_, name(file));
    for (const ConferenceRecord& record : records) {
      append_blank();
      for (int k = 0; k < kFieldCount; ++k) replace_field(record, static_cast<Field>(k));
    }
    close_table();
  }

  // Both index files built over the open table.
  void build_both_indexes() {
    set_index_file(number_index(), name("CN_NUMB.FDX"));
    set_index_file(name_index(), name("CN_NAME.FDX"));
    build_index(number_index());
    build_index(name_index());
  }

  // conf_num of every record in the controlling order, from go_top on.
  std::vector<int> walk_numbers() {
    std::vector<int> numbers;
    ConferenceRecord record;
    for (go_top(); !at_end(); skip_record(1)) {
      load_fields(record, {Field::conf_num});
      numbers.push_back(record.conf_num);
    }
    return numbers;
  }

  ScopedTempDir dir_;
  std::unique_ptr<DosServices> native_;
  FaultyDosServices dos_;
};

inline ConferenceRecord conference(uint16_t number, const char* name, int16_t req_sec = 0) {
  ConferenceRecord record;
  record.conf_num = number;
  record.conf_name = name;
  record.req_sec = req_sec;
  return record;
}

}  // namespace talvorin

#endif  // TALVORIN_TESTS_DATABASE_TABLE_FIXTURE_H_
