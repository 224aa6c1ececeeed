#include "randomsession.hpp"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/state.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "dialoguetext.hpp"
#include "platform/waitburst.hpp"
#include "processstate.hpp"
#include "propertycheck.hpp"
#include "ptyio.hpp"
#include "sessionmodel.hpp"
#include "terminalsession.hpp"

namespace {

// The program on a new terminal, for one session: the `Terminal` fixture used as an object, and
// what a check needs to report what it saw.
class Session : public Terminal {
 public:
  void TestBody() override {}

  // Starts the program in `how`; false when it cannot be had here.
  bool begin(launch how) {
    Terminal::SetUp();
    if (testing::Test::IsSkipped()) return false;
    start(how);
    return !HasFatalFailure();
  }
  // Whatever ends the session, a failed check among them, ends what it started.
  ~Session() override { Terminal::TearDown(); }

  // The terminal's screen and, where the output goes to a pipe, that output, read until `text`
  // shows in the output where the dialogue is written; a prompt as a whole one, not the tail of
  // one with a longer number.
  bool outputshows(const sessionmodel& m, const std::string& text) {
    return within([&] {
      readsome(master, screen, 0);
      if (m.outputpiped) readsome(pipeout, output, 0);
      const std::string& where = m.outputpiped ? output : screen;
      for (std::size_t at = where.find(text); at != std::string::npos;
           at = where.find(text, at + 1)) {
        const bool digits = text[0] >= '0' && text[0] <= '9';
        if (!digits || at == 0 || where[at - 1] < '0' || where[at - 1] > '9') return true;
      }
      return false;
    });
  }

  // What was seen, for a failure's report.
  std::string seen() const {
    std::string what = "; the screen showed \"" + visible(tail(screen)) + "\"";
    if (pipeout >= 0) what += "; the output pipe held \"" + visible(tail(output)) + "\"";
    return what;
  }

  static std::string tail(const std::string& text) {
    return text.size() > 600 ? "..." + text.substr(text.size() - 600) : text;
  }

  // How the terminal's mode now differs from `want`.
  std::string modenow(const termios& want) {
    termios now{};
    if (::tcgetattr(slave, &now) != 0) return "unreadable";
    return modedifference(want, now);
  }

  // Types `text` in `pieces` pieces (one or more), `gap` milliseconds apart.
  void typeinpieces(const std::string& text, std::size_t pieces, int gap) {
    const std::size_t each = std::max<std::size_t>(1, (text.size() + pieces - 1) / pieces);
    for (std::size_t at = 0; at < text.size(); at += each) {
      if (at > 0 && gap > 0) pause(gap);
      type(text.substr(at, each));
    }
  }

  using Terminal::before;
  using Terminal::bg;
  using Terminal::endsbysignal;
  using Terminal::endswith;
  using Terminal::fg;
  using Terminal::foreground;
  using Terminal::goaway;
  using Terminal::leftoverinput;
  using Terminal::master;
  using Terminal::modebecomes;
  using Terminal::paste;
  using Terminal::pause;
  using Terminal::pipedinput;
  using Terminal::pipeout;
  using Terminal::program;
  using Terminal::screen;
  using Terminal::sendsignal;
  using Terminal::slave;
  using Terminal::stopsreach;
  using Terminal::type;
  using Terminal::within;

