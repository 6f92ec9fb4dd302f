#ifndef TALVORIN_PCBOARD_PCB_OPTIONS_H_
#define TALVORIN_PCBOARD_PCB_OPTIONS_H_

#include <cstdint>

#include "text/text.h"

namespace talvorin {

// The two values taken from PCBOARD.DAT.
struct PcbOptions {
  Text cnames_file;           // 45; line 31 trimmed, plus ".@@@"
  uint16_t highest_conf = 0;  // line 108
};

// The program-wide record.
extern PcbOptions pcb_options;

}  // namespace talvorin

#endif  // TALVORIN_PCBOARD_PCB_OPTIONS_H_
