// A text in memory as the byte source of an input stream, handed over at most `chunk` bytes a
// read, as a pipe or a terminal hands over its input in pieces; then the end of input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "numtext/istream.hpp"

struct textsource {
  std::string_view rest;         // what is still to be handed over
  std::size_t chunk = SIZE_MAX;  // the most bytes one read hands over

  static long read(void* context, char* buffer, std::size_t capacity) {
    auto& self = *static_cast<textsource*>(context);
    const std::size_t size = std::min({capacity, self.chunk, self.rest.size()});
    std::memcpy(buffer, self.rest.data(), size);
    self.rest.remove_prefix(size);
    return static_cast<long>(size);
  }

  // The source for a stream; this object must outlive the stream's reads.
  numtext::bytesource bytes() { return {read, this}; }
};
