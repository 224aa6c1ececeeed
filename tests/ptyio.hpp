// Reading what a program writes to a terminal or pipe, with time limits.
#pragma once

#include <string>

// Appends what arrives on `fd` within `timeout` milliseconds; false when nothing did.
bool readsome(int fd, std::string& seen, int timeout);

// Reads from `fd` until `text` is in `seen` once `filter` has been applied to it, for `seconds`
// at most; false if it never came.
bool readuntil(int fd, std::string& seen, const std::string& text, int seconds = 5,
               std::string (*filter)(const std::string&) = nullptr);
