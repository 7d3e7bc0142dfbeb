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
 * nothing: give each thread its own, or guard a shared one with a lock. A
 * session is for one thread at a time: any function here that is given a
 * session another thread is in a call on does nothing and returns
 * KORVEL_SESSION_BUSY.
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

/* The statuses a call returns. A call whose argument is outside the
 * bounds and whose answer then failed too (refused, null, a system
 * failure) returns the failure; its reason names the bound after it. */
#define KORVEL_OK 0                 /* a clean call: the answer is the function's */
#define KORVEL_NO_SUCH_FUNCTION 1   /* no function of that name */
#define KORVEL_WRONG_ARG_COUNT 2    /* nargs is not the function's argument count */
#define KORVEL_REFUSED 3            /* the function answered its failure answer */
#define KORVEL_OUT_OF_BOUNDS 4      /* an argument is outside what the function handles whole */
#define KORVEL_OUTPUT_TOO_SMALL 5   /* out_size cannot hold the answer; nothing was written */
#define KORVEL_NULL_ANSWER 6        /* the function answered no text at all */
#define KORVEL_SYSTEM_FAILURE 7     /* a file, the clock or memory failed */
#define KORVEL_SESSION_BUSY 8       /* another thread is in a call on the session;
                                       nothing was done */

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

/* The largest answer any function gives, its terminator included. */
#define KORVEL_ANSWER_MAX 2048

/* Calls the function `name` once for each of n_items items, in order, on
 * session s: item i's arguments are args[i * nargs] .. args[i * nargs +
 * nargs - 1]. A run of items costs one look-up of the name and one entry
 * into the session, and allocates nothing on the way.
 *
 * The answers go into out back to back, each with its NUL: item i's
 * answer starts at out + offsets[i] and its length is offsets[i + 1] -
 * offsets[i] - 1. statuses[i] is what korvel_call would have answered for
 * it; an item without an answer (a null answer, a null argument) gets the
 * empty text. offsets holds n_items + 1 entries, statuses n_items.
 *
 * When out cannot hold the next item's answer the call stops before that
 * item and answers KORVEL_OUTPUT_TOO_SMALL: *done (when done is not NULL)
 * says how many items were done, and the caller calls again from there
 * (args + done * nargs) with room made. A function that keeps state
 * between calls (LKUPTAB, LKUPCOLS, PESQUISA, GRAVAUDIT, GRAVAJRN,
 * IMPREL, ANCHTOP, ANCHBOT, TESTFLD, SCOLOGR) is called for an item only
 * while out still holds KORVEL_ANSWER_MAX bytes, so that no state moves
 * for an answer that is then dropped: give such a run at least that much
 * room.
 *
 * Answers KORVEL_OK once every item is done, whatever the items' own
 * statuses; KORVEL_NO_SUCH_FUNCTION or KORVEL_WRONG_ARG_COUNT when no
 * item can be called (nothing is done); KORVEL_OUT_OF_BOUNDS for items
 * without their offsets or statuses; KORVEL_SESSION_BUSY as korvel_call
 * does. korvel_reason then gives the reason of the first item that was
 * not clean, "item I: " in front (I from 0), or, when every item done was
 * clean, why the call stopped; "" when all is clean. */
KORVEL32_API int korvel_call_many(korvel_session *s, const char *name, size_t nargs,
                                  const char *const *args, size_t n_items, char *out,
                                  size_t out_size, size_t *offsets, int *statuses,
                                  size_t *done);

/* korvel_call_many with the items' arguments packed in one buffer, for
 * callers that pay for each pointer they build: packed[0 .. packed_size)
 * holds n_items * nargs NUL-terminated texts back to back, item-major
 * (item 0's arguments 1 .. nargs, then item 1's, ...). Bytes after the
 * last item's texts are ignored. Nothing at or past packed + packed_size
 * is read: when the texts run out before the last item's last NUL, the
 * items whose texts are whole are done and the call answers
 * KORVEL_OUT_OF_BOUNDS, *done the first item without its texts and the
 * reason "item I: ..." (unless an earlier item's reason is kept). The
 * rest, out, offsets, statuses, done and the statuses and reasons, is as
 * korvel_call_many; to go on after a stop, pass the bytes from item
 * done's first text. */
