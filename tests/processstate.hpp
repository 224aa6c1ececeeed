// What a process is doing, as the system reports it: one file a system.
#pragma once

#include <sys/types.h>

// 'T' stopped, 'Z' ended but not yet waited for, 'S' waiting, 'R' running; '?' when unknown.
char processstate(pid_t pid);
