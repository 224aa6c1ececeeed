#include <windows.h>

#include <cstring>

#include "platform/standardio.hpp"

namespace platform {
namespace {

// The most one ReadFile or WriteFile moves: consoles of older Windows fail larger calls.
constexpr DWORD largestpart = 65536;

HANDLE input() {
  return GetStdHandle(STD_INPUT_HANDLE);
}
HANDLE output() {
  return GetStdHandle(STD_OUTPUT_HANDLE);
}

bool isconsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool writeall(HANDLE handle, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD part = size > largestpart ? largestpart : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(handle, data, part, &written, nullptr)) return false;
    data += written;
    size -= written;
  }
  return true;
}

// At a console, Ctrl-Z at the start of a line ends the input, as Windows users expect.
bool inputended = false;
bool atlinestart = true;

}  // namespace

long readinput(char* buffer, std::size_t capacity) {
  if (inputended) return 0;
  // The handle is read as the bytes it holds: CR LF is white space to the number rules, and no
  // byte of piped input ends it early.
  DWORD got = 0;
  const DWORD wanted = capacity > largestpart ? largestpart : static_cast<DWORD>(capacity);
  if (!ReadFile(input(), buffer, wanted, &got, nullptr)) {
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;  // a closed pipe is the end of input
  }
  static const bool console = isconsole(input());  // the handle stays what it was at start
  if (got == 0 || !console) return static_cast<long>(got);
  for (DWORD i = 0; i < got; ++i) {
    if (buffer[i] == '\x1a' && atlinestart) {
      inputended = true;
      return static_cast<long>(i);
    }
    atlinestart = buffer[i] == '\n';
  }
  return static_cast<long>(got);
}

long writeoutput(const char* data, std::size_t size) {
  // A line feed is the platform's line break, CR LF. All of the bytes are written here, so that
  // a line break is never split.
  const HANDLE handle = output();
  const auto all = static_cast<long>(size);
  while (size > 0) {
    const void* found = std::memchr(data, '\n', size);
    const std::size_t line =
        found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
    if (!writeall(handle, data, line)) return -1;
    if (found == nullptr) return all;
    if (!writeall(handle, "\r\n", 2)) return -1;
    data += line + 1;
    size -= line + 1;
  }
  return all;
}

bool outputisterminal() {
  return isconsole(output());
}

void giveback(std::size_t count) {
  // Only a file can be moved back; its bytes were read as they are, so the count is exact.
  const HANDLE handle = input();
  if (count == 0 || GetFileType(handle) != FILE_TYPE_DISK) return;
  LARGE_INTEGER distance;
  distance.QuadPart = -static_cast<LONGLONG>(count);
  SetFilePointerEx(handle, distance, nullptr, FILE_CURRENT);
}

}  // namespace platform
