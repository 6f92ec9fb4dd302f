#ifndef TALVORIN_TESTS_SUPPORT_BOARD_SNAPSHOT_H_
#define TALVORIN_TESTS_SUPPORT_BOARD_SNAPSHOT_H_

#include <filesystem>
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
// Everything under a directory, folders included, with its bytes and its
// time of last write, to show that nothing was written.
struct TreeEntry {
  bool folder = false;
  std::string bytes;
  std::filesystem::file_time_type written;
  friend bool operator==(const TreeEntry&, const TreeEntry&) = default;
};
using BoardTree = std::map<std::string, TreeEntry>;
BoardTree take_tree(const std::string& root);
// The names whose entry differs between a and b, or that only one holds.
std::string tree_differences(const BoardTree& a, const BoardTree& b);

// The names in a that are not in b.
std::string names_missing_from(const BoardFiles& a, const BoardFiles& b);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_BOARD_SNAPSHOT_H_
