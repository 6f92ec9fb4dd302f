#include "dos/file_digest.h"

#include <array>

namespace talvorin {

namespace {

constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr uint32_t kChunk = 64 * 1024;

}  // namespace

FileError digest_file(DosServices& dos, TextFile file, uint64_t* digest) {
  *digest = kFnvOffsetBasis;
  uint32_t position = 0;
  if (FileError error = dos.seek(file, kSeekStart, 0, &position)) return error;
  std::array<uint8_t, kChunk> chunk;
  FileError error = kDosOk;
  for (;;) {
    uint32_t done = 0;
    error = dos.read(file, chunk.data(), kChunk, &done);
    if (error != kDosOk) break;
    for (uint32_t k = 0; k < done; ++k) *digest = (*digest ^ chunk[k]) * kFnvPrime;
    if (done < kChunk) break;
  }
  // Back at the start, also after a failed read, for the reader after it.
  const FileError back = dos.seek(file, kSeekStart, 0, &position);
  return error != kDosOk ? error : back;
}

}  // namespace talvorin
