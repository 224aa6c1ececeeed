#include "runprogram.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "childguard.hpp"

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

// What is left of the time until `deadline`, in milliseconds; 0 once it has passed.
int millisecondsuntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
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
  posix_spawn_file_actions_adddup2(&actions, setup.input >= 0 ? setup.input : in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, setup.output >= 0 ? setup.output : out[1],
                                   STDOUT_FILENO);
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  // A new session: the program has no controlling terminal, as in a scripted run. Where spawning
  // cannot start one (FreeBSD), a process group of its own keeps the program in the background
  // of any terminal the tests run on, which it then leaves alone. Either way the program leads
  // a group of its own, so that ending the group ends whatever it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
#if defined(POSIX_SPAWN_SETSID)
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#else
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
#endif
  // The program itself, or a runner that starts it (such as Wine for the Windows build), under
  // the command given, or a shell command.
  std::vector<std::string> command = setup.under;
  if (setup.shellcommand != nullptr) {
    command = {"/bin/sh", "-c", setup.shellcommand};
  } else {
    for (std::string& word : programcommand()) command.push_back(std::move(word));
  }
  const std::vector<char*> argv = argumentvector(command);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0 || pid <= 0) {
    std::abort();
  }
  guardchild(pid);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  ::close(out[1]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(rundeadlineseconds);
  std::thread feeder([&] {
    if (setup.input < 0) feed(in[1]);
    ::close(in[1]);
  });
  programrun result{{}, -1, 0, 0.0};
  if (setup.nonblockingoutput) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  bool late = false;
  char buffer[65536];
  while (!late) {
    pollfd output{out[0], POLLIN, 0};
    const int ready = ::poll(&output, 1, millisecondsuntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      late = true;
      break;
    }
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  struct rusage usage {};
  // The output's end may come before the program's (a shell's command closes it), or never.
  while (!late) {
    const pid_t ended = ::wait4(pid, &status, WNOHANG, &usage);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) std::abort();
    late = millisecondsuntil(deadline) == 0;
    if (!late) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (late) {
    ::kill(-pid, SIGKILL);  // the program's group: the program and anything it started
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ADD_FAILURE() << "the program did not end within " << rundeadlineseconds
                  << " s and was ended; it wrote " << testing::PrintToString(result.output);
  }
  ::close(out[0]);  // a feeder still writing now finds no reader
  feeder.join();
  result.output.erase(0, std::min(filled, result.output.size()));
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
