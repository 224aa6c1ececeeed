// The console streams and terminal services over memory, so that the whole dialogue runs
// inside the fuzzer, many times in one process.
#pragma once

#include <string>
#include <string_view>

// Gives the program new streams, as a new process has, with `input` as standard input.
void resetconsole(std::string_view input);

// What standard output has received since the reset.
const std::string& consoleoutput();
