#ifndef TALVORIN_DOS_FILE_ERROR_TEXT_H_
#define TALVORIN_DOS_FILE_ERROR_TEXT_H_

#include "dos/text_file.h"
#include "text/text.h"

namespace talvorin {

// The one form of a message about a failed file operation:
// operation + name + ", #" + error + ".", e.g. "Error opening X.CFG, #2.".
// operation is one of "Error opening ", "Error reading ", ...
Text file_error_text(const Text& operation, const Text& name, FileError error);

}  // namespace talvorin

#endif  // TALVORIN_DOS_FILE_ERROR_TEXT_H_
