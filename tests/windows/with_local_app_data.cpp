// Starts a program under Wine with LOCALAPPDATA of the test's choosing, and ends with
// its exit status. Wine sets LOCALAPPDATA from its prefix in every process started
// from Unix, but a Windows parent's environment is its child's. Ctrl+C, which a Unix
// terminal's SIGINT brings to every process of the console, is the program's alone:
// cmd, which could set the variable too, is at times killed by it as the program ends,
// and its exit status is then no longer the program's.
//   with_local_app_data.exe DIRECTORY PROGRAM [ARGUMENTS...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL WINAPI leave_to_the_program(DWORD /*type*/) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputws(L"usage: with_local_app_data DIRECTORY PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  // Each argument in quotes, for paths with spaces: the tests' own hold no quotes.
  std::wstring command_line;
  for (int i = 2; i < argc; ++i) {
    if (i > 2) command_line += L' ';
    command_line += L'"';
    command_line += argv[i];
    command_line += L'"';
  }
  SetConsoleCtrlHandler(leave_to_the_program, TRUE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // The handles inherited: the program's standard error may be a file of the test's.
  if (SetEnvironmentVariableW(L"LOCALAPPDATA", argv[1]) == 0 ||
      CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child) ==
          0) {
    std::fwprintf(stderr, L"with_local_app_data: cannot start %ls (error %lu)\n", argv[2], GetLastError());
    return 2;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 2;
  GetExitCodeProcess(child.hProcess, &status);
  return static_cast<int>(status);
}
