#ifndef TALVORIN_DISPLAY_OLD_BOARD_FILE_H_
#define TALVORIN_DISPLAY_OLD_BOARD_FILE_H_

#include <string_view>

#include "dos/dos_services.h"
#include "dos/old_file.h"

namespace talvorin {

// What an old file moved aside beside the menu or the database holds: a
// CNFN file (whole where it ends with the frame line it begins with, as the
// display run writes it), else what look_at_old_database_file tells. The
// looker of the display run and of the check, whose folders may hold
// either.
OldFile look_at_old_board_file(DosServices& dos, std::string_view name);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_OLD_BOARD_FILE_H_
