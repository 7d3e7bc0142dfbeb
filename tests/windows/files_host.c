/* A host that writes a run's files through the checked interface of the
 * DLL while its files are changed under it, between two calls, by the
 * test on the other side (the unix side under wine) or by the host itself
 * through Windows:
 *
 *   files_host DLL STEP...
 *
 * A step is a call, NAME|ARG|ARG..., printed as "ok" or the call's reason
 * (without the function's name); "wait", which prints "waiting" and
 * reads a line from standard input once the test has made its change;
 * or a change through Windows: "delete|NAME", "replace|FROM|TO" (a move
 * over an existing file), printed as "done" or "refused". */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "korvel.h"

typedef korvel_session *(*SessionNew)(void);
typedef int (*Call)(korvel_session *, const char *, const char *const *, size_t, char *, size_t,
                    size_t *);
typedef const char *(*ReasonOf)(const korvel_session *);

enum { kArgs = 8 };

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: files_host DLL STEP...\n");
    return 2;
  }
  HMODULE lib = LoadLibraryA(argv[1]);
  if (!lib) {
    fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  SessionNew session_new = (SessionNew)(void (*)(void))GetProcAddress(lib, "korvel_session_new");
  Call call = (Call)(void (*)(void))GetProcAddress(lib, "korvel_call");
  ReasonOf reason = (ReasonOf)(void (*)(void))GetProcAddress(lib, "korvel_reason");
  korvel_session *s = session_new && call && reason ? session_new() : NULL;
  if (!s) {
    fprintf(stderr, "the DLL lacks the checked interface\n");
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    char step[1024];
    snprintf(step, sizeof step, "%s", argv[i]);
    const char *part[kArgs + 1];
    int n = 0;
    for (char *p = strtok(step, "|"); p && n <= kArgs; p = strtok(NULL, "|")) part[n++] = p;
    if (n == 0) continue;
    if (strcmp(part[0], "wait") == 0) {
      char line[16];
      printf("waiting\n");
      fflush(stdout);
      if (!fgets(line, sizeof line, stdin)) return 1;
    } else if (strcmp(part[0], "delete") == 0 && n == 2) {
      printf("%s\n", DeleteFileA(part[1]) ? "done" : "refused");
    } else if (strcmp(part[0], "replace") == 0 && n == 3) {
      printf("%s\n", MoveFileExA(part[1], part[2], MOVEFILE_REPLACE_EXISTING) ? "done" : "refused");
    } else {
      char answer[512];
      size_t len = 0;
      int status = call(s, part[0], part + 1, (size_t)(n - 1), answer, sizeof answer, &len);
      const char *why = reason(s);
      const char *colon = strstr(why, ": ");
      printf("%s\n", status == KORVEL_OK ? "ok" : colon ? colon + 2 : why);
    }
    fflush(stdout);
  }
  return 0;
}
