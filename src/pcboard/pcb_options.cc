#include "pcboard/pcb_options.h"

namespace talvorin {

PcbOptions pcb_options;

}  // namespace talvorin
