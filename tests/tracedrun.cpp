#include "tracedrun.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// The sanitizer build's leak check cannot run under a tracer, and would fail the program's end.
constexpr const char* noleakcheck = "ASAN_OPTIONS=detect_leaks=0";

std::vector<std::string> strace(bool apart, const std::string& output) {
  std::vector<std::string> words{"strace"};
  if (apart) words.emplace_back("-DD");
  for (const char* word : {"-o", output.c_str(), "-E", noleakcheck}) words.emplace_back(word);
  return words;
}

}  // namespace

const std::string& whynostrace() {
  static const std::string why = [] {
    if (std::system("command -v strace > /dev/null 2>&1") != 0) {
      return std::string("strace is not installed (Debian package strace)");
    }
    if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0) {
      return std::string("strace cannot trace here: ptrace is not allowed");
    }
    return std::string();
  }();
  return why;
}

std::vector<tracedcall> tracedcalls(const std::string& tracefile) {
  std::ifstream trace(tracefile);
  std::map<std::string, int> seen;
  std::vector<tracedcall> calls;
  for (std::string line; std::getline(trace, line);) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos || open == 0 ||
        !std::isalpha(static_cast<unsigned char>(line[0]))) {
      continue;
    }
    std::string name = line.substr(0, open);
    const int place = ++seen[name];
    std::string call = name + ":when=" + std::to_string(place);
    calls.push_back({std::move(line), std::move(name), place, std::move(call)});
  }
  return calls;
}

std::string findcall(const std::string& tracefile, const std::string& marker) {
  for (const tracedcall& c : tracedcalls(tracefile)) {
    if (c.line.find(marker) != std::string::npos) return c.call;
  }
  return "";
}

std::vector<std::string> tracing(const std::string& tracefile, const std::string& calls,
                                 bool apart) {
  std::vector<std::string> words = strace(apart, tracefile);
  if (!calls.empty()) {
    words.emplace_back("-e");
    words.push_back("trace=" + calls);
  }
  return words;
}

std::vector<std::string> faulting(const std::string& call, const std::string& fault, bool apart) {
  const std::size_t colon = call.find(':');
  const std::string name = call.substr(0, colon);
  std::vector<std::string> words = strace(apart, "/dev/null");
  for (const std::string& word : {std::string("-e"), "trace=" + name, std::string("-e"),
                                  "inject=" + name + ":" + fault + call.substr(colon)}) {
    words.push_back(word);
  }
  return words;
}

pid_t tracerof(pid_t who) {
  std::ifstream status("/proc/" + std::to_string(who) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("TracerPid:", 0) == 0) return static_cast<pid_t>(std::stol(line.substr(10)));
  }
  return 0;
}
