#ifndef TALVORIN_DRIVER_IF_CHANGED_H_
#define TALVORIN_DRIVER_IF_CHANGED_H_

#include <string>

#include "dos/dos_services.h"
#include "dos/machine.h"
#include "dos/replace_folders.h"
#include "driver/read_recorder.h"

namespace talvorin {

// What --if-changed finds, from what the last run read and left (its
// record, run_record.h) against what this run has read and what stands now.
struct ChangeDecision {
  bool run = true;       // something differs from the record, or cannot be told
  bool rebuild = false;  // the database is out of date: the run rebuilds it, as /B does
  std::string reason;    // what differs, for the check's report
};

// Decided once the run has read the configuration file and PCBOARD.DAT
// through reads, which watched them. The database is out of date when one
// of its files is missing, when no build is recorded, or when PCBOARD.DAT
// as read or the CNAMES file as it stands is not what the last build read;
// the menu when no run of this configuration file is recorded, or when the
// configuration file as read, a file of the database or the CNFN file is
// not what that run read and left.
ChangeDecision decide_if_changed(DosServices& dos, const ReadRecorder& reads);

// After a run that ended "Done!": warns of each file it read whose time
// lies ahead of the clock, then keeps in the record what it read and left,
// its build where built. A record that cannot be kept is said in a warning
// where the run is an --if-changed one, whose next run then goes ahead.
// It is made in the run's folders (replace_folders.h).
void keep_run_record(Machine& machine, ReplaceFolders& folders, const ReadRecorder& reads,
                     bool built, bool if_changed);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_IF_CHANGED_H_
