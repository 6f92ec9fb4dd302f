#ifndef TALVORIN_TESTS_SUPPORT_SWEEP_BOARD_H_
#define TALVORIN_TESTS_SUPPORT_SWEEP_BOARD_H_

#include <string>

namespace talvorin {

// A small board for the reliability tests, in a directory that is the
// current one while it runs:
//   BOARD.CFG         the configuration file (name order, colours on)
//   PCB/PCBOARD.DAT   14.5, CNAMES at PCB\CNAMES, highest conference 3
//   PCB/CNAMES.@@@    conferences 0 to 3, one of them above MAXSEC
//   DB/               the database directory (CONFDBF=DB)
//   GEN/CNFN.TXT      the display file (CNFN=GEN\CNFN.TXT), GEN/CNFN.BAK
struct SweepBoard {
  static constexpr const char* kConfigName = "BOARD.CFG";
  static constexpr const char* kPcboardDat = "PCB\\PCBOARD.DAT";
  static constexpr const char* kCnamesFile = "PCB\\CNAMES.@@@";
  static constexpr const char* kCnfnFile = "GEN\\CNFN.TXT";
  static constexpr int kConferences = 4;
};

// Writes the board's input files and its two empty directories under root.
void write_sweep_board(const std::string& root);

// The bytes of an old display file and of an older backup, as a previous run
// might have left them.
std::string old_cnfn_bytes();
std::string older_backup_bytes();

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_SWEEP_BOARD_H_
