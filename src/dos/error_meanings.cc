/*
 * Keeps one constant table that pairs each error number with its meaning and remedy, and looks
 * rows up in it. Lookups fall back to a catch-all row, so a caller gets a usable row for any
 * number. The texts are templates: dos_error_words drops the wait placeholder itself, while the
 * code in failure_explanation.cc fills in both placeholders before it shows a remedy.
 */
#include "dos/error_meanings.h"

#include <algorithm>

#include "dos/dos_services.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

// remedy_text puts the file's name in place of "{cnames}", or words pointing to PCBOARD.DAT when
// it has no name. dos_error_words does not fill it, so this remedy suits rows that are reached
// through remedy_text.
constexpr const char* kRebuild = "run with /B to rebuild the database from {cnames}";
constexpr const char* kReport = "run again, and should it recur, report it";

// Remedies carry no final period, because the callers in failure_explanation.cc add it. A
// placeholder may stand only once in a text, since only its first occurrence is replaced. A
// database_remedy takes the place of remedy in explain_run_time_error and passes through with_wait
// alone, so "{cnames}" in it would be shown as it stands.
constexpr ErrorMeaning kMeanings[] = {
    {kDosInvalidFunction, "invalid function", kReport, true},
    {kDosFileNotFound, "file not found", "correct the name, or put the file there", true},
    {kDosPathNotFound, "path not found",
     "create the missing folder, map the drive with a DRIVE line, or correct the name", true},
    {kDosTooManyOpenFiles, "too many open files",
     "close other programs, or raise the host's limit of open files", true},
    {kDosAccessDenied, "access denied",
     "remove the read-only attribute, or give this user access to the file and its folder", true},
    {kDosInvalidHandle, "invalid handle", kReport, true},
    {kDosNotEnoughMemory, "not enough memory",
     "free memory; a file of 2 GiB or more is too large for the program", true},
    {kDosInvalidAccess, "invalid access code", kReport, true},
    {kDosNotSameDevice, "not the same device", "keep the files of one folder on one file system",
     true},
    {kDosNoMoreFiles, "no more files", "correct the name", true},
    {kDosWriteProtected, "disk write-protected",
     "make the disk writable (mount its file system for writing)", true},
    {kDosReadFault, "read fault",
     "another program changed the file during the run (a dBASE pack, a restore or truncate, "
     "which ignore this program's locks), or the disk could not be read; run again once that "
     "program is done",
     true},
    {kDosGeneralFailure, "general failure",
     "check the disk: the host reported an input or output error", true},
    {kDosSharingViolation, "sharing violation",
     "another program holds the file (another run, PCBoard): wait until it is done and run "
     "again{wait}",
     true,
     "another run holds the database (a rebuild, or a run that reads it): wait until it is done "
     "and run again{wait}"},
    {kDosDiskFull, "disk full", "free space on the disk, or raise the file-size limit", true},
    {kDosFileExists, "file exists",
     "remove the read-only attribute of the old file, which DOS does not replace", true},
    {kDosNegativeSeek, "seek before the start of the file", kReport, true},
    {kErrorHeaderShort, "CNAMES.DBF is shorter than the header of a dBASE III table", kRebuild,
     true},
    {kErrorHeaderBad, "CNAMES.DBF is not a dBASE III table, or its header is damaged", kRebuild,
     true},
    {kErrorTableNotOpen,
     "CNAMES.DBF could not be opened: another program holds it, it is read-only, or this user "
     "may not write it",
     "run again once the other program has closed it, remove the read-only attribute, or give "
     "this user access to it",
     true},
    {kErrorTooManyIndexes, "an eighth index file was to be attached", kReport, false},
    {kErrorIndexOpen, "an index file (CN_NUMB.FDX or CN_NAME.FDX) is missing or cannot be opened",
     kRebuild, true},
    {kErrorIndexBad, "an index file (CN_NUMB.FDX or CN_NAME.FDX) does not match CNAMES.DBF",
     kRebuild, true},
    {kErrorFieldWidth, "a field of CNAMES.DBF has another width than the program's table", kRebuild,
     true},
    {kErrorFieldMissing, "a field the program needs is missing from CNAMES.DBF", kRebuild, true},
    {kErrorNumberTooWide,
     "a conference's required security level lies outside -99 to 999, which the table cannot "
     "hold",
     "correct the level in PCBoard's setup of that conference, then run with /B", false},
    {kErrorTableOpen, "CNAMES.DBF could not be opened", kRebuild, true},
    {kErrorTextTooLong, "a text of 255 characters or more was to be made",
     "shorten the longest names in the configuration file and in PCBOARD.DAT", false},
};

// Kept apart from the table, so error_meanings() does not list it.
constexpr ErrorMeaning kUnknown = {0, "an error the program does not expect", kReport, true};

// A row added out of order stops the build, which keeps the order that error_meanings() promises.
static_assert(std::is_sorted(std::begin(kMeanings), std::end(kMeanings),
                             [](const ErrorMeaning& a, const ErrorMeaning& b) {
                               // Two rows of the same number would pass this check, and the lookup
                               // would then return the first.
                               return a.number < b.number;
                             }));

}  // namespace

const ErrorMeaning& error_meaning(uint16_t number) {
  const ErrorMeaning* found =
      std::find_if(std::begin(kMeanings), std::end(kMeanings),
                   [&](const ErrorMeaning& row) { return row.number == number; });
  // Both results have static storage, so the reference stays valid. The fallback's number is 0,
  // not the one asked for, so callers print their own number.
  return found == std::end(kMeanings) ? kUnknown : *found;
}

std::string dos_error_words(uint16_t error) {
  const ErrorMeaning& row = error_meaning(error);
  std::string remedy = row.remedy;
  // No option of the caller's waits.
  if (std::size_t at = remedy.find(kWaitOption); at != std::string::npos) {
    // "run again{wait}" becomes "run again", which still reads as a whole sentence.
    remedy.erase(at, kWaitOption.size());
  }
  // For 32 this gives "sharing violation (DOS error 32): another program holds the file ...". The
  // number comes from the argument, so an unknown one is still shown correctly.
  return std::string(row.meaning) + " (DOS error " + std::to_string(error) + "): " + remedy;
}

std::span<const ErrorMeaning> error_meanings() {
  return kMeanings;
}

}  // namespace talvorin
