// In a Windows console: fills every cell of the screen buffer with text in a colour, clears the
// screen as the program does, and reports what is left of it. Exits with 0 when every cell is
// blank in the console's current colours and the cursor is home, else 1, saying where not.
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "platform/console.hpp"

int main() {
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO before;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &before)) {
    std::printf("no console\n");
    return 1;
  }
  const WORD current = before.wAttributes;
  const WORD coloured = static_cast<WORD>(current ^ (FOREGROUND_RED | BACKGROUND_BLUE));
  const DWORD width = static_cast<DWORD>(before.dwSize.X);
  for (SHORT row = 0; row < before.dwSize.Y; ++row) {
    DWORD done = 0;
    FillConsoleOutputCharacterW(console, L'#', width, COORD{0, row}, &done);
    FillConsoleOutputAttribute(console, coloured, width, COORD{0, row}, &done);
  }
  COORD away{static_cast<SHORT>(before.dwSize.X - 1), static_cast<SHORT>(before.dwSize.Y - 1)};
  SetConsoleCursorPosition(console, away);

  platform::clearscreen();

  // Everything is read before anything is written, which would land on the screen read.
  CONSOLE_SCREEN_BUFFER_INFO after;
  GetConsoleScreenBufferInfo(console, &after);
  long left = 0;
  COORD first{-1, -1};
  std::vector<wchar_t> characters(width);
  std::vector<WORD> attributes(width);
  for (SHORT row = 0; row < before.dwSize.Y; ++row) {
    DWORD got = 0;
    ReadConsoleOutputCharacterW(console, characters.data(), width, COORD{0, row}, &got);
    ReadConsoleOutputAttribute(console, attributes.data(), width, COORD{0, row}, &got);
    for (SHORT column = 0; column < before.dwSize.X; ++column) {
      const auto at = static_cast<std::size_t>(column);
      if ((characters[at] != L' ' || attributes[at] != current) && left++ == 0) {
        first = COORD{column, row};
      }
    }
  }
  const bool home = after.dwCursorPosition.X == 0 && after.dwCursorPosition.Y == 0;
  if (left > 0 || !home) {
    std::printf(
        "%ld cells not cleared, the first at row %d, column %d; the cursor at row %d, "
        "column %d\n",
        left, first.Y, first.X, after.dwCursorPosition.Y, after.dwCursorPosition.X);
    return 1;
  }
  std::printf("cleared\n");
  return 0;
}
