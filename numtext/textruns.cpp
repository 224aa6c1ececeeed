#include "numtext/textruns.hpp"

#include <cstdint>
#include <cstring>

// Runs of thousands or billions of characters are taken eight at a time, with plain 64-bit
// arithmetic on each word (SWAR): the same on every target, whatever its byte order, since a
// word only ever answers whether all of its bytes belong to the run.

namespace numtext {
namespace {

using word = std::uint64_t;
constexpr std::size_t wordsize = sizeof(word);
static_assert(wordsize == skipwordbytes && skipstepbytes == 4 * wordsize,
              "skipwords loads four words a step");
constexpr word ones = 0x0101010101010101u;
constexpr word highs = 0x8080808080808080u;

word load(const char* p) {
  word w;
  std::memcpy(&w, p, wordsize);
  return w;
}

word repeated(char c) {
  return ones * static_cast<unsigned char>(c);
}

// The bytes of a word without high bits that are at or above `low`, flagged in their high
// bits: adding 0x80 - low to a byte below 0x80 carries into its high bit exactly when the byte
// is at least `low`, and never out of the byte.
word atleast(word w, unsigned char low) {
  return (w + ones * (0x80u - low)) & highs;
}

// The bytes of `w` that are zero, flagged in their high bits, exactly.
word zerobytes(word w) {
  return ~(((w & ~highs) + ~highs) | w) & highs;
}

// Each is zero exactly when every byte of the word belongs to its run.
word outsidewhitespace(word w) {
  if (w == repeated(' ')) return 0;  // the usual run: blanks only
  const word controls = atleast(w & ~highs, '\t') & ~atleast(w & ~highs, '\r' + 1);
  return ((zerobytes(w ^ repeated(' ')) | controls) ^ highs) | (w & highs);
}

// A digit is 0x30 to 0x39: adding 0x46 leaves its high bit clear (0x39 + 0x46 = 0x7f), and so
// does taking 0x30 away; any other byte sets a high bit in one of the two. With every byte a
// digit no byte carries or borrows, so the word is zero exactly then.
word outsidedigits(word w) {
  return ((w + repeated(0x46)) | (w - repeated('0'))) & highs;
}

word outsidezeros(word w) {
  return w ^ repeated('0');
}

// Four words a step while they last, then one: a long run is tested a word at a time, not a byte
// at a time.
template <word (*outside)(word)>
const char* skipwords(const char* p, const char* last) {
  while (static_cast<std::size_t>(last - p) >= skipstepbytes &&
         (outside(load(p)) | outside(load(p + wordsize)) | outside(load(p + 2 * wordsize)) |
          outside(load(p + 3 * wordsize))) == 0) {
    p += skipstepbytes;
  }
  while (static_cast<std::size_t>(last - p) >= wordsize && outside(load(p)) == 0) p += wordsize;
  return p;
}

// Short runs, the usual ones, byte by byte; a run that goes on past a word, a word at a time.
template <bool (*member)(char), word (*outside)(word)>
const char* skiprun(const char* p, const char* last) {
  for (std::size_t i = 0; i < wordsize; ++i, ++p) {
    if (p == last || !member(*p)) return p;
  }
  p = skipwords<outside>(p, last);
  while (p != last && member(*p)) ++p;
  return p;
}

bool iszero(char c) {
  return c == '0';
}

}  // namespace

const char* skipwhitespace(const char* p, const char* last) {
  return skiprun<iswhitespace, outsidewhitespace>(p, last);
}

const char* skipdigits(const char* p, const char* last) {
  return skiprun<isdecimaldigit, outsidedigits>(p, last);
}

const char* skipzeros(const char* p, const char* last) {
  return skiprun<iszero, outsidezeros>(p, last);
}

}  // namespace numtext
