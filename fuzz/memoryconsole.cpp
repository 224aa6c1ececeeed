#include "memoryconsole.hpp"

#include <memory>

#include "numtext/standardstreams.hpp"
#include "platform/console.hpp"
#include "textsource.hpp"

namespace {

// A few bytes at a time, as typed lines arrive, so that numbers straddle refills.
textsource input{{}, 7};
std::string output;

long writememory(void*, const char* data, std::size_t size) {
  output.append(data, size);
  return static_cast<long>(size);
}

}  // namespace

namespace numtext {
ostream cout{{writememory, nullptr}, false};
istream cin{input.bytes(), &cout};
}  // namespace numtext

namespace platform {
bool clearscreen() {
  return true;
}
bool waitkey() {
  return true;
}
}  // namespace platform

void resetconsole(std::string_view text) {
  std::destroy_at(&numtext::cin);
  std::destroy_at(&numtext::cout);
  std::construct_at(&numtext::cout, numtext::bytesink{writememory, nullptr}, false);
  std::construct_at(&numtext::cin, input.bytes(), &numtext::cout);
  input.rest = text;
  output.clear();
}

const std::string& consoleoutput() {
  return output;
}
