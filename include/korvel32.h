/*
 * korvel32.h - text functions for document-printing hosts.
 *
 * Every argument is a NUL-terminated 8-bit string (code page 1252) and
 * every answer points into a static buffer owned by the library: never
 * free it, never write through it, and copy it before the next call of
 * any function that shares its buffer. Parameters declared `char *` are
 * written in place and must be writable.
 */
#ifndef KORVEL32_H
#define KORVEL32_H

/* The version of this header and of the library built with it. */
#define KORVEL32_VERSION_MAJOR 1
#define KORVEL32_VERSION_MINOR 1
#define KORVEL32_VERSION_PATCH 0
#define KORVEL32_VERSION "1.1.0"

#if defined(_WIN32)
#define KORVEL32_API
#elif defined(__GNUC__) || defined(__clang__)
#define KORVEL32_API __attribute__((visibility("default")))
#else
#define KORVEL32_API
#endif

/* The entry-point convention: the called function removes its arguments
 * on 32-bit Windows, as hosts there expect; the platform's only one
 * elsewhere. Written between the return type and the name. */
#if defined(_WIN32) && !defined(_WIN64)
#define KORVEL32_CALL __stdcall
#else
#define KORVEL32_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Catalogue and functions that do no work ---- */

/* Argument count of a function, "0" to "5" ("0" when unknown); upper-cases name in place. */
KORVEL32_API const char *KORVEL32_CALL NUMPARAM(char *name);
/* Does nothing; answers " ". */
KORVEL32_API const char *KORVEL32_CALL WSTAT(const char *message);
/* Does nothing; answers " ". */
KORVEL32_API const char *KORVEL32_CALL WAFF(const char *message, const char *column,
                                            const char *line);
/* Does nothing; answers " ". */
KORVEL32_API const char *KORVEL32_CALL UNESAISIE(const char *prompt, const char *position,
                                                 const char *size, const char *entry);
/* Does nothing; answers " ". */
KORVEL32_API const char *KORVEL32_CALL WAVERT(const char *unused1, const char *unused2,
                                              const char *unused3, const char *unused4);

/* ---- Check digits: one weighted pass ---- */

