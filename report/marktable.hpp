// The mark table that `main` owns for the whole run.
#pragma once

#include <cstdint>

// Its slots, one mark each; a larger count asks for and reports on this many marks.
inline constexpr std::int16_t markcapacity = 100;
