// Console control around the dialogue: clearing the screen, and waiting for a key.
#pragma once

namespace platform {

// Clears the terminal the program runs in and homes its cursor. Acts on the terminal itself,
// also when standard output is redirected; does nothing when there is no terminal, or when the
// program runs in the background of it.
void clearscreen();

// Waits for one key press on the keyboard behind standard input, without echo and without
// waiting for a line, bypassing any buffered input. The key is taken whole, however many bytes
// it sends, and whatever else is pending on the terminal then is dropped with it. Returns at
// once when standard input is not a terminal. The terminal's mode is the same afterwards as
// before, also when a signal ends the program during the wait or suspends it.
void waitkey();

}  // namespace platform
