#ifndef TALVORIN_VIEWER_BOARD_VALUES_H_
#define TALVORIN_VIEWER_BOARD_VALUES_H_

#include <string>

#include "dos/dos_services.h"
#include "viewer/caller_values.h"

namespace talvorin {

// Reads the board's configuration file as the main program reads it, so
// that its DRIVE lines map the DOS drives from then on, and gives the name
// its CNFN= line holds (empty for none). The board's own values go to the
// caller's: BOARDNAME from BBSNAME=, and through PCBOARD.DAT the highest
// conference's number (NUMCONF) and the main board's name in the CNAMES
// file (CONFNAME). One the board does not give keeps the sample's value,
// and why is kept with it. Gives false and why when the configuration file
// itself cannot be read.
bool read_board_values(DosServices& dos, const std::string& config, CallerValues* caller,
                       std::string* cnfn_file, std::string* error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_BOARD_VALUES_H_
