/*
 * Holds the table of error meanings against three things: the list of numbers here, fragments of
 * the wording of single rows, and the two documents a sysop reads. The first and the last test
 * compare in both directions, so a new number needs its entry in kNumbers, its row, and its
 * mention in README.md and the man page together. For the documents, documented_numbers walks one
 * section line by line and hands each item to add_listed_numbers, which takes nothing but lists of
 * numbers.
 */
#include "dos/error_meanings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "support/temp_dir.h"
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
    // insert reports false for a number already in the set, so a second row is told by its number
    // instead of vanishing in the set.
    EXPECT_TRUE(listed.insert(row.number).second) << row.number << " twice";
    // Compared as std::string, so that the text counts even where a field is a plain pointer.
    EXPECT_NE(std::string(row.meaning), "") << row.number;
    EXPECT_NE(std::string(row.remedy), "") << row.number;
  }
  for (uint16_t number : kNumbers) {
    EXPECT_EQ(error_meaning(number).number, number);
    // error_meaning answers for a number without a row too (7 and 65535 below), so the row itself
    // is looked for among those listed.
    EXPECT_EQ(listed.count(number), 1u) << number;
  }
  // Each entry of kNumbers was found above, so equal sizes leave no room for a further row. The
  // size counts entries, so a number written twice in kNumbers fails here as well.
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
    {32, "sharing violation", "wait until it is done and run again{wait}", true},
    {39, "disk full", "free space on the disk, or raise the file-size limit", true},
    {80, "file exists", "remove the read-only attribute of the old file", true},
    {256, "shorter than the header", "run with /B to rebuild the database from {cnames}", true},
    {257, "not a dBASE III table", "run with /B", true},
    {261, "it is read-only, or this user may not write it", "give this user access to it", true},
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
    // Matched against the row as stored: {wait} and {cnames} are still in the text here and are
    // filled in when a failure is explained.
    EXPECT_NE(std::string(row.remedy).find(c.remedy), std::string::npos)
        << c.number << ": " << row.remedy;
    EXPECT_EQ(row.about_database, c.about_database) << c.number;
  }
}

// The numbers of list, a list as "2" or "256, 257" (or "000256, 000257"),
// added to numbers; false, and nothing added, for anything else.
bool add_listed_numbers(std::string_view list, std::set<int>* numbers) {
  // Collected apart first: in "256, x" the 256 is good, yet the return at x must leave numbers as
  // it was.
  std::set<int> found;
  while (!list.empty()) {
    // Without a further ", " find gives npos, which min turns into the rest's length. "256, 257"
    // gives end 3 and drops 5 characters; "257" then gives end 3 and drops all 3.
    const std::size_t end = std::min(list.find(", "), list.size());
    const std::string_view number = list.substr(0, end);
    // Keeps signs, spaces and words away from stoi, which would throw or stop halfway.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    // Read as decimal in spite of leading zeros, so "000256" and "256" are one number.
    found.insert(std::stoi(std::string(number)));
    list.remove_prefix(std::min(end + 2, list.size()));
  }
  numbers->insert(found.begin(), found.end());
  return !found.empty();
}

// The numbers that the items of a document's section list: the lines
// that begin with opening, up to closing (the line's end when empty).
std::set<int> documented_numbers(const std::string& document, std::string_view section,
                                 std::string_view next_section, std::string_view opening,
                                 std::string_view closing) {
  std::istringstream lines(document);
  std::set<int> numbers;
  bool inside = false;
  for (std::string text; std::getline(lines, text);) {
    const std::string_view line = text;
    // next_section is the beginning of section too ("## " of "## Messages and what to do"), so a
    // heading ends the scan only once inside is set and when it is not the section's own.
    if (line.substr(0, section.size()) == section) {
      inside = true;
    } else if (inside && line.substr(0, next_section.size()) == next_section) {
      break;
    }
    if (!inside || line.substr(0, opening.size()) != opening) continue;
    std::string_view item = line.substr(opening.size());
    // "| 256, 257 | text |" has lost its "| " by now, and the cut at " |" leaves "256, 257". If
    // closing is not found, the whole rest is the item.
    if (!closing.empty()) item = item.substr(0, item.find(closing));
    // The result is not needed: an item that is no list of numbers, such as a table's head, adds
    // nothing.
    add_listed_numbers(item, &numbers);
  }
  return numbers;
}

// A sysop looks a number up in README's tables and in talvorin(1): every
// number the program explains is in both, and neither lists one it does
// not know.
TEST(ErrorMeaningsTest, ReadmeAndManPageListEveryNumber) {
  const std::string source(TALVORIN_SOURCE_DIR);
  const struct {
    const char* document;
    std::set<int> listed;
  } documents[] = {
      {"README.md", documented_numbers(read_whole_file(source + "/README.md"),
                                       "## Messages and what to do", "## ", "| ", " |")},
      {"docs/man/talvorin.1", documented_numbers(read_whole_file(source + "/docs/man/talvorin.1"),
                                                 ".SH MESSAGES", ".SH ", ".B ", "")},
  };
  std::set<int> known;
  for (const ErrorMeaning& row : error_meanings()) known.insert(row.number);
  for (const auto& document : documents) {
    for (int number : known) {
      // A section that was not found leaves listed empty, and every known number is then reported
      // as lacking.
      EXPECT_EQ(document.listed.count(number), 1u) << document.document << " lacks " << number;
    }
    for (int number : document.listed) {
      EXPECT_EQ(known.count(number), 1u)
          << document.document << " lists " << number << ", which the program does not explain";
    }
  }
}

}  // namespace
}  // namespace talvorin
