#include <gtest/gtest.h>

#include "database/conference_table.h"
#include "database/table_fixture.h"
#include "host/windows/windows_dos_services.h"
#include "support/table_state.h"

namespace talvorin {
namespace {

class WindowsTableSharingTest : public TableTest {};

// Windows keeps sharing modes per handle, so a second set of services in
// this process stands for another program holding the table.
TEST_F(WindowsTableSharingTest, ATableAnotherProgramHoldsRaises261AtTheNextOperation) {
  make_table({conference(1, "One")});
  WindowsDosServices other;
  TextFile held = 0;
  ASSERT_EQ(other.open(name("CNAMES.DBF").str(), open_mode(kReadWrite, kDenyAll), &held), kDosOk);
  open_table(dos_, name("CNAMES.DBF"));
  EXPECT_FALSE(table_is_open());
  EXPECT_EQ(RUN_TIME_ERROR_OF(go_top()), 261);
  other.close(held);
}

}  // namespace
}  // namespace talvorin
