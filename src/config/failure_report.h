#ifndef TALVORIN_CONFIG_FAILURE_REPORT_H_
#define TALVORIN_CONFIG_FAILURE_REPORT_H_

#include "dos/dos_services.h"
#include "dos/failure_explanation.h"
#include "dos/machine.h"
#include "text/text.h"

namespace talvorin {

// The message about a failed file operation, operation + name + ", #" +
// error + ".", then the host's explanation of it: where the name came from
// and where it leads on the host (drives as the configuration file maps
// them), what the number means and the likely remedy. other names a second
// file of the operation, such as the copy of a backup, whose place is told
// too.
void report_file_error(Machine& machine, const char* operation, const Text& name, FileError error,
                       const NameOrigin& origin, const Text& other = Text());

}  // namespace talvorin

#endif  // TALVORIN_CONFIG_FAILURE_REPORT_H_
