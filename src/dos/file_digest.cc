#include "dos/file_digest.h"

#include <array>
#include <cstring>

namespace talvorin {

namespace {

constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr uint32_t kChunk = 64 * 1024;
constexpr std::size_t kLanes = 4;

// FNV-1a's step on words of eight bytes, little-endian, in four lanes that
// take every fourth word, so that the multiplications need not wait for
// each other: a 36 MB file takes a few milliseconds. The bytes after the
// last whole round of words go one at a time into the first lane; the
// lanes are folded into one at the end.
class Digest {
 public:
  void add(const uint8_t* bytes, std::size_t count) {
    std::size_t k = 0;
    for (; pending_ == 0 && k + 8 * kLanes <= count; k += 8 * kLanes) {
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + k + 8 * lane, 8);
        lanes_[lane] = (lanes_[lane] ^ word) * kFnvPrime;
      }
    }
    for (; k < count; ++k) {
      lanes_[0] = (lanes_[0] ^ bytes[k]) * kFnvPrime;
      ++pending_;
    }
    length_ += count;
  }
  uint64_t value() const {
    uint64_t folded = kFnvOffsetBasis;
    for (uint64_t lane : lanes_) folded = (folded ^ lane) * kFnvPrime;
    return (folded ^ length_) * kFnvPrime;
  }

 private:
  std::array<uint64_t, kLanes> lanes_ = {kFnvOffsetBasis, kFnvOffsetBasis ^ 1, kFnvOffsetBasis ^ 2,
                                         kFnvOffsetBasis ^ 3};
  // Bytes taken one at a time: after them, the rest goes that way too, so
  // that the digest does not hang on where the reads were cut.
  uint64_t pending_ = 0;
  uint64_t length_ = 0;
};

}  // namespace

FileError digest_file(DosServices& dos, TextFile file, uint64_t* digest) {
  *digest = 0;
  Digest made;
  // The file's pages as mapped, without a copy; read where they cannot be.
  MappedView view;
  if (dos.map_view(file, &view) == kDosOk && (view.cut == nullptr || *view.cut == 0)) {
    made.add(view.data, view.size);
    *digest = made.value();
    return kDosOk;
  }
  uint32_t position = 0;
  if (FileError error = dos.seek(file, kSeekStart, 0, &position)) return error;
  std::array<uint8_t, kChunk> chunk;
  FileError error = kDosOk;
  for (;;) {
    uint32_t done = 0;
    error = dos.read(file, chunk.data(), kChunk, &done);
    if (error != kDosOk) break;
    made.add(chunk.data(), done);
    if (done < kChunk) break;
  }
  // Back at the start, also after a failed read, for the reader after it.
  const FileError back = dos.seek(file, kSeekStart, 0, &position);
  *digest = made.value();
  return error != kDosOk ? error : back;
}

}  // namespace talvorin
