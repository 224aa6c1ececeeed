// An input stream over a byte source, with a buffer of its own. Reads skip white space, then
// take exactly the characters of one number; the first character that cannot continue it stays
// for the next read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numtext/ostream.hpp"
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

  // `tie`, when given, is flushed before each read.
  istream(bytesource source, ostream* tie) : source_(source), tie_(tie) {}
  istream(const istream&) = delete;
  istream& operator=(const istream&) = delete;

  // On failure the target keeps its value.
  istream& operator>>(std::int16_t& target);
  istream& operator>>(float& target);

  iostate rdstate() const { return state_; }
  bool fail() const { return (state_ & (failbit | badbit)) != 0; }
  // How many bytes were taken from the source but not consumed by a read.
  std::size_t buffered() const { return static_cast<std::size_t>(end_ - next_); }

 private:
  // Prepares a read: true when a character other than white space is waiting.
  bool startread() {
    if (state_ != 0) return refuse();
    if (tie_ != nullptr) tie_->flush();
    // Usually one line break or blank lies between numbers; a longer run is passed over whole.
    if (next_ != end_ && iswhitespace(*next_) && ++next_ != end_ && iswhitespace(*next_)) {
      next_ = skipwhitespace(next_, end_);
    }
    return next_ != end_ || findnumberstart();
  }
  bool refuse();
  [[gnu::noinline]] istream& readlongreal(float& target);
  template <class Scan>
  bool scannumber(Scan& state);
  bool findnumberstart();
  bool refill();

  bytesource source_;
  ostream* tie_;
  iostate state_ = 0;
  const char* next_ = buffer_;
  const char* end_ = buffer_;
  char buffer_[1 << 16];
};

}  // namespace numtext
