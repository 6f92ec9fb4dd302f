#ifndef TALVORIN_VIEWER_CALLER_FILE_H_
#define TALVORIN_VIEWER_CALLER_FILE_H_

#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "dos/dos_time.h"
#include "viewer/caller_values.h"

namespace talvorin {

// Sets the caller's values from the lines of a --caller file, KEY=value
// each (set_caller_value); blank lines and lines that begin with ";" say
// nothing. Then the values that follow from others are worked out anew.
// Gives false and why, with the line's number, at the first line it
// cannot take; name: what the message calls the file.
bool read_caller_file(std::string_view bytes, std::string_view name, const DosClock& now,
                      CallerValues* caller, std::string* error);

// The same for the file at a DOS name, read first.
bool load_caller_file(DosServices& dos, const std::string& name, const DosClock& now,
                      CallerValues* caller, std::string* error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_CALLER_FILE_H_
