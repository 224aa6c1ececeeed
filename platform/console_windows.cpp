#include <windows.h>

#include <chrono>

#include "platform/console.hpp"
#include "platform/waitburst.hpp"

namespace platform {
namespace {

// The wait's console state, shared with the control handler, which Windows runs on a thread
// of its own when Ctrl-C, Ctrl-Break or closing the window ends the program.
HANDLE waitinput = INVALID_HANDLE_VALUE;
DWORD savedmode = 0;

// The status Windows gives a program that Ctrl-C, Ctrl-Break or closing the console ends.
constexpr UINT endedbyconsole = 0xC000013AU;  // STATUS_CONTROL_C_EXIT

BOOL WINAPI restorethenend(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  SetConsoleMode(waitinput, savedmode);
  FlushConsoleInputBuffer(waitinput);
  // Ended here, with the status Windows gives, so that it does not depend on how the console's
  // default handling ends the process.
  ExitProcess(endedbyconsole);
}

bool ismodifier(WORD key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL ||
         key == VK_NUMLOCK || key == VK_SCROLL || key == VK_LWIN || key == VK_RWIN;
}

bool iskeypress(const INPUT_RECORD& record) {
  return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
         !ismodifier(record.Event.KeyEvent.wVirtualKeyCode);
}

// Whether the console's input holds a further key press: a paste, or a key held down.
bool anotherkeypress() {
  INPUT_RECORD records[64];
  DWORD got = 0;
  if (!PeekConsoleInputW(waitinput, records, 64, &got)) return false;
  for (DWORD i = 0; i < got; ++i) {
    if (iskeypress(records[i])) return true;
  }
  return false;
}

}  // namespace

bool clearscreen() {
  // The console's own output, also when standard output is redirected.
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return true;  // no console to clear
  CONSOLE_SCREEN_BUFFER_INFO screen;
  bool cleared = GetConsoleScreenBufferInfo(console, &screen) != 0;
  if (cleared) {
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    const COORD home = {0, 0};
    DWORD done = 0;
    cleared = FillConsoleOutputCharacterW(console, L' ', cells, home, &done) &&
              FillConsoleOutputAttribute(console, screen.wAttributes, cells, home, &done) &&
              SetConsoleCursorPosition(console, home);
  }
  CloseHandle(console);
  return cleared;
}

bool waitkey() {
  waitinput = GetStdHandle(STD_INPUT_HANDLE);
  if (!GetConsoleMode(waitinput, &savedmode)) return true;  // not a console: nothing to wait on
  // The handler goes in before the mode changes, so no ending finds the mode unrestored.
  SetConsoleCtrlHandler(restorethenend, TRUE);
  bool waited = SetConsoleMode(
      waitinput, savedmode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
  // One key press straight from the console input, not from the stream's buffer. Key releases
  // (such as that of the Enter that ended the last line) and modifier keys alone do not count.
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(waitinput, &record, 1, &got) || got == 0) {
      waited = false;
      break;
    }
    if (iskeypress(record)) break;
  }
  // The rest of the key press (its release, the other records of a composed character) and
  // whatever goes on arriving until the console has been quiet for the pause (the rest of a
  // paste, a burst of keys) go with it, so that none of it reaches the next program.
  const auto limit = std::chrono::steady_clock::now() + drainlimit;
  bool pasting = false;
  do {
    pasting = pasting || anotherkeypress();
    FlushConsoleInputBuffer(waitinput);
  } while (std::chrono::steady_clock::now() < limit &&
           WaitForSingleObject(waitinput, static_cast<DWORD>(drainpause(pasting, limit))) ==
               WAIT_OBJECT_0);
  waited = SetConsoleMode(waitinput, savedmode) && waited;
  SetConsoleCtrlHandler(restorethenend, FALSE);
  return waited;
}

}  // namespace platform
