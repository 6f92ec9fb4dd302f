// A board whose files belong to the board's account (uid 2003, group 2002,
// modes 0640 and 0664, in setgid folders), run by root from cron and by the
// sysop: the replaced files keep their owner, group, mode and extended
// attributes where the runner may set them, the runner is told what he could
// not keep, and the board's account can run the next rebuild.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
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
  const char* name;
  mode_t mode;
};
const OwnedFile kOwnedFiles[] = {
    {"GEN/CNFN", 0640},       {"GEN/CNFN.BAK", 0640},   {"DB/CNAMES.DBF", 0664},
    {"DB/CN_NUMB.FDX", 0664}, {"DB/CN_NAME.FDX", 0664},
};

std::string attribute(const std::string& path, const char* name) {
  char value[256];
  ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

class KeptMetadataTest : public ReliabilityBoardTest<> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as other users";
    board_dir_.make_dir("DB");
    board_dir_.make_dir("GEN");
    board_.write("DB\\", "GEN\\CNFN");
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

  // A run with /B as user (none: root) in groups, with umask.
  ChildResult run(std::optional<uid_t> user, std::vector<gid_t> groups, mode_t umask) {
    ChildOptions options = board_.run_options(true, output_dir_.file("run"));
    options.user = user;
    if (user) options.group = groups.front();
    options.groups = std::move(groups);
    options.umask = umask;
    ChildResult result = run_child(options);
    EXPECT_TRUE(result.exited) << describe(result);
    return result;
  }

  // What is wrong with the owned files' owner, group and mode; "" for
  // nothing.
  std::string owners_wrong(uid_t user, gid_t group) {
    std::string wrong;
    for (const OwnedFile& file : kOwnedFiles) {
      struct stat info {};
      if (::stat(board_dir_.file(file.name).c_str(), &info) != 0) {
        wrong += std::string(file.name) + " missing\n";
        continue;
      }
      if (info.st_uid != user || info.st_gid != group || (info.st_mode & 07777) != file.mode) {
        char line[160];
        std::snprintf(line, sizeof line, "%s is %u:%u %04o\n", file.name,
                      static_cast<unsigned>(info.st_uid), static_cast<unsigned>(info.st_gid),
                      static_cast<unsigned>(info.st_mode & 07777));
        wrong += line;
      }
    }
    return wrong;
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
  EXPECT_EQ(owners_wrong(kBoardUser, kBoardGroup), "");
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
  EXPECT_EQ(owners_wrong(kBoardUser, kBoardGroup), "");
}

// A sysop in the board's group cannot give files away: they become his, in
// the board's group, with their modes, and he is told so once a file.
TEST_F(KeptMetadataTest, TheSysopKeepsTheGroupAndIsToldOfTheOwner) {
  ChildResult sysop = run(kSysop, {kSysop, kBoardGroup}, 077);
  EXPECT_EQ(last_message(sysop.output), "Done!") << sysop.output << sysop.errors;
  EXPECT_EQ(owners_wrong(kSysop, kBoardGroup), "");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = sysop.errors.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(sysop.errors.substr(at, end - at));
  }
  EXPECT_EQ(lines.size(), 5u) << sysop.errors;
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("could not keep the owner of"), std::string::npos) << line;
    EXPECT_EQ(line.find("group"), std::string::npos) << line;
  }
  ChildResult board = run(kBoardUser, {kBoardGroup}, 077);
  EXPECT_EQ(last_message(board.output), "Done!") << board.output << board.errors;
}

// Where no file stood, a new one is as the host makes it: 0666 less the
// umask, in the folder's group.
TEST_F(KeptMetadataTest, AFileMadeWhereNoneStoodIsTheHostsNewFile) {
  for (const char* name : {"DB/CNAMES.DBF", "DB/CN_NUMB.FDX", "DB/CN_NAME.FDX"}) {
    ASSERT_EQ(::unlink(board_dir_.file(name).c_str()), 0);
  }
  ChildResult root = run(std::nullopt, {}, 027);
  EXPECT_EQ(last_message(root.output), "Done!") << root.output;
  EXPECT_EQ(root.errors, "");
  struct stat info {};
  ASSERT_EQ(::stat(board_dir_.file("DB/CNAMES.DBF").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, kBoardGroup);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace talvorin
