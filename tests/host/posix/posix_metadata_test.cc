// What a replacing file takes of the old one on a POSIX host: owner, group,
// mode and extended attributes, as cp -p keeps them, and what it says when
// it cannot.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr uid_t kBoardUser = 2003;
constexpr gid_t kBoardGroup = 2002;

struct stat stat_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// Takes the length from getxattr, since a value such as an ACL is binary and may hold NULs. A call
// that fails, also for a value over 256 bytes, counts as no attribute.
std::string attribute(const std::string& path, const char* name) {
  char value[256];
  ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

// Counts the calls that change a file; fchown fails for an owner other
// than -1 (a runner who is not root), or always.
struct ChangeLog {
  // Counts attempts, refused ones included, so 0 means that nothing was even tried.
  int changes = 0;
  bool owner_refused = false;
  bool group_refused = false;
  int set_attribute_error = 0;
  int chmod_error = 0;
};

// The wrappers hold log by reference, so it must outlive the returned calls, and a test can change
// its fields between calls. Each wrapper captures the real call before its field is replaced.
PosixCalls logged_calls(ChangeLog& log) {
  PosixCalls calls = real_posix_calls();
  calls.fchown = [&log, real = calls.fchown](int fd, uid_t owner, gid_t group) {
    ++log.changes;
    // An owner of -1 leaves the owner as it is, so with owner_refused a call for the group alone
    // still goes through. With group_refused every fchown fails.
    if ((owner != static_cast<uid_t>(-1) && log.owner_refused) || log.group_refused) {
      errno = EPERM;
      return -1;
    }
    return real(fd, owner, group);
  };
  calls.fchmod = [&log, real = calls.fchmod](int fd, mode_t mode) {
    ++log.changes;
    if (log.chmod_error != 0) {
      errno = log.chmod_error;
      return -1;
    }
    return real(fd, mode);
  };
  calls.fsetxattr = [&log, real = calls.fsetxattr](int fd, const char* name, const void* value,
                                                   size_t size, int flags) {
    ++log.changes;
    if (log.set_attribute_error != 0) {
      errno = log.set_attribute_error;
      return -1;
    }
    return real(fd, name, value, size, flags);
  };
  calls.fremovexattr = [&log, real = calls.fremovexattr](int fd, const char* name) {
    ++log.changes;
    return real(fd, name);
  };
  return calls;
}

class PosixMetadataTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write_file("OLD", "old");
    dir_.write_file("NEW", "new");
    dos_.map_drive('C', dir_.path(), "");
  }
  // lost starts with every bit set, so a 0 seen by a test was written by keep_metadata.
  uint8_t keep(FileError expected) {
    uint8_t lost = 0xFF;
    EXPECT_EQ(dos_.keep_metadata("C:\\OLD", "C:\\NEW", &lost), expected);
    return lost;
  }
  bool as_root() const { return ::geteuid() == 0; }

  ScopedTempDir dir_;
  ChangeLog log_;
  PosixDosServices dos_{logged_calls(log_)};
};

TEST_F(PosixMetadataTest, AFileThatHasItAllAlreadySeesNoChange) {
  // The two files already share an owner and group, so equal modes leave no difference to carry
  // over.
  ASSERT_EQ(::chmod(dir_.file("OLD").c_str(), 0640), 0);
  ASSERT_EQ(::chmod(dir_.file("NEW").c_str(), 0640), 0);
  EXPECT_EQ(keep(kDosOk), 0);
  EXPECT_EQ(log_.changes, 0);
  // With the old file missing, lost names everything; it starts at 0 here so that the bits must
  // come from the call.
  uint8_t lost = 0;
  EXPECT_EQ(dos_.keep_metadata("C:\\NONE", "C:\\NEW", &lost), kDosFileNotFound);
  EXPECT_EQ(lost, kAllMetadata);
}

TEST_F(PosixMetadataTest, ModeAndExtendedAttributesAreMadeTheOldOnes) {
  ASSERT_EQ(::chmod(dir_.file("OLD").c_str(), 0604), 0);
  if (::setxattr(dir_.file("OLD").c_str(), "user.board", "yes", 3, 0) != 0) {
    GTEST_SKIP() << "no user attributes on this file system";
  }
  ASSERT_EQ(::setxattr(dir_.file("NEW").c_str(), "user.board", "no", 2, 0), 0);
  // An attribute that only NEW has must go, not stay beside those of the old file.
  ASSERT_EQ(::setxattr(dir_.file("NEW").c_str(), "user.stray", "x", 1, 0), 0);
  EXPECT_EQ(keep(kDosOk), 0);
  // 07777 keeps the permission, set-ID and sticky bits and drops the file type that st_mode also
  // holds.
  EXPECT_EQ(stat_of(dir_.file("NEW")).st_mode & 07777, 0604u);
  EXPECT_EQ(attribute(dir_.file("NEW"), "user.board"), "yes");
  EXPECT_EQ(attribute(dir_.file("NEW"), "user.stray"), "<none>");
  EXPECT_EQ(dir_.read_file("NEW"), "new");
}

