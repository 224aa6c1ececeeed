/*
 * Gathers output in the buffer and hands it to the sink, carrying on a write that took only part
 * until nothing is left or it fails.
 */
#include "numtext/ostream.hpp"

#include "numtext/formatreal.hpp"

namespace numtext {

ostream& ostream::operator<<(float value) {
  return putnumber<realtextcapacity>(formatreal, value);
}

void ostream::writeremaining(long put) {
  const char* data = buffer_;
  std::size_t size = used_;
  used_ = 0;
  for (;;) {
    // Tested before the cast below, which would turn -1 into a huge count.
    if (put < 0) {
      bad_ = true;
      return;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
    if (size == 0) return;
    put = sink_.write(sink_.context, data, size);
  }
}

void ostream::putinparts(const char* data, std::size_t size) {
  while (size > 0) {
    // Draining leaves used_ at 0 even after a failure, so each pass has room.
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