/* Modulus 10, weights 2,1 from the right, digit sums (typed-line fields). */
KORVEL32_API const char *KORVEL32_CALL WMOD10(const char *digits);
/* Modulus 10, weights 1,2 from the right, digit sums. */
KORVEL32_API const char *KORVEL32_CALL MOD10EVEN(const char *digits);
/* Modulus 10, weights 2,1 from the right, every character counted (at most 49). */
KORVEL32_API const char *KORVEL32_CALL MOD10ODD(const char *number);
/* Modulus 10, weights 9,7,3,1 over the first seven digits. */
KORVEL32_API const char *KORVEL32_CALL WMOD10PS(const char *digits);
/* Modulus 10, weights 1,7,3 from the left. */
KORVEL32_API const char *KORVEL32_CALL WMOD10173(const char *digits);
/* Modulus 10, weights 7,3,1,9 from the left, units of each product. */
KORVEL32_API const char *KORVEL32_CALL WMOD7319(const char *digits);
/* Modulus 10, weights 3,1 from the right (EAN-13). */
KORVEL32_API const char *KORVEL32_CALL WMOD10D13(const char *digits);
/* Modulus 10 of the plain digit sum (postal codes). */
KORVEL32_API const char *KORVEL32_CALL WMODCEP(const char *postal_code);
/* Modulus 11, weights 2..9 from the right; 10 gives "X". */
KORVEL32_API const char *KORVEL32_CALL WMOD11(const char *digits);
/* Modulus 11, weights 2..9 from the right; 10 gives "0". */
KORVEL32_API const char *KORVEL32_CALL WDVM11(const char *digits);
/* Modulus 11, weights 2..7 from the right; 10 gives "P". */
KORVEL32_API const char *KORVEL32_CALL WDVM11P(const char *digits);
/* Modulus 11, weights 8,6,4,2,3,5,9,7 from the left; 10 gives "0", 0 gives "5". */
KORVEL32_API const char *KORVEL32_CALL WDVM11CR(const char *digits);
/* 11 minus the remainder, weights 2..9; 10 and 11 give "1" (barcode digit). */
KORVEL32_API const char *KORVEL32_CALL WBRA11(const char *barcode_digits);
/* 11 minus the remainder, weights 2..9; 10 gives "0", 11 gives "1". */
KORVEL32_API const char *KORVEL32_CALL WDVM11SAN(const char *digits);
/* Remainder with swaps, weights 2..11 from the right. */
KORVEL32_API const char *KORVEL32_CALL WDVM11CEN(const char *digits);
/* Remainder, weights 9..2 from the right; 10 gives "X". */
KORVEL32_API const char *KORVEL32_CALL WBB11A(const char *digits);
/* Remainder, weights 9..2 from the right; 10 gives "0". */
KORVEL32_API const char *KORVEL32_CALL WDVM11HS(const char *digits);
/* Remainder, weights 7,6,5,4,3,2,1,9 from the right; 10 gives "1". */
KORVEL32_API const char *KORVEL32_CALL MOD11(const char *digits);
/* Remainder, weights 2..9 over the first eight characters; 10 gives "0". */
KORVEL32_API const char *KORVEL32_CALL WDVM11ED(const char *digits);
/* Weights 3,1 by position from the left (UPC and EAN). */
KORVEL32_API const char *KORVEL32_CALL WDVMT(const char *digits);
/* Ten's complement of the sum of the digits. */
KORVEL32_API const char *KORVEL32_CALL CDIGIT(const char *number);
/* Nine minus the digit sum modulo 9 (MICR lines, at most 99 characters). */
KORVEL32_API const char *KORVEL32_CALL MICRCHKDGT(const char *micr_field);

/* ---- Check digits: bank variants ---- */

/* First digit of a modulus-10-and-11 control number. */
KORVEL32_API const char *KORVEL32_CALL WMOD10DV1(const char *control_number);
/* Second digit of a modulus-10-and-11 control number. */
KORVEL32_API const char *KORVEL32_CALL WMOD10BNSP(const char *control_number);
/* Check digit of four letters or digits and six digits. */
KORVEL32_API const char *KORVEL32_CALL WDVMAIIP(const char *code);
/* Remainder of the whole number by 11, through floating point. */
KORVEL32_API const char *KORVEL32_CALL WDVM11C9(const char *digits);
/* Modulus-97 key of a 31-character number, "01" to "97", or "??" / "!!". */
KORVEL32_API const char *KORVEL32_CALL WMOD97(const char *digits);

/* ---- Bank-slip fields ---- */

/* Due-date factor of a DD/MM/YYYY date, counted from 07/10/1997. */
KORVEL32_API const char *KORVEL32_CALL GFATVENC(const char *due_date);
/* Due-date factor counted from the base date (DDMMYYYY), or " ". */
KORVEL32_API const char *KORVEL32_CALL GFATVENC2(const char *base_date, const char *due_date);
/* Edited 13-character amount as 14 digits. */
KORVEL32_API const char *KORVEL32_CALL WGERAVB(const char *amount);
/* Edited 13-character amount as digits without leading zeros. */
KORVEL32_API const char *KORVEL32_CALL WGERAVD(const char *amount);
/* Check digit of four numeric fields (sum modulo 9). */
KORVEL32_API const char *KORVEL32_CALL DIGPRE(const char *field1, const char *field2,
                                              const char *account, const char *sheet);
/* Check digit of a bank and an account number (weights 3,7,1). */
KORVEL32_API const char *KORVEL32_CALL DIGINT(const char *bank, const char *account);

/* ---- Barcode font texts ---- */

