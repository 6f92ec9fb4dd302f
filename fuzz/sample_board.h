#ifndef TALVORIN_FUZZ_SAMPLE_BOARD_H_
#define TALVORIN_FUZZ_SAMPLE_BOARD_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scratch_drive.h"

namespace talvorin::fuzz {

// One conference of a CNAMES record file.
struct SampleConference {
  std::string_view name;  // at most 14 bytes
  uint8_t public_conference;
  uint8_t echo_mail;
  int16_t required_security;
};

// The 548 bytes of a conference record, the fields the program reads set.
std::string cnames_record(const SampleConference& conference);

// A small valid board on the scratch drive: C:\TALVORIN.CFG naming
// C:\PCBOARD.DAT, C:\CNAMES.@@@ (four conferences), the database in C:\ and
// the display file C:\CNFN.
void put_sample_board(const ScratchDrive& drive);

}  // namespace talvorin::fuzz

#endif  // TALVORIN_FUZZ_SAMPLE_BOARD_H_