KORVEL32_API int korvel_call_packed(korvel_session *s, const char *name, size_t nargs,
                                    const char *packed, size_t packed_size, size_t n_items,
                                    char *out, size_t out_size, size_t *offsets, int *statuses,
                                    size_t *done);

/* The last call's reason, one English sentence naming the function, the
 * argument, the rule and what the answer did; "" after a clean call. The
 * text stays valid until the session's next call. A thread whose last
 * call on s was refused as busy gets that refusal's reason; asked while
 * another thread is in a call on s, it says so. */
KORVEL32_API const char *korvel_reason(const korvel_session *s);

/* A short name of a status ("ok", "refused", ...). */
KORVEL32_API const char *korvel_status_name(int status);

/* What the checked interface checks of the function `name`, one check a
 * line ("bounds: ..." before the call, "refused: ..." after it); "" for a
 * function without checks, NULL for no such function. */
KORVEL32_API const char *korvel_describe_checks(const char *name);

/* The library's version, "MAJOR.MINOR.PATCH". */
KORVEL32_API const char *korvel_version(void);

/* ---- Bank slips, utility slips, CPF and CNPJ ----
 *
 * Brazilian collection slips (44-digit barcode, 47-digit typed line),
 * utility and tax slips (barcode beginning with "8", 48-digit typed
 * line), and the CPF and CNPJ numbers, built and checked. Each function
 * fills the caller's struct (plain fixed-size NUL-terminated texts, no
 * allocation) and answers a status; on any status but KORVEL_OK the
 * session's reason (korvel_reason) says why, the function's name in
 * front. The session may be NULL: the status and the struct still tell.
 *
 *   KORVEL_OK            the slip or number is valid, or was built
 *   KORVEL_REFUSED       it is invalid (every failure listed in `problems`
 *                        for a slip), or the parts given cannot build one
 *   KORVEL_OUT_OF_BOUNDS a missing struct or a malformed reference date
 *   KORVEL_SYSTEM_FAILURE the clock gave no date for today (give ref_date)
 *
 * An amount of zero and no amount are the same field (to be filled in), and
 * read back as none.
 */

#define KORVEL_SLIP_NONE 0        /* the text was not read as a slip */
#define KORVEL_SLIP_COLLECTION 1  /* a bank's collection slip */
#define KORVEL_SLIP_UTILITY 2     /* a utility or tax slip (barcode "8...") */

#define KORVEL_SLIP_MAX_PROBLEMS 8
#define KORVEL_SLIP_PROBLEM_SIZE 160
#define KORVEL_SLIP_LINE_SIZE 64       /* a printed typed line and its NUL */
#define KORVEL_SLIP_MAX_CANDIDATES 3   /* mends listed when several fit */

typedef struct korvel_slip {
  int kind;                /* KORVEL_SLIP_* */
  int valid;               /* 1 when every check digit and field holds */
  char barcode[45];        /* the 44 digits */
  char typed_line[49];     /* 47 digits (collection) or 48 (utility) */
  char printed_line[64];   /* the typed line as slips print it */
  char font_text[25];      /* built slips: I2OF5's pair-font bytes of the
                              barcode; "" for a slip read (I2OF5 of the
                              barcode gives them) */
  char bank[4];            /* collection: the bank's code */
  char currency[2];        /* collection: "9" for the real */
  char factor[5];          /* collection: the due-date factor, "0000" for none */
  char due_date[11];       /* collection: "YYYY-MM-DD", "" for none */
  char amount[16];         /* "1234.56", "" for none (to be filled in) */
  char free_field[26];     /* the bank's 25 digits; a utility's after the company */
  char segment[2];         /* utility: the segment digit */
  char value_kind[2];      /* utility: "6".."9", the modulus and what the value is */
  char value[12];          /* utility: the value field's 11 digits */
  char company[9];         /* utility: 4 digits, or the CNPJ's first 8 in segment 6 */
  int problem_count;       /* problems[0 .. problem_count - 1] */
  char problems[KORVEL_SLIP_MAX_PROBLEMS][KORVEL_SLIP_PROBLEM_SIZE];
  /* A typed line read that fails: the mends that make every check pass,
     each digit changed in turn and each two neighbours swapped. */
  int candidate_count;     /* how many mends fit; 0 when none or none was sought */
  char suggestion[KORVEL_SLIP_LINE_SIZE];  /* the one mend when exactly one fits,
                                              printed as printed_line; "" otherwise */
  char candidates[KORVEL_SLIP_MAX_CANDIDATES][KORVEL_SLIP_LINE_SIZE];
                           /* the mends when 2 or 3 fit; "" otherwise */
  char mend[KORVEL_SLIP_PROBLEM_SIZE];  /* what the search found, in words; "" when none ran */
} korvel_slip;