  std::string output;  // what the program wrote into its output pipe
};

// The mode the final wait puts on over the user's: on a terminal that is not the controlling one,
// the keys that signal are keys too.
termios waitmodefor(const sessionmodel& m) {
  termios mode = waitmodeover(m.usermode);
  if (!m.controlling) mode.c_lflag &= static_cast<tcflag_t>(~ISIG);
  return mode;
}

// Fails the session with what failed, the model's state and what was seen. Each failure is
// also written out as it happens: a session that fails only now and then would not show it
// again when RapidCheck runs it once more to report it.
[[noreturn]] void sessionfailed(const sessionmodel& m, const Session& s, const std::string& what) {
  const std::string message = what + "; " + describe(m) + s.seen();
  std::fprintf(stderr, "a session failed: %s\n", message.c_str());
  RC_FAIL(message);
}

// Waits for the state the model is in after an event, and checks it: the prompt the dialogue
// waits at, with the terminal in the user's mode, the program asleep in its read; or the report,
// whole, and the wait in its mode.
void settle(const sessionmodel& m, Session& s) {
  const dialogueprogress p = m.now();
  if (p.prompt >= 0) {
    const std::string text = p.prompt == 0 ? countprompt : prompt(p.prompt);
    if (!s.outputshows(m, text)) sessionfailed(m, s, "the prompt \"" + text + "\" did not show");
    if (!s.within([&] { return processstate(s.program) == 'S'; })) {
      sessionfailed(m, s, "the program did not wait at its prompt");
    }
    if (!hasmode(s.slave, m.usermode)) {
      sessionfailed(m, s, "at a prompt the mode is not the user's: " + s.modenow(m.usermode));
    }
    return;
  }
  if (!s.outputshows(m, reportending())) sessionfailed(m, s, "the report did not show");
  const termios wait = waitmodefor(m);
  if (!m.keytypedahead() &&
      !s.modebecomes([&](const termios& now) { return samemode(now, wait); })) {
    sessionfailed(m, s, "the wait's mode did not come on: " + s.modenow(wait));
  }
  if (m.outputpiped) {
    if (s.output != wholerun(p.marks)) {
      sessionfailed(m, s, "the output is not \"" + visible(wholerun(p.marks)) + "\"");
    }
  } else {
    const std::string lastprompt = p.count > 0 ? prompt(p.count) : countprompt;
    const std::string report = crlf(::report(p.marks));
    const std::size_t at = s.screen.rfind(report);
    if (at == std::string::npos || at + report.size() != s.screen.size() ||
        s.screen.rfind(lastprompt) > at) {
      sessionfailed(
          m, s,
          "the screen does not end with the last prompt's line, then \"" + visible(report) + "\"");
    }
  }
}

using sessioncommand = rc::state::Command<sessionmodel, Session>;

// Gaps between pieces, in sessions that type in real time; none in the others.
int drawgap(const sessionmodel& m, int longest) {
  return m.gaps ? *anyin(0, longest + 1) : 0;
}

// A number's text as a user may type it at the count prompt.
std::string drawcount() {
  return *rc::gen::oneOf(
      rc::gen::map(anyin(0, 6), [](int n) { return std::to_string(n); }),
      rc::gen::element<std::string>("-3", "010", "0x3", "3.5", "+2", "150", "40000", "x", "0x"));
}

// A mark's text, good or bad, short or long.
std::string drawmark() {
  return *rc::gen::oneOf(
      rc::gen::map(anyin(0, 1000),
                   [](int n) { return std::to_string(n / 10) + "." + std::to_string(n % 10); }),
      rc::gen::element<std::string>("70", "85.5", "90", ".5", "5.", "1e3", "1E-2", "-x", "85,5",
                                    "1e", "abc", "0x1A", "123456789012345678901234567890", "1e99",
                                    "-0"));
}

// One line of numbers separated by blanks: the first for the prompt showing, the rest typed
// ahead for the prompts after it.
std::string drawline(const sessionmodel& m) {
  const int numbers = *anyin(1, 4);
  std::string line;
  for (int i = 0; i < numbers; ++i) {
    line += (i > 0 ? " " : "") + (i == 0 && m.now().prompt == 0 ? drawcount() : drawmark());
  }
  return line;
}

struct TypeLine : sessioncommand {
  std::string text;
  std::size_t pieces;
  int gap;
  explicit TypeLine(const sessionmodel& m)
      : text(drawline(m) + "\n"), pieces(*anyin<std::size_t>(1, 4)), gap(drawgap(m, 150)) {}
  void checkPreconditions(const sessionmodel& m) const override { RC_PRE(!m.atthewait()); }
  void apply(sessionmodel& m) const override { m.typed(text); }
  void run(const sessionmodel& m, Session& s) const override {
    s.typeinpieces(text, pieces, gap);
    settle(nextState(m), s);
  }
  void show(std::ostream& os) const override {
    os << "type \"" << visible(text) << "\" in " << pieces << " pieces " << gap << " ms apart";
  }
};

struct Paste : sessioncommand {
  std::string text;
  int piece, gap;
  explicit Paste(const sessionmodel& m) : piece(*anyin(4, 64)), gap(drawgap(m, 60)) {
    const bool bracketed = *rc::gen::arbitrary<bool>();
    const int lines = *anyin(2, 5);
    if (bracketed) text = "\x1b[200~";
    for (int i = 0; i < lines; ++i) text += drawline(m) + "\n";
    if (bracketed) text += "\x1b[201~";
  }
  void checkPreconditions(const sessionmodel& m) const override { RC_PRE(!m.atthewait()); }
  void apply(sessionmodel& m) const override { m.typed(text); }
  void run(const sessionmodel& m, Session& s) const override {
    if (!s.paste(text, static_cast<std::size_t>(piece), gap)) {
      sessionfailed(m, s, "the paste was not taken");
    }
    settle(nextState(m), s);
  }
  void show(std::ostream& os) const override {
    os << "paste \"" << visible(text) << "\" in pieces of " << piece << " bytes " << gap
       << " ms apart";
  }
};

// The line typed so far, ended: Enter; or, with none, the input: Ctrl-D.
struct EndLineOrInput : sessioncommand {
  explicit EndLineOrInput(const sessionmodel& /*m*/) {}
  void checkPreconditions(const sessionmodel& m) const override { RC_PRE(!m.atthewait()); }
  void apply(sessionmodel& m) const override {
    if (m.pending.empty()) {
      m.inputended = true;
    } else {
      m.typed("\n");
    }
  }
  void run(const sessionmodel& m, Session& s) const override {
    s.type(m.pending.empty() ? "\x04" : "\n");
    settle(nextState(m), s);
  }
  void show(std::ostream& os) const override { os << "Enter, or Ctrl-D on an empty line"; }
};

// A stop: Ctrl-Z, SIGTSTP or SIGSTOP; while stopped, a mode set with stty, or a line typed
// ahead; then `fg`, or `bg` (the program stops again as it reads the terminal) and `fg`.
struct Stop : sessioncommand {
  enum kind { ctrlz, sigtstp, sigstop } how;
  bool thenbg, stty, typeahead;
  std::string line;
  explicit Stop(const sessionmodel& m)
      : how(*rc::gen::element(ctrlz, sigtstp, sigstop)),
        thenbg(*rc::gen::arbitrary<bool>()),
        stty(*rc::gen::arbitrary<bool>()),
        typeahead(!m.atthewait() && *rc::gen::arbitrary<bool>()),
        line(typeahead ? drawline(m) + "\n" : "") {}
  void checkPreconditions(const sessionmodel& m) const override {
    RC_PRE(m.job && !m.keytypedahead());
    RC_PRE(!typeahead || !m.atthewait());
  }
  void apply(sessionmodel& m) const override {
    m.stops += thenbg ? 2 : 1;
    if (stty) m.usermode.c_lflag ^= ECHOCTL;
    m.typed(line);
  }
  void run(const sessionmodel& m, Session& s) const override {
    if (how == ctrlz) {
      s.type("\x1a");
    } else if (!s.sendsignal(s.program, how == sigtstp ? SIGTSTP : SIGSTOP)) {
      sessionfailed(m, s, "the stop could not be sent");
    }
    if (!s.stopsreach(m.stops + 1)) sessionfailed(m, s, "the program did not stop");
    // Every stop leaves the user's mode, but SIGSTOP at the wait, which cannot be caught.
    const termios atstop = how == sigstop && m.atthewait() ? waitmodefor(m) : m.usermode;
    if (!s.modebecomes([&](const termios& now) { return samemode(now, atstop); })) {
      sessionfailed(m, s, "stopped in another mode: " + s.modenow(atstop));
    }
    const sessionmodel after = nextState(m);
    if (stty && ::tcsetattr(s.slave, TCSANOW, &after.usermode) != 0) {
      sessionfailed(m, s, "stty could not set the mode");
    }
    if (typeahead) s.type(line);
    if (thenbg) {
      termios left{};
      ::tcgetattr(s.slave, &left);
      if (!s.bg()) sessionfailed(m, s, "bg could not be sent");
      if (!s.stopsreach(m.stops + 2)) {
        sessionfailed(m, s, "in the background, the program did not stop at its read");
      }
      if (!hasmode(s.slave, left)) {
        sessionfailed(m, s, "the mode was changed from the background: " + s.modenow(left));
      }
    }
    if (!s.foreground()) sessionfailed(m, s, "fg did not bring the program back");
    settle(after, s);
  }
  void show(std::ostream& os) const override {
    static const char* const names[] = {"Ctrl-Z", "SIGTSTP", "SIGSTOP"};
    os << names[how] << (stty ? ", stty echoctl turned over" : "")
       << (typeahead ? ", type \"" + visible(line) + "\"" : "") << (thenbg ? ", bg" : "") << ", fg";
  }
};

struct Resize : sessioncommand {
  unsigned short rows, columns;
  explicit Resize(const sessionmodel& /*m*/)
      : rows(static_cast<unsigned short>(*anyin(5, 80))),
        columns(static_cast<unsigned short>(*anyin(10, 200))) {}
  void checkPreconditions(const sessionmodel& m) const override { RC_PRE(!m.keytypedahead()); }
  void run(const sessionmodel& m, Session& s) const override {
    const winsize size{rows, columns, 0, 0};
    if (::ioctl(s.master, TIOCSWINSZ, &size) != 0) sessionfailed(m, s, "no resize");
    settle(m, s);
  }
  void show(std::ostream& os) const override { os << "resize to " << columns << "x" << rows; }
};

// Ctrl-S, then Ctrl-Q: the terminal's output stops and goes on; neither reaches the program.
struct FlowControl : sessioncommand {
  int gap;
  explicit FlowControl(const sessionmodel& m) : gap(drawgap(m, 200)) {}
  void checkPreconditions(const sessionmodel& m) const override {
    RC_PRE(!m.atthewait() && (m.usermode.c_iflag & IXON) != 0);
  }
  void run(const sessionmodel& m, Session& s) const override {
    s.type("\x13");
    if (gap > 0) Session::pause(gap);
    s.type("\x11");
    settle(m, s);
  }
  void show(std::ostream& os) const override { os << "Ctrl-S, Ctrl-Q " << gap << " ms later"; }
};

// How a session ends, after its events: at the wait (reached first with Enter and Ctrl-D where
// the dialogue still runs) by a key, a key in pieces, a paste or a key held down, or by a key or
// a paste and then, while the wait drops what follows it, a stop (SIGSTOP, then `fg`, `bg` or
// SIGCONT) or the window closed; by a key that signals, or a signal sent, there or at a prompt;
// by the window closed at the wait; or by what was typed ahead of the wait, its key.
struct ending {
  enum kind {
    key,
    keyinpieces,
    paste,
    heldkey,
    stopinthedrop,
    closedinthedrop,
    ctrlc,
    ctrlbackslash,
    sigterm,
    sighup,
    closed,
    typedahead
  };
  enum resumption { byfg, bybg, bysigcont };
  kind how;
  std::string bytes;  // the key's, or the paste's
  bool atthewait = true;
  int gap = 0;    // between the pieces, or before the stop or the closing
  int piece = 0;  // the bytes of each piece of a paste
  resumption resume = byfg;
};

std::ostream& operator<<(std::ostream& os, const ending& e) {
  static const char* const names[] = {"a key",
                                      "a key in pieces",
                                      "a paste",
                                      "a key held down",
                                      "a key",
                                      "a key",
                                      "Ctrl-C",
                                      "Ctrl-\\",
                                      "SIGTERM",
                                      "SIGHUP",
                                      "the window closed",
                                      "the key typed ahead"};
  static const char* const resumptions[] = {"fg", "bg", "SIGCONT"};
  os << "end by " << names[e.how];
  if (!e.bytes.empty()) os << " \"" << visible(e.bytes) << "\"";
  if (e.how == ending::paste) {
    os << ", in pieces of " << e.piece << " bytes " << e.gap << " ms apart";
  } else if (e.how == ending::keyinpieces) {
    os << ", in pieces " << e.gap << " ms apart";
  } else if (e.how == ending::stopinthedrop) {
    os << ", then SIGSTOP " << e.gap << " ms later, then " << resumptions[e.resume];
  } else if (e.how == ending::closedinthedrop) {
    os << ", then the window closed " << e.gap << " ms later";
  }
  return os << (e.atthewait ? ", at the wait" : ", wherever the session stands");
}

// The fewest bytes that make a paste, in one piece.
constexpr int longerthanakey = static_cast<int>(platform::keybytes) + 1;

rc::Gen<ending> endings(const sessionmodel& m) {
  if (m.keytypedahead()) return rc::gen::just(ending{ending::typedahead, m.typedahead()});
  std::vector<ending::kind> kinds = {ending::key,           ending::keyinpieces, ending::ctrlc,
                                     ending::ctrlbackslash, ending::sigterm,     ending::sighup};
  if (m.gaps) kinds.insert(kinds.end(), {ending::paste, ending::heldkey});
  if (m.job) kinds.push_back(ending::stopinthedrop);
  if (m.controlling) kinds.insert(kinds.end(), {ending::closed, ending::closedinthedrop});
  return rc::gen::exec([=] {
    ending e{*rc::gen::elementOf(kinds), ""};
    switch (e.how) {
      case ending::key:
        e.bytes = *rc::gen::element<std::string>("k", "\r", "\x1b", "\x1b[A", "\x1b[1;5C",
                                                 "\xc3\xa9", "\xe2\x82\xac", "\x13", "\x11");
        break;
      case ending::keyinpieces:
        e.bytes = *rc::gen::element<std::string>("\x1b[A", "\x1b[1;5C", "\xe2\x82\xac");
        // Well within the key's pause, which must not end the wait between its pieces.
        e.gap = m.gaps ? *anyin(1, platform::keypausemilliseconds / 4) : 1;
        break;
      case ending::paste:
        // Its first piece longer than a key, its pieces well within the paste's pause.
        e.piece = *anyin(longerthanakey, 64);
        e.bytes = std::string(static_cast<std::size_t>(*anyin(longerthanakey, 120)), 'p');
        e.gap = *anyin(0, 3 * platform::pastepausemilliseconds / 5);
        break;
      case ending::stopinthedrop:
      case ending::closedinthedrop:
        // A key, or a paste, whose drop lasts the paste's pause.
        e.bytes = *rc::gen::element<std::string>("k", "\x1b[A", std::string(40, 'p'));
        e.gap = drawgap(m, 50);
        e.resume = *rc::gen::element(ending::byfg, ending::bybg, ending::bysigcont);
        break;
      default:
        break;
    }
    // Where the terminal is the controlling one, the keys that signal do so at a prompt too.
    const bool signals = e.how == ending::ctrlc || e.how == ending::ctrlbackslash ||
                         e.how == ending::sigterm || e.how == ending::sighup;
    if (signals && (m.controlling || e.how == ending::sigterm || e.how == ending::sighup)) {
      e.atthewait = *rc::gen::arbitrary<bool>();
    }
    return e;
  });
}

// Brings the dialogue to the wait as a user would: Enter for a line begun, Ctrl-D for the rest.
void towait(sessionmodel& m, Session& s) {
  while (!m.atthewait()) {
    const EndLineOrInput step(m);
    step.run(m, s);
    step.apply(m);
  }
}

void finish(const ending& e, sessionmodel m, Session& s) {
  if (e.atthewait) towait(m, s);
  const std::size_t shown = s.screen.size();
  int signo = 0;  // the signal it must end by; 0 for an exit
  switch (e.how) {
    case ending::typedahead:
      break;
    case ending::key:
      s.type(e.bytes);
      break;
    case ending::keyinpieces:
      s.type(e.bytes.substr(0, 1));
      Session::pause(e.gap);
      s.type(e.bytes.substr(1));
      break;
    case ending::paste:
      if (!s.paste(e.bytes, static_cast<std::size_t>(e.piece), e.gap)) {
        sessionfailed(m, s, "the paste was not taken");
      }
      break;
    case ending::heldkey:
      // Repeating well within the key's pause, as a held key does.
      for (int i = 0; i < 30; ++i) {
        s.type("k");
        Session::pause(platform::keypausemilliseconds / 5);
      }
      break;
    case ending::stopinthedrop:
      s.type(e.bytes);
      Session::pause(e.gap);
      if (!s.sendsignal(s.program, SIGSTOP)) sessionfailed(m, s, "SIGSTOP could not be sent");
      if (!s.stopsreach(m.stops + 1)) sessionfailed(m, s, "SIGSTOP did not stop the program");
      if (e.resume == ending::byfg) {
        if (!s.fg()) sessionfailed(m, s, "fg could not be sent");
      } else {
        if (!(e.resume == ending::bybg ? s.bg() : s.sendsignal(s.program, SIGCONT))) {
          sessionfailed(m, s, "the program could not be sent on");
        }
        // In the background it may stop once more, for the terminal: it is then brought back.
        if (s.stopsreach(m.stops + 2) && !s.fg()) sessionfailed(m, s, "fg could not be sent");
      }
      break;
    case ending::ctrlc:
    case ending::ctrlbackslash:
      s.type(e.how == ending::ctrlc ? "\x03" : "\x1c");
      // On a terminal apart from the program, they are keys at the wait.
      if (m.controlling) signo = e.how == ending::ctrlc ? SIGINT : SIGQUIT;
      break;
    case ending::sigterm:
    case ending::sighup:
      signo = e.how == ending::sigterm ? SIGTERM : SIGHUP;
      if (!s.sendsignal(s.program, signo)) sessionfailed(m, s, "the signal could not be sent");
      break;
    case ending::closedinthedrop:
    case ending::closed: {
      if (e.how == ending::closedinthedrop) {
        s.type(e.bytes);
        Session::pause(e.gap);
      }
      const std::string why = s.goaway(false);
      if (!why.empty()) sessionfailed(m, s, why);
      const testing::AssertionResult ended = s.endsbysignal(SIGHUP);
      if (!ended) sessionfailed(m, s, ended.message());
      return;
    }
  }
  const int status = m.now().somereadfailed || !m.atthewait() ? 1 : 0;
  const testing::AssertionResult ended = signo != 0 ? s.endsbysignal(signo) : s.endswith(status);
  if (!ended) sessionfailed(m, s, ended.message());
  if (!s.within([&] { return !runs(s.program); })) sessionfailed(m, s, "the program still runs");
  if (!s.modebecomes([&](const termios& now) { return samemode(now, m.usermode); })) {
    sessionfailed(m, s, "the terminal was left in another mode: " + s.modenow(m.usermode));
  }
  const std::string left = s.leftoverinput();
  if (!left.empty()) sessionfailed(m, s, "left for the next reader: \"" + visible(left) + "\"");
  if (signo == 0 && !m.outputpiped && s.screen.size() != shown) {
    sessionfailed(m, s, "the key was echoed: \"" + visible(s.screen.substr(shown)) + "\"");
  }
}

// Where standard input is not the terminal, nothing typed reaches the program: a session is
// the input drawn for its pipe (none, where standard input is closed), read to its end, then
// the run's end without a wait, in the foreground or as a background job. The output is the
// dialogue's byte for byte, on the screen (cleared first, but from the background) or in the
// pipe, and the terminal is left as it was.
void checkpipedrun(Terminal::launch how) {
  Session s;
  sessionmodel m;
  m.outputpiped = how == Terminal::launch::backgroundjob || how == Terminal::launch::closedinput;
  if (how != Terminal::launch::closedinput) {
    const int lines = *anyin(0, 4);
    for (int i = 0; i < lines; ++i) {
      s.pipedinput +=
          (i == 0 ? drawcount() : drawline(m)) + (*rc::gen::arbitrary<bool>() ? "\n" : " ");
    }
  }
  m.delivered = s.pipedinput;
  m.inputended = true;
  if (!s.begin(how)) RC_FAIL("the program could not be started on a terminal" + s.seen());
  m.usermode = s.before;
  const dialogueprogress p = m.now();
  const int status = how == Terminal::launch::closedinput ? 2 : p.somereadfailed ? 1 : 0;
  const testing::AssertionResult ended = s.endswith(status);
  if (!ended) sessionfailed(m, s, ended.message());
  while (readsome(s.pipeout, s.output, 50)) {
  }
  const bool cleared = how == Terminal::launch::inputpipe || how == Terminal::launch::closedinput;
  const std::string onscreen =
      (cleared ? clearsequence : "") + (m.outputpiped ? "" : crlf(wholerun(p.marks)));
  if (s.screen != onscreen) sessionfailed(m, s, "the screen is not \"" + visible(onscreen) + "\"");
  if (m.outputpiped && s.output != wholerun(p.marks)) {
    sessionfailed(m, s, "the output is not \"" + visible(wholerun(p.marks)) + "\"");
  }
  if (!hasmode(s.slave, m.usermode)) {
    sessionfailed(m, s, "the terminal was left in another mode: " + s.modenow(m.usermode));
  }
}

}  // namespace

