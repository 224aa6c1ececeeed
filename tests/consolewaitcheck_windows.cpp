// In a Windows console: runs the program given on the command line as the console's user would,
// and reports what its final wait leaves behind. Once the wait has begun (line input off), it
// writes "wait begun" and does what its second argument names:
//   typed      nothing: what ends the wait is typed at the console
//   ctrlbreak  delivers Ctrl-Break to the program, as the console delivers it
//   close      delivers the console's closing to the program, likewise
//   events     puts into the console's input everything that is not a key press (focus, mouse,
//              window size and menu events, a key release, modifier keys alone), then, after
//              more than the wait's pauses, one key press
// Then it writes the program's exit status, "status 0x...", and "mode kept" when the console's
// input mode is the one from before the program, else both modes. Where no control event can
// be delivered, it says so, ends the program and exits with 3. Ctrl-C typed at the console
// reaches the program, and this check goes on.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "platform/waitburst.hpp"
#include "programstatus_windows.hpp"

namespace {

BOOL WINAPI carryon(DWORD /*event*/) {
  return TRUE;
}

INPUT_RECORD keyrecord(bool down, WORD key, wchar_t character, DWORD modifiers) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = modifiers;
  return record;
}

// Every kind of input record that is not a key press.
void putnonkeys(HANDLE input) {
  INPUT_RECORD records[24]{};
  DWORD count = 0;
  records[count].EventType = FOCUS_EVENT;
  records[count++].Event.FocusEvent.bSetFocus = TRUE;
  records[count].EventType = MOUSE_EVENT;
  records[count++].Event.MouseEvent.dwEventFlags = MOUSE_MOVED;
  records[count].EventType = MOUSE_EVENT;
  records[count++].Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
  records[count].EventType = WINDOW_BUFFER_SIZE_EVENT;
  records[count++].Event.WindowBufferSizeEvent.dwSize = COORD{100, 40};
  records[count].EventType = MENU_EVENT;
  records[count++].Event.MenuEvent.dwCommandId = 1;
  records[count++] = keyrecord(false, 'A', L'a', 0);  // a release alone
  // Each modifier key pressed and released alone.
  const struct {
    WORD key;
    DWORD state;
  } modifiers[] = {{VK_SHIFT, SHIFT_PRESSED},
                   {VK_CONTROL, LEFT_CTRL_PRESSED},
                   {VK_MENU, LEFT_ALT_PRESSED},
                   {VK_LWIN, 0},
                   {VK_RWIN, 0},
                   {VK_CAPITAL, CAPSLOCK_ON},
                   {VK_NUMLOCK, NUMLOCK_ON},
                   {VK_SCROLL, SCROLLLOCK_ON}};
  for (const auto& modifier : modifiers) {
    records[count++] = keyrecord(true, modifier.key, 0, modifier.state);
    records[count++] = keyrecord(false, modifier.key, 0, 0);
  }
  DWORD written = 0;
  WriteConsoleInputW(input, records, count, &written);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::printf("usage: consolewaitcheck PROGRAM typed|ctrlbreak|close|events\n");
    return 2;
  }
  const bool ctrlbreak = std::wcscmp(argv[2], L"ctrlbreak") == 0;
  const bool closed = std::wcscmp(argv[2], L"close") == 0;
  const bool events = std::wcscmp(argv[2], L"events") == 0;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD before = 0;
  if (!GetConsoleMode(input, &before)) {
    std::printf("no console\n");
    return 1;
  }
  SetConsoleCtrlHandler(carryon, TRUE);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program{};
  if (!CreateProcessW(argv[1], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &program)) {
    std::printf("cannot start the program: error %lu\n", GetLastError());
    return 1;
  }
  // The wait has begun when line input is off.
  DWORD mode = before;
  while (WaitForSingleObject(program.hProcess, 10) == WAIT_TIMEOUT &&
         GetConsoleMode(input, &mode) && (mode & ENABLE_LINE_INPUT) != 0) {
  }
  // For what is typed at the console: only now does it reach the wait.
  std::printf("wait begun\n");
  std::fflush(stdout);
  if (ctrlbreak || closed) {
    // As the console delivers its events: a thread of the program's, started at the system's
    // control routine, which is at the same address in every process.
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CtrlRoutine")));
    const auto event = static_cast<std::uintptr_t>(ctrlbreak ? CTRL_BREAK_EVENT : CTRL_CLOSE_EVENT);
    const HANDLE thread = routine == nullptr
                              ? nullptr
                              : CreateRemoteThread(program.hProcess, nullptr, 0, routine,
                                                   reinterpret_cast<void*>(event), 0, nullptr);
    if (thread == nullptr) {
      std::printf("no control event can be delivered here\n");
      TerminateProcess(program.hProcess, 1);
      return 3;
    }
    CloseHandle(thread);
  }
  if (events) {
    putnonkeys(input);
    Sleep(static_cast<DWORD>(platform::pastepausemilliseconds + 500));
    if (WaitForSingleObject(program.hProcess, 0) == WAIT_OBJECT_0) {
      std::printf("a record that is not a key press ended the wait\n");
    }
    const INPUT_RECORD key[] = {keyrecord(true, 'K', L'k', 0), keyrecord(false, 'K', L'k', 0)};
    DWORD written = 0;
    WriteConsoleInputW(input, key, 2, &written);
  }
  if (!reportstatus(program.hProcess)) return 1;
  DWORD after = 0;
  GetConsoleMode(input, &after);
  if (after == before) {
    std::printf("mode kept\n");
  } else {
    std::printf("mode 0x%lx became 0x%lx\n", before, after);
  }
  return 0;
}
