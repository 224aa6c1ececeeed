// A terminal session for tests: the program started on a new pseudo-terminal in one of the ways
// a user starts it, the keys a user types, and what the test can see: the screen, the
// terminal's mode, the process's state and its status. A test derives from `Terminal` (or a
// parameterized class over it) and calls `start` first. Every wait ends at a deadline, and a
// failure shows what the screen showed; whatever the test leaves running is ended with it.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <string>
#include <vector>

#include "dialoguetext.hpp"

inline const std::string clearsequence = "\x1b[H\x1b[2J";
inline const std::string reportend = reportending();

// How long each wait for a state may take: far longer than any takes on a loaded machine.
inline constexpr int deadlineseconds = 10;

// Whether two modes are the same in every flag word and control character.
bool samemode(const termios& a, const termios& b);

// Whether the terminal on `fd` has `mode` right now.
bool hasmode(int fd, const termios& mode);

// What differs between the modes `want` and `now`: each flag word with the flags set or cleared
// in `now` (by name where they have a well-known one), and each control character with both
// values; empty when they are the same.
std::string modedifference(const termios& want, const termios& now);

// How a status that waitpid gave reads: "exited with 2", "ended by signal 3 (Quit)".
std::string describestatus(int status);

// The mode the wait puts on over the user's `mode`: no line editing, no echo, no flow control,
// and a read that waits for one byte (stty -icanon -echo -ixon min 1 time 0); all else as the
// user set it.
termios waitmodeover(termios mode);

// Preparations for `start`, run in the child before the program: standard output to /dev/null;
// hang-ups ignored, as under `nohup` or `trap '' HUP`; reads from the background ignored
// (`trap '' TTIN`), which makes them fail rather than stop; and, for `launch::direct`, the
// terminal's foreground given to a process group of its own, which reads the terminal until it
// goes, so that the program runs in the background of its own terminal, in an orphaned process
// group whose reads fail.
void outputtonull();
void ignorehangups();
void ignorebackgroundreads();
void foregroundtoanother();

// Whether the process `who` is still there: neither gone nor ended and waiting to be reaped.
bool runs(pid_t who);

class Terminal : public testing::Test {
 public:
  // `direct` runs the program as a terminal window's first program: it leads the terminal's
  // session, so its process group is orphaned and the kernel drops the stops sent to it.
  // `outputpipe` writes to a pipe (`pipeout`) and reads the terminal; `inputpipe` reads
  // `pipedinput` from a pipe, and `closedinput` starts with standard input
  // closed and its output in a pipe (`pipeout`), each with the terminal still the controlling
  // one. A background job reads `pipedinput` and writes to a pipe, or with
  // `backgroundjobtoterminal` to the terminal; with `backgroundjobonterminal` it reads the
  // terminal too. `foregroundjob` runs it as a job-control shell's job (`fg` and `bg` below),
  // `nocontrollingterminal` as `setsid -w` does (tests/jobshell.hpp).
  enum class launch {
    direct,
    outputpipe,
    inputpipe,
    closedinput,
    foregroundjob,
    backgroundjob,
    backgroundjobtoterminal,
    backgroundjobonterminal,
    nocontrollingterminal
  };

 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program on a new terminal. `prepare` runs in the child just before, with the
  // terminal as its standard streams; one that does not return runs in the program's place.
  // Call it inside ASSERT_NO_FATAL_FAILURE, so that a failed start ends the test.
  void start(launch how = launch::direct, void (*prepare)() = nullptr);

  // Makes the next `start` run the program under `command` (its words; the program's path
  // follows them), such as a tracer's (tests/tracedrun.hpp).
  void startunder(std::vector<std::string> command);

  // Sends `signo` to `who`, a process this test started: never to a process id that is not one
  // (kill(-1) would signal every process the test may signal, every one on the machine as root).
  testing::AssertionResult sendsignal(pid_t who, int signo);

  // The small shell's job control: `bg`, and `fg`.
  testing::AssertionResult bg();
  testing::AssertionResult fg();
  // `fg`, then waits until the job runs in the foreground and waits again (sleeps): the wait's
  // mode may be on already, and a key typed before would go to the shell; a stop typed while the
  // program is still coming back from the last one lands before its handler is back, and stops
  // it as the system's default does, in whatever mode the terminal has.
  bool foreground();

