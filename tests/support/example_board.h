#ifndef TALVORIN_TESTS_SUPPORT_EXAMPLE_BOARD_H_
#define TALVORIN_TESTS_SUPPORT_EXAMPLE_BOARD_H_

#include <string>

#include "support/temp_dir.h"

namespace talvorin {

// A file of the repository's example board (examples/board/).
std::string example_file(const std::string& name);

// A copy of the example board in dir, under folder ("" for dir itself):
// TALVORIN.CFG (drive C: is its folder), PCB/PCBOARD.DAT, PCB/CNAMES.@@@,
// and the empty folders PCB/GEN and PCB/TALVORIN.
void copy_example(const ScopedTempDir& dir, const std::string& folder = "");

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_EXAMPLE_BOARD_H_
