#include "numtext/istream.hpp"

#include "numtext/scanint.hpp"
#include "numtext/scanreal.hpp"

namespace numtext {

istream& istream::operator>>(std::int16_t& target) {
  intscan state;
  if (startread() && scannumber(state)) target = intvalue(state);
  return *this;
}

istream& istream::operator>>(float& target) {
  if (!startread()) return *this;
  // Most marks are short and lie whole in the buffer: read them in one pass.
  const quickread quick = quickreal(next_, end_, false);
  if (quick.decided) {
    next_ = quick.stop;
    target = quick.value;
    return *this;
  }
  return readlongreal(target);
}

// Kept apart so that the short path above has a light frame.
istream& istream::readlongreal(float& target) {
  realscan state;
  if (scannumber(state)) target = realvalue(state);
  return *this;
}

bool istream::refuse() {
  // Nothing is read once the input has ended or failed. The read stored nothing, so the stream
  // counts as failed from here on.
  state_ |= failbit;
  return false;
}

template <class Scan>
bool istream::scannumber(Scan& state) {
  for (;;) {
    const scanstep step = scan(state, next_, end_);
    next_ = step.stop;
    if (step.status == scanstatus::done) return true;
    if (step.status == scanstatus::failed) break;
    if (!refill()) {
      if (state_ == eofbit && finish(state) == scanstatus::done) return true;
      break;
    }
  }
  state_ |= failbit;
  return false;
}

// White space across refills, however long: true when a number may start at `next_`.
bool istream::findnumberstart() {
  for (;;) {
    next_ = skipwhitespace(next_, end_);
    if (next_ != end_) return true;
    if (!refill()) {
      state_ |= failbit;
      return false;
    }
  }
}

bool istream::refill() {
  const long got = source_.read(source_.context, buffer_, sizeof buffer_);
  if (got <= 0) {
    state_ |= got == 0 ? eofbit : badbit;
    return false;
  }
  next_ = buffer_;
  end_ = buffer_ + got;
  return true;
}

}  // namespace numtext
