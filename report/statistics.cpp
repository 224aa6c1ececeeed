#include "report/statistics.hpp"

// The sum, the average and the shares are single-precision operations, each rounded once.
#include "numtext/floatrounding.hpp"

namespace {

// A count of zero would divide zero by zero; the report shows 0 for it instead.
float share(std::int16_t p, std::int16_t n) {
  if (n == 0) return 0.0f;
  return static_cast<float>(p) * 100.0f / static_cast<float>(n);
}

}  // namespace

float average(const float* marks, std::int16_t n) {
  if (n == 0) return 0.0f;
  float sum = 0.0f;
  for (std::int16_t i = 0; i < n; ++i) sum = marks[i] + sum;
  return sum / static_cast<float>(n);
}

float lesspercent(const float* marks, std::int16_t n, float avr) {
  std::int16_t p = 0;
  for (std::int16_t i = 0; i < n; ++i) {
    if (marks[i] < avr) ++p;
  }
  return share(p, n);
}

float graterpercent(const float* marks, std::int16_t n, float avr) {
  std::int16_t p = 0;
  for (std::int16_t i = 0; i < n; ++i) {
    if (marks[i] > avr) ++p;
  }
  return share(p, n);
}