/* Code 128 set A text of the first length characters of data (font layout A). */
KORVEL32_API const char *KORVEL32_CALL COD128A(const char *data, const char *length);
/* Code 128 set B text (font layout T); sync "1" appends value 86, fnc1 "1" adds FNC1. */
KORVEL32_API const char *KORVEL32_CALL BAR128B(const char *data, const char *sync,
                                               const char *fnc1);
/* Code 128 text choosing sets A, B and C as it goes (font layout T). */
KORVEL32_API const char *KORVEL32_CALL BARC128TT(const char *data, const char *sync,
                                                 const char *fnc1);
/* Code 128 text of digits for font layout X, or NULL for a non-digit. */
KORVEL32_API const char *KORVEL32_CALL BARC128XER(const char *digits);
/* Interleaved 2 of 5 pair-font text of the first length digits. */
KORVEL32_API const char *KORVEL32_CALL I2OF5(const char *digits, const char *length);
/* The same for the pair font that draws pair 67 at 0xC1. */
KORVEL32_API const char *KORVEL32_CALL I2OF5C(const char *digits, const char *length);
/* Interleaved 2 of 5 bars and spaces as the letters n N w W, framed by < >, or NULL. */
KORVEL32_API const char *KORVEL32_CALL CODEWN(const char *digits);
/* The digits of a narrow/wide letter text, or " " without its frame. */
KORVEL32_API const char *KORVEL32_CALL DECODEWN(const char *pattern);
/* EAN-8 font text of seven digits (check digit added) or eight. */
KORVEL32_API const char *KORVEL32_CALL EAN8(const char *digits, const char *length);
/* EAN-13 font text of twelve digits (check digit added) or thirteen, or " ". */
KORVEL32_API const char *KORVEL32_CALL EAN13(const char *digits);
/* UPC/EAN modulo-10 check digit of up to 15 digits. */
KORVEL32_API const char *KORVEL32_CALL MODUPC(const char *digits);
/* UPC-A font text of 11 digits for type 10 or 11, else two blanks. */
KORVEL32_API const char *KORVEL32_CALL CODBAR(const char *digits, const char *type);

/* ---- Character tables and letter case ---- */

/* Code page 1252 to the printer's character table. */
KORVEL32_API const char *KORVEL32_CALL CONVW2X(const char *text);
/* The printer's character table to code page 1252. */
KORVEL32_API const char *KORVEL32_CALL CONVX2W(const char *text);
/* Upper case, accented letters included; upper-cases accented letters of text in place. */
KORVEL32_API const char *KORVEL32_CALL MINMAI(char *text);
/* Name style: capital initials, lower-case particles. */
KORVEL32_API const char *KORVEL32_CALL MAIMIN(const char *name);
/* The same as MAIMIN. */
KORVEL32_API const char *KORVEL32_CALL CHG(const char *name);
/* Name style with blanks as "_"; also turns the blanks of name into "_". */
KORVEL32_API const char *KORVEL32_CALL MAIMINS(char *name);
/* Lower case, unaccented letters only. */
KORVEL32_API const char *KORVEL32_CALL MAIMINT(const char *text);
/* Personal-name style (Mc, Mac, Vander, after ' - .). */
KORVEL32_API const char *KORVEL32_CALL UPLOW(const char *name);
/* Lower case, accented letters included. */
KORVEL32_API const char *KORVEL32_CALL LOWER(const char *text);
/* Upper case, accented letters included. */
KORVEL32_API const char *KORVEL32_CALL UPPER(const char *text);

/* ---- Calendar ---- */

/* English weekday name of "0" (Sunday) to "6", or NULL. */
KORVEL32_API const char *KORVEL32_CALL DAYWEEK(const char *day_number);
/* Portuguese weekday of a DD/MM/YY date (19YY). */
KORVEL32_API const char *KORVEL32_CALL DSEMANA(const char *date);
/* Portuguese weekday of a DD/MM/YYYY date. */
KORVEL32_API const char *KORVEL32_CALL DSEMANA2000(const char *date);
/* DD/MM/YY date plus 1 to 30 days, or NULL. */
KORVEL32_API const char *KORVEL32_CALL SOMADATA1(const char *date, const char *days);
/* DD/MM/YYYY date plus 1 to 30 days, or NULL. */
KORVEL32_API const char *KORVEL32_CALL SOMADATA7(const char *date, const char *days);
/* Julian YYYYDDD date as DD/MM/YYYY, or NULL. */
KORVEL32_API const char *KORVEL32_CALL JUL2NORMAL(const char *julian_date);

