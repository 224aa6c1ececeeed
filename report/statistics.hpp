// Statistics over the first `n` marks of a table.
#pragma once

#include <cstdint>

// The mean of the marks, summed in index order in single precision; 0 when `n` is 0.
float average(const float* marks, std::int16_t n);

// The percentage of the marks strictly below `avr`; 0 when `n` is 0.
float lesspercent(const float* marks, std::int16_t n, float avr);

// The percentage of the marks strictly above `avr`; 0 when `n` is 0.
float graterpercent(const float* marks, std::int16_t n, float avr);
