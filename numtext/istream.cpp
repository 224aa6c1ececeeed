#include "numtext/istream.hpp"

#include "numtext/scanint.hpp"
#include "numtext/scanreal.hpp"

namespace numtext {

// The stream's buffer as the scanners take it: `next_` and `end_` themselves, refilled from the
// source; only the end of the input ends a number there, not a failed read.
struct istream::bufferinput {
  istream& stream;
  const char*& next = stream.next_;
  const char*& end = stream.end_;
  static bool holdsall() { return false; }
  bool refill() { return stream.refill(); }
  bool atend() const { return stream.state_ == eofbit; }
};

istream& istream::operator>>(std::int16_t& target) {
  intscanner state;
  if (!prepare() || !skiptonumber()) return *this;
  bufferinput input{*this};
  if (scanacross(input, state)) {
    target = scannedvalue(state);
  } else {
    state_ |= failbit;
  }
  return *this;
}

// Every read of a real that extractreal does not settle: a longer run of white space, a sign or a
// leading point, more than seven digits, an exponent, a number that runs to the end of the buffer,
// and a number not yet read. A terminal hands over one line per read, so a typed mark arrives in
// the refill here, and the ladder starts again with the short way on it.
void istream::extractreallongway(float& target) {
  if (!skiptonumber()) return;
  bufferinput input{*this};
  if (!readreal(input, target)) state_ |= failbit;
}

bool istream::failread() {
  // Nothing is read once the input has ended or failed. The read stored nothing, so the stream
  // counts as failed from here on.
  state_ |= failbit;
  return false;
}

// White space across refills, however long: true when a number may start at `next_`. A
// terminal hands over one line per read, so at a prompt the buffer is empty and the refill
// usually starts with the number itself.
bool istream::findnumber() {
  for (;;) {
    if (next_ == end_ && !refill()) {
      state_ |= failbit;
      return false;
    }
    if (!iswhitespace(*next_)) return true;
    next_ = skipwhitespace(next_, end_);
    if (next_ != end_) return true;
  }
}

bool istream::refill() {
  const long got = source_.read(source_.context, buffer_, capacity);
  if (got <= 0) {
    state_ |= got == 0 ? eofbit : badbit;
    return false;
  }
  next_ = buffer_;
  end_ = buffer_ + got;
  buffer_[got] = '\0';
  return true;
}

}  // namespace numtext
