// A FIFO, a socket or a device at a name is no file: every service that
// would open, replace or remove it gives 5 at once, and none waits for a
// writer or a reader that never comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>

#include "dos/file_copy.h"
#include "dos/replace_folders.h"
#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

enum class Kind { kFifo, kSocket, kDevice };

struct Case {
  const char* name;
  Kind kind;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

class PosixNonRegularFileTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    dos_.map_drive('C', dir_.path(), "");
    const std::string path = dir_.file("ODD");
    switch (GetParam().kind) {
      case Kind::kFifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
        break;
      case Kind::kSocket: {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        break;
      }
      case Kind::kDevice:
        // A link to a device: stat sees the device, as through any name.
        ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
        break;
    }
    dir_.write_file("FILE", "a file");
  }
  void TearDown() override {
    if (socket_ >= 0) ::close(socket_);
  }

  // Gives what call gives, or fails the test when it waits: a FIFO's open
  // that waits is let go by an open of the other end.
  FileError without_waiting(const std::function<FileError()>& call) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return result.get();
    ADD_FAILURE() << "the call waits";
    int other_end = ::open(dir_.file("ODD").c_str(), O_RDWR | O_NONBLOCK);
    result.wait();
    if (other_end >= 0) ::close(other_end);
    return result.get();
  }

  ScopedTempDir dir_;
  PosixDosServices dos_;
  int socket_ = -1;
};

TEST_P(PosixNonRegularFileTest, EveryServiceRefusesItAtOnce) {
  for (uint8_t mode : {0x00, 0x20, 0x12, 0x01}) {
    SCOPED_TRACE(mode);
    TextFile handle = 99;
    EXPECT_EQ(without_waiting([&] { return dos_.open("C:\\ODD", mode, &handle); }),
              kDosAccessDenied);
    EXPECT_EQ(handle, 0);
  }
  TextFile handle = 0;
  EXPECT_EQ(without_waiting([&] { return dos_.create("C:\\ODD", 0, &handle); }), kDosAccessDenied);
  EXPECT_EQ(dos_.create_new("C:\\ODD", 0, &handle), kDosFileExists);
  EXPECT_EQ(dos_.remove("C:\\ODD"), kDosAccessDenied);
  EXPECT_EQ(dos_.replace("C:\\ODD", "C:\\MOVED"), kDosAccessDenied);
  EXPECT_EQ(dos_.replace("C:\\FILE", "C:\\ODD"), kDosAccessDenied);
  EXPECT_EQ(dos_.find_first("C:\\ODD", 0), kDosFileNotFound);
  FileError error = 0;
  ReplaceFolders folders(dos_, [](const Note&) {});
  EXPECT_FALSE(without_waiting([&] {
                 copy_file(folders, "C:\\ODD", "C:\\COPY", kDenyWrite, &error);
                 return error;
               }) == kDosOk);
  EXPECT_EQ(error, kDosAccessDenied);
  EXPECT_EQ(dos_.open_handle_count(), 0);
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"FILE", "ODD"}));
  EXPECT_EQ(dir_.read_file("FILE"), "a file");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PosixNonRegularFileTest,
                         testing::Values(Case{"Fifo", Kind::kFifo}, Case{"Socket", Kind::kSocket},
                                         Case{"Device", Kind::kDevice}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace talvorin
