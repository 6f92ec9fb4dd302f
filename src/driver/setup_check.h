#ifndef TALVORIN_DRIVER_SETUP_CHECK_H_
#define TALVORIN_DRIVER_SETUP_CHECK_H_

#include "dos/console.h"
#include "dos/dos_services.h"
#include "driver/host_options.h"

namespace talvorin {

// --check: the run of the options' DOS tail made on DryRunDos, so that it
// reads everything a run reads and writes nothing, then a report on
// standard output in the host's voice (LF lines): each file and folder the
// run uses and its state, PCBoard's version line, the conferences of
// PCBOARD.DAT against the CNAMES file, whether the database is rebuilt, the
// display files PCBoard shows in place of the CNFN file, every warning, and
// whether a run now ends "Done!" (status 0) or why not (status 1).
int run_setup_check(DosServices& dos, Console& console, const HostOptions& options);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_SETUP_CHECK_H_
