#ifndef TALVORIN_DOS_REPLACED_FILE_H_
#define TALVORIN_DOS_REPLACED_FILE_H_

#include <string_view>

#include "dos/dos_services.h"
#include "text/text.h"

namespace talvorin {

// The file that a DOS name stands for, as a new file that replaces it sees
// it: the new file is made in directory and moved over true_name, so a
// symbolic link at the name keeps pointing to the file, now the new one, and
// the move stays on the file's own disk.
struct ReplacedFile {
  Text true_name;
  Text directory;  // of true_name, its last separator included
};

// Gives the DOS error number of the host's true name, or 3 for a true name
// longer than a text holds.
FileError find_replaced_file(DosServices& dos, std::string_view name, ReplacedFile* file);

}  // namespace talvorin

#endif  // TALVORIN_DOS_REPLACED_FILE_H_
