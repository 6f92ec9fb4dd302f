// Every fuzz target runs its committed corpus in every build, so what the
// fuzzers once found stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace talvorin::fuzz {
namespace {

namespace fs = std::filesystem;

// Looks under the source tree, so the working directory doesn't matter. A missing folder makes the
// iterator throw; only an existing but empty one gives an empty list.
std::vector<fs::path> corpus_files(const std::string& target) {
  fs::path folder = fs::path(TALVORIN_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / target;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting keeps the order of inputs the same from
  // run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps line ends and control bytes as they are on Windows too.
std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Names the target in test output instead of dumping its bytes.
void PrintTo(const FuzzTargetEntry& target, std::ostream* out) {
  *out << target.name;
}

namespace {

class FuzzCorpusTest : public testing::TestWithParam<FuzzTargetEntry> {};

TEST_P(FuzzCorpusTest, EveryInputPasses) {
  const FuzzTargetEntry& target = GetParam();
  const std::vector<fs::path> files = corpus_files(target.name);
  // Without this an empty corpus would pass, as the loop below would run no input.
  ASSERT_FALSE(files.empty()) << "no corpus for " << target.name;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = bytes_of(file);
    // The length goes with the pointer, so zero bytes inside an input count and an empty file
    // arrives as size 0.
    target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest,
                         testing::ValuesIn(fuzz_targets().begin(), fuzz_targets().end()),
                         [](const testing::TestParamInfo<FuzzTargetEntry>& info) {
                           // The target's name ends the test's name, so it must be unique and fit
                           // GoogleTest's rules for names.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace talvorin::fuzz
