// The build from a CNAMES record file: the first input byte is the highest
// conference number, the rest is the file. What the build leaves must open,
// walk in both orders and hold exactly the conferences of the file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "database/conference_table.h"
#include "database/database_build.h"
#include "dos/machine.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_drive.h"
#include "fuzz/table_walks.h"
#include "pcboard/pcb_options.h"
#include "tests/support/string_console.h"
#include "tests/support/table_state.h"
#include "text/run_time_error.h"

namespace talvorin::fuzz {

namespace {

constexpr std::size_t kRecordSize = 548;
constexpr std::size_t kHeaderLength = 673;
constexpr std::size_t kTableRecordLength = 362;
constexpr uint16_t kNumberTooWide = 297;

// What the file says about one conference, where it says it.
class CnamesFile {
 public:
  explicit CnamesFile(std::string_view bytes) : bytes_(bytes) {}

  // The name as the table must give it back: up to the first NUL of the
  // bytes there are, filled with blanks to 14.
  std::string name(uint16_t conference) const {
    std::string text;
    for (std::size_t i = 0; i < 14; ++i) {
      std::optional<uint8_t> byte = at(conference, i);
      if (!byte || *byte == 0) break;
      text += static_cast<char>(*byte);
    }
    text.resize(14, ' ');
    return text;
  }
  // The flag at offset, when the file holds it: a blank for 0.
  std::optional<std::string> flag(uint16_t conference, std::size_t offset) const {
    std::optional<uint8_t> byte = at(conference, offset);
    if (!byte) return std::nullopt;
    return std::string(1, *byte == 0 ? ' ' : static_cast<char>(*byte));
  }
  // req_sec, when both its bytes are in the file.
  std::optional<int16_t> required_security(uint16_t conference) const {
    std::optional<uint8_t> low = at(conference, 20);
    std::optional<uint8_t> high = at(conference, 21);
    if (!low || !high) return std::nullopt;
    return static_cast<int16_t>(static_cast<uint16_t>(*low | *high << 8));
  }

 private:
  std::optional<uint8_t> at(uint16_t conference, std::size_t offset) const {
    std::size_t position = 2 + kRecordSize * conference + offset;
    if (position >= bytes_.size()) return std::nullopt;
    return static_cast<uint8_t>(bytes_[position]);
  }

  std::string_view bytes_;
};

bool fits(int16_t security) {
  return security >= -99 && security <= 999;
}

// A conference whose req_sec, read whole from the file, does not fit; with
// unknown, also one whose req_sec lies (partly) past the end of the file.
bool security_may_not_fit(const CnamesFile& file, uint16_t highest, bool unknown) {
  for (uint32_t n = 0; n <= highest; ++n) {
    std::optional<int16_t> security = file.required_security(static_cast<uint16_t>(n));
    if (security ? !fits(*security) : unknown) return true;
  }
  return false;
}

void check_number_order(const CnamesFile& file, uint16_t highest) {
  uint32_t expected = 0;
  std::size_t count = walk_in_order(number_index(), highest + 2u, [&](const ConferenceRecord& r) {
    const auto n = static_cast<uint16_t>(expected);
    fuzz_check(r.conf_num == expected, "number order: conf_num out of sequence");
    fuzz_check(r.conf_name.str() == file.name(n), "conf_name differs from the file");
    std::optional<int16_t> security = file.required_security(n);
    fuzz_check(!security || r.req_sec == *security, "req_sec differs from the file");
    std::optional<std::string> pub = file.flag(n, 14);
    fuzz_check(!pub || r.pub_conf.str() == *pub, "pub_conf differs from the file");
    std::optional<std::string> echo = file.flag(n, 19);
    fuzz_check(!echo || r.echo_mail.str() == *echo, "echo_mail differs from the file");
    ++expected;
  });
  fuzz_check(count == highest + 1u, "number order: wrong number of records");
}

void check_name_order(uint16_t highest) {
  std::string previous_key;
  uint32_t previous_number = 0;
  bool first = true;
  std::size_t count = walk_in_order(name_index(), highest + 2u, [&](const ConferenceRecord& r) {
    std::string key = to_upper(r.conf_name).str();
    if (!first) {
      // Bytes compare as unsigned values, as std::string does.
      fuzz_check(previous_key <= key, "name order: keys descend");
      fuzz_check(previous_key != key || previous_number < r.conf_num,
                 "name order: equal names out of number order");
    }
    previous_key = key;
    previous_number = r.conf_num;
    first = false;
  });
  fuzz_check(count == highest + 1u, "name order: wrong number of records");
}

}  // namespace

void fuzz_cnames_build(const uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const uint16_t highest = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const CnamesFile file(bytes);

  ScratchDrive drive;
  drive.put("CNAMES.@@@", bytes);
  StringConsole console;
  Machine machine{drive, console};
  settings = Settings();
  settings.conf_dbf_dir = "C:\\";
  pcb_options = PcbOptions();
  pcb_options.highest_conf = highest;

  bool built = false;
  try {
    ReplaceFolders folders(machine);
    built = build_conference_database(machine, folders, "C:\\CNAMES.@@@");
  } catch (const RunTimeError& error) {
    fuzz_check(error.number() == kNumberTooWide, "the build ended with an unexpected error");
    fuzz_check(security_may_not_fit(file, highest, true), "297 though every req_sec fits");
  }
  close_table_on_exit();
  fuzz_check(!table_is_open(), "the table is still open after the build");
  if (!built) return;

  fuzz_check(!security_may_not_fit(file, highest, false),
             "a build succeeded with a req_sec that does not fit");
  fuzz_check(console.output() == "\r\nBuilding (C:\\CNAMES.DBF) datafile...",
             "unexpected console output of the build");
  fuzz_check(drive.get("CNAMES.DBF").size() == kHeaderLength + kTableRecordLength * (highest + 1u),
             "CNAMES.DBF has the wrong size");

  open_scratch_table(drive);
  check_number_order(file, highest);
  check_name_order(highest);
  close_table();
}

}  // namespace talvorin::fuzz
