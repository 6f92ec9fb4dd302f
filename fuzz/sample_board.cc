/*
 * Builds the files of a small fixed board in memory and writes them to a scratch drive.
 */
#include "fuzz/sample_board.h"

namespace talvorin::fuzz {

namespace {

constexpr std::size_t kRecordSize = 548;
constexpr std::size_t kPcboardDatLines = 179;

// Records are written in this order, so the index here is the conference number: "Main Board" is
// 0.
const SampleConference kConferences[] = {
    {"Main Board", 1, 0, 0},
    {"Sysops", 0, 0, 100},
    {"Fidonet Chat", 1, 1, 10},
    {"zzz Last one!", 1, 0, -5},
};

std::string pcboard_dat() {
  std::string text;
  for (std::size_t line = 1; line <= kPcboardDatLines; ++line) {
    if (line == 1) {
      text += "*** PCBoard Version 14.5 data file ***";
    } else if (line == 31) {
      text += "C:\\CNAMES";
    } else if (line == 108) {
      text += "3";
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

std::string cnames_record(const SampleConference& conference) {
  // Starting from zeros pads a short name with NULs and leaves unset fields 0.
  std::string record(kRecordSize, '\0');
  record.replace(0, conference.name.size(), conference.name);
  record[14] = static_cast<char>(conference.public_conference);
  record[19] = static_cast<char>(conference.echo_mail);
  // The unsigned form makes the split into bytes plain: -5 becomes 0xFFFB and is stored low byte
  // first, as FB FF.
  const auto security = static_cast<uint16_t>(conference.required_security);
  record[20] = static_cast<char>(security & 0xFF);
  record[21] = static_cast<char>(security >> 8);
  // The text is exactly 12 bytes long, so the record keeps its 548 bytes.
  record.replace(482, 12, "C:\\PCB\\DIR.0");
  return record;
}

void put_sample_board(const ScratchDrive& drive) {
  drive.put("TALVORIN.CFG",
            "PCBOARD=C:\\PCBOARD.DAT\r\nCONFDBF=C:\\\r\nCNFN=C:\\CNFN\r\n"
            "BBSNAME=The Fuzzing Board\r\nSORT=2\r\nNAMECOLOR=@X0E\r\n");
  drive.put("PCBOARD.DAT", pcboard_dat());
  // Two bytes precede the first record, so conference n starts at 2 + 548 * n and the file has
  // 2194 bytes.
  std::string cnames(2, '\0');
  for (const SampleConference& conference : kConferences) cnames += cnames_record(conference);
  drive.put("CNAMES.@@@", cnames);
}

}  // namespace talvorin::fuzz
