#ifndef TALVORIN_DOS_OLD_FILE_H_
#define TALVORIN_DOS_OLD_FILE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dos/dos_services.h"

namespace talvorin {

// What an old file that a stopped run left moved aside (~TVnnnnn.OLD)
// holds, as far as its bytes tell: whether it is one to move back over the
// file it was. Moving an empty or partial one back would wipe or damage
// that file.
struct OldFile {
  enum class Kind : uint8_t {
    kEmpty,        // nothing: a name taken for a move that never came
    kOld,          // a file of no kind the looker knows, moved aside whole
    kTable,        // the database's dBASE table
    kIndex,        // one of its index files
    kDisplayFile,  // a CNFN file as the display run writes it
    kForeign,      // none of the kinds the looker knows
    kUnread,       // it could not be read
  };
  Kind kind = Kind::kOld;
  // kTable, kIndex, kDisplayFile: its header, head or end agrees with its
  // size, so it is the whole file it was.
  bool whole = true;
  // kTable, kIndex: the name of the file it was ("CNAMES.DBF").
  std::string was;
};

// Tells what the old file name holds. The stage that replaces files of a
// kind knows that kind.
using OldFileLooker = std::function<OldFile(DosServices& dos, std::string_view name)>;

// The first and the last bytes of a file, for a look at what it is.
struct FileEnds {
  uint32_t size = 0;
  std::string head;  // up to head_length bytes from the start
  std::string tail;  // up to tail_length bytes before the end
};

// Reads the ends of the file name without holding it from others; false
// where it cannot be read.
bool read_file_ends(DosServices& dos, std::string_view name, uint32_t head_length,
                    uint32_t tail_length, FileEnds* ends);

// The look that knows no kind: kEmpty, else kOld (a move aside moves a file
// whole).
OldFile look_at_old_file(DosServices& dos, std::string_view name);

}  // namespace talvorin

#endif  // TALVORIN_DOS_OLD_FILE_H_
