// An input stream over a byte source, with a buffer of its own. Reads skip white space, then
// take exactly the characters of one number; the first character that cannot continue it stays
// for the next read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numtext/ostream.hpp"
#include "numtext/plainmark.hpp"
#include "numtext/textruns.hpp"

namespace numtext {

struct bytesource {
  // Reads up to `capacity` bytes; returns how many, 0 at the end of input, -1 on an error.
  long (*read)(void* context, char* buffer, std::size_t capacity);
  void* context;
};

class istream {
 public:
  using iostate = unsigned;
  static constexpr iostate eofbit = 1;
  static constexpr iostate failbit = 2;
  static constexpr iostate badbit = 4;

  // The most bytes one read of the source takes.
  static constexpr std::size_t capacity = 1 << 16;

  // `tie`, when given, is flushed before each read.
  istream(bytesource source, ostream* tie) : source_(source), tie_(tie) { buffer_[0] = '\0'; }
  istream(const istream&) = delete;
  istream& operator=(const istream&) = delete;

  // On failure the target keeps its value.
  istream& operator>>(std::int16_t& target);
  istream& operator>>(float& target) {
    // Piped marks mostly lie whole in the buffer, each behind a prompt and the tie's write: the
    // short way settles them here, inline. A typed mark comes in the refill inside the long way,
    // which tries the short way again on it.
    if (prepare()) extractreal(target);
    return *this;
  }

  iostate rdstate() const { return state_; }
  bool fail() const { return (state_ & (failbit | badbit)) != 0; }
  // Whether the source failed: its input could not be read, which is not its end.
  bool bad() const { return (state_ & badbit) != 0; }
  // How many bytes were taken from the source but not consumed by a read.
  std::size_t buffered() const { return static_cast<std::size_t>(end_ - next_); }

 private:
  // Before a read: false when the stream has already failed or ended, else flushes the tie.
  bool prepare() {
    if (state_ != 0) return failread();
    if (tie_ != nullptr) tie_->flush();
    return true;
  }
  // After `prepare`: true when a character other than white space is waiting.
  bool skiptonumber() {
    // Usually one line break or blank lies between numbers; a longer run is passed over whole.
    const char* p = next_;
    if (iswhitespace(*p) && iswhitespace(*++p)) p = skipwhitespace(p, end_);
    next_ = p;
    return p != end_ || findnumber();
  }
  bool failread();
  void extractreal(float& target) {
    // Usually a single line break or blank comes before a plain mark that lies whole in the
    // buffer: read it in one pass, and leave anything else to the scanner.
    const char* p = next_;
    if (iswhitespace(*p)) ++p;
    // A sign, a point, the end of the bytes and a longer run of white space go the long way.
    if (takeplainmark(p, end_, false, target)) {
      next_ = p;
      return;
    }
    extractreallongway(target);
  }
  [[gnu::noinline]] void extractreallongway(float& target);
  struct bufferinput;
  bool findnumber();
  bool refill();

  bytesource source_;
  ostream* tie_;
  iostate state_ = 0;
  const char* next_ = buffer_;
  const char* end_ = buffer_;
  // The bytes read, then a zero byte at `end_`: no run or number goes on through it, so the
  // loops over what was read need no test for its end.
  char buffer_[capacity + 1];
};

}  // namespace numtext
