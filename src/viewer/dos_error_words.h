#ifndef TALVORIN_VIEWER_DOS_ERROR_WORDS_H_
#define TALVORIN_VIEWER_DOS_ERROR_WORDS_H_

#include <string>

#include "dos/dos_services.h"

namespace talvorin {

// What a DOS error number means, in a few words, with the number:
// "path not found (DOS error 3)".
std::string dos_error_words(DosError error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DOS_ERROR_WORDS_H_
