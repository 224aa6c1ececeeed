// Reading an integer and a real from arbitrary bytes gives what the exact reference gives: the
// value, the characters consumed and the stream's state bits.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "numtext/istream.hpp"
#include "numtext/scanint.hpp"
#include "numtext/scanreal.hpp"
#include "reference/reference.hpp"
#include "textsource.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool whitespace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The state bits after one read of `text` through a stream, given the reference's verdict on
// the text after the white space.
unsigned expectedstate(std::string_view rest, bool ok, std::size_t consumed) {
  if (rest.empty()) return numtext::istream::eofbit | numtext::istream::failbit;
  const unsigned ended = consumed == rest.size() ? numtext::istream::eofbit : 0;
  return ended | (ok ? 0 : numtext::istream::failbit);
}

template <class Target, class Reference>
void checkstream(std::string_view text, std::size_t chunk, Reference reference) {
  // A few bytes at a time, so that numbers straddle the stream's refills.
  textsource source{text, chunk};
  numtext::istream in{source.bytes(), nullptr};
  Target target{};
  std::memset(&target, 0x5a, sizeof target);
  const Target before = target;
  in >> target;
  std::string_view rest = text;
  while (!rest.empty() && whitespace(rest.front())) rest.remove_prefix(1);
  const auto want = reference(rest);
  const bool ok = !rest.empty() && want.ok;
  check(in.rdstate() == expectedstate(rest, want.ok, want.consumed));
  if (ok) {
    check(std::memcmp(&target, &want.value, sizeof target) == 0);
  } else {
    check(std::memcmp(&target, &before, sizeof target) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 8;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const numtext::parsedint gotint = numtext::parseint(text.data(), text.data() + text.size());
  const referenceint wantint = readintreference(text);
  check(gotint.ok == wantint.ok);
  check(static_cast<std::size_t>(gotint.stop - text.data()) == wantint.consumed);
  check(!wantint.ok || gotint.value == wantint.value);

  const numtext::parsedreal gotreal = numtext::parsereal(text.data(), text.data() + text.size());
  const referencereal wantreal = readrealreference(text);
  check(gotreal.ok == wantreal.ok);
  check(static_cast<std::size_t>(gotreal.stop - text.data()) == wantreal.consumed);
  check(!wantreal.ok || std::bit_cast<std::uint32_t>(gotreal.value) ==
                            std::bit_cast<std::uint32_t>(wantreal.value));

  checkstream<std::int16_t>(text, chunk, readintreference);
  checkstream<float>(text, chunk, readrealreference);
  return 0;
}
