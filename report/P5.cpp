// The mark report: asks for the number of lessons and one mark per lesson, then shows the
// average mark and the shares of marks below and above it, and waits for a key.

#include <cstdint>

#include "numtext/standardstreams.hpp"
#include "platform/console.hpp"
#include "report/marktable.hpp"
#include "report/statistics.hpp"

using numtext::cin;
using numtext::cout;
using numtext::endl;

namespace {

// Exit statuses: every read stored a value; some read stored nothing (a text that is not a
// number, or the input's end); input could not be read, output was lost, or the terminal could
// not be cleared, waited on or put back as it was.
constexpr int allread = 0;
constexpr int somereadfailed = 1;
constexpr int iofailed = 2;

}  // namespace

void getmarks(float* marks, std::int16_t n) {
  for (std::int16_t i = 0; i < n; ++i) {
    cout << static_cast<std::int16_t>(i + 1) << ") Enter Mark:";
    cin >> marks[i];
  }
}

int main() {
  float marks[markcapacity] = {};
  std::int16_t n = 0;

  const bool cleared = platform::clearscreen();
  cout << "Enter number of Lessons : ";
  cin >> n;
  // A count beyond the table's room asks for and reports on as many marks as it holds.
  if (n > markcapacity) n = markcapacity;
  getmarks(marks, n);

  const float avr = average(marks, n);
  cout << "Average=" << avr << endl;
  float p = lesspercent(marks, n, avr);
  cout << p << "% are less than average\n";
  p = graterpercent(marks, n, avr);
  cout << p << "% are grater than average";

  // The whole report is on screen before the user is asked to dismiss it, also when output
  // goes through a pipe.
  cout.flush();
  const bool waited = platform::waitkey();
  if (!cleared || !waited || cout.bad() || cin.bad()) return iofailed;
  return cin.fail() ? somereadfailed : allread;
}