/* ---- Dates in words ---- */

/* DDMMYYYY date in Portuguese words; letter_case 2 upper case, 3 lower case, else capital initial. */
KORVEL32_API const char *KORVEL32_CALL DTEXTENSO(const char *date, const char *letter_case);
/* Portuguese name of month 1 to 12 in the letter case of letter_case, else " ". */
KORVEL32_API const char *KORVEL32_CALL MESEXTENSO(const char *month, const char *letter_case);
/* French name of month 1 to 12 (code page 850), else "Invalide:" and 7 characters. */
KORVEL32_API const char *KORVEL32_CALL MOISLONG(const char *month);

/* ---- Month-first dates, the clock and delays ---- */

/* Month-first or named date (form_in 1 to 3) plus days, in form form_out 1 to 8, or "Invalid Date". */
KORVEL32_API const char *KORVEL32_CALL SHIFTDT(const char *date, const char *form_in,
                                               const char *form_out, const char *days);
/* Today plus days in month-first form 1 to 5, or "". */
KORVEL32_API const char *KORVEL32_CALL DELTADT(const char *days, const char *form);
/* Today plus days in month-first form 1 to 3, or "". */
KORVEL32_API const char *KORVEL32_CALL FMSDT1(const char *days, const char *form);
/* Local time as HH:MM:SS; the argument is not read. */
KORVEL32_API const char *KORVEL32_CALL ZTIME(const char *unused);
/* Local time as H:M:S without leading zeros. */
KORVEL32_API const char *KORVEL32_CALL HORA(void);
/* HHMM as HH:MM with AM (hour below 12) or PM; " " for an empty or blank-led text. */
KORVEL32_API const char *KORVEL32_CALL STDTM(const char *hhmm);
/* Waits seconds (a text with a "."; at most one day) on a monotonic clock; answers " ". */
KORVEL32_API const char *KORVEL32_CALL SNOOZE(const char *seconds);

/* ---- Edit masks ---- */

/* value through the mask ("ZZZ.ZZ9,99", "9(3).9(3)-9(2)"), leading blanks dropped; " " for a bad mask. */
KORVEL32_API const char *KORVEL32_CALL MASCARA(const char *value, const char *mask);
/* value through the mask at the mask's full width; " " for a bad mask. */
KORVEL32_API const char *KORVEL32_CALL MASCARADIR(const char *value, const char *mask);

/* ---- Text fields ---- */

/* length characters of text from position (from 1). */
KORVEL32_API const char *KORVEL32_CALL GETSTR(const char *text, const char *position,
                                              const char *length);
