// The whole dialogue over arbitrary input: it ends, stays inside the mark table (the address
// sanitizer watches it), and writes what the real executable writes for the same input
// through pipes.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "memoryconsole.hpp"

extern char** environ;
int markreportmain();  // the program's main, renamed for this build

namespace {

struct piperun {
  std::string output;
  int status;
};

piperun runexecutable(const std::string& input) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char path[] = MARKREPORT_PATH;
  char* argv[] = {path, nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, path, &actions, &attributes, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  ::close(out[1]);
  std::thread feeder([&] {
    for (std::size_t done = 0; done < input.size();) {
      const ssize_t put = ::write(in[1], input.data() + done, input.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::close(in[1]);
  });
  piperun run{{}, -1};
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  feeder.join();
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::signal(SIGPIPE, SIG_IGN);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  resetconsole(input);
  const int status = markreportmain();
  const piperun expected = runexecutable(input);
  if (consoleoutput() != expected.output || status != expected.status) std::abort();
  return 0;
}
