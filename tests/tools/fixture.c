/* A stand-in library for the korvel command's tests: a handful of
 * catalogue names with answers the real functions cannot all give yet
 * (state kept between calls, an empty answer, a null answer, every
 * argument echoed back) and no others. */
#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static char answer[512];
static int testfld_asked; /* NUMPARAM calls about TESTFLD */

/* The counts of the names this library exports; "0" for any other. */
EXPORT const char *NUMPARAM(char *cad) {
  static const struct { const char *name; char count; } known[] = {
      {"NUMPARAM", '1'}, {"HORA", '0'}, {"DAYWEEK", '1'}, {"TESTFLD", '4'}, {"CALC", '5'}};
  for (char *p = cad; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
  answer[0] = '0';
  answer[1] = '\0';
  for (size_t i = 0; i < sizeof known / sizeof known[0]; ++i)
    if (strcmp(cad, known[i].name) == 0) answer[0] = known[i].count;
  if (strcmp(cad, "TESTFLD") == 0) ++testfld_asked;
  return answer;
}

/* The empty answer. */
EXPORT const char *HORA(void) { return ""; }

/* The null answer, whatever the argument. */
EXPORT const char *DAYWEEK(const char *dia) {
  (void)dia;
  return NULL;
}

/* How many calls came before this one, how often NUMPARAM was asked
 * about TESTFLD, then the arguments: state that only lasts while the
 * process does. */
EXPORT const char *TESTFLD(const char *a, const char *b, const char *c, const char *d) {
  static int calls;
  snprintf(answer, sizeof answer, "%d|%d|%s|%s|%s|%s", calls++, testfld_asked, a, b, c, d);
  return answer;
}

/* Writes 31 characters back into its first argument, as a function that
 * stores a result in place may, and answers all five arguments. */
EXPORT const char *CALC(char *v1, const char *v2, const char *v3, const char *v4,
                        const char *v5) {
  snprintf(answer, sizeof answer, "%s|%s|%s|%s|%s", v1, v2, v3, v4, v5);
  memset(v1, '9', 31);
  v1[31] = '\0';
  return answer;
}
