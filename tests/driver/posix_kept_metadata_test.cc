// A board whose files belong to the board's account (uid 2003, group 2002,
// modes 0640 and 0664, in setgid folders), run by root from cron and by the
// sysop: the replaced files keep their owner, group, mode and extended
// attributes where the runner may set them, the runner is told what he could
// not keep, and the board's account can run the next rebuild. Files made
// where none stood take the folder's owner, group and the mode of its files,
// so the first run as root leaves the account files it can replace; a file
// the account may not open is said to be whose, with its mode.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/posix_child_process.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr uid_t kBoardUser = 2003;
constexpr gid_t kBoardGroup = 2002;
constexpr uid_t kSysop = 2004;

struct OwnedFile {
  std::string name;
  mode_t mode;
};
const std::vector<OwnedFile> kOwnedFiles = {
    {"GEN/CNFN", 0640},       {"GEN/CNFN.BAK", 0640},   {"DB/CNAMES.DBF", 0664},
    {"DB/CN_NUMB.FDX", 0664}, {"DB/CN_NAME.FDX", 0664},
};

std::string attribute(const std::string& path, const char* name) {
  char value[256];
  ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

// A board in folders DB and GEN, for runs of the real program as other
// users (the test runs as root).
class BoardOfUsersTest : public ReliabilityBoardTest<> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as other users";
    board_dir_.make_dir("DB");
    board_dir_.make_dir("GEN");
    board_.write("DB\\", "GEN\\CNFN");
  }

  // A run as user (none: root) in groups, with umask, with /B or without.
  ChildResult run(std::optional<uid_t> user, std::vector<gid_t> groups, mode_t umask,
                  bool rebuild = true) {
    ChildOptions options = board_.run_options(rebuild, output_dir_.file("run"));
    options.user = user;
    if (user) options.group = groups.front();
    options.groups = std::move(groups);
    options.umask = umask;
    ChildResult result = run_child(options);
    EXPECT_TRUE(result.exited) << describe(result);
    return result;
  }

  // What is wrong with the owner, group and mode of files: "NAME is UID:GID
  // MODE" a line, "" for nothing.
  std::string owners_wrong(const std::vector<OwnedFile>& files, uid_t user, gid_t group) const {
    std::string wrong;
    for (const OwnedFile& file : files) {
      struct stat info {};
      if (::stat(board_dir_.file(file.name).c_str(), &info) != 0) {
        wrong += file.name + " missing\n";
        continue;
      }
      if (info.st_uid != user || info.st_gid != group || (info.st_mode & 07777) != file.mode) {
        char line[200];
        std::snprintf(line, sizeof line, "%s is %u:%u %04o\n", file.name.c_str(),
                      static_cast<unsigned>(info.st_uid), static_cast<unsigned>(info.st_gid),
                      static_cast<unsigned>(info.st_mode & 07777));
        wrong += line;
      }
    }
    return wrong;
  }
};

class KeptMetadataTest : public BoardOfUsersTest {
 protected:
  void SetUp() override {
    BoardOfUsersTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(last_message(run(std::nullopt, {}, 022).output), "Done!");
    ASSERT_EQ(last_message(run(std::nullopt, {}, 022).output), "Done!");  // makes the backup
    for (const char* folder : {"DB", "GEN"}) {
      ASSERT_EQ(::chown(board_dir_.file(folder).c_str(), kBoardUser, kBoardGroup), 0);
      ASSERT_EQ(::chmod(board_dir_.file(folder).c_str(), 02775), 0);
    }
    for (const OwnedFile& file : kOwnedFiles) {
      ASSERT_EQ(::chown(board_dir_.file(file.name).c_str(), kBoardUser, kBoardGroup), 0);
      ASSERT_EQ(::chmod(board_dir_.file(file.name).c_str(), file.mode), 0);
    }
    const std::string menu = board_dir_.file("GEN/CNFN");
    attributes_ = ::setxattr(menu.c_str(), "user.board", "menu", 4, 0) == 0;
    acl_ = std::system(("setfacl -m u:2005:r " + menu + " 2>/dev/null").c_str()) == 0;
    menu_acl_ = attribute(menu, "system.posix_acl_access");
  }

  bool attributes_ = false;
  bool acl_ = false;
  std::string menu_acl_;
};

