// As a Windows program hands its output to another through a pipe: runs the program given on
// the command line with its standard input on an anonymous pipe, writes the text given as the
// second argument into it and closes it, so that the program's reads end as Windows ends a pipe
// (ERROR_BROKEN_PIPE). The program writes where this check writes; once it has ended, the check
// writes its exit status, "status 0x...".
#include <windows.h>

#include <cstdio>
#include <string>

#include "programstatus_windows.hpp"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::printf("usage: pipedinputcheck PROGRAM TEXT\n");
    return 2;
  }
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readend = nullptr, writeend = nullptr;
  if (!CreatePipe(&readend, &writeend, &inherited, 0) ||
      !SetHandleInformation(writeend, HANDLE_FLAG_INHERIT, 0)) {
    std::printf("no pipe: error %lu\n", GetLastError());
    return 1;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = readend;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION program{};
  if (!CreateProcessW(argv[1], nullptr, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &program)) {
    std::printf("cannot start the program: error %lu\n", GetLastError());
    return 1;
  }
  CloseHandle(readend);
  std::string text;
  for (const wchar_t* c = argv[2]; *c != L'\0'; ++c) text += static_cast<char>(*c);  // ASCII
  DWORD written = 0;
  WriteFile(writeend, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(writeend);
  return reportstatus(program.hProcess) ? 0 : 1;
}
