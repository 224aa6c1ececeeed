#include <sys/sysctl.h>
#include <sys/types.h>

#include <cstddef>

#include "processstate.hpp"

char processstate(pid_t pid) {
  int query[] = {CTL_KERN, KERN_PROC, KERN_PROC_PID, pid};
  struct kinfo_proc info {};
  std::size_t size = sizeof info;
  if (::sysctl(query, 4, &info, &size, nullptr, 0) != 0 || size == 0) return '?';
  switch (info.kp_proc.p_stat) {
    case SSTOP:
      return 'T';
    case SZOMB:
      return 'Z';
    default:
      // macOS reports a process blocked in a read as running: only its threads tell them apart.
      return 'S';
  }
}

bool adoptorphans(bool /*on*/) {
  return false;  // orphans always go to launchd
}
