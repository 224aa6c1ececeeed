// What a process is doing, as the system reports it, and who reaps it once orphaned: one file a
// system.
#pragma once

#include <sys/types.h>

// 'T' stopped, 'Z' ended but not yet waited for, 'S' waiting, 'R' running; '?' when unknown.
char processstate(pid_t pid);

// Makes the calling process, or no longer (`on` false), the one that its orphaned descendants
// are handed to, so that it can wait for them and read how they ended; false where the system
// cannot.
bool adoptorphans(bool on);