void checkrandomsessions(const sessionway& way) {
  int master = -1, slave = -1;
  if (!openterminal(master, slave)) GTEST_SKIP() << "no pseudo-terminal can be opened here";
  ::close(master);
  ::close(slave);
  const bool piped = way.how == Terminal::launch::inputpipe ||
                     way.how == Terminal::launch::closedinput ||
                     way.how == Terminal::launch::backgroundjob ||
                     way.how == Terminal::launch::backgroundjobtoterminal;
  if (piped) return checkproperty(way.cases, 12, [&] { checkpipedrun(way.how); });
  checkproperty(way.cases, 12, [&] {
    Session s;
    if (!s.begin(way.how)) RC_FAIL("the program could not be started on a terminal" + s.seen());
    sessionmodel m;
    m.job = way.how == Terminal::launch::foregroundjob;
    m.outputpiped = way.how == Terminal::launch::outputpipe;
    m.controlling = way.how != Terminal::launch::nocontrollingterminal;
    m.usermode = s.before;
    m.gaps = way.gaps;
    settle(m, s);
    const auto events = *rc::state::gen::commands(
        m, rc::state::gen::execOneOfWithArgs<TypeLine, Paste, EndLineOrInput, Stop, Resize,
                                             FlowControl>());
    rc::state::runAll(events, m, s);
    sessionmodel after = m;
    rc::state::applyAll(events, after);
    finish(*endings(after), after, s);
  });
}
