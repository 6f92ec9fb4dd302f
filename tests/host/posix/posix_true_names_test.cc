// True names: the host path of a DOS name with a link at its end followed,
// taken back as it is, without a search, so that moves between true names
// work when no descriptor is left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

class PosixTrueNamesTest : public ::testing::Test {
 protected:
  PosixTrueNamesTest() { dos_.map_drive('C', dir_.path(), ""); }

  std::string true_name(std::string_view name) {
    std::string found;
    EXPECT_EQ(dos_.true_name(name, &found), kDosOk) << name;
    return found;
  }
  void link(const std::string& target, std::string_view name) {
    ASSERT_EQ(::symlink(target.c_str(), dir_.file(name).c_str()), 0);
  }

  ScopedTempDir dir_;
  PosixDosServices dos_;
};

TEST_F(PosixTrueNamesTest, TheHostPathInTheCaseFound) {
  dir_.make_dir("Gen");
  dir_.write_file("Gen/cnfn.txt", "menu");
  EXPECT_EQ(true_name("C:\\GEN\\CNFN.TXT"), "\\\\?\\" + dir_.path() + "/Gen/cnfn.txt");
  // A missing file: where it would be made.
  EXPECT_EQ(true_name("C:\\GEN\\NEW.TXT"), "\\\\?\\" + dir_.path() + "/Gen/NEW.TXT");
  std::string name;
  EXPECT_EQ(dos_.true_name("C:\\NONE\\NEW.TXT", &name), kDosPathNotFound);
  EXPECT_EQ(dos_.true_name("Q:\\NEW.TXT", &name), kDosPathNotFound);
}

// Absolute and relative links, a chain of them and one whose file is
// missing: the name is where the file is, or would be.
TEST_F(PosixTrueNamesTest, LinksAreFollowedToTheirFile) {
  dir_.make_dir("elsewhere");
  dir_.write_file("elsewhere/menu", "menu");
  link(dir_.file("elsewhere/menu"), "ABSOLUTE");
  link("elsewhere/menu", "RELATIVE");
  link("RELATIVE", "CHAIN");
  link("elsewhere/gone", "DANGLING");
  const std::string menu = "\\\\?\\" + dir_.path() + "/elsewhere/menu";
  EXPECT_EQ(true_name("C:\\ABSOLUTE"), menu);
  EXPECT_EQ(true_name("C:\\RELATIVE"), menu);
  EXPECT_EQ(true_name("C:\\CHAIN"), menu);
  EXPECT_EQ(true_name("C:\\DANGLING"), "\\\\?\\" + dir_.path() + "/elsewhere/gone");
  link("LOOP2", "LOOP1");
  link("LOOP1", "LOOP2");
  std::string name;
  EXPECT_EQ(dos_.true_name("C:\\LOOP1", &name), kDosPathNotFound);
}

// No listing is made for a true name, and a move needs no descriptor, so a
// file moved aside goes back when every descriptor is in use, and without
// a search finds no twin in another case.
TEST_F(PosixTrueNamesTest, MovesBetweenTrueNamesNeedNoDescriptor) {
  dir_.write_file("CNAMES.DBF", "old table");
  const std::string table = true_name("C:\\cnames.dbf");
  const std::string spare = "\\\\?\\" + dir_.path() + "/SPARE";
  ASSERT_EQ(dos_.replace(table, spare), kDosOk);

  PosixCalls calls = real_posix_calls();
  calls.open = [](const char*, int, mode_t) {
    errno = EMFILE;
    return -1;
  };
  calls.opendir = [](const char*) -> DIR* {
    errno = EMFILE;
    return nullptr;
  };
  PosixDosServices starved(std::move(calls));
  starved.map_drive('C', dir_.path(), "");
  EXPECT_EQ(starved.replace("C:\\SPARE", "C:\\cnames.dbf"), kDosTooManyOpenFiles);
  EXPECT_EQ(starved.replace(spare, table), kDosOk);
  EXPECT_EQ(dir_.list(), std::vector<std::string>{"CNAMES.DBF"});
  EXPECT_EQ(dir_.read_file("CNAMES.DBF"), "old table");
  EXPECT_EQ(starved.remove(table), kDosOk);
  EXPECT_EQ(dir_.list(), std::vector<std::string>{});
}

// What a replaced file's temporary needs of its folder, by the folder's true
// name: a lock, a file made there, the folder's files found.
TEST_F(PosixTrueNamesTest, AFileMadeBesideATrueNameIsMadeThere) {
  dir_.make_dir("db");
  const std::string folder = "\\\\?\\" + dir_.path() + "/db/";
  TextFile lock = 0;
  ASSERT_EQ(dos_.lock_directory(folder, &lock), kDosOk);
  TextFile handle = 0;
  ASSERT_EQ(dos_.create_new(folder + "~TV00000.NEW", 0, &handle), kDosOk);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(dir_.list("db"), std::vector<std::string>{"~TV00000.NEW"});
  std::vector<std::string> names;
  EXPECT_EQ(dos_.find_files(folder + "~TV?????.*", &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{"~TV00000.NEW"});
  EXPECT_EQ(dos_.remove(folder + "~TV00000.NEW"), kDosOk);
  EXPECT_EQ(dos_.close(lock), kDosOk);
}

}  // namespace
}  // namespace talvorin
