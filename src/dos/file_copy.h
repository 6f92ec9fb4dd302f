#ifndef TALVORIN_DOS_FILE_COPY_H_
#define TALVORIN_DOS_FILE_COPY_H_

#include "dos/replace_folders.h"
#include "dos/text_file.h"

namespace talvorin {

// Copies source to destination in 8,192-byte blocks and gives the copy the
// source's date and time of last write and its metadata (owner, group,
// mode, extended attributes, as cp -p keeps them). An existing destination
// is replaced (replacement_file.h), only by a whole copy: after a failure it
// is as it was. Gives false and the DOS error number, and in *at_source
// whether the source could not be opened; prints nothing but the notes of
// the replacement.
bool copy_file(ReplaceFolders& folders, const Text& source, const Text& destination,
               ShareMode share, FileError* error, bool* at_source = nullptr);

}  // namespace talvorin

#endif  // TALVORIN_DOS_FILE_COPY_H_
