// How the final wait tells a key, or a paste, from what is typed after it.
#pragma once

#include <chrono>

namespace platform {

// The longest pause inside one burst of input: a terminal sends a key's bytes together, and a
// paste as fast as its line carries it, in pieces a few milliseconds apart on a local terminal
// and seldom more than tens of milliseconds apart over a remote link; a person takes longer
// between two keys. After the key, input goes on being read and dropped until the terminal has
// been quiet this long, so that the rest of the key, and of a paste, never reaches the next
// program; one key ends the wait this long after it is pressed.
constexpr int burstpausemilliseconds = 100;

// How long the drain may go on in all. A paste a user makes is over in well under a second (a
// mebibyte comes through a pseudo-terminal here in about a quarter of a second), so this bound
// only stops a terminal that never goes quiet (a key held down, a line that streams without end)
// from holding the program. What still arrives after it goes to whichever program reads the
// terminal next, as anything typed after the program has ended does.
constexpr std::chrono::seconds drainlimit{5};

}  // namespace platform
