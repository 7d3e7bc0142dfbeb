/*
 * korvel.h - the checked interface of libkorvel32.
 *
 * Every function of korvel32.h can also be called by name through a
 * session: the arguments are copied (the caller's are never written),
 * the answer is copied into the caller's buffer, and every call says
 * whether its answer can be trusted, with a status and a reason.
 *
 * A session holds all the library's state for its calls (answer buffers,
 * work arrays, lookup caches, journal and listing state). Sessions share
 * nothing: give each thread its own, or guard a shared one with a lock.
 * The exports of korvel32.h run on the process's default session and so
 * are for one thread at a time.
 */
#ifndef KORVEL_H
#define KORVEL_H

#include <stddef.h>

#include "korvel32.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct korvel_session korvel_session;

/* The statuses a call returns. */
#define KORVEL_OK 0                 /* a clean call: the answer is the function's */
#define KORVEL_NO_SUCH_FUNCTION 1   /* no function of that name */
#define KORVEL_WRONG_ARG_COUNT 2    /* nargs is not the function's argument count */
#define KORVEL_REFUSED 3            /* the function answered its failure answer */
#define KORVEL_OUT_OF_BOUNDS 4      /* an argument is outside what the function handles whole */
#define KORVEL_OUTPUT_TOO_SMALL 5   /* out_size cannot hold the answer; nothing was written */
#define KORVEL_NULL_ANSWER 6        /* the function answered no text at all */
#define KORVEL_SYSTEM_FAILURE 7     /* a file, the clock or memory failed */

/* A new session, or NULL when out of memory. */
KORVEL32_API korvel_session *korvel_session_new(void);
/* Frees a session and closes what it holds open; NULL is ignored. */
KORVEL32_API void korvel_session_free(korvel_session *s);

/* Calls the function `name` with args[0] .. args[nargs - 1] on session s.
 * The answer is copied into out with its NUL and its length stored in
 * *out_len; when out_size is too small nothing is written, *out_len is
 * the size needed (terminator included) and KORVEL_OUTPUT_TOO_SMALL is
 * returned. Whatever the status, the answer the function gave is copied
 * when it fits: an out-of-bounds answer is the one the export gives. */
KORVEL32_API int korvel_call(korvel_session *s, const char *name, const char *const *args,
                             size_t nargs, char *out, size_t out_size, size_t *out_len);

/* The last call's reason, one English sentence naming the function, the
 * argument, the rule and what the answer did; "" after a clean call. The
 * text stays valid until the session's next call. */
KORVEL32_API const char *korvel_reason(const korvel_session *s);

/* A short name of a status ("ok", "refused", ...). */
KORVEL32_API const char *korvel_status_name(int status);

/* What the checked interface checks of the function `name`, one check a
 * line ("bounds: ..." before the call, "refused: ..." after it); "" for a
 * function without checks, NULL for no such function. */
KORVEL32_API const char *korvel_describe_checks(const char *name);

/* The library's version, "MAJOR.MINOR.PATCH". */
KORVEL32_API const char *korvel_version(void);

#ifdef __cplusplus
}
#endif

#endif /* KORVEL_H */