/* A collection slip from its parts: bank (3 digits, not beginning with 8,
 * which marks a utility slip's barcode), currency (1 digit),
 * due date ("DD/MM/YYYY" or "YYYY-MM-DD"; NULL or "" for none), amount
 * ("1234.56" or "1234,56", 0 to 99999999.99; NULL or "" for none) and the
 * bank's free field (25 digits). */
KORVEL32_API int korvel_slip_build(korvel_session *s, const char *bank, const char *currency,
                                   const char *due_date, const char *amount,
                                   const char *free_field, korvel_slip *out);

/* A utility or tax slip from its parts: segment (1 to 7 or 9), value kind
 * ("6" to "9"), value ("1234.56", the 11 digits of hundredths), company
 * (4 digits, or the CNPJ's first 8 digits in segment 6) and the free
 * field (the 25 or 21 digits that fill the barcode). */
KORVEL32_API int korvel_utility_build(korvel_session *s, const char *segment,
                                      const char *value_kind, const char *value,
                                      const char *company, const char *free_field,
                                      korvel_slip *out);

/* Reads and checks a typed line (47 or 48 digits) or a barcode (44
 * digits); dots, hyphens, blanks and line breaks between the digits are
 * skipped. A collection slip's due date is taken in the factor's 9000-day
 * cycle nearest to ref_date ("DD/MM/YYYY" or "YYYY-MM-DD"; NULL or ""
 * for today). The struct holds whatever could be read, valid or not. A
 * typed line that fails is searched for its mends (candidate_count,
 * suggestion, candidates, mend); the reason ends with the mend's words. */
KORVEL32_API int korvel_slip_read(korvel_session *s, const char *text, const char *ref_date,
                                  korvel_slip *out);

/* ---- Slips from a bank's own account data ----
 *
 * Each bank lays a company's account data (agency, account, wallet,
 * agreement, its own sequence, ...) into the 25 digits of the free field
 * its own way, with its own check digits. korvel_bank_slip_build builds
 * the free field from those inputs, then the slip as korvel_slip_build
 * does; korvel_bank_slip_read reads a slip as korvel_slip_read does, then
 * decodes its free field by the bank's table and checks every digit in
 * it. `korvel help bank` lists the banks, `korvel help bank 341` the
 * layouts and inputs of one.
 *
 * A request is a list of keys and values (NULL or "" values count as not
 * given): "bank" (3 digits), "currency" ("9" when not given), "due" and
 * "amount" as korvel_slip_build takes them, "layout" to name one of the
 * bank's layouts (otherwise the inputs pick it), and the bank's inputs by
 * name ("agency", "our_number", ...). A missing or malformed input, or one
 * the layout does not take, is refused with its name, width and the
 * layout that needs it. Statuses are those of korvel_slip_build; reading
 * answers KORVEL_REFUSED also for a digit of the free field that fails.
 */

#define KORVEL_BANK_MAX_FIELDS 9
#define KORVEL_BANK_NAME_SIZE 24
#define KORVEL_BANK_VALUE_SIZE 24

typedef struct korvel_bank_field {
  char name[KORVEL_BANK_NAME_SIZE];    /* the input's name, "our_number" */
  char value[KORVEL_BANK_VALUE_SIZE];  /* its digits as the free field holds them */
} korvel_bank_field;

