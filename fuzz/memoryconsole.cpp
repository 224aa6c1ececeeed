/*
 * Replaces the console with two memory buffers: reads drain the input view and writes append to a
 * string. Resetting rebuilds both streams over these callbacks, then sets the buffers. The view
 * does not own its bytes, so the caller's text must outlive the run.
 */
#include "memoryconsole.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "numtext/standardstreams.hpp"
#include "platform/console.hpp"

namespace {

std::string_view input;
std::string output;

long readmemory(void*, char* buffer, std::size_t capacity) {
  // A few bytes at a time, as typed lines arrive, so that numbers straddle refills.
  const std::size_t size = std::min({capacity, std::size_t{7}, input.size()});
  std::memcpy(buffer, input.data(), size);
  input.remove_prefix(size);
  return static_cast<long>(size);
}

long writememory(void*, const char* data, std::size_t size) {
  output.append(data, size);
  return static_cast<long>(size);
}

}  // namespace

namespace numtext {
ostream cout{{writememory, nullptr}, false};
istream cin{{readmemory, nullptr}, &cout};
}  // namespace numtext

namespace platform {
void clearscreen() {}
void waitkey() {}
}  // namespace platform

void resetconsole(std::string_view text) {
  // The input stream holds the output stream's address, so it is destroyed first and rebuilt last.
  std::destroy_at(&numtext::cin);
  std::destroy_at(&numtext::cout);
  std::construct_at(&numtext::cout, numtext::bytesink{writememory, nullptr}, false);
  std::construct_at(&numtext::cin, numtext::bytesource{readmemory, nullptr}, &numtext::cout);
  input = text;
  output.clear();
}

const std::string& consoleoutput() {
  return output;
}
