// The streams of the dialogue: `cin` on standard input, tied to `cout` on standard output.
#pragma once

#include "numtext/istream.hpp"
#include "numtext/ostream.hpp"

namespace numtext {

extern ostream cout;
extern istream cin;

}  // namespace numtext
