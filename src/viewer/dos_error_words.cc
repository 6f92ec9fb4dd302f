/*
 * Turns a DOS error number into words for a message by searching a small table from the top.
 */
#include "viewer/dos_error_words.h"

namespace talvorin {

namespace {

struct Meaning {
  DosError error;
  const char* words;
};

constexpr Meaning kMeanings[] = {
    {kDosFileNotFound, "file not found"},
    {kDosPathNotFound,
     "path not found: a folder of the name is missing, or its drive letter has no DRIVE line"},
    {kDosTooManyOpenFiles, "too many open files"},
    {kDosAccessDenied, "access denied"},
    {kDosInvalidHandle, "invalid handle"},
    {kDosGeneralFailure, "the disk could not be read"},
    {kDosSharingViolation, "another program holds the file"},
};

}  // namespace

std::string dos_error_words(DosError error) {
  std::string words = "DOS error " + std::to_string(error);
  for (const Meaning& meaning : kMeanings) {
    // The number stays in the message beside its meaning: access denied gives "access denied (DOS
    // error 5)". A number without an entry gives "DOS error" and the number alone.
    if (meaning.error == error) return std::string(meaning.words) + " (" + words + ")";
  }
  return words;
}

}  // namespace talvorin
