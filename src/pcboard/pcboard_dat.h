#ifndef TALVORIN_PCBOARD_PCBOARD_DAT_H_
#define TALVORIN_PCBOARD_PCBOARD_DAT_H_

#include "dos/failure_explanation.h"
#include "dos/machine.h"
#include "text/text.h"

namespace talvorin {

// Checks PCBOARD.DAT for version 14.5 and reads lines 31 and 108 into
// pcb_options. Gives false after printing its message. Raises no run-time
// error: line 31 is cut to 45 characters before ".@@@" is added.
bool read_pcboard_dat(Machine& machine, const Text& name);

// Where the CNAMES file's name comes from, for the notes about it: "named on
// line 31 of C:\PCB\PCBOARD.DAT (/bbs/c/pcb/pcboard.dat)".
NameOrigin cnames_origin(DosServices& dos);

}  // namespace talvorin

#endif  // TALVORIN_PCBOARD_PCBOARD_DAT_H_