  void type(const std::string& text);
  // Waits until the terminal holds `bytes` typed bytes that no program has read. Typed while
  // the program is stopped, a key is queued (`queued(size)`) before it runs again, and taken once
  // `queued(0)` holds after it does; typed while it runs, the key may not have reached the
  // terminal's queue yet when that queue is seen empty.
  bool queued(int bytes);

  // Hands `text` to the program as a terminal hands over a paste: in pieces of `piece` bytes,
  // `gapmilliseconds` apart, each as fast as the terminal takes it, while what the screen shows
  // (the echo of a paste at a prompt) is read. Fails with how far it got when the terminal takes
  // nothing for two seconds: nobody reads it any more.
  testing::AssertionResult paste(const std::string& text, std::size_t piece, int gapmilliseconds);

  // Reads the screen until `text` shows.
  bool shows(const std::string& text);

  // Polls the terminal's mode until `test` holds.
  template <class Test>
  bool modebecomes(Test test) {
    return within([&] {
      termios now{};
      return ::tcgetattr(slave, &now) == 0 && test(now);
    });
  }
  // Whether the wait's mode comes on: no line editing and no echo.
  bool waitingforkey();
  // Whether the terminal comes back to the mode it had before the program; a failure says what
  // differs.
  testing::AssertionResult modeunchanged();

  // Waits until the program is stopped, and when it runs as a job, until the shell has taken
  // the terminal back, so that a `bg` or `fg` comes after that; whether so. The system shows a
  // tracer's stops of a running program as stops too: the shell's taking the terminal back is
  // what tells a job's own stop.
  bool stopped();
  // For a job (`foregroundjob`): waits until its shell has seen it stop `count` times since it
  // started, and taken the terminal back; whether so (false at once once the job has ended).
  // Unlike the process's state, this tells a stop that comes after a continue from the stop
  // before it.
  bool stopsreach(int count);

  // Whether the child has ended; its status is kept for `finish`.
  bool hasended();
  // Whether the program is still running after `milliseconds`: for what must not happen.
  bool stillrunning(int milliseconds);
  // The child's status once it has ended; -1, with the screen in the failure, if it does not end.
  int finish();
  // Whether the program ends with exit status `expected`.
  testing::AssertionResult endswith(int expected);
  // Whether the program ends by signal `signo`: by its own status, or, run by a launcher (a job,
  // `setsid -w`), by the launcher's, 128 plus the signal, as a shell reports it.
  testing::AssertionResult endsbysignal(int signo);

  // What is still queued on the terminal for the next program to read. The reads never wait,
  // whatever mode a program left running on the terminal sets meanwhile.
  std::string leftoverinput();

  // At the wait of a job (`foregroundjob`): stops it, types `key` while it is stopped, brings it
  // back, and waits until it has read the key, so that the wait is dropping what follows it.
  // Call it inside ASSERT_NO_FATAL_FAILURE, like `start`.
  void keytakenatthewait(const std::string& key);

  // Answers the count prompt with 0, so that the report and the wait follow at once; with
  // `outputredirected`, once the screen is cleared, for the screen shows nothing else. Call it
  // inside ASSERT_NO_FATAL_FAILURE, like `start`.
  void runtothewait(bool outputredirected = false);

  // The terminal goes away, as its window closes (the master side closed) or, with `linedrops`,
  // as its line hangs up. Empty when it went; else why it cannot go that way here, for a skip.
  std::string goaway(bool linedrops);

  // Polls `done` every 10 ms until it holds, within the deadline; whether it came.
  template <class Done>
  static bool within(Done done) {
    for (int i = 0; i < deadlineseconds * 100; ++i) {
      if (done()) return true;
      pause(10);
    }
    return done();
  }
  static void pause(int milliseconds);

  pid_t pid = -1;      // the child the test started
  pid_t program = -1;  // the program itself: the child, or its job when run as one
  int master = -1, slave = -1, pipeout = -1;
  int stopreports = -1;   // the job shell's account of the job's stops
  std::string stopstold;  // the signal of each stop told so far
  bool ended = false;
  int endstatus = 0;
  termios before{};  // the terminal's mode as the program found it
  std::string screen;
  std::string pipedinput;

 private:
  std::vector<std::string> under;  // the command words of `startunder`, then the program's
};
