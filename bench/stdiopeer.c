/* The mark dialogue written plainly with <stdio.h>, as a run-cost peer. */
#include <stdio.h>

int main(void) {
  float marks[100] = {0};
  short n = 0;
  fputs("\x1b[H\x1b[2J", stdout);
  fputs("Enter number of Lessons : ", stdout);
  fflush(stdout);
  if (scanf("%hi", &n) != 1) n = 0;
  /* Keeps the loops inside the array. A negative count passes through, but then no loop runs and
     the n > 0 tests avoid the division. */
  if (n > 100) n = 100;
  for (short i = 0; i < n; ++i) {
    printf("%d) Enter Mark:", i + 1);
    fflush(stdout);
    /* Marks not read stay 0 yet still count: 90 read out of a count of 3 averages 30. */
    if (scanf("%f", &marks[i]) != 1) break;
  }
  float sum = 0;
  for (short i = 0; i < n; ++i) sum = marks[i] + sum;
  const float avr = n > 0 ? sum / n : 0;
  short less = 0, greater = 0;
  for (short i = 0; i < n; ++i) {
    less += marks[i] < avr;
    greater += marks[i] > avr;
  }
  printf("Average=%g\n", avr);
  fflush(stdout);
  printf("%g%% are less than average\n", n > 0 ? less * 100.0f / n : 0.0);
  printf("%g%% are grater than average", n > 0 ? greater * 100.0f / n : 0.0);
  getchar();
  return 0;
}
