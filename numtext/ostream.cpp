#include "numtext/ostream.hpp"

#include <cstring>

#include "numtext/formatint.hpp"
#include "numtext/formatreal.hpp"

namespace numtext {

ostream& ostream::operator<<(const char* literal) {
  put(literal, std::strlen(literal));
  return endwrite();
}

ostream& ostream::operator<<(std::int16_t value) {
  char text[inttextcapacity];
  put(text, static_cast<std::size_t>(formatint(value, text) - text));
  return endwrite();
}

ostream& ostream::operator<<(float value) {
  char text[realtextcapacity];
  put(text, static_cast<std::size_t>(formatreal(value, text) - text));
  return endwrite();
}

void ostream::flush() {
  if (used_ == 0) return;
  if (!bad_ && !sink_.write(sink_.context, buffer_, used_)) bad_ = true;
  used_ = 0;
}

void ostream::put(const char* data, std::size_t size) {
  while (size > 0) {
    if (used_ == sizeof buffer_) flush();
    const std::size_t room = sizeof buffer_ - used_;
    const std::size_t part = size < room ? size : room;
    std::memcpy(buffer_ + used_, data, part);
    used_ += part;
    data += part;
    size -= part;
  }
}

ostream& ostream::endwrite() {
  if (unitbuffered_) flush();
  return *this;
}

ostream& endl(ostream& stream) {
  stream << "\n";
  stream.flush();
  return stream;
}

}  // namespace numtext
