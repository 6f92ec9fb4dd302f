/*
 * Reads the example board from the source tree and writes copies that a test can change freely.
 */
#include "support/example_board.h"

namespace talvorin {

std::string example_file(const std::string& name) {
  return read_whole_file(std::string(TALVORIN_SOURCE_DIR) + "/examples/board/" + name);
}

void copy_example(const ScopedTempDir& dir, const std::string& folder) {
  // "A" gives "A/PCB/GEN"; an empty folder adds no slash, so paths stay relative to dir.
  const std::string at = folder.empty() ? "" : folder + "/";
  dir.make_dir(at + "PCB/GEN");
  dir.make_dir(at + "PCB/TALVORIN");
  for (const char* name : {"TALVORIN.CFG", "PCB/PCBOARD.DAT", "PCB/CNAMES.@@@"}) {
    dir.write_file(at + name, example_file(name));
  }
}

}  // namespace talvorin
