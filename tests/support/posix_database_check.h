#ifndef TALVORIN_TESTS_SUPPORT_POSIX_DATABASE_CHECK_H_
#define TALVORIN_TESTS_SUPPORT_POSIX_DATABASE_CHECK_H_

#include <string>

#include "support/board_fixture.h"

namespace talvorin {

// Opens CNAMES.DBF in the host directory with each of its index files, walks
// it in both orders and compares every record with the conferences of board
// (conf_num, conf_name, req_sec, dir_lst). Gives what differs first; empty
// when the database is the board's, whole.
std::string database_mismatch(const std::string& directory, const BoardFixture& board);

// The same table read by an independent dBASE reader (Debian's
// python3-dbfread): what differs, empty when it matches, "no dbfread" when
// the reader is not installed.
std::string dbfread_mismatch(const std::string& directory, const BoardFixture& board);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_POSIX_DATABASE_CHECK_H_
