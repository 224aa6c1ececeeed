#include "numtext/console.hpp"

#include "platform/console.hpp"

namespace numtext {
namespace {

long readstdin(void*, char* buffer, std::size_t capacity) {
  return platform::readinput(buffer, capacity);
}

bool writestdout(void*, const char* data, std::size_t size) {
  return platform::writeoutput(data, size);
}

}  // namespace

// Defined together, in this order, so that `cout` is built before `cin` and outlives it.
ostream cout{{writestdout, nullptr}, platform::outputisterminal()};
istream cin{{readstdin, nullptr}, &cout};

}  // namespace numtext