typedef struct korvel_bank_slip {
  korvel_slip slip;        /* the slip itself; its problems include the bank's */
  char layout[24];         /* the layout built or read ("standard", "cnr", ...);
                              "" when the bank has no table or the digits fit
                              several layouts */
  char layouts[96];        /* reading: the layouts the digits fit, ", " between */
  char our_number[40];     /* as the slip prints it ("109/12345678-0"); "" when
                              the inputs it needs are not in the barcode */
  char beneficiary[48];    /* the agency / beneficiary code as printed */
  int field_count;         /* fields[0 .. field_count - 1] */
  korvel_bank_field fields[KORVEL_BANK_MAX_FIELDS];
} korvel_bank_slip;

/* A collection slip from a bank's inputs: keys[i] and values[i] for i
 * below n. */
KORVEL32_API int korvel_bank_slip_build(korvel_session *s, const char *const *keys,
                                        const char *const *values, size_t n,
                                        korvel_bank_slip *out);

/* Reads and checks a slip as korvel_slip_read does, then decodes its free
 * field by its bank's table: by the layout named (NULL or "" to find the
 * one the digits fit). */
KORVEL32_API int korvel_bank_slip_read(korvel_session *s, const char *text,
                                       const char *ref_date, const char *layout,
                                       korvel_bank_slip *out);

typedef struct korvel_tax_id {
  int valid;               /* 1 when the number holds */
  char number[15];         /* without punctuation, letters upper case */
  char formatted[19];      /* 000.000.000-00 or 00.000.000/0000-00 */
  char check_digits[3];    /* the two check digits the number should have */
} korvel_tax_id;

/* Checks a CPF (11 digits) or a CNPJ (14: 12 digits or letters A-Z, then
 * 2 check digits); the printed form's dots, slash, hyphen and blanks are
 * skipped, lower-case letters read as upper case. */
KORVEL32_API int korvel_cpf_check(korvel_session *s, const char *text, korvel_tax_id *out);
KORVEL32_API int korvel_cnpj_check(korvel_session *s, const char *text, korvel_tax_id *out);

/* The whole number from its first 9 (CPF) or 12 (CNPJ) characters, with
 * its check digits computed. */
KORVEL32_API int korvel_cpf_complete(korvel_session *s, const char *base, korvel_tax_id *out);
KORVEL32_API int korvel_cnpj_complete(korvel_session *s, const char *base, korvel_tax_id *out);

/* ---- PIX payloads (BR Code) ----
 *
 * The "copy and paste" text of a PIX QR code, in the merchant-presented
 * layout: fields of a 2-digit ID, a 2-digit length and the value, the
 * last one the CRC-16/CCITT-FALSE check code. korvel_pix_build writes a
 * payload from its fields into the caller's buffer; korvel_pix_read reads
 * a pasted one into the caller's struct and checks it whole. On any
 * status but KORVEL_OK the session's reason (korvel_reason) says why, the
 * function's name in front; the session may be NULL.
 *
 *   KORVEL_OK               the payload was built, or reads valid
 *   KORVEL_REFUSED          a field cannot go into a payload (the reason
 *                           names it), or the payload read has problems
 *                           (each one in `problems`)
 *   KORVEL_OUT_OF_BOUNDS    a missing request or struct
 *   KORVEL_OUTPUT_TOO_SMALL out_size cannot hold the payload; nothing was
 *                           written and *out_len is the size needed
 */

#define KORVEL_PIX_KEY_NONE 0    /* no key: a dynamic charge, or none read */
#define KORVEL_PIX_KEY_CPF 1     /* 11 digits */
#define KORVEL_PIX_KEY_CNPJ 2    /* 14 characters */
#define KORVEL_PIX_KEY_PHONE 3   /* a mobile number: +55, the area code, 9 and 8 digits */
#define KORVEL_PIX_KEY_EMAIL 4   /* an e-mail address, at most 77 characters (built in lower case) */
#define KORVEL_PIX_KEY_RANDOM 5  /* a UUID, read in either case, built in lower case */

#define KORVEL_PIX_PAYLOAD_SIZE 256  /* holds any payload korvel_pix_build writes */
#define KORVEL_PIX_FIELD_SIZE 100    /* a field's value has at most 99 characters */
#define KORVEL_PIX_MAX_PROBLEMS 8
#define KORVEL_PIX_PROBLEM_SIZE 160
#define KORVEL_PIX_MAX_EXTRA 16      /* fields of the templates 64 and 80-99 a reading holds */

