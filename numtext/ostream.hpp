// An output stream over a byte sink, with a buffer of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace numtext {

struct bytesink {
  // Writes all `size` bytes; false when that failed.
  bool (*write)(void* context, const char* data, std::size_t size);
  void* context;
};

class ostream {
 public:
  // With `unitbuffered` every write operation ends with a flush, as an interactive terminal
  // wants; otherwise output waits for a flush, `endl`, a full buffer or the stream's end.
  ostream(bytesink sink, bool unitbuffered) : sink_(sink), unitbuffered_(unitbuffered) {}
  ostream(const ostream&) = delete;
  ostream& operator=(const ostream&) = delete;
  ~ostream() { flush(); }

  ostream& operator<<(const char* literal);
  ostream& operator<<(std::int16_t value);
  ostream& operator<<(float value);
  ostream& operator<<(ostream& (*manipulator)(ostream&)) { return manipulator(*this); }

  void flush();
  // Whether some output could not be written; it is then dropped.
  bool bad() const { return bad_; }

 private:
  void put(const char* data, std::size_t size);
  ostream& endwrite();

  bytesink sink_;
  bool unitbuffered_;
  bool bad_ = false;
  std::size_t used_ = 0;
  char buffer_[4096];
};

// A line break, then a flush.
ostream& endl(ostream& stream);

}  // namespace numtext
