// The launchers a terminal test starts the program under, in the child that leads the terminal's
// session: a small job-control shell, and a launcher that leaves the program no controlling
// terminal (`setsid -w`). Each tells the test the program's process id on `report` (when it is
// not -1), and ends with the program's status, or 128 plus the signal that ended it.
#pragma once

#include <sys/types.h>

// Gives the calling process what a program inherits from a shell: default signal actions,
// nothing blocked, and no core files from the signals that would write one.
void asfromashell();

// Runs `argv` as a shell runs a job: in a process group of its own, with this process, its
// parent, in the same session, so that job-control stops take effect. A foreground job owns the
// terminal; a background one does not. When a foreground job stops, the shell takes the terminal
// back, but leaves its mode as the job left it; SIGUSR1 to the shell is then `bg`, and SIGUSR2
// `fg`. The shell survives a hang-up; it ends with 125 if a background job stopped for touching
// the terminal. Each stop of a foreground job is told on `report` too, as one byte: the signal.
[[noreturn]] void runasjob(char* const* argv, bool foreground, int report);

// Runs `argv` in a new session that has no controlling terminal, its standard streams still on
// the terminal, as `setsid -w` does: no job control and no signal of the terminal's keys
// reaches it.
[[noreturn]] void runwithoutcontrollingterminal(char* const* argv, int report);
