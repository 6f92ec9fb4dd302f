#ifndef TALVORIN_DOS_REPLACE_NOTES_H_
#define TALVORIN_DOS_REPLACE_NOTES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "dos/note.h"
#include "dos/old_file.h"

namespace talvorin {

// The host's notes about replaced files, warnings all. name is a DOS name; the notes say where it
// is on the host.

// An old file that a stopped run moved aside and no run removes, with what
// it holds (old_file.h): whether to move it back, or why not.
Note moved_aside_note(DosServices& dos, std::string_view name, const OldFile& old);

// The old file had other names (hard links), which keep its contents.
Note other_names_note(DosServices& dos, std::string_view name, uint32_t other_names);

// The new file of name could not be given the parts lost (kMetadataOwner,
// ...) of the metadata of the file it replaces, or of source, the file it
// is a copy of; error is the first failure's DOS number.
Note metadata_note(DosServices& dos, std::string_view name, std::string_view source, uint8_t lost,
                   FileError error);

// The new file of name, made where none stood, is left so that the owner
// of its folder may not write it, so neither replace it.
Note shut_out_note(DosServices& dos, std::string_view name);

}  // namespace talvorin

#endif  // TALVORIN_DOS_REPLACE_NOTES_H_
