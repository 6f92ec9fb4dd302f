#include "dos/error_meanings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dos/dos_services.h"
#include "text/run_time_error.h"

namespace talvorin {
namespace {

// Every number the hosts give after "#", and every number of the run-time
// error report: each has a row of its own.
constexpr uint16_t kNumbers[] = {
    kDosInvalidFunction,  kDosFileNotFound,     kDosPathNotFound,    kDosTooManyOpenFiles,
    kDosAccessDenied,     kDosInvalidHandle,    kDosNotEnoughMemory, kDosInvalidAccess,
    kDosNotSameDevice,    kDosNoMoreFiles,      kDosWriteProtected,  kDosReadFault,
    kDosGeneralFailure,   kDosSharingViolation, kDosDiskFull,        kDosFileExists,
    kDosNegativeSeek,     kErrorHeaderShort,    kErrorHeaderBad,     kErrorTableNotOpen,
    kErrorTooManyIndexes, kErrorIndexOpen,      kErrorIndexBad,      kErrorFieldWidth,
    kErrorFieldMissing,   kErrorNumberTooWide,  kErrorTableOpen,     kErrorTextTooLong,
};

TEST(ErrorMeaningsTest, EveryNumberHasOneRowWithAMeaningAndARemedy) {
  std::set<uint16_t> listed;
  for (const ErrorMeaning& row : error_meanings()) {
    EXPECT_TRUE(listed.insert(row.number).second) << row.number << " twice";
    EXPECT_NE(std::string(row.meaning), "") << row.number;
    EXPECT_NE(std::string(row.remedy), "") << row.number;
  }
  for (uint16_t number : kNumbers) {
    EXPECT_EQ(error_meaning(number).number, number);
    EXPECT_EQ(listed.count(number), 1u) << number;
  }
  EXPECT_EQ(listed.size(), std::size(kNumbers)) << "a row for a number no one gives";
}

struct MeaningCase {
  uint16_t number;
  const char* meaning;  // a part of it
  const char* remedy;   // a part of it
  bool about_database;
};

// What a sysop reads for the numbers a board meets.
const MeaningCase kCases[] = {
    {2, "file not found", "put the file there", true},
    {3, "path not found", "create the missing folder, map the drive with a DRIVE line", true},
    {4, "too many open files", "limit of open files", true},
    {5, "access denied", "remove the read-only attribute", true},
    {19, "write-protected", "writable", true},
    {30, "read fault", "another program changed the file during the run", true},
    {31, "general failure", "check the disk", true},
    {32, "sharing violation", "wait until it is done and run again{wait}",
     true},
    {39, "disk full", "free space on the disk, or raise the file-size limit", true},
    {80, "file exists", "remove the read-only attribute of the old file", true},
    {256, "shorter than the header", "run with /B to rebuild the database from {cnames}", true},
    {257, "not a dBASE III table", "run with /B", true},
    {261, "another program holds it, or it is read-only", "remove the read-only attribute", true},
    {281, "missing or cannot be opened", "run with /B", true},
    {282, "does not match CNAMES.DBF", "run with /B", true},
    {290, "another width", "run with /B", true},
    {291, "missing from CNAMES.DBF", "run with /B", true},
    {297, "security level lies outside -99 to 999", "PCBoard's setup of that conference", false},
    {302, "could not be opened", "run with /B", true},
    {303, "255 characters", "shorten", false},
    {280, "eighth index", "report it", false},
    // No row: said as such.
    {7, "does not expect", "report it", true},
    {65535, "does not expect", "report it", true},
};

TEST(ErrorMeaningsTest, MeaningAndRemedyOfEachNumber) {
  for (const MeaningCase& c : kCases) {
    const ErrorMeaning& row = error_meaning(c.number);
    EXPECT_NE(std::string(row.meaning).find(c.meaning), std::string::npos)
        << c.number << ": " << row.meaning;
    EXPECT_NE(std::string(row.remedy).find(c.remedy), std::string::npos)
        << c.number << ": " << row.remedy;
    EXPECT_EQ(row.about_database, c.about_database) << c.number;
  }
}

}  // namespace
}  // namespace talvorin