/* The last count characters of text, or "ERREUR" when count holds no number. */
KORVEL32_API const char *KORVEL32_CALL RIGHT(const char *text, const char *count);
/* text without its leading blanks. */
KORVEL32_API const char *KORVEL32_CALL LTRIMM(const char *text);
/* text without its trailing blanks; a text of blanks gives " ". */
KORVEL32_API const char *KORVEL32_CALL RTRIMM(const char *text);
/* number without leading blanks, points and commas swapped. */
KORVEL32_API const char *KORVEL32_CALL VIRGULA(const char *number);
/* Leading zeros and blanks of amount shown as "*" (cheque amounts). */
KORVEL32_API const char *KORVEL32_CALL LEFTSTARS(const char *amount);
/* Leading blanks of number shown as "0". */
KORVEL32_API const char *KORVEL32_CALL LEFT0(const char *number);
/* text cut or blank-padded to exactly width characters. */
KORVEL32_API const char *KORVEL32_CALL COMPLABLANC(const char *text, const char *width);
/* number in eight digits with leading zeros. */
KORVEL32_API const char *KORVEL32_CALL SUR8NUM(const char *number);
/* text zero-padded on the left to width; never cut. */
KORVEL32_API const char *KORVEL32_CALL PADLEFT(const char *text, const char *width);
/* text right-aligned in its own length (alignment "1") or without leading blanks. */
KORVEL32_API const char *KORVEL32_CALL ALINHA(const char *text, const char *alignment);
/* The same as ALINHA, in another buffer. */
KORVEL32_API const char *KORVEL32_CALL ALIGN(const char *text, const char *alignment);
/* count blanks after every character of text. */
KORVEL32_API const char *KORVEL32_CALL INSBRANCO(const char *text, const char *count);
/* count copies of filler between the characters of text; cuts text's trailing blanks in place. */
KORVEL32_API const char *KORVEL32_CALL INSCAR(char *text, const char *filler, const char *count);

/* ---- Tokens, search and character codes ---- */

/* Item number item (from 1) of text split at the characters of separators; writes terminators into text. */
KORVEL32_API const char *KORVEL32_CALL EXTCAD(char *text, const char *separators, const char *item);
/* The last item of text split at the characters of separators; writes terminators into text. */
KORVEL32_API const char *KORVEL32_CALL ULTCAD(char *text, const char *separators);
/* 0-based position of sought in text, or "-1". */
KORVEL32_API const char *KORVEL32_CALL INDEX(const char *text, const char *sought);
/* How many times the first character of character occurs in text. */
KORVEL32_API const char *KORVEL32_CALL CONTACAR(const char *text, const char *character);
/* text with every from_char replaced by to_char (an empty to_char ends the text there). */
KORVEL32_API const char *KORVEL32_CALL CHANGECHAR(const char *text, const char *from_char,
                                                  const char *to_char);
/* text with A-Z lowered after its first keep characters. */
KORVEL32_API const char *KORVEL32_CALL LOWCAD(const char *text, const char *keep);
/* Code of the first byte of character, "0" to "255". */
KORVEL32_API const char *KORVEL32_CALL ASC(const char *character);
/* The one-byte text of code, 1 to 255; otherwise empty. */
KORVEL32_API const char *KORVEL32_CALL CHR(const char *code);
/* Length of text without its trailing blanks. */
KORVEL32_API const char *KORVEL32_CALL TAMCPO(const char *text);
/* Length of text. */
KORVEL32_API const char *KORVEL32_CALL LENG(const char *text);
/* "-1", "0" or "1" as length is above, equal to or below text's length. */
KORVEL32_API const char *KORVEL32_CALL COMPLENG(const char *text, const char *length);

/* ---- Names, state codes and print helpers ---- */

/* Number "01" to "22" of the state code found in state_code ("22" when none). */
KORVEL32_API const char *KORVEL32_CALL NOVL(const char *state_code);
/* The compound given name, or the first word, of full_name; splits full_name in place for the first word. */
KORVEL32_API const char *KORVEL32_CALL LOSNOM(char *full_name);
/* A "1" at the position that the digit or letter character stands for. */
KORVEL32_API const char *KORVEL32_CALL CESPE(const char *character);
/* The character of text at position (from 1); font and angle are ignored. */
KORVEL32_API const char *KORVEL32_CALL TILT(const char *text, const char *font, const char *angle,
                                            const char *position);
/* "Y" when zip_code reads as a ZIP code (five digits, or five, "-" and four), else "N". */
KORVEL32_API const char *KORVEL32_CALL ISZIPCODE(const char *zip_code);

