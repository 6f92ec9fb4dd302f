// floor full|display DIRECTORY [CHUNK_KIB]
//
// The physical floor of a run on the board in DIRECTORY: the bytes the run
// moves, read and written with plain large system calls, every file written
// to a temporary name and renamed over, no fsync (the run does none). What
// the bytes are does not change what moving them costs, so the files it
// writes are FLOOR.* beside the board's own, of the sizes the run's files
// have, and the board stays as the run left it.
//
//   full:     reads CNAMES.@@@ and the CNFN file; writes the backup, the
//             table, both index files and the new CNFN file.
//   display:  reads CNAMES.DBF, both index files and the CNFN file; writes
//             the backup and the new CNFN file.
//
// Each call moves CHUNK_KIB KiB (1,024 unless given) through one buffer.
// The names it writes to must be free (bench.py removes them between runs):
// a rename over a file on ext4 first writes the file out, and the last name
// of the old one going frees its pages, which the run does on a thread of
// its own.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::size_t chunk_size = 1024 * 1024;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "floor: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

std::vector<char>& chunk() {
  static std::vector<char> buffer(chunk_size, 'x');
  return buffer;
}

// Reads name whole; gives its size.
off_t read_whole(const std::string& name) {
  int fd = open(name.c_str(), O_RDONLY);
  if (fd < 0) fail(name);
  off_t total = 0;
  for (;;) {
    ssize_t n = read(fd, chunk().data(), chunk_size);
    if (n < 0) fail(name);
    if (n == 0) break;
    total += n;
  }
  close(fd);
  return total;
}

off_t size_of(const std::string& name) {
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) fail(name);
  return info.st_size;
}

// Writes size bytes to a temporary name beside name and renames it over.
void write_replacing(const std::string& name, off_t size) {
  const std::string temporary = name + ".new";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) fail(temporary);
  for (off_t left = size; left > 0;) {
    std::size_t count =
        left < static_cast<off_t>(chunk_size) ? static_cast<std::size_t>(left) : chunk_size;
    ssize_t n = write(fd, chunk().data(), count);
    if (n <= 0) fail(temporary);
    left -= n;
  }
  if (close(fd) != 0) fail(temporary);
  if (rename(temporary.c_str(), name.c_str()) != 0) fail(name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 ||
      (std::strcmp(argv[1], "full") != 0 && std::strcmp(argv[1], "display") != 0) ||
      (argc == 4 && std::atoi(argv[3]) <= 0)) {
    std::fprintf(stderr, "usage: floor full|display DIRECTORY [CHUNK_KIB]\n");
    return 2;
  }
  if (argc == 4) chunk_size = static_cast<std::size_t>(std::atoi(argv[3])) * 1024;
  if (chdir(argv[2]) != 0) fail(argv[2]);
  const bool full = std::strcmp(argv[1], "full") == 0;
  if (full) {
    read_whole("CNAMES.@@@");
  } else {
    read_whole("CNAMES.DBF");
    read_whole("CN_NUMB.FDX");
    read_whole("CN_NAME.FDX");
  }
  const off_t menu = read_whole("CNFN");
  write_replacing("FLOOR.BAK", menu);
  if (full) {
    write_replacing("FLOOR.DBF", size_of("CNAMES.DBF"));
    write_replacing("FLOOR_NU.FDX", size_of("CN_NUMB.FDX"));
    write_replacing("FLOOR_NA.FDX", size_of("CN_NAME.FDX"));
  }
  write_replacing("FLOOR.CNF", size_of("CNFN"));
  return 0;
}
