#ifndef TALVORIN_DRIVER_OPTION_WORDS_H_
#define TALVORIN_DRIVER_OPTION_WORDS_H_

#include <string>
#include <vector>

#include "dos/console.h"

namespace talvorin {

// Warns of each argument after the configuration file's name that looks
// like a host's option ("-b", "--help"): a DOS program reads only "/B"
// there, so the argument does nothing, and the run goes on as it would
// without it.
void warn_of_option_words(Console& console, const std::vector<std::string>& words);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_OPTION_WORDS_H_
