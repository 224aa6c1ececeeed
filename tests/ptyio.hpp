// Pseudo-terminals for the tests, and reading what a program writes to a terminal or pipe, with
// time limits.
#pragma once

#include <sys/types.h>

#include <string>

// Opens a new pseudo-terminal, neither side becoming a controlling terminal; false when none can
// be had here.
bool openterminal(int& master, int& slave);

// Forks a child that leads a new session whose controlling terminal is a new pseudo-terminal, on
// its standard input, output and error, as a terminal window starts its first program. Returns
// the child's id with the master side in `master`, 0 in the child, or -1 when no terminal or
// process could be had. Built on the POSIX calls alone, which every system has, unlike forkpty.
pid_t forkonterminal(int& master);

// Appends what arrives on `fd` within `timeout` milliseconds; false when nothing did, after the
// timeout, also when `fd` cannot be read.
bool readsome(int fd, std::string& seen, int timeout);

// Reads from `fd` until `text` is in `seen` once `filter` has been applied to it, for `seconds`
// at most; false if it never came.
bool readuntil(int fd, std::string& seen, const std::string& text, int seconds = 5,
               std::string (*filter)(const std::string&) = nullptr);
