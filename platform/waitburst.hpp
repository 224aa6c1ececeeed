// How the final wait tells a key, or a paste, from what is typed after it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace platform {

// After the key, input goes on being read and dropped until the terminal has been quiet for a
// pause, so that the rest of the key, and of a paste, never reaches the next program.
//
// The pause while no more than one key has come: a terminal sends a key's bytes together, and
// a person takes longer between two keys. One key ends the wait this long after it is pressed.
constexpr int keypausemilliseconds = 100;

// The most bytes one key sends, with room to spare: a function or cursor key with modifiers
// sends an escape sequence such as "\x1b[27;5;13~", ten bytes. More is a paste, or a key held
// down, or keys typed faster than a person types.
constexpr std::size_t keybytes = 16;

// The pause once more has come: longer than a slow link leaves between the pieces of a paste
// (the round trip of a remote terminal: hundreds of milliseconds), shorter than a person waits
// before typing the next command after a paste.
constexpr int pastepausemilliseconds = 1000;

// How long the drain may go on in all, from the key: longer than a paste lasts over a slow link
// (a mebibyte at 16 KiB/s, about a minute), so that only a terminal that never goes quiet (a key
// held down, a line that streams without end) is cut off. What still arrives after it goes to
// whichever program reads the terminal next, as anything typed after the program has ended
// does.
constexpr std::chrono::seconds drainlimit{75};

// How long the drain waits for more now: the key's pause, or the paste's once a paste is on;
// never past `limit`.
inline int drainpause(bool pasting, std::chrono::steady_clock::time_point limit) {
  const long pause = pasting ? pastepausemilliseconds : keypausemilliseconds;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<long>(static_cast<long>(left.count()), 0, pause));
}

}  // namespace platform
