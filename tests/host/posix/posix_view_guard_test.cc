// A mapped view whose file another program shortens: where the host guards
// the view, reading past the cut gives zeros and marks the view instead of
// ending the process with SIGBUS; a SIGBUS anywhere else still ends it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr uint8_t kReadDenyNone = 0x40;
const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// Five pages of letters.
std::string pages_of_letters() {
  std::string bytes(5 * kPage, ' ');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

std::string bytes_of(const MappedView& view) {
  return std::string(reinterpret_cast<const char*>(view.data), view.size);
}

class PosixViewGuardTest : public ::testing::Test {
 protected:
  PosixViewGuardTest() { dos_.map_drive('C', dir_.path(), ""); }

  // The file, written with bytes, open and mapped.
  MappedView mapped(const std::string& name, const std::string& bytes, TextFile* handle) {
    dir_.write_file(name, bytes);
    MappedView view;
    EXPECT_EQ(dos_.open("C:\\" + name, kReadDenyNone, handle), kDosOk);
    EXPECT_EQ(dos_.map_view(*handle, &view), kDosOk);
    return view;
  }

  // What another program does: cuts the file, ignoring every lock.
  void cut(const std::string& name, std::size_t length) {
    ASSERT_EQ(::truncate(dir_.file(name).c_str(), static_cast<off_t>(length)), 0);
  }

  ScopedTempDir dir_;
  PosixDosServices dos_;
};

TEST_F(PosixViewGuardTest, ACutViewReadsZerosPastTheCutAndIsMarked) {
  const std::string bytes = pages_of_letters();
  TextFile table = 0;
  TextFile other = 0;
  const MappedView view = mapped("table", bytes, &table);
  const MappedView other_view = mapped("other", bytes, &other);
  ASSERT_NE(view.cut, nullptr);
  EXPECT_EQ(*view.cut, 0);
  EXPECT_EQ(bytes_of(view), bytes);

  // Within the second page: the kernel zeroes the rest of that page, and the
  // three pages after it are gone.
  cut("table", kPage + 100);
  const std::string seen = bytes_of(view);
  EXPECT_NE(*view.cut, 0);
  EXPECT_EQ(seen.substr(0, kPage + 100), bytes.substr(0, kPage + 100));
  EXPECT_EQ(seen.substr(kPage + 100), std::string(4 * kPage - 100, '\0'));
  // The other view is not touched.
  EXPECT_EQ(bytes_of(other_view), bytes);
  EXPECT_EQ(*other_view.cut, 0);

  // A new view shows the file as it is now, unmarked.
  MappedView again;
  ASSERT_EQ(dos_.map_view(table, &again), kDosOk);
  EXPECT_EQ(bytes_of(again), bytes.substr(0, kPage + 100));
  EXPECT_EQ(*again.cut, 0);
  EXPECT_EQ(dos_.close(table), kDosOk);
  EXPECT_EQ(dos_.close(other), kDosOk);
}

// The guard holds a few views at a time; a view beyond them is a copy, which
// no cut can reach.
TEST_F(PosixViewGuardTest, ViewsBeyondWhatTheGuardHoldsAreCopies) {
  const std::string bytes = pages_of_letters();
  std::vector<TextFile> handles(12);
  std::vector<MappedView> views;
  for (std::size_t i = 0; i < handles.size(); ++i) {
    views.push_back(mapped("f" + std::to_string(i), bytes, &handles[i]));
  }
  for (std::size_t i = 0; i < handles.size(); ++i) cut("f" + std::to_string(i), 10);
  int copies = 0;
  for (const MappedView& view : views) {
    const std::string seen = bytes_of(view);
    if (view.cut == nullptr) {
      ++copies;
      EXPECT_EQ(seen, bytes);
    } else {
      EXPECT_NE(*view.cut, 0);
      EXPECT_EQ(seen, bytes.substr(0, 10) + std::string(bytes.size() - 10, '\0'));
    }
  }
  EXPECT_GT(copies, 0);
  EXPECT_LT(copies, static_cast<int>(views.size()));
  for (TextFile handle : handles) EXPECT_EQ(dos_.close(handle), kDosOk);
}

using PosixViewGuardDeathTest = PosixViewGuardTest;

TEST_F(PosixViewGuardDeathTest, ASigbusOutsideAGuardedViewStillEndsTheProcess) {
  TextFile table = 0;
  mapped("table", pages_of_letters(), &table);  // the guard is in place
  dir_.write_file("unguarded", pages_of_letters());
  const int fd = ::open(dir_.file("unguarded").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  void* address = mmap(nullptr, 5 * kPage, PROT_READ, MAP_SHARED, fd, 0);
  ASSERT_NE(address, MAP_FAILED);
  const auto* unguarded = static_cast<const volatile char*>(address);
  EXPECT_DEATH(
      {
        cut("unguarded", 10);
        (void)unguarded[3 * kPage];
      },
      "");
  // Sent by another process, not met by a read.
  EXPECT_DEATH(raise(SIGBUS), "");
  munmap(address, 5 * kPage);
  ::close(fd);
  EXPECT_EQ(dos_.close(table), kDosOk);
}

}  // namespace
}  // namespace talvorin
