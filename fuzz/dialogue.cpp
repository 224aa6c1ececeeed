// The whole dialogue over arbitrary input: it ends, stays inside the mark table (the address
// sanitizer watches it), and writes what the real executable writes for the same input
// through pipes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memoryconsole.hpp"
#include "runprogram.hpp"

int markreportmain();  // the program's main, renamed for this build

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  resetconsole(input);
  const int status = markreportmain();
  const programrun expected = runprogram(input);
  if (consoleoutput() != expected.output || status != expected.status) std::abort();
  return 0;
}
