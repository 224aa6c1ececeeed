// Console control around the dialogue: clearing the screen, and waiting for a key.
#pragma once

namespace platform {

// Clears the terminal the program runs in and homes its cursor. Acts on the terminal itself,
// also when standard output is redirected; does nothing when there is no terminal, or when the
// program runs in the background of it. False when the clearing could not be written.
bool clearscreen();

// Waits for one key press on the keyboard behind standard input, without echo and without
// waiting for a line, bypassing any buffered input. The key is taken whole, however many bytes
// it sends, and whatever follows it until the terminal has been quiet for a moment (the rest of
// a paste) is dropped with it (waitburst.hpp). Returns at once when standard input is not a
// terminal. Afterwards the terminal has the user's mode (the one from before, or one set while
// the program was stopped), also when a signal ends the program during the wait or suspends it.
// False when the wait failed: the key could not be read from a terminal that is still there,
// the terminal refused the wait's mode (the wait then takes a line), or the user's mode could not
// be put back.
bool waitkey();

}  // namespace platform
