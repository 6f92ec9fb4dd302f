// The console of the host the tests are built for, written to a file.
#include <gtest/gtest.h>

#include <string>

#include "host/native_host.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cstdio>
#endif

namespace talvorin {
namespace {

// Standard output sent to a file for the length of a test.
#ifdef _WIN32
class RedirectedStdout {
 public:
  // Share mode 0 keeps others from opening the file until the destructor closes it, so it can be
  // read only after the scope ends.
  explicit RedirectedStdout(const std::string& path)
      : saved_(GetStdHandle(STD_OUTPUT_HANDLE)),
        file_(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    SetStdHandle(STD_OUTPUT_HANDLE, file_);
  }
  ~RedirectedStdout() {
    // Restored before the close, so that the standard handle never names a closed one.
    SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    CloseHandle(file_);
  }

 private:
  HANDLE saved_;
  HANDLE file_;
};
#else
class RedirectedStdout {
 public:
  explicit RedirectedStdout(const std::string& path) {
    // Text still buffered by stdio would otherwise be flushed into the file after the switch.
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    FILE* file = std::fopen(path.c_str(), "wb");
    ::dup2(::fileno(file), STDOUT_FILENO);
    // Closes only the stream's own descriptor; the duplicate on STDOUT_FILENO keeps the file open.
    std::fclose(file);
  }
  ~RedirectedStdout() {
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};
#endif

TEST(ConsoleTest, AFileGetsEveryByteUnchanged) {
  ScopedTempDir dir;
  {
    RedirectedStdout redirected(dir.file("out"));
    std::unique_ptr<Console> console = make_native_console();
    EXPECT_FALSE(console->is_terminal());
    console->write("\x1b[2J\x1b[H\r\nDone!");
    // The explicit length is needed: the literal starts with a zero byte and would otherwise give
    // an empty string.
    console->write(std::string("\0\xcd", 2));
  }
  // 4 + 3 bytes of escape sequences, 2 of line end, 5 of text and 2 raw make 16.
  EXPECT_EQ(dir.read_file("out"), std::string("\x1b[2J\x1b[H\r\nDone!\0\xcd", 16));
}

}  // namespace
}  // namespace talvorin