// An ACL is the system.posix_acl_access attribute: it comes with the rest.
TEST_F(PosixMetadataTest, AnAclComesWithTheOldFile) {
  const std::string old_file = dir_.file("OLD");
  if (std::system(("setfacl -m u:2005:rw " + old_file + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "setfacl is not installed, or the file system has no ACLs";
  }
  EXPECT_EQ(keep(kDosOk), 0);
  const std::string acl = attribute(old_file, "system.posix_acl_access");
  ASSERT_NE(acl, "<none>");
  EXPECT_EQ(attribute(dir_.file("NEW"), "system.posix_acl_access"), acl);
  // With an ACL the group bits of the mode show its mask, so the modes have to agree as well.
  EXPECT_EQ(stat_of(dir_.file("NEW")).st_mode & 07777, stat_of(old_file).st_mode & 07777);
}

TEST_F(PosixMetadataTest, RootKeepsOwnerGroupAndTheSetIdBits) {
  if (!as_root()) GTEST_SKIP() << "only root gives a file to another user";
  ASSERT_EQ(::chown(dir_.file("OLD").c_str(), kBoardUser, kBoardGroup), 0);
  ASSERT_EQ(::chmod(dir_.file("OLD").c_str(), 06750), 0);
  EXPECT_EQ(keep(kDosOk), 0);
  const struct stat kept = stat_of(dir_.file("NEW"));
  EXPECT_EQ(kept.st_uid, kBoardUser);
  EXPECT_EQ(kept.st_gid, kBoardGroup);
  EXPECT_EQ(kept.st_mode & 07777, 06750u);
}

// As cp -p: a runner who cannot give the file away keeps the group where he
// may, and leaves out the set-ID bits of a file that stays his.
TEST_F(PosixMetadataTest, WhatARunnerMayNotSetIsLostAndSaid) {
  if (!as_root()) GTEST_SKIP() << "the old file needs another owner";
  struct Case {
    const char* what;
    bool owner_refused;
    bool group_refused;
    int set_attribute_error;
    int chmod_error;
    uint8_t lost;
    FileError error;
    mode_t mode;
  };
  // EPERM comes out as access denied, ENOTSUP and EIO as a general failure. A refused owner costs
  // the set-ID bits, 06750 becoming 0750, but the permissions are kept; lost attributes leave the
  // mode whole; a refused mode leaves NEW at its 0644.
  const Case cases[] = {
      {"owner refused", true, false, 0, 0, kMetadataOwner, kDosAccessDenied, 0750},
      {"owner and group refused", true, true, 0, 0, kMetadataOwner | kMetadataGroup,
       kDosAccessDenied, 0750},
      {"no extended attributes", false, false, ENOTSUP, 0, kMetadataExtended, kDosGeneralFailure,
       06750},
      {"mode refused", false, false, 0, EIO, kMetadataMode, kDosGeneralFailure, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.write_file("NEW", "new");
    ASSERT_EQ(::chown(dir_.file("NEW").c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(dir_.file("NEW").c_str(), 0644), 0);
    ASSERT_EQ(::chown(dir_.file("OLD").c_str(), kBoardUser, kBoardGroup), 0);
    // chown can clear the set-ID bits, so the mode is set after it.
    ASSERT_EQ(::chmod(dir_.file("OLD").c_str(), 06750), 0);
    // Only the row that refuses attributes puts one on OLD, to give fsetxattr something to refuse.
    if (c.set_attribute_error != 0 &&
        ::setxattr(dir_.file("OLD").c_str(), "user.board", "yes", 3, 0) != 0) {
      continue;  // no user attributes here: nothing to lose
    }
    // Assigned in place, as the wrappers refer to log_ itself; the count starts again at 0 for
    // each row.
    log_ = ChangeLog{0, c.owner_refused, c.group_refused, c.set_attribute_error, c.chmod_error};
    EXPECT_EQ(keep(c.error), c.lost);
    EXPECT_EQ(stat_of(dir_.file("NEW")).st_mode & 07777, c.mode);
    // The group is set even where the owner is refused; with both refused NEW keeps group 0.
    EXPECT_EQ(stat_of(dir_.file("NEW")).st_gid, c.group_refused ? 0 : kBoardGroup);
    ::removexattr(dir_.file("OLD").c_str(), "user.board");
  }
}

// A file made where none stood: the folder's owner and group, and the mode
// of the files such a folder holds, whatever the runner's umask.
TEST_F(PosixMetadataTest, AFileMadeWhereNoneStoodTakesItsFolders) {
  if (!as_root()) GTEST_SKIP() << "only root gives a file to another user";
  const struct {
    mode_t folder;
    mode_t file;
    uint8_t lost;
  } cases[] = {
      {02770, 0660, 0},
      {0755, 0644, 0},
      {02775, 0664, 0},
      {0700, 0600, 0},
      {0750, 0640, 0},
      // Who may reach the name may read the file.
      {0711, 0644, 0},
      // Nobody may write a file all may write in, not even in /tmp.
      {0777, 0664, 0},
      {01777, 0664, 0},
      // Without a write bit the file is read-only to every run.
      {0550, 0440, kFolderOwnerShutOut},
  };
  dir_.make_dir("F");
  const std::string folder = dir_.file("F");
  const std::string file = dir_.file("F/NEW");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    dir_.write_file("F/NEW", "new");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(::chown(folder.c_str(), kBoardUser, kBoardGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
    uint8_t lost = 0xFF;
    EXPECT_EQ(dos_.keep_metadata("C:\\F", "C:\\F\\NEW", &lost), kDosOk);
    EXPECT_EQ(lost, c.lost);
    const struct stat made = stat_of(file);
    EXPECT_EQ(made.st_uid, kBoardUser);
    EXPECT_EQ(made.st_gid, kBoardGroup);
    EXPECT_EQ(made.st_mode & 07777, c.file);
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    ASSERT_EQ(::unlink(file.c_str()), 0);
  }
}

// A runner who may not give the file away leaves it his, in the folder's
// group where he may; where the folder's owner then may not write it, that
// is said.
TEST_F(PosixMetadataTest, ANewFileTheFoldersOwnerMayNotWriteIsSaid) {
  if (!as_root()) GTEST_SKIP() << "the folder needs another owner";
  const struct passwd* daemon = ::getpwnam("daemon");
  if (daemon == nullptr) GTEST_SKIP() << "no daemon account, whose groups are known";
  dir_.make_dir("F");
  const std::string folder = dir_.file("F");
  const struct {
    const char* what;
    uid_t owner;
    gid_t group;
    bool group_refused;
    mode_t folder;
    uint8_t lost;
  } cases[] = {
      {"in the folder's group, which is the owner's", daemon->pw_uid, daemon->pw_gid, false, 02770,
       0},
      // 2003 has no account here, so no groups that could let him in.
      {"in a group the owner is not known to be in", kBoardUser, kBoardGroup, false, 02770,
       kFolderOwnerShutOut},
      {"in the runner's group", daemon->pw_uid, daemon->pw_gid, true, 02770, kFolderOwnerShutOut},
      {"others may write the folder, not the file", kBoardUser, kBoardGroup, true, 0777,
       kFolderOwnerShutOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.write_file("F/NEW", "new");
    ASSERT_EQ(::chown(dir_.file("F/NEW").c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
    log_ = ChangeLog{0, true, c.group_refused, 0, 0};
    uint8_t lost = 0xFF;
    EXPECT_EQ(dos_.keep_metadata("C:\\F", "C:\\F\\NEW", &lost), kDosOk);
    EXPECT_EQ(lost, c.lost);
    const struct stat made = stat_of(dir_.file("F/NEW"));
    EXPECT_EQ(made.st_uid, 0u);
    EXPECT_EQ(made.st_gid, c.group_refused ? 0 : c.group);
  }
}

// A folder's default ACL gave the new file its access already: its mode,
// which carries the ACL's mask, stays.
TEST_F(PosixMetadataTest, AFoldersDefaultAclIsLeftToDecide) {
  dir_.make_dir("F");
  const std::string folder = dir_.file("F");
  ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
  if (std::system(
          ("setfacl -d -m u::rwx,g::rwx,o::-,u:2005:rw " + folder + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "setfacl is not installed, or the file system has no ACLs";
  }
  dir_.write_file("F/NEW", "new");
  const mode_t given = stat_of(dir_.file("F/NEW")).st_mode & 07777;
  uint8_t lost = 0xFF;
  EXPECT_EQ(dos_.keep_metadata("C:\\F", "C:\\F\\NEW", &lost), kDosOk);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(stat_of(dir_.file("F/NEW")).st_mode & 07777, given);
  EXPECT_NE(given, 0640u) << "the folder's mode would have given this";
}

}  // namespace
}  // namespace talvorin
