#include "runprogram.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

bool writeall(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

namespace {

// Sets O_NONBLOCK on the open file that `fd` refers to, which the program then shares.
void setnonblocking(int fd) {
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) std::abort();
}

// Writes to the non-blocking `fd` until its pipe is full; returns how much.
std::size_t fill(int fd) {
  const std::string block(4096, '#');
  std::size_t filled = 0;
  for (ssize_t put; (put = ::write(fd, block.data(), block.size())) > 0;) {
    filled += static_cast<std::size_t>(put);
  }
  return filled;
}

}  // namespace

programrun runprogram(const std::function<void(int)>& feed, pipesetup setup) {
  ::signal(SIGPIPE, SIG_IGN);  // the program may end before it has read all its input
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
  if (setup.nonblockinginput) setnonblocking(in[0]);
  std::size_t filled = 0;
  if (setup.nonblockingoutput) {
    setnonblocking(out[1]);
    filled = fill(out[1]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  // A new session: the program has no controlling terminal, as in a scripted run. Where spawning
  // cannot start one (FreeBSD), a process group of its own keeps the program in the background
  // of any terminal the tests run on, which it then leaves alone.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
#if defined(POSIX_SPAWN_SETSID)
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#else
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
#endif
  // The program itself, or a runner that starts it (such as Wine for the Windows build).
  char runner[] = MARKREPORT_RUNNER;
  char path[] = MARKREPORT_PATH;
  char* direct[] = {path, nullptr};
  char* run[] = {runner, path, nullptr};
  char** argv = runner[0] != '\0' ? run : direct;
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], &actions, &attributes, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  ::close(out[1]);

  std::thread feeder([&] {
    feed(in[1]);
    ::close(in[1]);
  });
  programrun result{{}, -1, 0, 0.0};
  if (setup.nonblockingoutput) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  feeder.join();
  result.output.erase(0, filled);
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#if defined(__APPLE__)
  result.peakresidentkib = usage.ru_maxrss / 1024;  // macOS counts it in bytes
#else
  result.peakresidentkib = usage.ru_maxrss;
#endif
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  result.cpuseconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return result;
}

programrun runprogram(const std::string& input) {
  return runprogram([&](int fd) { writeall(fd, input.data(), input.size()); });
}
