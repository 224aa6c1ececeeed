#include <sys/prctl.h>

#include <fstream>
#include <string>

#include "processstate.hpp"

char processstate(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the name, which is in parentheses and may hold any character.
  const std::size_t name = line.rfind(')');
  if (name == std::string::npos || name + 2 >= line.size()) return '?';
  const char state = line[name + 2];
  return state == 't' ? 'T' : state;  // stopped by a tracer counts as stopped
}

bool adoptorphans(bool on) {
  return ::prctl(PR_SET_CHILD_SUBREAPER, on ? 1 : 0) == 0;
}
