#include "numtext/ostream.hpp"

#include "numtext/formatreal.hpp"

namespace numtext {

ostream& ostream::operator<<(float value) {
  return putnumber<realtextcapacity>(formatreal, value);
}

void ostream::drain() {
  if (!bad_ && !sink_.write(sink_.context, buffer_, used_)) bad_ = true;
  used_ = 0;
}

void ostream::putlong(const char* data, std::size_t size) {
  while (size > 0) {
    if (used_ == sizeof buffer_) drain();
    const std::size_t room = sizeof buffer_ - used_;
    const std::size_t part = size < room ? size : room;
    std::memcpy(buffer_ + used_, data, part);
    used_ += part;
    data += part;
    size -= part;
  }
}

ostream& endl(ostream& stream) {
  stream << "\n";
  stream.flush();
  return stream;
}

}  // namespace numtext
