#ifndef TALVORIN_TESTS_DISPLAY_DISPLAY_TEST_UTIL_H_
#define TALVORIN_TESTS_DISPLAY_DISPLAY_TEST_UTIL_H_

#include <functional>
#include <string>
#include <vector>

#include "database/conference_table.h"
#include "dos/text_file.h"
#include "support/faulty_dos_services.h"
#include "support/memory_dos.h"

namespace talvorin {

inline const std::string kYesByte = "\x01";

// A conference as load_fields gives it: conf_name with its 14 characters,
// dir_lst with its 33.
inline ConferenceRecord make_conference(uint16_t number, const std::string& name, bool echoed,
                                        bool public_, const std::string& dir_lst,
                                        int16_t req_sec = 10) {
  ConferenceRecord record;
  record.conf_num = number;
  record.conf_name = pad_to_width(Text(name), 14, ' ');
  record.echo_mail = echoed ? Text(kYesByte) : Text(" ");
  record.pub_conf = public_ ? Text(kYesByte) : Text(" ");
  record.dir_lst = pad_to_width(Text(dir_lst), 33, ' ');
  record.req_sec = req_sec;
  return record;
}

// Writes CNAMES.DBF and both index files in directory, one record each in the
// order given, and closes the table.
inline void make_table(DosServices& dos, const Text& directory,
                       const std::vector<ConferenceRecord>& records) {
  set_index_file(number_index(), directory + "CN_NUMB.FDX");
  set_index_file(name_index(), directory + "CN_NAME.FDX");
  create_table(dos, directory + "CNAMES.DBF");
  open_table(dos, directory + "CNAMES.DBF");
  for (const ConferenceRecord& record : records) {
    append_blank();
    for (int f = 0; f < kFieldCount; ++f) replace_field(record, static_cast<Field>(f));
  }
  build_index(number_index());
  build_index(name_index());
  close_table();
}

// Each line followed by CR LF.
inline std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The lines of bytes, each ended by CR LF; a last piece without it is kept.
inline std::vector<std::string> split_crlf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// One file in memory that a test writes through the file operations.
class ScratchFile {
 public:
  using Writer = std::function<bool(DosServices&, TextFile, FileError*)>;

  // The bytes in the file after writer has written to it.
  std::string write(const Writer& writer) {
    TextFile file = 0;
    FileError error = 0;
    if (!create_file(faulty_, "SCRATCH.TXT", 0, &file, &error)) return "create failed";
    writer(faulty_, file, &error);
    close_file(faulty_, file);
    return dos_.bytes("SCRATCH.TXT");
  }
  // The bytes in the file so far, also after a writer that raised.
  std::string bytes() { return dos_.bytes("SCRATCH.TXT"); }
  // The nth write from now on fails with error.
  void fail_write(int nth, FileError error) {
    faulty_.fail_once(DosService::kWrite, faulty_.calls(DosService::kWrite) + nth, error);
  }

 private:
  MemoryDos dos_;
  FaultyDosServices faulty_{dos_};
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_DISPLAY_DISPLAY_TEST_UTIL_H_
