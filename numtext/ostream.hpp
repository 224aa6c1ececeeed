// An output stream over a byte sink, with a buffer of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numtext/formatint.hpp"

namespace numtext {

struct bytesink {
  // Writes some of the `size` bytes (at least one): returns how many, 0 when none could be
  // written yet and the call is to be made again, or -1 when output has failed.
  long (*write)(void* context, const char* data, std::size_t size);
  void* context;
};

class ostream {
 public:
  // A whole report many times over (the longest is under 200 bytes), and a page: PIPE_BUF on
  // Linux, so that a full buffer reaches a pipe in one write that no other writer's bytes split.
  static constexpr std::size_t bufferbytes = 4096;

  // With `unitbuffered` every write operation ends with a flush, as an interactive terminal
  // wants; otherwise output waits for a flush, `endl`, a full buffer or the stream's end.
  ostream(bytesink sink, bool unitbuffered) : sink_(sink), unitbuffered_(unitbuffered) {}
  ostream(const ostream&) = delete;
  ostream& operator=(const ostream&) = delete;
  ~ostream() { flush(); }

  // A literal text, written as it is.
  template <std::size_t size>
  ostream& operator<<(const char (&literal)[size]) {
    put(literal, size - 1);
    return endwrite();
  }
  ostream& operator<<(std::int16_t value) { return putnumber<inttextcapacity>(formatint, value); }
  ostream& operator<<(float value);
  ostream& operator<<(ostream& (*manipulator)(ostream&)) { return manipulator(*this); }

  void flush() {
    if (used_ != 0) drain();
  }
  // Whether some output could not be written; it is then dropped.
  bool bad() const { return bad_; }

 private:
  void put(const char* data, std::size_t size) {
    // used_ never exceeds the buffer's size, so this asks whether `size` bytes have room.
    if (size <= sizeof buffer_ && used_ <= sizeof buffer_ - size) {
      std::memcpy(buffer_ + used_, data, size);
      used_ += size;
    } else {
      putinparts(data, size);
    }
  }
  void putinparts(const char* data, std::size_t size);
  // A number's text, straight into the buffer when it has room for the longest.
  template <std::size_t capacity, class Value>
  ostream& putnumber(char* (*format)(Value, char*), Value value) {
    if (used_ <= sizeof buffer_ - capacity) {
      used_ = static_cast<std::size_t>(format(value, buffer_ + used_) - buffer_);
    } else {
      char text[capacity];
      put(text, static_cast<std::size_t>(format(value, text) - text));
    }
    return endwrite();
  }
  ostream& endwrite() {
    if (unitbuffered_) flush();
    return *this;
  }
  // Only called with bytes waiting. Usually one write takes them all, so that write is the only
  // call; after a failure the rest of the output is dropped.
  void drain() {
    if (!bad_) {
      const long put = sink_.write(sink_.context, buffer_, used_);
      if (static_cast<std::size_t>(put) != used_) return writeremaining(put);
    }
    used_ = 0;
  }
  // Goes on from a write that took `put` of the bytes in the buffer.
  [[gnu::noinline]] void writeremaining(long put);

  bytesink sink_;
  bool unitbuffered_;
  bool bad_ = false;
  std::size_t used_ = 0;
  char buffer_[bufferbytes];
};

// A line break, then a flush.
ostream& endl(ostream& stream);

}  // namespace numtext
