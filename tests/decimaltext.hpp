// Decimal texts for the tests that read them.
#pragma once

// Makes the decimal text [first, last) one unit lower in its last digit, borrowing as far as it
// takes and passing over a point: 0.125 becomes 0.124, and 3000. becomes 2999. Its digits must
// not all be zero.
inline void onelower(char* first, char* last) {
  for (char* p = last; p-- != first;) {
    if (*p == '.') continue;
    if (*p != '0') {
      --*p;
      return;
    }
    *p = '9';
  }
}
