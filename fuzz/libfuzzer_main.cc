// The libFuzzer entry of one target; TALVORIN_FUZZ_TARGET names its function.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvorin::fuzz::TALVORIN_FUZZ_TARGET(data, size);
  return 0;
}
