// The number text against the exact references, one text or value at a time: each check says
// how the program's answer differs from the reference's, empty when it does not, so that the
// sweeps (GoogleTest) and the random properties (RapidCheck) share them.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "decimaltext.hpp"
#include "numtext/formatreal.hpp"
#include "numtext/scanint.hpp"
#include "numtext/scanreal.hpp"
#include "realtext.hpp"
#include "reference/reference.hpp"

// How reading `text` as a real differs from the reference: success, characters taken, value.
inline std::string realreaddifference(const std::string& text) {
  const numtext::parsedreal got = numtext::parsereal(text.data(), text.data() + text.size());
  const referencereal want = readrealreference(text);
  const auto taken = static_cast<std::size_t>(got.stop - text.data());
  std::ostringstream difference;
  if (got.ok != want.ok || taken != want.consumed ||
      (want.ok && bitsof(got.value) != bitsof(want.value))) {
    difference << "\"" << text << "\" reads as " << (got.ok ? "" : "a failure, ") << std::hex
               << bitsof(got.value) << std::dec << " taking " << taken << ", not as "
               << (want.ok ? "" : "a failure, ") << std::hex << bitsof(want.value) << std::dec
               << " taking " << want.consumed;
  }
  return difference.str();
}

// How reading `text` as an integer differs from the reference.
inline std::string intreaddifference(const std::string& text) {
  const numtext::parsedint got = numtext::parseint(text.data(), text.data() + text.size());
  const referenceint want = readintreference(text);
  const auto taken = static_cast<std::size_t>(got.stop - text.data());
  std::ostringstream difference;
  if (got.ok != want.ok || taken != want.consumed || (want.ok && got.value != want.value)) {
    difference << "\"" << text << "\" reads as " << (got.ok ? "" : "a failure, ") << got.value
               << " taking " << taken << ", not as " << (want.ok ? "" : "a failure, ") << want.value
               << " taking " << want.consumed;
  }
  return difference.str();
}

// How the text the program writes for `value` differs from the reference's.
inline std::string writedifference(float value) {
  const std::string got = realtext(value), want = writereference(value, numtext::decimals);
  if (got == want) return "";
  std::ostringstream difference;
  difference << std::hex << bitsof(value) << " is written \"" << got << "\", not \"" << want
             << "\"";
  return difference.str();
}

// The exact decimal halfway point between a positive float and the next one up.
inline std::string halfway(std::uint32_t bits) {
  const std::uint32_t biased = bits >> 23;
  const std::uint64_t m = biased != 0 ? (bits & 0x7fffff) | 0x800000 : bits & 0x7fffff;
  const int e = biased != 0 ? static_cast<int>(biased) - 150 : -149;
  const std::string text = exactdecimal(2 * m + 1, e - 1);
  return text.find('.') == std::string::npos ? text + "." : text;
}

// The text one unit lower in its last digit, as in 0.125 -> 0.124 or 3000. -> 2999.
inline std::string lowered(std::string text) {
  onelower(text.data(), text.data() + text.size());
  return text;
}

// For a float and its upper neighbour, the exact midpoint between them reads as the even one;
// nudged up by `zeros` zeros and a 1 after it, as the upper one; one lower in its last digit with
// `nines` nines after it, as the lower one. Each also reads as the reference reads it.
inline std::string midpointdifference(std::uint32_t bits, std::size_t zeros, std::size_t nines) {
  const std::string exact = halfway(bits);
  const float below = frombits(bits), above = frombits(bits + 1);
  const float even = (bits & 1) == 0 ? below : above;
  const std::string up = exact + std::string(zeros, '0') + "1";
  const std::string down = lowered(exact) + std::string(nines, '9');
  const auto value = [](const std::string& text) {
    return bitsof(numtext::parsereal(text.data(), text.data() + text.size()).value);
  };
  const std::pair<const std::string*, float> expected[] = {
      {&exact, even}, {&up, above}, {&down, below}};
  for (const auto& [text, want] : expected) {
    if (value(*text) != bitsof(want)) {
      std::ostringstream difference;
      difference << "\"" << *text << "\" reads as " << std::hex << value(*text) << ", not "
                 << bitsof(want);
      return difference.str();
    }
    const std::string other = realreaddifference(*text);
    if (!other.empty()) return other;
  }
  return "";
}
