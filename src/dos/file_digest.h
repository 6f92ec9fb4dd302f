#ifndef TALVORIN_DOS_FILE_DIGEST_H_
#define TALVORIN_DOS_FILE_DIGEST_H_

#include <cstdint>

#include "dos/dos_services.h"

namespace talvorin {

// A digest of all bytes of an open file, from its view where the host maps
// it, else read through the handle from the start and the handle put back
// there (after a failure too): FNV-1a's 64-bit step on words of eight
// bytes in four lanes, folded with the length, which tells a change of the
// bytes apart but for a chance of about one in 2^64. Gives the DOS number
// of a failed read or seek.
FileError digest_file(DosServices& dos, TextFile file, uint64_t* digest);

}  // namespace talvorin

#endif  // TALVORIN_DOS_FILE_DIGEST_H_
