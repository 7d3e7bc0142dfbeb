/* A host built against the installed header and library. */
#include <stdio.h>

#include <korvel32.h>

int main(void) {
  char name[] = "wmod10"; /* NUMPARAM upper-cases it in place */
  const char *count = NUMPARAM(name);
  printf("%s %s\n", count, name);
  return 0;
}
