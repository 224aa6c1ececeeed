// Random sessions at a terminal, many events at once: marks typed in pieces, ahead of their
// prompts and pasted, stops with `fg` and `bg`, a mode set while stopped, resizes, Ctrl-S and
// Ctrl-Q, then one of the ways a session ends. Each session runs against the program on a
// pseudo-terminal (the `Terminal` fixture, and the job shell of tests/jobshell.hpp) and against
// the model of what the manual promises (tests/sessionmodel.hpp), checked after every event and
// at the end: the prompt or the report that shows, the output byte for byte where it goes to a
// pipe, the terminal's mode, how the program ends, that nothing of it is left running, and what
// the next reader of the terminal gets.
//
// RapidCheck draws the sessions from a fresh seed each run (it prints it as the test starts)
// and shrinks a failing one to the fewest events that still fail; it then prints the events in
// the order they ran, the ending, the model's state and what was seen at the failing check,
// and, as the test program ends, the RC_PARAMS that replays it.
#pragma once

#include "rowname.hpp"
#include "terminalsession.hpp"

// A launch way of the fixture, and how a run's sessions there are drawn.
struct sessionway {
  const char* name;
  Terminal::launch how;
  bool gaps;  // typed in pieces with pauses between them, in real time
  int cases;  // the sessions one run draws
};
using rows::operator<<;  // where GoogleTest looks for a printer of the rows

// Draws and checks `way.cases` random sessions, the test that calls it failing with the first
// that fails, shrunk.
void checkrandomsessions(const sessionway& way);
