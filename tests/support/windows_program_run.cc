#include <windows.h>

#include "support/program_run.h"
#include "support/temp_dir.h"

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

std::string command_line_of(const std::string& binary, const std::vector<std::string>& arguments) {
  std::string command_line = quoted(binary);
  for (const std::string& argument : arguments) command_line += ' ' + quoted(argument);
  return command_line;
}

// Starts the child with these standard handles (inherited) and standard
// input from the null device.
bool start_child(std::string command_line, const std::string& directory, HANDLE output,
                 HANDLE errors, PROCESS_INFORMATION* process) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE null_input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  BOOL started = CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                directory.c_str(), &startup, process);
  if (null_input != INVALID_HANDLE_VALUE) CloseHandle(null_input);
  return started != 0;
}

int exit_status(PROCESS_INFORMATION& process) {
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  int result = GetExitCodeProcess(process.hProcess, &status) ? static_cast<int>(status) : -1;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

}  // namespace

ProgramRun run_binary(const std::string& binary, const std::string& directory,
                      const std::vector<std::string>& arguments) {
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
  PROCESS_INFORMATION process{};
  bool started = start_child(command_line_of(binary, arguments), directory, write_end,
                             error_write_end, &process);
  // The child holds its own copies; the pipe ends when the child's is gone.
  CloseHandle(write_end);
  CloseHandle(error_write_end);
  if (started) {
    run.output = read_all(read_end);
    run.errors = read_all(error_read_end);
    run.status = exit_status(process);
  }
  CloseHandle(read_end);
  CloseHandle(error_read_end);
  return run;
}

ProgramRun run_binary_with_one_log(const std::string& binary, const std::string& directory,
                                   const std::vector<std::string>& arguments,
                                   const std::string& log_file) {
  ProgramRun run;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (log_file.empty()) {
    if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return run;
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  } else {
    // As cmd's ">>run.log 2>&1": one handle appending, both outputs on it.
    write_end = CreateFileA(log_file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            &inherited, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (write_end == INVALID_HANDLE_VALUE) return run;
  }
  // Standard error a second handle of the same pipe or file, as a shell's
  // 2>&1 makes it.
  HANDLE errors = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), write_end, GetCurrentProcess(), &errors, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    errors = write_end;
  }
  PROCESS_INFORMATION process{};
  bool started =
      start_child(command_line_of(binary, arguments), directory, write_end, errors, &process);
  CloseHandle(write_end);
  if (errors != write_end) CloseHandle(errors);
  if (started && read_end != nullptr) run.output = read_all(read_end);
  if (started) run.status = exit_status(process);
  if (read_end != nullptr) CloseHandle(read_end);
  if (!log_file.empty()) run.output = read_whole_file(log_file);
  return run;
}

}  // namespace talvorin
