// Children a test started are ended with the test executable, however it is stopped: by a
// deadline's SIGTERM from `timeout`, Ctrl-C, a hang-up or a quit. Most run in a session of
// their own, which the terminal's signals do not reach, and a faulty program may spin for ever
// on a closed pipe.
#pragma once

#include <sys/types.h>

// Ends `pid` and the process group it leads, if any, when the test executable gets one of
// those signals while `pid` is still its child. Call it in the parent right after the start.
void guardchild(pid_t pid);
