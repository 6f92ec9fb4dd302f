#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// Services that go with handles still open close them through the calls
// they were made with, before those calls go: the buffered bytes reach the
// disk. The close below is too big for std::function to hold in place, so
// a close made through calls already gone reads freed memory, which the
// sanitizers report.
TEST(PosixHandleServicesTest, WhatIsStillOpenIsClosedBeforeTheCallsGo) {
  ScopedTempDir dir;
  auto closes = std::make_shared<int>(0);
  {
    PosixCalls calls = real_posix_calls();
    const std::array<char, 64> bulk{};
    calls.close = [real = calls.close, closes, bulk](int fd) {
      *closes += 1 + bulk[0];
      return real(fd);
    };
    PosixDosServices dos(calls);
    dos.map_drive('C', dir.path(), "");
    TextFile file = 0;
    ASSERT_EQ(dos.create("C:\\KEPT.TXT", kAttributeNormal, &file), kDosOk);
    uint32_t done = 0;
    ASSERT_EQ(dos.write(file, "bytes", 5, &done), kDosOk);
    ASSERT_EQ(dir.read_file("KEPT.TXT"), "");  // still in the handle's buffer
  }
  EXPECT_EQ(dir.read_file("KEPT.TXT"), "bytes");
  EXPECT_GE(*closes, 1);
}

}  // namespace
}  // namespace talvorin
