#ifndef TALVORIN_FUZZ_FUZZ_TARGETS_H_
#define TALVORIN_FUZZ_FUZZ_TARGETS_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace talvorin::fuzz {

// One fuzz target: runs the program's reader of one outside input on the
// bytes given. A broken promise (a result or file the program must not give)
// aborts with a message, so libFuzzer and the corpus tests both see it.
using FuzzTarget = void (*)(const uint8_t* data, std::size_t size);

struct FuzzTargetEntry {
  const char* name;  // also the folder of its corpus and the fuzzer's name
  FuzzTarget run;
};

void fuzz_config_file(const uint8_t* data, std::size_t size);
void fuzz_pcboard_dat(const uint8_t* data, std::size_t size);
void fuzz_command_tail(const uint8_t* data, std::size_t size);
void fuzz_cnames_build(const uint8_t* data, std::size_t size);
void fuzz_table_walk(const uint8_t* data, std::size_t size);
void fuzz_display_settings(const uint8_t* data, std::size_t size);
void fuzz_display_screens(const uint8_t* data, std::size_t size);
void fuzz_display_file(const uint8_t* data, std::size_t size);

std::span<const FuzzTargetEntry> fuzz_targets();

// Aborts with the message when the condition does not hold.
void fuzz_check(bool condition, const char* message);

}  // namespace talvorin::fuzz

#endif  // TALVORIN_FUZZ_FUZZ_TARGETS_H_
