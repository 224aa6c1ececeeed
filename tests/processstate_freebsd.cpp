#include <sys/procctl.h>
#include <sys/sysctl.h>
#include <sys/types.h>
#include <sys/user.h>
#include <sys/wait.h>  // P_PID
#include <unistd.h>

#include <cstddef>

#include "processstate.hpp"

char processstate(pid_t pid) {
  int query[] = {CTL_KERN, KERN_PROC, KERN_PROC_PID, pid};
  struct kinfo_proc info {};
  std::size_t size = sizeof info;
  if (::sysctl(query, 4, &info, &size, nullptr, 0) != 0 || size == 0) return '?';
  switch (info.ki_stat) {
    case SSTOP:
      return 'T';
    case SZOMB:
      return 'Z';
    case SRUN:
      return 'R';
    default:
      return 'S';
  }
}

bool adoptorphans(bool on) {
  return ::procctl(P_PID, ::getpid(), on ? PROC_REAP_ACQUIRE : PROC_REAP_RELEASE, nullptr) == 0;
}
