#ifndef TALVORIN_DOS_FILE_DIGEST_H_
#define TALVORIN_DOS_FILE_DIGEST_H_

#include <cstdint>

#include "dos/dos_services.h"

namespace talvorin {

// A digest of all bytes of an open file, read through its handle from the
// start, the handle then put back at the start (after a failure too): the 64-bit FNV-1a of the
// bytes, which tells a change of them apart but for a chance of one in
// 2^64. Gives the DOS number of a failed read or seek.
FileError digest_file(DosServices& dos, TextFile file, uint64_t* digest);

}  // namespace talvorin

#endif  // TALVORIN_DOS_FILE_DIGEST_H_