TEST_F(KeptMetadataTest, RootFromCronKeepsEverything) {
  // umask 077 would make every new file 0600, which PCBoard's account
  // cannot read.
  ChildResult root = run(std::nullopt, {}, 077);
  EXPECT_EQ(last_message(root.output), "Done!") << root.output;
  EXPECT_EQ(root.errors, "");
  EXPECT_EQ(owners_wrong(kOwnedFiles, kBoardUser, kBoardGroup), "");
  // The backup keeps its source's attributes, as cp -p would.
  for (const char* name : {"GEN/CNFN", "GEN/CNFN.BAK"}) {
    const std::string path = board_dir_.file(name);
    if (attributes_) {
      EXPECT_EQ(attribute(path, "user.board"), "menu") << name;
    }
    if (acl_) {
      EXPECT_EQ(attribute(path, "system.posix_acl_access"), menu_acl_) << name;
    }
  }
  ChildResult board = run(kBoardUser, {kBoardGroup}, 077);
  EXPECT_EQ(last_message(board.output), "Done!") << board.output << board.errors;
  EXPECT_EQ(board.errors, "");
  EXPECT_EQ(owners_wrong(kOwnedFiles, kBoardUser, kBoardGroup), "");
}

// A sysop in the board's group cannot give files away: they become his, in
// the board's group, with their modes, and he is told so once a file.
TEST_F(KeptMetadataTest, TheSysopKeepsTheGroupAndIsToldOfTheOwner) {
  ChildResult sysop = run(kSysop, {kSysop, kBoardGroup}, 077);
  EXPECT_EQ(last_message(sysop.output), "Done!") << sysop.output << sysop.errors;
  EXPECT_EQ(owners_wrong(kOwnedFiles, kSysop, kBoardGroup), "");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = sysop.errors.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(sysop.errors.substr(at, end - at));
  }
  // The database's three files are said in one line.
  EXPECT_EQ(lines.size(), 3u) << sysop.errors;
  EXPECT_NE(
      lines.front().find("; the same of DB\\CN_NUMB.FDX (" + board_dir_.file("DB/CN_NUMB.FDX") +
                         ") and DB\\CN_NAME.FDX (" + board_dir_.file("DB/CN_NAME.FDX") + ")."),
      std::string::npos)
      << sysop.errors;
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("could not keep the owner of"), std::string::npos) << line;
    EXPECT_EQ(line.find("group"), std::string::npos) << line;
  }
  ChildResult board = run(kBoardUser, {kBoardGroup}, 077);
  EXPECT_EQ(last_message(board.output), "Done!") << board.output << board.errors;
}

// A board as a BBS account keeps it: every file 0660 and every folder
// 02770, the account's and its group's, and no database or menu yet.
class AccountBoardTest : public BoardOfUsersTest {
 protected:
  void SetUp() override {
    BoardOfUsersTest::SetUp();
    if (IsSkipped()) return;
    give_board(kBoardUser, kBoardGroup, 02770, 0660);
  }

  // Gives the board's folders and files to user and group, with their modes.
  void give_board(uid_t user, gid_t group, mode_t folder_mode, mode_t file_mode) {
    for (const char* folder : {"", "DB", "GEN"}) {
      const std::string path = folder[0] == 0 ? board_dir_.path() : board_dir_.file(folder);
      ASSERT_EQ(::chown(path.c_str(), user, group), 0);
      ASSERT_EQ(::chmod(path.c_str(), folder_mode), 0);
    }
    for (const std::string& name : files()) {
      ASSERT_EQ(::chown(board_dir_.file(name).c_str(), user, group), 0);
      ASSERT_EQ(::chmod(board_dir_.file(name).c_str(), file_mode), 0);
    }
  }

  // The board's files, by their names under its folder.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const char* folder : {"", "DB/", "GEN/"}) {
      for (const auto& entry : std::filesystem::directory_iterator(board_dir_.file(folder))) {
        if (entry.is_regular_file()) {
          names.push_back(folder + entry.path().filename().string());
        }
      }
    }
    return names;
  }

  ChildResult run_as_account(bool rebuild) { return run(kBoardUser, {kBoardGroup}, 022, rebuild); }

  // What is wrong with the board's files, all of which are to be the
  // account's 0660.
  std::string not_the_accounts() const {
    std::vector<OwnedFile> all;
    for (const std::string& name : files()) all.push_back({name, 0660});
    return owners_wrong(all, kBoardUser, kBoardGroup);
  }
};

// The first run, as root from cron or a timer, makes the database and the
// menu: they are the account's, as the folder is, with the board's mode, so
// the account's own runs go on from there.
TEST_F(AccountBoardTest, FilesARootRunMakesAreTheAccounts) {
  ChildResult root = run(std::nullopt, {}, 022, false);
  EXPECT_EQ(last_message(root.output), "Done!") << root.output;
  EXPECT_EQ(root.errors, "");
  // The record of the run among them, which the account's next run replaces.
  EXPECT_TRUE(board_dir_.exists("DB/TALVORIN.RUN"));
  EXPECT_EQ(not_the_accounts(), "");
  for (bool rebuild : {false, true}) {
    ChildResult board = run_as_account(rebuild);
    EXPECT_EQ(last_message(board.output), "Done!") << board.output << board.errors;
    EXPECT_EQ(board.errors, "");
  }
  EXPECT_EQ(not_the_accounts(), "");
  // Root again, over the account's files: they stay the account's.
  EXPECT_EQ(last_message(run(std::nullopt, {}, 022, false).output), "Done!");
  EXPECT_EQ(not_the_accounts(), "");
}

