/*
 * Makes the folders first, then the board's files through write_board(), and last the
 * configuration that ties the C: names to them.
 */
#include "support/mapped_board.h"

#include "support/board_fixture.h"

namespace talvorin {

void write_mapped_board(const ScopedTempDir& dir) {
  dir.make_dir("c/pcb/gen");
  dir.make_dir("c/pcb/talvorin");
  dir.make_dir("elsewhere");
  BoardFixture board;
  board.pcboard_dat_file = "c/pcb/pcboard.dat";
  board.cnames_path = "C:\\PCB\\CNAMES";
  board.cnames_file = "c/pcb/cnames.@@@";
  FixtureConference main;
  main.conf_name = "Main Board";
  main.pub_conf = 1;
  main.dir_lst = "C:\\PCB\\DIR.LST";
  // Starts as a copy, so Support also has Main Board's pub_conf and dir_lst.
  FixtureConference support = main;
  support.conf_name = "Support";
  support.echo_mail = 1;
  board.conferences = {{0, main}, {1, support}};
  write_board(board, dir.path());
  // DRIVEC is the host path of c, so C:\PCB\PCBOARD.DAT means c/pcb/pcboard.dat.
  dir.write_file("elsewhere/talvorin.cfg", "DRIVEC=" + dir.file("c") +
                                               "\r\nPCBOARD=C:\\PCB\\PCBOARD.DAT\r\n"
                                               "CONFDBF=C:\\PCB\\TALVORIN\r\n"
                                               "CNFN=C:\\PCB\\GEN\\CNFN\r\n"
                                               "BBSNAME=Mapped Board\r\nSORT=1\r\n");
}

}  // namespace talvorin
