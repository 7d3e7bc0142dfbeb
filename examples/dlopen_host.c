/* A host that loads the library at run time and finds its functions by name. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

typedef const char *(*fn1)(char *);

int main(void) {
  void *lib = dlopen("libkorvel32.so.1", RTLD_NOW);
  if (!lib) { fprintf(stderr, "%s\n", dlerror()); return 1; }
  fn1 numparam = (fn1)dlsym(lib, "NUMPARAM");
  fn1 wmod10 = (fn1)dlsym(lib, "WMOD10");
  if (!numparam || !wmod10) return 1;

  char name[] = "wmod10";            /* writable: NUMPARAM upper-cases it */
  if (strcmp(numparam(name), "1") != 0) return 1;

  char digits[] = "123456789";
  printf("%s\n", wmod10(digits));    /* 7 */
  return 0;
}