// A sysop outside the board's group, in folders all may write in, cannot
// give what he makes to the account; he is told, once a file, that the
// account can no longer replace it, as its next rebuild finds.
TEST_F(AccountBoardTest, ASysopWhoShutsTheAccountOutIsTold) {
  give_board(kBoardUser, kBoardGroup, 0777, 0664);
  ChildResult sysop = run(kSysop, {kSysop}, 022);
  EXPECT_EQ(last_message(sysop.output), "Done!") << sysop.output;
  // The database's three files, made one after the other, are said in one
  // line; the menu, made after a message, in a line of its own.
  const std::string shut_out =
      " is 2004's: 2003, who owns its folder, may not write it and so can no longer replace it; "
      "give it to 2003 (chown, as root), or make new files there as 2003 or root";
  const auto named = [&](const std::string& name) {
    std::string dos = name;
    dos[dos.find('/')] = '\\';
    return dos + " (" + board_dir_.file(name) + ")";
  };
  const std::string expected = "talvorin: warning: the new " + named("DB/CNAMES.DBF") + shut_out +
                               "; the same of " + named("DB/CN_NUMB.FDX") + " and " +
                               named("DB/CN_NAME.FDX") + ".\ntalvorin: warning: the new " +
                               named("GEN/CNFN") + shut_out + ".\n";
  EXPECT_EQ(sysop.errors, expected);
  EXPECT_EQ(last_message(run_as_account(true).output), "Runtime: Error #000005");
}

// Where the account may still write what the sysop makes (through the
// board's group), nothing is said. Its owner needs an account of the host,
// whose groups are known: daemon's.
TEST_F(AccountBoardTest, ASysopInTheBoardsGroupIsNotWarned) {
  const struct passwd* daemon = ::getpwnam("daemon");
  if (daemon == nullptr) GTEST_SKIP() << "no daemon account";
  give_board(daemon->pw_uid, daemon->pw_gid, 02770, 0660);
  ChildResult sysop = run(kSysop, {kSysop, daemon->pw_gid}, 022);
  EXPECT_EQ(last_message(sysop.output), "Done!") << sysop.output;
  EXPECT_EQ(sysop.errors, "");
}

// A file the account may not open is said to be root's, with its mode, as a
// folder it may not write in is said to be its owner's.
TEST_F(AccountBoardTest, AFileTheAccountMayNotWriteIsSaidToBeRoots) {
  ASSERT_EQ(last_message(run(std::nullopt, {}, 022, false).output), "Done!");
  const std::string table = board_dir_.file("DB/CNAMES.DBF");
  ASSERT_EQ(::chown(table.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(table.c_str(), 0644), 0);
  const std::string place = "talvorin: DB\\CNAMES.DBF, in the folder that CONFDBF= in " +
                            board_dir_.file("TALVORIN.CFG") + " names, is " + table +
                            " on the host: a file that user 2003 may not write, which belongs to "
                            "root, mode 0644.\n";
  const std::string remedy = "let user 2003 write " + table +
                             " (chown or chmod it, as its owner or root), or run as a user who "
                             "may.\n";
  const struct {
    bool rebuild;
    const char* last;
    std::string errors;
  } cases[] = {
      {false, "Runtime: Error #000261",
       place +
           "talvorin: run-time error 261: CNAMES.DBF could not be opened: another program holds "
           "it, it is read-only, or this user may not write it; " +
           remedy},
      {true, "Runtime: Error #000005",
       place +
           "talvorin: run-time error 5 is DOS error 5 (access denied) on the database's files: " +
           remedy},
  };
  for (const auto& c : cases) {
    ChildResult board = run_as_account(c.rebuild);
    EXPECT_EQ(last_message(board.output), c.last);
    EXPECT_EQ(board.errors, c.errors);
  }
  // The check lists it so too.
  ChildOptions check = board_.run_options(false, output_dir_.file("check"));
  check.arguments.insert(check.arguments.begin(), "--check");
  check.user = kBoardUser;
  check.group = kBoardGroup;
  check.groups = {kBoardGroup};
  const ChildResult checked = run_child(check);
  EXPECT_NE(checked.output.find(table + ": not opened to be written: DOS error 5\n"),
            std::string::npos)
      << checked.output;
  EXPECT_NE(checked.output.find("a file that user 2003 may not write, which belongs to root, mode "
                                "0644.\n"),
            std::string::npos)
      << checked.output;
}

}  // namespace
}  // namespace talvorin
