/*
 * Reads a directory tree into maps keyed by relative path with forward slashes, so that two states
 * of a board can be compared or the first put back. Snapshots hold only the bytes of regular
 * files, and restoring works from them; trees also hold folders, links and write times, for
 * showing that nothing was touched. The comparing functions work on the maps alone and return
 * names as one string, empty when there is no difference.
 */
#include "support/board_snapshot.h"

#include <filesystem>
#include <system_error>

#include "support/temp_dir.h"

namespace talvorin {

namespace fs = std::filesystem;

BoardFiles take_snapshot(const std::string& root) {
  BoardFiles files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // Follows links: a link to a file is stored with its target's bytes.
    if (!entry.is_regular_file()) continue;
    std::string relative = fs::relative(entry.path(), root).generic_string();
    files[relative] = read_whole_file(entry.path().string());
  }
  return files;
}

void restore_snapshot(const std::string& root, const BoardFiles& files) {
  // Collected first, since removing entries during the iteration could disturb it.
  std::vector<fs::path> extra;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    if (files.count(fs::relative(entry.path(), root).generic_string()) == 0) {
      extra.push_back(entry.path());
    }
  }
  for (const fs::path& path : extra) fs::remove(path);
  for (const auto& [name, bytes] : files) {
    fs::path path = fs::path(root) / name;
    std::error_code ignored;
    // A test may have left it without write permission.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
    write_whole_file(path.string(), bytes);
  }
}

BoardFiles files_under(const BoardFiles& files, std::string_view prefix) {
  BoardFiles result;
  for (const auto& [name, bytes] : files) {
    // substr stops at the end of a shorter name, which then simply compares unequal.
    if (std::string_view(name).substr(0, prefix.size()) == prefix) result[name] = bytes;
  }
  return result;
}

std::string names_missing_from(const BoardFiles& a, const BoardFiles& b) {
  std::string names;
  for (const auto& entry : a) {
    if (b.count(entry.first) == 0) names += (names.empty() ? "" : " ") + entry.first;
  }
  return names;
}

BoardTree take_tree(const std::string& root) {
  BoardTree tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // Windows' lock file of a folder is the holder's, there while it holds it.
    if (entry.path().filename() == "~DIRLOCK.$$$" && entry.is_regular_file()) continue;
    TreeEntry& item = tree[fs::relative(entry.path(), root).generic_string()];
    // A link is the name it holds, whether or not it leads anywhere.
    if (entry.is_symlink()) {
      // Folder and time keep their defaults, so links compare by target alone.
      item.bytes = "-> " + fs::read_symlink(entry.path()).generic_string();
      continue;
    }
    item.folder = entry.is_directory();
    item.written = fs::last_write_time(entry.path());
    if (entry.is_regular_file()) item.bytes = read_whole_file(entry.path().string());
  }
  return tree;
}

std::string tree_differences(const BoardTree& a, const BoardTree& b) {
  std::string names;
  for (const auto& [name, entry] : a) {
    auto found = b.find(name);
    if (found == b.end() || !(found->second == entry)) names += name + " ";
  }
  // Shared names were compared above; only those missing from a remain, so no name appears twice.
  for (const auto& [name, entry] : b) {
    if (a.count(name) == 0) names += name + " ";
  }
  return names;
}

}  // namespace talvorin
