#ifndef TALVORIN_DISPLAY_DISPLAY_FILE_H_
#define TALVORIN_DISPLAY_DISPLAY_FILE_H_

#include "dos/machine.h"
#include "text/text.h"

namespace talvorin {

// Writes the CNFN display file from the conference database, keeping the old
// one as the .BAK file. Gives true after "Done!", false after its message.
bool write_display_file(Machine& machine, const Text& cnfn_file);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_DISPLAY_FILE_H_
