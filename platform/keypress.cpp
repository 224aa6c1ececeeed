#include "platform/keypress.hpp"

namespace platform {
namespace {

constexpr unsigned char escape = 0x1b;

bool iscontinuation(unsigned char c) {
  return c >= 0x80 && c <= 0xbf;
}

// How many bytes the UTF-8 character led by `lead` takes; 1 for anything else.
std::size_t characterlength(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 1;
}

// A control sequence after "ESC [": parameter and intermediate bytes, then one final byte. The
// Linux console writes F1 to F5 as "ESC [ [" and one letter.
bool iscontrolsequence(const unsigned char* bytes, std::size_t size) {
  if (size > 0 && bytes[0] == '[') return size >= 2;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] < 0x20 || bytes[i] > 0x3f) return true;  // the final byte, or a broken sequence
  }
  return false;
}

}  // namespace

bool iswholekey(const unsigned char* bytes, std::size_t size) {
  if (size == 0) return false;
  if (bytes[0] == escape) {
    if (size == 1) return false;
    if (bytes[1] == '[') return iscontrolsequence(bytes + 2, size - 2);
    if (bytes[1] == 'O') return size >= 3;   // "ESC O" and one byte: F1 to F4, keypad keys
    return iswholekey(bytes + 1, size - 1);  // Alt with a key
  }
  const std::size_t length = characterlength(bytes[0]);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == size) return false;
    if (!iscontinuation(bytes[i])) return true;  // a broken character ends where it breaks
  }
  return true;
}

}  // namespace platform