/* ---- Stateful services: tables, traces, listings, blocks, validation ----
 *
 * State lives for the whole process; nothing resets it. Bad input never
 * makes a call write outside its arrays; where no answer is laid down:
 * - LKUPTAB, LKUPCOLS: a table keeps the first 700 lines of its file. A
 *   line longer than the line buffer (99 or 1023 characters with its line
 *   end) keeps its first characters and its line end, and is still one row;
 *   quotation marks and commas are looked for in the first 99 characters
 *   of what is left of a line. A file name longer than its copy (63 or 127
 *   characters) is not opened and the table stays empty. The code argument
 *   is read up to 31 (LKUPTAB) or 127 (LKUPCOLS) characters.
 * - LKUPCOLS: a last field loses only a line end, so the last line of a
 *   file without one keeps its last character; a column the first line
 *   did not announce answers "".
 * - PESQUISA: line is read as an unsigned number (a negative line runs past
 *   the end); a line longer than 2047 bytes is read in pieces, each a line.
 * - RESEARCH: a slot number below 1 or past the end of record answers "".
 * - GRAVAUDIT: a length below 1 or not a number, or a data_file shorter than 3
 *   or longer than 127 characters: NULL, nothing opened, and the next call
 *   tries again.
 * - GRAVAJRN: a key longer than 248 characters or a journal name longer
 *   than 127: NULL, before any file is deleted or written. A page text
 *   longer than four characters is written whole.
 * - IMPREL: an input_file shorter than four characters, or a listing or print
 *   file name longer than 119: "" as for a listing that cannot be made. A
 *   record_length below 1 or a missing input_file leaves the number of records unknown
 *   (no record is the last of the file). record_number and batch_size are read as
 *   int; the control field is cut to 40 characters.
 * - ANCHTOP, ANCHBOT read their values up to 99 characters, ANCHOR up to
 *   98. ANCHOR answers " " for a line that holds no part (past the last
 *   part from the top, outside 1 to height from the bottom, height 0) and "  "
 *   for a blank row of a block packed against the bottom; a height above 6
 *   packs the six parts against the bottom of height lines; a value without
 *   ";" is a first part alone.
 * - TESTFLD reads its arguments up to 99 characters; the change test
 *   compares 0 to 100 bytes (value1 below 0 counts as 0, above 100 as 100).
 * - SCOLOGR reads its arguments up to 31 characters; a box text is cut to
 *   199 characters.
 * - A host box that answers anything but 1 to an OK/Cancel box counts as Cancel.
 */

/* Value of a code in a quoted two-column table file loaded on the first call; row picks among repeats; " " when none. */
KORVEL32_API const char *KORVEL32_CALL LKUPTAB(const char *filename, const char *code,
                                               const char *row);
/* Column 1 to 20 of a code in a comma-separated table file loaded on the first call, " " or a message. */
KORVEL32_API const char *KORVEL32_CALL LKUPCOLS(const char *filename, const char *code,
                                                const char *column);
/* Line line (from 1) of any file, its line end shown as blanks; " " past the end. */
KORVEL32_API const char *KORVEL32_CALL PESQUISA(const char *filename, const char *line);
/* First two characters of ten-character slot number slot (from 1) of a record. */
KORVEL32_API const char *KORVEL32_CALL RESEARCH(const char *slot, const char *record);
/* Appends a fixed record of length + 2 bytes to the audit file named after data_file; " " or NULL. */
KORVEL32_API const char *KORVEL32_CALL GRAVAUDIT(const char *record, const char *length,
                                                 const char *data_file);
/* Appends "key;page;page/4" to data_file".JRN", starting it over at a page not above the first; " " or NULL. */
KORVEL32_API const char *KORVEL32_CALL GRAVAJRN(const char *key, const char *logical_page,
                                                const char *data_file, const char *page_number);
/* Adds a record line to the control listing of its batch; " ", or "" when the listing cannot be made. */
KORVEL32_API const char *KORVEL32_CALL IMPREL(const char *input_file, const char *control_field,
                                              const char *record_number, const char *batch_size,
                                              const char *record_length);
/* Line line (1 to 8) of the parts "first;second" of four values packed from the top. */
KORVEL32_API const char *KORVEL32_CALL ANCHTOP(const char *value1, const char *value2,
                                               const char *value3, const char *value4,
                                               const char *line);
