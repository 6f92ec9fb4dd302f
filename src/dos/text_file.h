#ifndef TALVORIN_DOS_TEXT_FILE_H_
#define TALVORIN_DOS_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos/dos_services.h"
#include "text/text.h"

namespace talvorin {

// A position argument meaning: the file's current position.
inline constexpr int32_t CURRENT_POSITION = -1;

// The most characters read_line gives; a longer line comes in pieces.
inline constexpr std::size_t kLongestLine = 254;

// File operations over the host's DOS services; none prints anything. Their
// results have the shapes the operations have always had, kept as they are:
// those with a FileError give false (or an empty text, or 0) and the DOS
// error number there; close_file gives a logical alone, delete_file the
// number itself, and file_exists, file_position and file_size false or 0.
// The services under them give the number itself (dos_services.h).
bool open_file(DosServices& dos, const Text& name, AccessMode access, ShareMode share,
               TextFile* file, FileError* error);
// The same for a name longer than a text holds (a host's, as the command
// line gives it).
bool open_long_named_file(DosServices& dos, std::string_view name, AccessMode access,
                          ShareMode share, TextFile* file, FileError* error);
bool create_new_file(DosServices& dos, const Text& name, uint8_t attribute, TextFile* file,
                     FileError* error);
bool create_file(DosServices& dos, const Text& name, uint8_t attribute, TextFile* file,
                 FileError* error);
bool close_file(DosServices& dos, TextFile file);
FileError delete_file(DosServices& dos, const Text& name);
bool file_exists(DosServices& dos, const Text& name);

Text read_line(DosServices& dos, TextFile file, int32_t position, bool* end_of_file,
               FileError* error);
bool write_line(DosServices& dos, TextFile file, const Text& text, int32_t position,
                FileError* error);
// write_line at the current position of a line that the caller holds as
// bytes, none of them NUL, instead of as a text.
bool append_line(DosServices& dos, TextFile file, std::string_view line, FileError* error);
// append_line of the length bytes at line, which has room for two bytes
// more: the line end is put there, and a line made in place needs no copy.
bool append_line_in_place(DosServices& dos, TextFile file, char* line, std::size_t length,
                          FileError* error);
// end_of_file may be null when the caller does not use it.
Text read_text(DosServices& dos, TextFile file, int32_t position, uint16_t count, bool* end_of_file,
               FileError* error);
uint8_t read_byte(DosServices& dos, TextFile file, int32_t position, FileError* error);
uint16_t read_word(DosServices& dos, TextFile file, int32_t position, FileError* error);
bool read_block(DosServices& dos, TextFile file, void* buffer, uint16_t count, uint16_t* done,
                FileError* error);
bool write_block(DosServices& dos, TextFile file, const void* buffer, uint16_t count,
                 uint16_t* done, FileError* error);
bool seek_file(DosServices& dos, TextFile file, uint8_t origin, int32_t offset,
               uint32_t* new_position, FileError* error);
uint32_t file_position(DosServices& dos, TextFile file);
uint32_t file_size(DosServices& dos, TextFile file);
// major * 100 + minor (DOS 3.30 gives 330); 0 when DOS gives none.
uint16_t dos_version(DosServices& dos);

}  // namespace talvorin

#endif  // TALVORIN_DOS_TEXT_FILE_H_
