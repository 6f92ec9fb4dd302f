#include "dos/replaced_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_dos.h"

namespace talvorin {
namespace {

// Gives a true name of its own for one name, as a host does for a link.
class LinkingDos : public MemoryDos {
 public:
  FileError true_name(std::string_view name, std::string* true_name) override {
    if (name == link) {
      *true_name = target;
      return kDosOk;
    }
    return MemoryDos::true_name(name, true_name);
  }

  std::string link;
  std::string target;
};

TEST(ReplacedFileTest, TheDirectoryIsTheTrueNamesUpToItsLastSeparator) {
  LinkingDos dos;
  dos.link = "C:\\PCB\\GEN\\CNFN";
  dos.target = "D:\\MENUS\\PCB.CNF";
  const struct {
    const char* name;
    const char* true_name;
    const char* directory;
  } cases[] = {
      {"C:\\PCB\\DB\\CNAMES.DBF", "C:\\PCB\\DB\\CNAMES.DBF", "C:\\PCB\\DB\\"},
      {"gen/cnfn", "gen/cnfn", "gen/"},
      {"C:CNFN", "C:CNFN", "C:"},
      {"CNFN", "CNFN", ""},
      {"C:\\PCB\\GEN\\CNFN", "D:\\MENUS\\PCB.CNF", "D:\\MENUS\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplacedFile file;
    ASSERT_EQ(find_replaced_file(dos, c.name, &file), kDosOk);
    EXPECT_EQ(file.true_name.str(), c.true_name);
    EXPECT_EQ(file.directory.str(), c.directory);
  }
}

TEST(ReplacedFileTest, ATrueNameLongerThanATextGivesThree) {
  LinkingDos dos;
  dos.link = "CNFN";
  dos.target = "/" + std::string(300, 'x') + "/CNFN";
  ReplacedFile file;
  EXPECT_EQ(find_replaced_file(dos, "CNFN", &file), kDosPathNotFound);
  // The host's own refusal passes through: an empty name is no file.
  EXPECT_EQ(find_replaced_file(dos, "", &file), kDosFileNotFound);
}

}  // namespace
}  // namespace talvorin
