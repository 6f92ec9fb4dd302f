#ifndef TALVORIN_DOS_FAILURE_EXPLANATION_H_
#define TALVORIN_DOS_FAILURE_EXPLANATION_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "dos/machine.h"

namespace talvorin {

// The notes the host adds to a failure message, in its own terms, apart
// from the DOS console.

// Where a name in a note came from, and what maps its drive.
struct NameOrigin {
  // Where the name is written, said after it: "named by CNFN= in
  // /srv/bbs/TALVORIN.CFG"; empty for a name typed on the command line.
  std::string source;
  // The configuration file whose DRIVE lines map the drives, as the host
  // names it; empty while none has been read, when no DRIVE line applies.
  std::string config_file;
  // Bit n: the DRIVE line of drive 'A' + n filled a whole line, so its
  // folder may have been cut where a longer line was.
  uint32_t full_drive_lines = 0;
};

// The host path of name where it leads to a file or folder, else the name
// as given.
std::string host_name_of(DosServices& dos, std::string_view name);

// "NAME (its host path)", or the name alone where the two are the same.
std::string named_with_host_path(DosServices& dos, std::string_view name);
// The same of a host path already known (empty for none).
std::string named_with_path(std::string_view name, std::string_view path);

// Where a DOS name leads on the host, as a sentence: "C:\PCB\GEN\CNFN is
// /bbs/c/pcb/GEN/CNFN on the host: the folder /bbs/c/pcb/GEN does not exist".
std::string describe_place(DosServices& dos, std::string_view name, const NameOrigin& origin);

// What a place that holds no file is, as the notes of both programs say it:
// "a folder, not a file", "a FIFO, socket or device, not a file", "the DOS
// device NUL, not a file"; empty for a file or a place not found.
std::string no_file_words(const HostPlace& place);

// Of a DRIVE line that filled all the characters a line holds: "the DRIVEC=
// line fills all 254 characters a line holds: if it was longer, its end was
// cut off".
std::string full_drive_line_words(char drive);

// After a message about an operation on name that failed with error: where
// the name leads (and where other, a second file of the operation, does),
// then what the number means and the likely remedy.
void explain_file_error(Machine& machine, std::string_view name, FileError error,
                        const NameOrigin& origin, std::string_view other = {});

// After a check that found no file of the name: where it leads, and what
// to do.
void explain_missing_file(Machine& machine, std::string_view name, const NameOrigin& origin);

// After the run-time error report: for a number about the database, where
// met_on, the database file it was met on, lies, or the table where that is
// not known; then what the number means and the likely remedy, a rebuild
// reading cnames_file.
void explain_run_time_error(Machine& machine, uint16_t number, std::string_view met_on,
                            std::string_view table, const NameOrigin& origin,
                            std::string_view cnames_file);

}  // namespace talvorin

#endif  // TALVORIN_DOS_FAILURE_EXPLANATION_H_