/* Line line (1 to 8) of the parts of four values packed against the bottom. */
KORVEL32_API const char *KORVEL32_CALL ANCHBOT(const char *value1, const char *value2,
                                               const char *value3, const char *value4,
                                               const char *line);
/* Line line of the parts of three values, packed against the bottom of height lines (height > 0) or from the top. */
KORVEL32_API const char *KORVEL32_CALL ANCHOR(const char *value1, const char *value2,
                                              const char *value3, const char *line,
                                              const char *height);
/* "1" when condition 1 (changed) to 7 (compare) holds for the field, else "0". */
KORVEL32_API const char *KORVEL32_CALL TESTFLD(const char *field, const char *condition,
                                               const char *value1, const char *value2);
/* Totals or sequence-checks two columns per record; a break asks OK or Cancel (Cancel exits with 1). */
KORVEL32_API const char *KORVEL32_CALL SCOLOGR(const char *col1_value, const char *col1_mode,
                                               const char *col2_value, const char *col2_mode,
                                               const char *unused);

/* Installs the host's message box (ok_cancel 0: OK only, 1: OK and Cancel;
 * answer 1 for OK, 2 for Cancel); NULL restores the built-in box, which
 * asks on the controlling terminal, or without one reports on standard
 * error and answers OK to an OK-only box and Cancel to the other. */
KORVEL32_API void KORVEL32_CALL korvel_set_message_box(int (KORVEL32_CALL *box)(const char *caption, const char *text, int ok_cancel));

/* ---- Amounts in words ---- */

/* A whole number of up to 57 digits in Portuguese words; "zero", or "" beyond 57 digits. */
KORVEL32_API const char *KORVEL32_CALL VALOREXTENSO(const char *number);
/* An amount in hundredths in Portuguese words with the given currency and cent words, or " ". */
KORVEL32_API const char *KORVEL32_CALL EXTENSOMOEDA(const char *cents, const char *currency_one,
                                                    const char *currency_many, const char *cent_one,
                                                    const char *cent_many);
/* A dollar amount ("1234.56") in English capitals, or "" when rejected. */
KORVEL32_API const char *KORVEL32_CALL NUM2WORD(const char *amount);

/* ---- Arithmetic on numeric text ---- */

/* Sum of two digit fields, width digits wide (at most 18), modulo 10^width. */
KORVEL32_API const char *KORVEL32_CALL ADDSTR(const char *first, const char *second,
                                              const char *width);
/* Difference of two digit fields, width digits wide; ten's complement when negative. */
KORVEL32_API const char *KORVEL32_CALL SUBSTR(const char *first, const char *second,
                                              const char *width);
/* The digits of text alone. */
KORVEL32_API const char *KORVEL32_CALL VALNUM(const char *text);
/* Whole part of the product, or "" when not finite. */
KORVEL32_API const char *KORVEL32_CALL MULTSTR(const char *first, const char *second);
/* Whole part of the quotient, or "" for a zero divisor or a result not finite. */
KORVEL32_API const char *KORVEL32_CALL DIVSTR(const char *dividend, const char *divisor);
/* number rounded to decimals in single precision; " " for a negative count. */
KORVEL32_API const char *KORVEL32_CALL ROUND(const char *number, const char *decimals);
/* dividend divided by divisor with decimals in single precision; " " for a zero divisor or negative count. */
KORVEL32_API const char *KORVEL32_CALL DIVISION(const char *dividend, const char *divisor,
                                                const char *decimals);
/* number1 operation number2, then operation2 number3 on the result, with two decimals, or "". With operation2 given,
 * number1, operation and number2 (writable, 32 bytes each) are overwritten with the second step's operands. */
KORVEL32_API const char *KORVEL32_CALL CALC(char *number1, char *operation, char *number2,
                                            const char *operation2, const char *number3);

#ifdef __cplusplus
}
#endif

#endif /* KORVEL32_H */
