#ifndef TALVORIN_VIEWER_FILE_BYTES_H_
#define TALVORIN_VIEWER_FILE_BYTES_H_

#include <string>

#include "dos/dos_services.h"

namespace talvorin {

// All bytes of the file at a DOS name, or why not: what stands at the name
// where that is no file (in the main program's words), else what the DOS
// number says. called: what the message calls the file.
bool read_file_bytes(DosServices& dos, const std::string& name, const std::string& called,
                     std::string* bytes, std::string* error);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_FILE_BYTES_H_
