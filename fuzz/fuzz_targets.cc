/*
 * Pairs each target's name with its function in one table, and holds the check the targets share,
 * which ends the process at the first condition that does not hold.
 */
#include "fuzz/fuzz_targets.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace talvorin::fuzz {

namespace {

// A count above the entries given would leave some with a null name and function.
constexpr std::array<FuzzTargetEntry, 8> kTargets = {{
    {"config_file", fuzz_config_file},
    {"pcboard_dat", fuzz_pcboard_dat},
    {"command_tail", fuzz_command_tail},
    {"cnames_build", fuzz_cnames_build},
    {"table_walk", fuzz_table_walk},
    {"display_settings", fuzz_display_settings},
    {"display_screens", fuzz_display_screens},
    {"display_file", fuzz_display_file},
}};

}  // namespace

std::span<const FuzzTargetEntry> fuzz_targets() {
  return kTargets;
}

void fuzz_check(bool condition, const char* message) {
  if (condition) return;
  std::fprintf(stderr, "talvorin fuzz: %s\n", message);
  std::abort();
}

}  // namespace talvorin::fuzz
