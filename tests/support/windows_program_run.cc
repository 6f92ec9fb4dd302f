#include <windows.h>

#include "support/program_run.h"

namespace talvorin {

namespace {

// One argument as the C runtime of the child splits its command line again.
std::string quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    out += c;
    backslashes = 0;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string read_all(HANDLE pipe) {
  std::string output;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    output.append(buffer, got);
  }
  return output;
}

// Standard error is read once standard output has ended: its pipe holds
// more than the program's few notes, so the child never waits on it.
constexpr DWORD kErrorPipeSize = 1 << 20;

}  // namespace

ProgramRun run_binary(const std::string& binary, const std::string& directory,
                      const std::vector<std::string>& arguments) {
  std::string command_line = quoted(binary);
  for (const std::string& argument : arguments) command_line += ' ' + quoted(argument);

  ProgramRun run;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return run;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  HANDLE error_read_end = nullptr;
  HANDLE error_write_end = nullptr;
  if (!CreatePipe(&error_read_end, &error_write_end, &inherited, kErrorPipeSize)) {
    CloseHandle(read_end);
    CloseHandle(write_end);
    return run;
  }
  SetHandleInformation(error_read_end, HANDLE_FLAG_INHERIT, 0);
  HANDLE null_input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = write_end;
  startup.hStdError = error_write_end;
  PROCESS_INFORMATION process{};
  BOOL started = CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                directory.c_str(), &startup, &process);
  // The child holds its own copies; the pipe ends when the child's is gone.
  CloseHandle(write_end);
  CloseHandle(error_write_end);
  if (null_input != INVALID_HANDLE_VALUE) CloseHandle(null_input);
  if (started) {
    run.output = read_all(read_end);
    run.errors = read_all(error_read_end);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(process.hProcess, &status)) run.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(read_end);
  CloseHandle(error_read_end);
  return run;
}

}  // namespace talvorin
