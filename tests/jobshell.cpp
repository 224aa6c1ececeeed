#include "jobshell.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The shell's job, for its `bg` and `fg` handlers; 0 until it is started. The only state the
// handlers need, so it lives here rather than in the test's process.
volatile pid_t shelljob = 0;

// What a shell does for `bg`: the job goes on, in the background.
void continueinbackground(int /*signo*/) {
  if (shelljob > 0) ::kill(-shelljob, SIGCONT);
}

// And for `fg`: the job gets the terminal, then goes on.
void continueinforeground(int /*signo*/) {
  if (shelljob > 0) {
    ::tcsetpgrp(STDIN_FILENO, shelljob);
    ::kill(-shelljob, SIGCONT);
  }
}

[[noreturn]] void execute(char* const* argv) {
  ::execvp(argv[0], argv);
  ::_exit(127);
}

void tell(int report, pid_t program) {
  if (report >= 0) (void)!::write(report, &program, sizeof program);
}

[[noreturn]] void endlike(int status) {
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

void asfromashell() {
  for (int signo = 1; signo < NSIG; ++signo) ::signal(signo, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const rlimit nocore{0, 0};
  ::setrlimit(RLIMIT_CORE, &nocore);
}

void runasjob(char* const* argv, bool foreground, int report) {
  struct sigaction hangup {};
  ::sigaction(SIGHUP, nullptr, &hangup);  // the job's, which the caller may have set to ignore
  ::signal(SIGHUP, SIG_IGN);
  ::signal(SIGTTOU, SIG_IGN);
  // `bg` and `fg` are taken before the job starts, so that no test's signal can find the shell
  // without them and end it.
  ::signal(SIGUSR1, continueinbackground);
  ::signal(SIGUSR2, continueinforeground);
  const pid_t job = ::fork();
  if (job < 0) ::_exit(126);
  if (job == 0) {
    ::setpgid(0, 0);
    if (foreground) ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::signal(SIGTTOU, SIG_DFL);  // an ignored signal stays ignored across exec; a caught one not
    ::sigaction(SIGHUP, &hangup, nullptr);
    execute(argv);
  }
  ::setpgid(job, job);
  if (foreground) ::tcsetpgrp(STDIN_FILENO, job);
  shelljob = job;
  tell(report, job);
  for (;;) {
    int status = 0;
    if (::waitpid(job, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      ::_exit(126);
    }
    if (WIFSTOPPED(status)) {
      if (!foreground) {
        ::kill(job, SIGKILL);
        ::_exit(125);
      }
      ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
      const char signal = static_cast<char>(WSTOPSIG(status));
      if (report >= 0) (void)!::write(report, &signal, 1);
      continue;
    }
    endlike(status);
  }
}

void runwithoutcontrollingterminal(char* const* argv, int report) {
  const pid_t program = ::fork();
  if (program < 0) ::_exit(126);
  if (program == 0) {
    if (::setsid() < 0) ::_exit(126);
    execute(argv);
  }
  tell(report, program);
  if (report >= 0) ::close(report);
  int status = 0;
  while (::waitpid(program, &status, 0) < 0) {
    if (errno != EINTR) ::_exit(126);
  }
  endlike(status);
}
