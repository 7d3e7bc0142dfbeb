/* A disk that fills and then has room again, for any program: loaded with
 * LD_PRELOAD, write(2) on regular files lets KORVEL_FULL_AFTER bytes
 * through (the write that reaches the limit is cut short), then fails
 * with ENOSPC KORVEL_FULL_FOR times, then lets everything through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static ssize_t (*real_write)(int, const void*, size_t);
static long room = -1;   /* bytes left before the disk is full; -1 unlimited */
static long refusals;    /* writes still refused once it is full */

static void setup(void) {
  const char* after = getenv("KORVEL_FULL_AFTER");
  const char* times = getenv("KORVEL_FULL_FOR");
  real_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  room = after ? atol(after) : -1;
  refusals = times ? atol(times) : 0;
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* buf, size_t n) {
  struct stat st;
  if (!real_write) setup();
  if (room >= 0 && fd > 2 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (room == 0) {
      if (refusals > 0) {
        --refusals;
        errno = ENOSPC;
        return -1;
      }
      room = -1; /* room again */
    } else {
      if ((long)n > room) n = (size_t)room;
      room -= (long)n;
    }
  }
  return real_write(fd, buf, n);
}
