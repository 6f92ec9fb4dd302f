#ifndef TALVORIN_CONFIG_SETTINGS_READER_H_
#define TALVORIN_CONFIG_SETTINGS_READER_H_

#include "dos/machine.h"
#include "text/text.h"

namespace talvorin {

// Reads the configuration file into settings. Gives false after printing its
// message. Raises no run-time error: every value is cut to its field before
// a text is joined from it.
bool read_settings(Machine& machine, const Text& config_file);

}  // namespace talvorin

#endif  // TALVORIN_CONFIG_SETTINGS_READER_H_
