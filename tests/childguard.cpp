#include "childguard.hpp"

#include <signal.h>
#include <sys/wait.h>

#include <atomic>

namespace {

// The most recent children, a ring of slots: a child is waited for long before as many others
// have started, and one that was waited for is skipped (it is no longer a child).
constexpr int slots = 256;
std::atomic<pid_t> children[slots];
std::atomic<unsigned> started{0};

constexpr int endings[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Only async-signal-safe calls. A pid is signalled only while it is this process's child, alive
// or not yet waited for, so that it cannot belong to another process; nor can the group it leads.
void endchildren(int signo) {
  for (std::atomic<pid_t>& slot : children) {
    const pid_t pid = slot.load();
    if (pid <= 0) continue;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) continue;
    ::kill(-pid, SIGKILL);  // its job or the commands of its shell; fails if it leads no group
    ::kill(pid, SIGKILL);
  }
  ::signal(signo, SIG_DFL);
  ::raise(signo);
}

void installonce() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = endchildren;
    sigfillset(&action.sa_mask);
    for (int signo : endings) {
      struct sigaction previous {};
      // A signal the caller ignores stays ignored.
      if (::sigaction(signo, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
        ::sigaction(signo, &action, nullptr);
      }
    }
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace

void guardchild(pid_t pid) {
  if (pid <= 0) return;
  installonce();
  children[started.fetch_add(1) % slots].store(pid);
}
