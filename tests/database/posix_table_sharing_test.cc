// Sharing between two processes, which only a POSIX host can fork.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "database/conference_table.h"
#include "database/table_fixture.h"
#include "host/posix/posix_dos_services.h"
#include "support/table_state.h"

namespace talvorin {
namespace {

class TableSharingTest : public TableTest {};

TEST_F(TableSharingTest, ATableAnotherProcessHoldsRaises261AtTheNextOperation) {
  make_table({conference(1, "One")});
  // The child reports on ready whether its open worked, then holds the file until a byte arrives
  // on done.
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixDosServices other;
    TextFile handle = 0;
    char byte =
        other.open(name("CNAMES.DBF").str(), open_mode(kReadWrite, kDenyAll), &handle) == kDosOk
            ? 'y'
            : 'n';
    (void)!write(ready[1], &byte, 1);
    (void)!read(done[0], &byte, 1);
    // Leaves without exit handlers or a flush of stdio buffers copied by fork.
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried its open, so the parent's open surely comes second.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  // The refused open raises nothing here; the error waits for go_top.
  open_table(dos_, name("CNAMES.DBF"));
  EXPECT_FALSE(table_is_open());
  EXPECT_EQ(RUN_TIME_ERROR_OF(go_top()), 261);
  (void)!write(done[1], "x", 1);
  // The byte just written releases the child, which is then reaped.
  int status = 0;
  waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

}  // namespace
}  // namespace talvorin
