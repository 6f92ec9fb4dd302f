/*
 * Points the process's standard output at a file, writes through the console, then reads the file
 * back to compare bytes.
 */
#include "host/windows/windows_console.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/temp_dir.h"

namespace talvorin {
namespace {

// Standard output sent to a file for the length of a test.
class RedirectedStdout {
 public:
  explicit RedirectedStdout(const std::string& path)
      : saved_(GetStdHandle(STD_OUTPUT_HANDLE)),
        file_(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
    SetStdHandle(STD_OUTPUT_HANDLE, file_);
  }
  ~RedirectedStdout() {
    // Restored before the close, so standard output is not left naming a closed handle.
    SetStdHandle(STD_OUTPUT_HANDLE, saved_);
    CloseHandle(file_);
  }

 private:
  HANDLE saved_;
  HANDLE file_;
};

TEST(WindowsConsoleTest, AFileGetsEveryByteUnchanged) {
  ScopedTempDir dir;
  {
    // Closed by the block's end: share mode 0 would refuse the read below.
    RedirectedStdout redirected(dir.file("out"));
    WindowsConsole console;
    EXPECT_FALSE(console.is_terminal());
    console.write("\x1b[2J\x1b[H\r\nDone!");
    console.write(std::string("\0\xcd", 2));
  }
  // 14 bytes from the first write and 2 from the second, the zero included.
  EXPECT_EQ(dir.read_file("out"), std::string("\x1b[2J\x1b[H\r\nDone!\0\xcd", 16));
}

}  // namespace
}  // namespace talvorin
