/*
 * Writes a small fixed board of four conferences, with a configuration that ties its paths
 * together. The fixture is built from a constant table and turned into the bytes of both PCBoard
 * files, so the two agree. The old menu and backup texts are only returned, and callers decide
 * where to put them.
 */
#include "support/sweep_board.h"

#include <cstdint>
#include <filesystem>

#include "support/board_fixture.h"
#include "support/temp_dir.h"

namespace talvorin {

namespace {

struct Conference {
  const char* name;
  uint8_t pub_conf;
  uint8_t echo_mail;
  int16_t req_sec;
  const char* dir_lst;
};

// The position in this table is the conference number. "sysops" requires 100, which is above the
// MAXSEC=50 of the configuration, while the others stay below it.
constexpr Conference kConferences[SweepBoard::kConferences] = {
    {"Main Board", 1, 0, 0, "C:\\PCB\\MAIN\\DIR.LST"},
    {"Support", 1, 1, 10, "C:\\PCB\\SUPPORT\\DIR.LST"},
    {"sysops", 0, 0, 100, ""},
    {"Chat", 1, 0, 20, "C:\\PCB\\MAIN\\DIR.LST"},
};

BoardFixture sweep_fixture() {
  BoardFixture board;
  board.cnames_path = "PCB\\CNAMES";
  board.head = 2;
  for (uint32_t n = 0; n < SweepBoard::kConferences; ++n) {
    const Conference& c = kConferences[n];
    FixtureConference conference;
    conference.conf_name = c.name;
    conference.pub_conf = c.pub_conf;
    conference.echo_mail = c.echo_mail;
    conference.req_sec = c.req_sec;
    // Takes at most four characters of the name, so "Support" gives C:\PCB\MSGS\Supp and "Main
    // Board" gives C:\PCB\MSGS\Main.
    conference.msg_file = "C:\\PCB\\MSGS\\" + std::string(c.name).substr(0, 4);
    conference.dir_lst = c.dir_lst;
    board.conferences[n] = conference;
  }
  return board;
}

}  // namespace

void write_sweep_board(const std::string& root) {
  // Directories that already exist are no error here, so the same root can be written again.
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
  const BoardFixture board = sweep_fixture();
  write_whole_file(root + "/PCB/PCBOARD.DAT", pcboard_dat_bytes(board));
  write_whole_file(root + "/PCB/CNAMES.@@@", cnames_file_bytes(board));
}

std::string old_cnfn_bytes() {
  return "@POFF@\r\nThe menu of the previous run\r\n@POFF@\r\n";
}

// Differs from old_cnfn_bytes in its middle line, so a test can tell which of the two a file
// holds.
std::string older_backup_bytes() {
  return "@POFF@\r\nThe menu of the run before\r\n@POFF@\r\n";
}

}  // namespace talvorin
