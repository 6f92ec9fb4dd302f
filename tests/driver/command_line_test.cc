#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "host/native_host.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

struct WordsCase {
  std::string name;
  std::vector<std::string> words;
  std::string config_file;
  // True wherever "/B" occurs in the tail, in either case: C:/BBS/CONF.CFG asks for a build
  // through its own "/B".
  bool build_requested;
  // The expected return value: a plain file of that name is there. A folder or a wildcard gives
  // false.
  bool exists;
};

class CommandLineTest : public ::testing::TestWithParam<WordsCase> {};

const std::string kLongName = std::string(70, 'n') + ".cfg";

// In a directory holding conf.cfg (found without regard to case), a file
// whose name holds a blank, one whose name is longer than DOS's 65, and a
// subdirectory SUB.
TEST_P(CommandLineTest, TakesNameAndSwitch) {
  ScopedTempDir dir;
  dir.write_file("conf.cfg", "");
  dir.write_file("my conf.cfg", "");
  dir.write_file(kLongName, "");
  dir.make_dir("SUB");
  ScopedCurrentDirectory here(dir.path());
  std::unique_ptr<DosServices> dos = make_native_dos_services();
  settings = Settings();
  EXPECT_EQ(parse_command_line(*dos, GetParam().words), GetParam().exists);
  EXPECT_EQ(settings.config_file.str(), GetParam().config_file);
  EXPECT_EQ(settings.build_requested, GetParam().build_requested);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineTest,
    ::testing::Values(
        WordsCase{"None", {}, "", false, false}, WordsCase{"Blanks", {"    "}, "", false, false},
        WordsCase{"SwitchAlone", {"/B"}, "/B", false, false},
        WordsCase{"NameAndSmallSwitch", {"conf.cfg", "/b"}, "CONF.CFG", true, true},
        WordsCase{"NameAndSwitch", {"CONF.CFG", "/B"}, "CONF.CFG", true, true},
        WordsCase{"SwitchInALaterWord", {"conf.cfg", "x/bx"}, "CONF.CFG", true, true},
        WordsCase{"LeadingBlankAndTab", {" \tconf.cfg"}, "CONF.CFG", false, true},
        WordsCase{"SwitchFirst", {"/b", "conf.cfg"}, "/B", false, false},
        // A host path's "/b" is a folder's start, not the switch.
        WordsCase{"SlashBInsideTheName", {"C:/BBS/CONF.CFG"}, "C:/BBS/CONF.CFG", false, false},
        WordsCase{"TabKeepsOneWord", {"conf.cfg\t/b"}, "CONF.CFG\t/B", false, false},
        WordsCase{"OnlyTheFirstWord", {"conf.cfg", "other", "words"}, "CONF.CFG", false, true},
        WordsCase{"BlankInsideTheName", {"my conf.cfg"}, "MY CONF.CFG", false, true},
        // DOS's 65 characters name it in the messages; the run finds it whole.
        WordsCase{"LongNameFoundWhole", {kLongName}, std::string(65, 'N'), false, true},
        WordsCase{"LongNameCut", {std::string(70, 'x')}, std::string(65, 'X'), false, false},
        // Past the 255 bytes of a DOS tail, the switch still counts.
        WordsCase{
            "SwitchPastByte255", {"conf.cfg", std::string(300, 'w'), "/B"}, "CONF.CFG", true, true},
        WordsCase{"Wildcard", {"*.CFG"}, "*.CFG", false, false},
        WordsCase{"Directory", {"sub"}, "SUB", false, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvorin
