/*
 * Checks a wrapper that passes DOS calls through to another DosServices, counts them, and makes
 * chosen ones fail by number, by service or by part of a file name. The fixture maps drive C
 * through the wrapper, so that call is already number 1 in the total when a test begins. Each test
 * sets its faults, drives files through the wrapper, then compares return codes and, where they
 * matter, counters and the bytes left in the temporary directory.
 */
#include "support/faulty_dos_services.h"

#include <gtest/gtest.h>

#include <string>

#include "host/native_host.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

class FaultyDosServicesTest : public ::testing::Test {
 protected:
  FaultyDosServicesTest() : host_(make_native_dos_services()), dos_(*host_) {
    dos_.map_drive('C', dir_.path(), "");
    // Written past the wrapper, so it adds nothing to the call counts. The tests open it as F, so
    // they rely on names matching whatever their case.
    dir_.write_file("f", "abcdef");
  }

  FileError read_byte(TextFile handle) {
    char byte = 0;
    uint32_t done = 0;
    return dos_.read(handle, &byte, 1, &done);
  }

  // The order matters: dos_ is built on *host_, and destruction runs in reverse, so the directory
  // outlives both services.
  ScopedTempDir dir_;
  std::unique_ptr<DosServices> host_;
  FaultyDosServices dos_;
};

TEST_F(FaultyDosServicesTest, NthCallOfOneServiceFailsOnceOrFromThenOn) {
  TextFile handle = 0;
  ASSERT_EQ(dos_.open("C:\\F", 0x20, &handle), kDosOk);
  dos_.fail_once(DosService::kRead, 2, kDosGeneralFailure);
  dos_.fail_from(DosService::kSeek, 2, kDosInvalidHandle);
  EXPECT_EQ(read_byte(handle), kDosOk);
  EXPECT_EQ(read_byte(handle), kDosGeneralFailure);
  EXPECT_EQ(read_byte(handle), kDosOk);
  uint32_t position = 0;
  EXPECT_EQ(dos_.seek(handle, kSeekCurrent, 0, &position), kDosOk);
  EXPECT_EQ(position, 2u);  // the failed read read nothing
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dos_.seek(handle, kSeekCurrent, 0, &position), kDosInvalidHandle);
  }
  EXPECT_EQ(dos_.calls(DosService::kRead), 3);
  EXPECT_EQ(dos_.calls(DosService::kSeek), 4);
  EXPECT_EQ(dos_.calls(), 9);  // map_drive and open too
  // One failed read and three failed seeks.
  EXPECT_EQ(dos_.faults_fired(), 4);
  EXPECT_EQ(dos_.close(handle), kDosOk);
}

TEST_F(FaultyDosServicesTest, NthCallOfAnyServiceFails) {
  dos_.fail_any_once(3, kDosSharingViolation);
  TextFile first = 0, second = 0;
  EXPECT_EQ(dos_.find_first("C:\\F", 0), kDosOk);                     // call 2, after map_drive
  EXPECT_EQ(dos_.open("C:\\F", 0x20, &first), kDosSharingViolation);  // call 3
  EXPECT_EQ(first, 0);
  EXPECT_EQ(dos_.open("C:\\F", 0x20, &second), kDosOk);
  // The number is a position in the running total, not a distance from here. Four calls have been
  // made, so version below is call 5 and the first to fail; having no error code to return, it
  // gives 0.
  dos_.fail_any_from(dos_.calls() + 1, kDosDiskFull);
  EXPECT_EQ(dos_.version(), 0);
  EXPECT_EQ(dos_.find_first("C:\\F", 0), kDosDiskFull);
  dos_.clear_faults();
  EXPECT_GE(dos_.version(), 300);
  EXPECT_EQ(dos_.close(second), kDosOk);
}

// Only the calls on a name that holds the part count, from when the fault is
// set: a handle's by the name it was opened by, a move's by either name.
TEST_F(FaultyDosServicesTest, AFaultOnANamePartCountsOnlyTheCallsOnSuchNames) {
  TextFile data = 0, other = 0;
  ASSERT_EQ(dos_.create("C:\\DATA.NEW", 0, &data), kDosOk);
  ASSERT_EQ(dos_.create("C:\\OTHER", 0, &other), kDosOk);
  uint32_t done = 0;
  ASSERT_EQ(dos_.write(data, "x", 1, &done), kDosOk);
  // The "x" already written to data does not count, so "y" is match 1 and the first "z" is match
  // 2; writes to other are passed over.
  dos_.fail_once_on(".new", DosService::kWrite, 2, kDosDiskFull);
  dos_.fail_once_on("DATA", DosService::kReplace, 1, kDosAccessDenied);
  EXPECT_EQ(dos_.write(other, "x", 1, &done), kDosOk);
  EXPECT_EQ(dos_.write(data, "y", 1, &done), kDosOk);
  EXPECT_EQ(dos_.write(other, "x", 1, &done), kDosOk);
  EXPECT_EQ(dos_.write(data, "z", 1, &done), kDosDiskFull);
  EXPECT_EQ(dos_.write(data, "z", 1, &done), kDosOk);
  EXPECT_EQ(dos_.close(data), kDosOk);
  EXPECT_EQ(dos_.close(other), kDosOk);
  EXPECT_EQ(dos_.replace("C:\\OTHER", "C:\\DATA"), kDosAccessDenied);
  EXPECT_EQ(dos_.replace("C:\\DATA.NEW", "C:\\DATA"), kDosOk);
  EXPECT_EQ(dir_.read_file("DATA"), "xyz");
  EXPECT_EQ(dos_.faults_fired(), 2);
}

TEST_F(FaultyDosServicesTest, FailedCloseStillClosesSoNoHandleIsLeft) {
  TextFile handle = 0;
  ASSERT_EQ(dos_.create("C:\\OUT", 0, &handle), kDosOk);
  TextFile other = 0;
  ASSERT_EQ(dos_.open("C:\\F", 0x20, &other), kDosOk);
  EXPECT_EQ(dos_.open_handles(), 2);
  dos_.fail_once(DosService::kClose, 1, kDosDiskFull);
  EXPECT_EQ(dos_.close(handle), kDosDiskFull);
  EXPECT_FALSE(dos_.is_open(handle));
  EXPECT_TRUE(dos_.is_open(other));
  EXPECT_EQ(dos_.close(other), kDosOk);
  EXPECT_EQ(dos_.open_handles(), 0);
  // The target agrees: the handle is gone.
  EXPECT_EQ(host_->close(handle), kDosInvalidHandle);
}

TEST_F(FaultyDosServicesTest, ShortWriteStoresPartAndReportsDiskFull) {
  TextFile handle = 0;
  ASSERT_EQ(dos_.create("C:\\OUT", 0, &handle), kDosOk);
  // The first write stores 3 bytes, so done reports the part that reached the file although the
  // call returns an error.
  dos_.short_write(1, 3);
  uint32_t done = 0;
  EXPECT_EQ(dos_.write(handle, "abcdef", 6, &done), kDosDiskFull);
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(dir_.read_file("OUT"), "abc");
}

}  // namespace
}  // namespace talvorin
