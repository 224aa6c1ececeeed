// For the Windows checks beside the executable: the end of the program a check started.
#pragma once

#include <windows.h>

#include <cstdio>

// Waits for `program` to end, within 30 s, and writes its exit status, "status 0x...", on a
// line of its own; false, with the program ended, if it did not end in time.
inline bool reportstatus(HANDLE program) {
  if (WaitForSingleObject(program, 30000) != WAIT_OBJECT_0) {
    std::printf("the program did not end\n");
    TerminateProcess(program, 1);
    return false;
  }
  DWORD status = 0;
  GetExitCodeProcess(program, &status);
  std::printf("\nstatus 0x%08lx\n", status);
  return true;
}
