#ifndef TALVORIN_DOS_FAILURE_EXPLANATION_H_
#define TALVORIN_DOS_FAILURE_EXPLANATION_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "dos/host.h"

namespace talvorin {

// The notes the host adds to a failure message, in its own terms, apart
// from the DOS console. config_file is the configuration file whose DRIVE
// lines map the drives, empty while none has been read.

// The host path of name where it leads to a file or folder, else the name
// as given.
std::string host_name_of(DosServices& dos, std::string_view name);

// Where a DOS name leads on the host, as a sentence: "C:\PCB\GEN\CNFN is
// /bbs/c/pcb/GEN/CNFN on the host: the folder /bbs/c/pcb/GEN does not exist".
std::string describe_place(DosServices& dos, std::string_view name, std::string_view config_file);

// After a message about an operation on name that failed with error: where
// the name leads (and where other, a second file of the operation, does),
// then what the number means and the likely remedy.
void explain_file_error(Host& host, std::string_view name, DosError error,
                        std::string_view config_file, std::string_view other = {});

// After a check that found no file of the name: where it leads, and what
// to do.
void explain_missing_file(Host& host, std::string_view name, std::string_view config_file);

// After the run-time error report: for a number about the database, where
// its table lies; then what the number means and the likely remedy, a
// rebuild reading cnames_file.
void explain_run_time_error(Host& host, uint16_t number, std::string_view table,
                            std::string_view cnames_file, std::string_view config_file);

}  // namespace talvorin

#endif  // TALVORIN_DOS_FAILURE_EXPLANATION_H_
