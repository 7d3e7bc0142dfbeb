/* A host that calls the library by name through the checked interface. */
#include <stdio.h>
#include <stdlib.h>
#include <korvel.h>

int main(void) {
  korvel_session *s = korvel_session_new();   /* one per thread */
  if (!s) return 1;

  const char *digits[] = {"123456789"};
  char out[64];
  size_t len;
  int status = korvel_call(s, "WMOD10", digits, 1, out, sizeof out, &len);
  printf("%s: %s\n", korvel_status_name(status), out);

  /* An answer of unknown length: ask its size, then fetch it. */
  const char *amount[] = {"12345", "real", "reais", "centavo", "centavos"};
  korvel_call(s, "EXTENSOMOEDA", amount, 5, NULL, 0, &len);
  char *words = malloc(len);
  if (!words) return 1;
  status = korvel_call(s, "EXTENSOMOEDA", amount, 5, words, len, &len);
  printf("%s: %zu bytes\n", korvel_status_name(status), len);
  free(words);

  /* Every call says whether its answer can be trusted, and why not. */
  status = korvel_call(s, "WMOD10", amount, 2, out, sizeof out, &len);
  printf("%s: %s\n", korvel_status_name(status), korvel_reason(s));

  korvel_session_free(s);
  return 0;
}
