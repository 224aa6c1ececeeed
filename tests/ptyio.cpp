#include "ptyio.hpp"

#include <poll.h>
#include <unistd.h>

#include <chrono>

bool readsome(int fd, std::string& seen, int timeout) {
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, timeout) <= 0) return false;
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got <= 0) return false;
  seen.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool readuntil(int fd, std::string& seen, const std::string& text, int seconds,
               std::string (*filter)(const std::string&)) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while ((filter != nullptr ? filter(seen) : seen).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    readsome(fd, seen, 50);
  }
  return true;
}
