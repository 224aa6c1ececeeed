// As a Windows program hands another its input or takes its output through pipes: runs the
// program given on the command line with its standard input on an anonymous pipe, writes the
// text given as the second argument into it and closes it, so that the program's reads end as
// Windows ends a pipe (ERROR_BROKEN_PIPE). The program's standard output, by the third argument:
// `console`, where this check writes; `slowpipe`, a named pipe that holds 16 bytes and does not
// wait (PIPE_NOWAIT), so that a write takes part of a line at a time, which the check reads a
// few bytes at a time and writes where it writes; `readergone`, a pipe whose reader has gone.
// Once the program has ended, the check writes its exit status, "status 0x...".
#include <windows.h>

#include <cstdio>
#include <string>

#include "programstatus_windows.hpp"

namespace {

bool inheritedpipe(HANDLE& readend, HANDLE& writeend, bool inheritread) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return CreatePipe(&readend, &writeend, &inherited, 0) &&
         SetHandleInformation(inheritread ? writeend : readend, HANDLE_FLAG_INHERIT, 0);
}

// The program's end of a pipe that holds `size` bytes and does not wait when it is full, in
// `writeend`; this check's end, which reads it, in `readend`.
bool smallnowaitpipe(HANDLE& readend, HANDLE& writeend, DWORD size) {
  const wchar_t* name = L"\\\\.\\pipe\\markreport-pipecheck";
  readend = CreateNamedPipeW(name, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, size, size,
                             0, nullptr);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  writeend = CreateFileW(name, GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, 0, &inherited, OPEN_EXISTING,
                         0, nullptr);
  DWORD nowait = PIPE_NOWAIT;
  return readend != INVALID_HANDLE_VALUE && writeend != INVALID_HANDLE_VALUE &&
         SetNamedPipeHandleState(writeend, &nowait, nullptr, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring output = argc == 4 ? argv[3] : L"console";
  if (argc < 3 || argc > 4 ||
      (output != L"console" && output != L"slowpipe" && output != L"readergone")) {
    std::printf("usage: pipecheck PROGRAM TEXT [console|slowpipe|readergone]\n");
    return 2;
  }
  HANDLE inputread = nullptr, inputwrite = nullptr;
  HANDLE outputread = nullptr, outputwrite = GetStdHandle(STD_OUTPUT_HANDLE);
  const bool piped = output == L"slowpipe"     ? smallnowaitpipe(outputread, outputwrite, 16)
                     : output == L"readergone" ? inheritedpipe(outputread, outputwrite, false)
                                               : true;
  if (!inheritedpipe(inputread, inputwrite, true) || !piped) {
    std::printf("no pipe: error %lu\n", GetLastError());
    return 1;
  }
  if (output == L"readergone") CloseHandle(outputread);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inputread;
  startup.hStdOutput = outputwrite;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION program{};
  if (!CreateProcessW(argv[1], nullptr, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &program)) {
    std::printf("cannot start the program: error %lu\n", GetLastError());
    return 1;
  }
  CloseHandle(inputread);
  if (output != L"console") CloseHandle(outputwrite);
  std::string text;
  for (const wchar_t* c = argv[2]; *c != L'\0'; ++c) text += static_cast<char>(*c);  // ASCII
  DWORD written = 0;
  WriteFile(inputwrite, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(inputwrite);
  if (output == L"slowpipe") {
    // A few bytes at a time, slower than the program writes, until the program's end closes it.
    for (;;) {
      Sleep(2);
      char bytes[3];
      DWORD got = 0;
      if (!ReadFile(outputread, bytes, sizeof bytes, &got, nullptr) || got == 0) break;
      std::fwrite(bytes, 1, got, stdout);
    }
    std::fflush(stdout);
  }
  return reportstatus(program.hProcess) ? 0 : 1;
}
