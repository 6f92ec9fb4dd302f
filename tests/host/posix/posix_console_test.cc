/*
 * Points descriptor 1 at a file while a PosixConsole writes to it, then puts the old output back
 * and compares the file byte for byte.
 */
#include "host/posix/posix_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace talvorin {
namespace {

// Standard output sent to a file for the length of a test.
class RedirectedStdout {
 public:
  explicit RedirectedStdout(const std::string& path) {
    // Empties stdio's buffer first, so earlier test output stays out of the file.
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    FILE* file = std::fopen(path.c_str(), "wb");
    ::dup2(::fileno(file), STDOUT_FILENO);
    std::fclose(file);
  }
  ~RedirectedStdout() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(PosixConsoleTest, WritesEveryByteAndKnowsAFileIsNoTerminal) {
  ScopedTempDir dir;
  {
    RedirectedStdout redirected(dir.file("out"));
    PosixConsole console;
    EXPECT_FALSE(console.is_terminal());
    console.write("\r\nDone!");
    console.write(std::string("\0\xcd", 2));
  }
  // 2 + 5 + 2 bytes, the zero byte included.
  EXPECT_EQ(dir.read_file("out"), std::string("\r\nDone!\0\xcd", 9));
}

}  // namespace
}  // namespace talvorin
