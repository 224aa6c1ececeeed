/* The floor of a run's cost: a statically linked program that does nothing. */
int main(void) { return 0; }
