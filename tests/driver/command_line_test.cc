/*
 * Checks how a DOS command tail yields a configuration file name and a rebuild request. The
 * parameterised test runs parse_command_line in a temporary directory and compares its return
 * value and the two fields it leaves in the shared settings. The second test calls
 * rebuild_asked_by_name on plain text and needs no files.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/settings.h"
#include "host/native_host.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

struct TailCase {
  std::string name;
  std::string tail;
  std::string config_file;
  // True wherever "/B" occurs in the tail, in either case: C:/BBS/CONF.CFG asks for a build
  // through its own "/B".
  bool build_requested;
  // The expected return value: a plain file of that name is there. A folder or a wildcard gives
  // false.
  bool exists;
};

class CommandLineTest : public ::testing::TestWithParam<TailCase> {};

// In a directory holding conf.cfg (found without regard to case) and a
// subdirectory SUB.
TEST_P(CommandLineTest, TakesNameAndSwitch) {
  ScopedTempDir dir;
  dir.write_file("conf.cfg", "");
  dir.make_dir("SUB");
  ScopedCurrentDirectory here(dir.path());
  std::unique_ptr<DosServices> dos = make_native_dos_services();
  // Without this reset, a field left by an earlier case could pass for this one's result.
  settings = Settings();
  EXPECT_EQ(parse_command_line(*dos, Text(GetParam().tail)), GetParam().exists);
  EXPECT_EQ(settings.config_file.str(), GetParam().config_file);
  EXPECT_EQ(settings.build_requested, GetParam().build_requested);
}

INSTANTIATE_TEST_SUITE_P(
    Tails, CommandLineTest,
    ::testing::Values(
        TailCase{"Empty", "", "", false, false}, TailCase{"Blanks", "    ", "", false, false},
        TailCase{"SwitchAlone", "/B", "/B", true, false},
        TailCase{"NameAndSmallSwitch", "conf.cfg /b", "CONF.CFG", true, true},
        TailCase{"NameAndSwitch", "CONF.CFG /B", "CONF.CFG", true, true},
        TailCase{"LeadingBlankAndTab", " \tconf.cfg", "CONF.CFG", false, true},
        TailCase{"SwitchFirst", "/b conf.cfg", "/B", true, false},
        TailCase{"SwitchInsideTheName", "C:/BBS/CONF.CFG", "C:/BBS/CONF.CFG", true, false},
        TailCase{"TabKeepsOneWord", "conf.cfg\t/b", "CONF.CFG\t/B", true, false},
        TailCase{"OnlyTheFirstWord", "conf.cfg other words", "CONF.CFG", false, true},
        TailCase{"NameCutTo65", std::string(70, 'n'), std::string(65, 'N'), false, false},
        TailCase{"Wildcard", "*.CFG", "*.CFG", false, false},
        TailCase{"Directory", "sub", "SUB", false, false}),
    [](const auto& info) { return info.param.name; });

// The rebuild is asked by the name alone only when no later word asks it.
TEST(CommandLineWarningTest, RebuildAskedByTheNameAlone) {
  // In the last case both the name and the later word other/b hold "/b", so the name is not alone
  // in asking.
  const std::pair<const char*, bool> cases[] = {
      {"/srv/bbs/talvorin.cfg", true},
      {"C:/BBS/CONF.CFG", true},
      {"/srv/bbs/talvorin.cfg /b", false},
      {"/srv/bbs/talvorin.cfg /B", false},
      {"conf.cfg /b", false},
      {"conf.cfg", false},
      {"/b", true},
      {"conf.cfg\t/b", true},
      {"", false},
      {"/srv/bbs/x.cfg other/b", false},
  };
  for (const auto& [tail, expected] : cases) {
    EXPECT_EQ(rebuild_asked_by_name(Text(tail)), expected) << tail;
  }
}

}  // namespace
}  // namespace talvorin
