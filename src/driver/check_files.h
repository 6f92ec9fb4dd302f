#ifndef TALVORIN_DRIVER_CHECK_FILES_H_
#define TALVORIN_DRIVER_CHECK_FILES_H_

#include <string>
#include <vector>

#include "dos/dry_run_dos.h"

namespace talvorin {

// What the run asked of the disk, file by file, as --check tells it: from
// the events of its dry run, in the order each file was first met.
struct CheckedFile {
  std::string name;  // the DOS name, as the settings give it where they do
  std::string role;  // "CNFN=", "database", ...; empty for another file
  std::string path;  // where it leads on the host; empty where unknown
  // What the run did with it: "read", "missing", "replaced by a new file
  // (owner bbs, group bbs, mode 0660)", "held while the run replaces files
  // in it".
  std::vector<std::string> done;
};

// The files of the run, after it, with the roles the settings give them
// (the configuration file, whose name the run was given as config_word,
// PCBOARD.DAT, the CNAMES file, the database, its record, the menu, its
// backup and their folders). A temporary file of the run is told of as the
// file it becomes; one a stopped run left, as what it is.
std::vector<CheckedFile> checked_files(DryRunDos& dry, const std::string& config_word);

// The waits the run would make, one line each: "C:\PCB\GEN\ (/bbs/PCB/GEN):
// up to 2 seconds, for another run holds it now; ...".
std::vector<std::string> checked_waits(DryRunDos& dry, const std::string& config_word);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_CHECK_FILES_H_
