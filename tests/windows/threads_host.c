/* Two threads, two sessions, through the checked interface of the DLL:
 * each thread runs the same run of calls (stateful ones among them: a
 * field test that remembers the last value, a block packed from the top,
 * a calculation) many times on a session of its own, and every answer
 * must be the one a single session gives alone. Then two threads on one
 * session: each call is refused as busy or answers as alone, some are
 * refused, and the session works afterwards.
 *
 *   threads_host DLL */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "korvel.h"

typedef korvel_session *(*SessionNew)(void);
typedef void (*SessionFree)(korvel_session *);
typedef int (*Call)(korvel_session *, const char *, const char *const *, size_t, char *, size_t,
                    size_t *);

static SessionNew session_new;
static SessionFree session_free;
static Call call;

struct Line {
  const char *name;
  int n;
  const char *args[5];
};

static const struct Line kRun[] = {
    {"WMOD10", 1, {"23790504004188234700300000100105555100000012345"}},
    {"TESTFLD", 4, {"ABC", "1", "3", ""}},
    {"TESTFLD", 4, {"ABD", "1", "3", ""}},
    {"ANCHTOP", 5, {"LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF", "2"}},
    {"EXTENSOMOEDA", 5, {"12345", "real", "reais", "centavo", "centavos"}},
    {"CALC", 5, {"10", "/", "4", "*", "3"}},
    {"MASCARA", 2, {"12345678", "ZZ.ZZ9,99"}},
    {"NUMPARAM", 1, {"extensomoeda"}},
    {"SOMADATA1", 2, {"28/02/96", "31"}},
};
enum { kLines = sizeof kRun / sizeof kRun[0], kRounds = 2000 };

struct Answers {
  int status[kLines];
  char text[kLines][256];
};

/* One round of the run on s; 0 when a call could not be made at all. */
static int round_of(korvel_session *s, struct Answers *a) {
  for (int i = 0; i < kLines; ++i) {
    size_t len = 0;
    a->status[i] = call(s, kRun[i].name, kRun[i].args, (size_t)kRun[i].n, a->text[i],
                        sizeof a->text[i], &len);
    if (a->status[i] == KORVEL_NO_SUCH_FUNCTION || a->status[i] == KORVEL_WRONG_ARG_COUNT) return 0;
  }
  return 1;
}

static struct Answers alone;

struct Worker {
  HANDLE thread;
  int mismatches;
};

static DWORD WINAPI work(LPVOID p) {
  struct Worker *w = (struct Worker *)p;
  korvel_session *s = session_new();
  if (!s) {
    w->mismatches = -1;
    return 0;
  }
  struct Answers a;
  for (int r = 0; r < kRounds; ++r) {
    if (!round_of(s, &a)) {
      w->mismatches = -1;
      break;
    }
    /* After the first round the field test has seen "ABD" already. */
    for (int i = r == 0 ? 0 : 3; i < kLines; ++i)
      if (a.status[i] != alone.status[i] || strcmp(a.text[i], alone.text[i]) != 0) ++w->mismatches;
  }
  session_free(s);
  return 0;
}

static korvel_session *shared;
static volatile LONG shared_busy;

struct Sharer {
  HANDLE thread;
  int wrong;
};

static DWORD WINAPI share(LPVOID p) {
  struct Sharer *w = (struct Sharer *)p;
  DWORD start = GetTickCount();
  for (long i = 0; i < 20000 || (shared_busy < 100 && GetTickCount() - start < 20000); ++i) {
    char out[256];
    size_t len = 0;
    const struct Line *l = &kRun[i % 2 ? 0 : 4]; /* WMOD10, EXTENSOMOEDA */
    int status = call(shared, l->name, l->args, (size_t)l->n, out, sizeof out, &len);
    if (status == KORVEL_SESSION_BUSY)
      InterlockedIncrement(&shared_busy);
    else if (status != KORVEL_OK || strcmp(out, alone.text[i % 2 ? 0 : 4]) != 0)
      ++w->wrong;
  }
  return 0;
}

/* 0 when two threads on one session never shared its buffers. */
static int one_session_two_threads(void) {
  shared = session_new();
  if (!shared) return 1;
  struct Sharer w[2] = {{0}, {0}};
  for (int t = 0; t < 2; ++t) w[t].thread = CreateThread(NULL, 0, share, &w[t], 0, NULL);
  for (int t = 0; t < 2; ++t) {
    WaitForSingleObject(w[t].thread, INFINITE);
    CloseHandle(w[t].thread);
  }
  int bad = 0;
  for (int t = 0; t < 2; ++t)
    if (w[t].wrong) {
      fprintf(stderr, "one session, thread %d: %d answers wrong\n", t, w[t].wrong);
      bad = 1;
    }
  if (shared_busy == 0) {
    fprintf(stderr, "one session: the two threads never met in it\n");
    bad = 1;
  }
  struct Answers after;
  if (!round_of(shared, &after) || after.status[0] != KORVEL_OK || strcmp(after.text[0], alone.text[0])) {
    fprintf(stderr, "one session: it does not work after the two threads\n");
    bad = 1;
  }
  session_free(shared);
  return bad;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: threads_host DLL\n");
    return 2;
  }
  HMODULE lib = LoadLibraryA(argv[1]);
  if (!lib) {
    fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  session_new = (SessionNew)(void (*)(void))GetProcAddress(lib, "korvel_session_new");
  session_free = (SessionFree)(void (*)(void))GetProcAddress(lib, "korvel_session_free");
  call = (Call)(void (*)(void))GetProcAddress(lib, "korvel_call");
  if (!session_new || !session_free || !call) {
    fprintf(stderr, "the DLL lacks the checked interface\n");
    return 1;
  }
  korvel_session *s = session_new();
  if (!s || !round_of(s, &alone)) return 1;
  session_free(s);

  struct Worker w[2] = {{0}, {0}};
  for (int t = 0; t < 2; ++t) w[t].thread = CreateThread(NULL, 0, work, &w[t], 0, NULL);
  for (int t = 0; t < 2; ++t) {
    WaitForSingleObject(w[t].thread, INFINITE);
    CloseHandle(w[t].thread);
  }
  int bad = 0;
  for (int t = 0; t < 2; ++t)
    if (w[t].mismatches) {
      fprintf(stderr, "thread %d: %d answers differ from one session's\n", t, w[t].mismatches);
      bad = 1;
    }
  if (one_session_two_threads()) bad = 1;
  printf("%s %s %d %s\n", alone.text[0], alone.text[2], alone.status[6], alone.text[4]);
  return bad;
}
