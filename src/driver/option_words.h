#ifndef TALVORIN_DRIVER_OPTION_WORDS_H_
#define TALVORIN_DRIVER_OPTION_WORDS_H_

#include "dos/console.h"
#include "text/text.h"

namespace talvorin {

// Warns of each word after the configuration file's name that looks like a
// host's option ("-b", "--help"): a DOS program reads only "/B" there, so
// the word does nothing, and the run goes on as it would without it.
void warn_of_option_words(Console& console, const Text& tail);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_OPTION_WORDS_H_
