// Faults put into one system call of a run with strace: a first run, traced, shows the calls;
// the test picks one by its place among the calls of its name, and a second run has strace make
// that call fail, come up short, or deliver a signal as it is made.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Why strace cannot put faults in here; empty when it can. A test skips with it.
const std::string& whynostrace();

// A system call as a trace shows it: its line, and its name with its place among the calls of
// that name as strace counts them, "<name>:when=<place>", as an injection names it.
struct tracedcall {
  std::string line;
  std::string name;
  int place;
  std::string call;
};

// Every call in the trace at `tracefile`, in order.
std::vector<tracedcall> tracedcalls(const std::string& tracefile);

// The first call in the trace whose line holds `marker`; empty when there is none.
std::string findcall(const std::string& tracefile, const std::string& marker);

// The command words that trace the calls `calls` (a name, a /regex, or empty for all) into
// `tracefile`; `apart` (-DD) keeps the tracer out of the program's process group and session,
// so that a shell's job is the program itself.
std::vector<std::string> tracing(const std::string& tracefile, const std::string& calls,
                                 bool apart);

// The command words that make `call` ("<name>:when=<place>", as `tracedcall` names it, which
// may be followed by "+<step>" for that call and every step-th after it) do `fault` (as strace
// names it: "error=EIO", "retval=3", "signal=SIGCONT").
std::vector<std::string> faulting(const std::string& call, const std::string& fault, bool apart);

// The process tracing `who`, as the system tells it; 0 when none is seen.
pid_t tracerof(pid_t who);
