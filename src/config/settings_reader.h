#ifndef TALVORIN_CONFIG_SETTINGS_READER_H_
#define TALVORIN_CONFIG_SETTINGS_READER_H_

#include "dos/host.h"
#include "text/text.h"

namespace talvorin {

// Reads the configuration file into settings. Gives false after printing its
// message.
bool read_settings(Host& host, const Text& config_file);

}  // namespace talvorin

#endif  // TALVORIN_CONFIG_SETTINGS_READER_H_
