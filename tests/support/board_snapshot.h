#ifndef TALVORIN_TESTS_SUPPORT_BOARD_SNAPSHOT_H_
#define TALVORIN_TESTS_SUPPORT_BOARD_SNAPSHOT_H_

#include <map>
#include <string>
#include <string_view>

namespace talvorin {

// Every regular file under a directory: path relative to it ("DB/CNAMES.DBF")
// to its bytes.
using BoardFiles = std::map<std::string, std::string>;

BoardFiles take_snapshot(const std::string& root);
// Makes root hold exactly these files: others are removed, these rewritten.
void restore_snapshot(const std::string& root, const BoardFiles& files);
// The files whose relative path begins with prefix ("DB/").
BoardFiles files_under(const BoardFiles& files, std::string_view prefix);
// The names in a that are not in b.
std::string names_missing_from(const BoardFiles& a, const BoardFiles& b);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_BOARD_SNAPSHOT_H_
