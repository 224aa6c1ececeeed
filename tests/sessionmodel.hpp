// What the manual promises of a session at a terminal, as a model that a random session is checked
// against (tests/session_test.cpp): which prompt shows, the marks taken so far, the mode the
// terminal must have, and how the program ends. Pure: no terminal, no process.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

// What the program has made of the input the terminal has handed it: whole lines, as a pipe
// would hand them over, and whether the input has ended (Ctrl-D at a line's start).
struct dialogueprogress {
  int count = 0;             // the count as read, after the table's cap; 0 when none was read
  std::vector<float> marks;  // the marks of the prompts passed so far, 0 for one that failed
  int prompt = 0;            // the prompt waited at: 0 the count's, k mark k's; -1 at the wait
  bool somereadfailed = false;
  // At the wait, the whole lines the program never read: the terminal hands over a line at a
  // time, and the dialogue ended before it needed these, so they wait on the terminal.
  std::string unread;
};

dialogueprogress progress(const std::string& delivered, bool inputended);

struct sessionmodel {
  bool job = false;          // run as a job-control shell's job, which stops and goes on
  bool outputpiped = false;  // standard output a pipe, the prompts and the report read there
  bool controlling = true;   // the terminal is the program's controlling terminal
  bool gaps = false;         // what is typed comes in pieces with pauses between them
  termios usermode{};        // the mode the terminal must have at a prompt and at the end
  std::string delivered;     // the whole lines typed so far
  std::string pending;       // typed after the last line's end
  bool inputended = false;
  int stops = 0;  // the job's stops so far, as its shell tells them

  dialogueprogress now() const { return progress(delivered, inputended); }
  // Whether the dialogue is over and the final wait for a key has begun.
  bool atthewait() const { return now().prompt < 0; }
  // What was typed before the wait began and is still on the terminal: lines the dialogue did
  // not need, and what follows the last line's end (the end of a bracketed paste, say). The wait
  // takes it as its key, and has ended when there is any.
  std::string typedahead() const {
    const dialogueprogress p = now();
    return p.prompt < 0 ? p.unread + pending : "";
  }
  bool keytypedahead() const { return !typedahead().empty(); }
  // Takes `text` as typed: its whole lines are delivered, the rest waits for a line's end.
  void typed(const std::string& text);
};

// The model's state, for a failing session's report.
std::string describe(const sessionmodel& model);

// `text` with its control characters shown as C escapes, for reports.
std::string visible(const std::string& text);
