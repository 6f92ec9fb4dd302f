#ifndef TALVORIN_TESTS_SUPPORT_MAPPED_BOARD_H_
#define TALVORIN_TESTS_SUPPORT_MAPPED_BOARD_H_

#include "support/temp_dir.h"

namespace talvorin {

// A board of two conferences (0 Main Board with a file list, 1 Support,
// echoed) whose folders and files are in small letters under c/, as a DOSBox
// drive may hold them, with its configuration elsewhere/talvorin.cfg mapping
// drive C: there: PCBOARD.DAT, CNAMES.DBF in C:\PCB\TALVORIN, the menu
// C:\PCB\GEN\CNFN, number order.
void write_mapped_board(const ScopedTempDir& dir);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_MAPPED_BOARD_H_
