#include "support/sweep_board.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "support/temp_dir.h"

namespace talvorin {

namespace {

constexpr std::size_t kRecordSize = 548;

struct Conference {
  std::string_view name;
  uint8_t pub_conf;
  uint8_t echo_mail;
  int16_t req_sec;
  std::string_view dir_lst;
};

constexpr Conference kConferences[SweepBoard::kConferences] = {
    {"Main Board", 1, 0, 0, "C:\\PCB\\MAIN\\DIR.LST"},
    {"Support", 1, 1, 10, "C:\\PCB\\SUPPORT\\DIR.LST"},
    {"sysops", 0, 0, 100, ""},
    {"Chat", 1, 0, 20, "C:\\PCB\\MAIN\\DIR.LST"},
};

void put(std::string& record, std::size_t offset, std::string_view text) {
  record.replace(offset, text.size(), text);
}

std::string cnames_record(const Conference& conference) {
  std::string record(kRecordSize, '\0');
  put(record, 0, conference.name);
  record[14] = static_cast<char>(conference.pub_conf);
  record[19] = static_cast<char>(conference.echo_mail);
  record[20] = static_cast<char>(static_cast<uint16_t>(conference.req_sec) & 0xFF);
  record[21] = static_cast<char>(static_cast<uint16_t>(conference.req_sec) >> 8);
  put(record, 27, "C:\\PCB\\MSGS\\" + std::string(conference.name.substr(0, 4)));
  put(record, 482, conference.dir_lst);
  return record;
}

std::string pcboard_dat() {
  std::string dat;
  for (int line = 1; line <= 110; ++line) {
    if (line == 1) dat += "*** PCBoard Version 14.5 data file ***";
    if (line == 31) dat += "PCB\\CNAMES";
    if (line == 108) dat += std::to_string(SweepBoard::kConferences - 1);
    dat += "\r\n";
  }
  return dat;
}

}  // namespace

void write_sweep_board(const std::string& root) {
  std::filesystem::create_directories(root + "/PCB");
  std::filesystem::create_directories(root + "/DB");
  std::filesystem::create_directories(root + "/GEN");
  write_whole_file(root + "/BOARD.CFG",
                   "; reliability board\r\n"
                   "PCBOARD=PCB\\PCBOARD.DAT\r\n"
                   "CONFDBF=DB\r\n"
                   "CNFN=GEN\\CNFN.TXT\r\n"
                   "BBSNAME=Sweep Board\r\n"
                   "MAXSEC=50\r\n"
                   "NAMECOLOR=@X0B\r\n");
  write_whole_file(root + "/PCB/PCBOARD.DAT", pcboard_dat());
  std::string cnames = std::string("\x02\x00", 2);
  for (const Conference& conference : kConferences) cnames += cnames_record(conference);
  write_whole_file(root + "/PCB/CNAMES.@@@", cnames);
}

std::string old_cnfn_bytes() {
  return "@POFF@\r\nThe menu of the previous run\r\n@POFF@\r\n";
}

std::string older_backup_bytes() {
  return "@POFF@\r\nThe menu of the run before\r\n@POFF@\r\n";
}

}  // namespace talvorin
