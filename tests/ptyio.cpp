#include "ptyio.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "childguard.hpp"

namespace {

// The master side of a new pseudo-terminal, and its slave's name; -1 when none can be had.
int openmaster(std::string& slavename) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  const char* name = nullptr;
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || (name = ::ptsname(master)) == nullptr) {
    ::close(master);
    return -1;
  }
  // ptsname may return a static buffer that its next call overwrites, hence the copy.
  slavename = name;
  return master;
}

}  // namespace

bool openterminal(int& master, int& slave) {
  std::string name;
  master = openmaster(name);
  if (master < 0) return false;
  slave = ::open(name.c_str(), O_RDWR | O_NOCTTY);
  if (slave >= 0) return true;
  ::close(master);
  master = -1;
  return false;
}

pid_t forkonterminal(int& master) {
  std::string name;
  master = openmaster(name);
  if (master < 0) return -1;
  const pid_t pid = ::fork();
  if (pid != 0) {
    guardchild(pid);
    if (pid < 0) {
      ::close(master);
      master = -1;
    }
    return pid;
  }
  ::close(master);
  // Only a session leader can take a controlling terminal, so setsid comes first; O_NOCTTY leaves
  // the taking to the ioctl below.
  const int slave = ::setsid() < 0 ? -1 : ::open(name.c_str(), O_RDWR | O_NOCTTY);
  // _exit skips the exit handlers and unflushed stdio buffers inherited from the parent, which
  // exit would run and write a second time.
  if (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(126);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(slave, fd);
  // A slave that landed on 0, 1 or 2 is itself a standard stream and has to stay open.
  if (slave > STDERR_FILENO) ::close(slave);
  return 0;
}

bool readsome(int fd, std::string& seen, int timeout) {
  if (fd < 0) {  // the terminal's side was closed: nothing more to see, but the wait
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    return false;
  }
  // select() rather than poll(), which macOS does not answer for terminals.
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(fd, &ready);
  timeval wait{timeout / 1000, static_cast<suseconds_t>(timeout % 1000) * 1000};
  if (::select(fd + 1, &ready, nullptr, nullptr, &wait) <= 0) return false;
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got <= 0) {
    // A master whose terminal no process has open yet (or any more) reads as an error at once:
    // the time is waited out all the same, so that a loop of reads lasts as long as it says.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    return false;
  }
  seen.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool readuntil(int fd, std::string& seen, const std::string& text, int seconds,
               std::string (*filter)(const std::string&)) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // The filter gets the whole of `seen` each round, and the search precedes the first read, so
  // text already there succeeds at once.
  while ((filter != nullptr ? filter(seen) : seen).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    readsome(fd, seen, 50);
  }
  return true;
}
