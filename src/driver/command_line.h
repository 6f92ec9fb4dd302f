#ifndef TALVORIN_DRIVER_COMMAND_LINE_H_
#define TALVORIN_DRIVER_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "dos/dos_services.h"

namespace talvorin {

// The DOS command line as the host gives it: the arguments after the host
// options, each whole, however long and whatever blanks it holds. The first
// names the configuration file: settings.config_file is it upper-cased and
// cut to 65 characters, as the DOS messages name it, and
// settings.config_path the file itself, found now, before any DRIVE line
// applies, which the run opens. settings.build_requested is "/B" in any
// later argument; in the first it is part of a host path, not the switch.
// Gives true when the configuration file exists.
bool parse_command_line(DosServices& dos, const std::vector<std::string>& words);

// Whether the configuration file that parse_command_line named exists.
bool config_file_exists(DosServices& dos);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_COMMAND_LINE_H_
