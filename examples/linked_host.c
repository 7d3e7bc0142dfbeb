/* A host linked against the library through its header. */
#include <stdio.h>
#include <korvel32.h>

int main(void) {
  char factor[16];
  /* GFATVENC2 and WGERAVB answer in the same buffer: copy the first. */
  snprintf(factor, sizeof factor, "%s", GFATVENC2("29052022", "15/03/2026"));
  printf("factor %s, amount %s\n", factor, WGERAVB("      1234,56"));
  return 0;
}
