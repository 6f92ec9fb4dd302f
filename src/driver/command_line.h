#ifndef TALVORIN_DRIVER_COMMAND_LINE_H_
#define TALVORIN_DRIVER_COMMAND_LINE_H_

#include "dos/dos_services.h"
#include "text/text.h"

namespace talvorin {

// Takes settings.config_file (the first word of the upper-cased tail, at most
// 65 characters) and settings.build_requested ("/B" anywhere in the tail).
// Gives true when the configuration file exists.
bool parse_command_line(DosServices& dos, const Text& tail);

// The configuration file's name as typed: the first word of the tail,
// before the upper-casing that gives settings.config_file.
Text typed_config_file(const Text& tail);

// True when "/B" stands in the first word of the tail, the configuration
// file's name, and in no word after it: the rebuild was asked by the name.
bool rebuild_asked_by_name(const Text& tail);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_COMMAND_LINE_H_