typedef struct korvel_pix_request {
  const char *key;          /* the receiver's key (a static code) */
  const char *url;          /* or a dynamic charge's location, without "https://" */
  const char *name;         /* the receiver's name, code page 1252 (at most 25 once folded) */
  const char *city;         /* the receiver's city, code page 1252 (at most 15 once folded) */
  const char *amount;       /* "1234.56" (or "1234,56"), written "1234.56"; NULL or "" for the payer to fill in */
  const char *txid;         /* at most 25 letters and digits; NULL or "" for none ("***") */
  const char *description;  /* NULL or "" for none */
  int once;                 /* 1: a code for one payment (field 01 "12") */
} korvel_pix_request;

/* A payload from its fields. Exactly one of key and url is given; a key is
 * a CPF or CNPJ (the printed form's dots, slash and hyphen are dropped),
 * a mobile number (+55, an area code in use, 9 and 8 digits), an e-mail
 * address or a UUID (both written in lower case). Names, cities and the
 * description are folded to ASCII (accents removed, case kept); the
 * amount is written with two decimals and no leading zeros ("7" gives
 * "7.00"). The text and its NUL go into out, its length into *out_len
 * (when out_len is not NULL). */
KORVEL32_API int korvel_pix_build(korvel_session *s, const korvel_pix_request *request,
                                  char *out, size_t out_size, size_t *out_len);

/* A field of a template the reading does not interpret: the language
 * template (64: 00 the language, 01 the name and 02 the city in it) or an
 * unreserved one (80 to 99, such as a recurring charge's). */
typedef struct korvel_pix_extra {
  char id[6];                         /* "64.01": the template's ID, ".", the field's ID */
  char value[KORVEL_PIX_FIELD_SIZE];  /* as the payload has it (UTF-8) */
} korvel_pix_extra;

/* The texts of a reading are the payload's own bytes, which are UTF-8:
 * name, city, description and the templates' values may hold accented
 * letters as UTF-8 (unlike the library's other texts, code page 1252).
 * A payload's lengths count characters; its check code covers its bytes. */
typedef struct korvel_pix {
  int valid;           /* 1 when every check holds */
  int once;            /* 1 when field 01 is "12" */
  int dynamic;         /* 1 when the account holds a location URL instead of a key */
  int key_kind;        /* KORVEL_PIX_KEY_* (the kind even when the key fails its check) */
  char key[KORVEL_PIX_FIELD_SIZE];
  char url[KORVEL_PIX_FIELD_SIZE];
  char description[KORVEL_PIX_FIELD_SIZE];
  char amount[KORVEL_PIX_FIELD_SIZE];   /* "" for none */
  char name[KORVEL_PIX_FIELD_SIZE];
  char city[KORVEL_PIX_FIELD_SIZE];
  char txid[KORVEL_PIX_FIELD_SIZE];     /* "***" for none, as the payload writes it */
  char crc[5];                          /* the payload's check code, "" when it has none */
  char crc_computed[5];                 /* the code of its bytes */
  int problem_count;   /* problems[0 .. problem_count - 1] */
  char problems[KORVEL_PIX_MAX_PROBLEMS][KORVEL_PIX_PROBLEM_SIZE];
  int extra_field_count;  /* extra_fields[0 .. extra_field_count - 1], in the payload's order */
  korvel_pix_extra extra_fields[KORVEL_PIX_MAX_EXTRA];
} korvel_pix;

/* Reads and checks a payload: every field's length, the nested fields of
 * the account (26), of the additional data (62) and of the templates (64,
 * 80 to 99), the mandatory fields, each value, the key's kind and check
 * digits, and the check code. The format (00) comes first and the check
 * code (63) last; the other fields may come in any order, each ID once.
 * Blanks and line breaks around the text are skipped. The struct holds
 * whatever could be read, valid or not. */
KORVEL32_API int korvel_pix_read(korvel_session *s, const char *payload, korvel_pix *out);

#ifdef __cplusplus
}
#endif

#endif /* KORVEL_H */
