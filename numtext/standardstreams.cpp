#include "numtext/standardstreams.hpp"

#include "platform/standardio.hpp"

namespace numtext {
namespace {

long readstdin(void* /*context*/, char* buffer, std::size_t capacity) {
  return platform::readinput(buffer, capacity);
}

long writestdout(void* /*context*/, const char* data, std::size_t size) {
  return platform::writeoutput(data, size);
}

}  // namespace

// Defined together, in this order, so that `cout` is built before `cin` and outlives it.
ostream cout{{writestdout, nullptr}, platform::outputisterminal()};
istream cin{{readstdin, nullptr}, &cout};

namespace {

// Defined after `cin`, so it ends first: on a normal exit, standard input is left just after
// the last byte a read consumed, as standard tools leave a file they share with the next one.
struct inputhandback {
  inputhandback() = default;
  inputhandback(const inputhandback&) = delete;
  inputhandback& operator=(const inputhandback&) = delete;
  ~inputhandback() { platform::giveback(cin.buffered()); }
} handback;

}  // namespace

}  // namespace numtext
