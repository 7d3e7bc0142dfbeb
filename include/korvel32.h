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

/* Argument count of a function, "0" to "5"; "0" also for a name not in the catalogue. Writes into
 * name: upper-cased in place (same length). */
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

/* Modulus 10, weights 2,1 from the right, digit sums (the check digits of a bank slip's typed-line
 * fields); reads up to the first non-digit. */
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
/* Modulus 10, weights 3,1 from the right (the EAN-13 check digit). */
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
/* 11 minus the remainder, weights 2..9; 10 and 11 give "1" (the general check digit of a bank
 * slip's barcode). */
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
/* Ten's complement of the sum of the digits; other characters are skipped. */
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
/* Remainder of the whole number by 11, computed in floating point. */
KORVEL32_API const char *KORVEL32_CALL WDVM11C9(const char *digits);
/* Modulus-97 key of a 31-character number, "01" to "97"; "??" for another length, "!!" for a
 * non-digit. */
KORVEL32_API const char *KORVEL32_CALL WMOD97(const char *digits);

/* ---- Bank-slip fields ---- */

/* Bank slip's due-date factor of a DD/MM/YYYY date: days since 07/10/1997 (past 21/02/2025 it
 * outgrows four digits). */
KORVEL32_API const char *KORVEL32_CALL GFATVENC(const char *due_date);
/* Due-date factor counted from base_date (DDMMYYYY); " " for an invalid date or one before the
 * base. */
KORVEL32_API const char *KORVEL32_CALL GFATVENC2(const char *base_date, const char *due_date);
/* Edited 13-character amount as 14 digits (a bank slip's amount field). */
KORVEL32_API const char *KORVEL32_CALL WGERAVB(const char *amount);
/* Edited 13-character amount as digits without leading zeros; "" for a zero amount. */
KORVEL32_API const char *KORVEL32_CALL WGERAVD(const char *amount);
/* Check digit of four numeric fields (sum modulo 9). */
KORVEL32_API const char *KORVEL32_CALL DIGPRE(const char *field1, const char *field2,
                                              const char *account, const char *sheet);
/* Check digit of a bank and an account number (weights 3,7,1). */
KORVEL32_API const char *KORVEL32_CALL DIGINT(const char *bank, const char *account);

/* ---- Barcode font texts ---- */

/* Code 128 text in set A for font layout A: "{", the first length characters (space to "_"), the
 * check character, "~" */
KORVEL32_API const char *KORVEL32_CALL COD128A(const char *data, const char *length);
/* Code 128 text in set B for font layout T; sync 1 appends value 86, fnc1 1 puts FNC1 after the
 * start; empty for empty data, more than 250 characters or a character set B lacks */
KORVEL32_API const char *KORVEL32_CALL BAR128B(const char *data, const char *sync,
                                               const char *fnc1);
/* Code 128 text for font layout T choosing sets A, B and C as it goes (set C for a leading run of
 * four or more digits and a final even run); empty for empty data or more than 125 characters */
KORVEL32_API const char *KORVEL32_CALL BARC128TT(const char *data, const char *sync,
                                                 const char *fnc1);
/* Code 128 text of digits for font layout X, through BARC128TT (whose text stays in bufcad); NULL
 * for a non-digit */
KORVEL32_API const char *KORVEL32_CALL BARC128XER(const char *digits);
/* Interleaved 2 of 5 text for the pair font: "!", one byte per digit pair of the first length
 * characters (0x1F for a pair with a non-digit), the double quote; empty past 1018 or past the
 * text */
KORVEL32_API const char *KORVEL32_CALL I2OF5(const char *digits, const char *length);
/* The same as I2OF5 for the pair font that draws pair 67 at 0xC1 */
KORVEL32_API const char *KORVEL32_CALL I2OF5C(const char *digits, const char *length);
/* Interleaved 2 of 5 bars and spaces as letters (n narrow, w wide bar; upper case for a wide space)
 * framed by < and >, a leading 0 for an odd count; NULL for a non-digit, empty past 202 digits */
KORVEL32_API const char *KORVEL32_CALL CODEWN(const char *digits);
/* The digits of a narrow/wide letter text (A for a pattern it does not know); " " without the < >
 * frame, empty past 127 letters */
KORVEL32_API const char *KORVEL32_CALL DECODEWN(const char *pattern);
/* EAN-8 font text of the first length digits (7, with the check digit added, or 8 as given); the
 * check step writes the start of bufcad */
KORVEL32_API const char *KORVEL32_CALL EAN8(const char *digits, const char *length);
/* EAN-13 font text of 12 digits (check digit from WMOD10D13) or 13 (the last printed as given); " "
 * for another length or a non-digit; clears bufcad2 first */
KORVEL32_API const char *KORVEL32_CALL EAN13(const char *digits);
/* UPC/EAN modulo-10 check digit (weight 3 on the odd positions from the right) of up to 15
 * characters */
KORVEL32_API const char *KORVEL32_CALL MODUPC(const char *digits);
/* UPC-A font text (15 bytes) of the 11 digits for type 10 or 11; two blanks for any other type or a
 * non-digit */
KORVEL32_API const char *KORVEL32_CALL CODBAR(const char *digits, const char *type);

/* ---- Character tables and letter case ---- */

/* Code page 1252 text to the printer's character table. */
KORVEL32_API const char *KORVEL32_CALL CONVW2X(const char *text);
/* The printer's character table to code page 1252. */
KORVEL32_API const char *KORVEL32_CALL CONVX2W(const char *text);
/* Upper case, accented letters included. Writes into text: its accented lower-case letters are
 * upper-cased in place. */
KORVEL32_API const char *KORVEL32_CALL MINMAI(char *text);
/* Name style: a capital starts each word, particles between words in lower case (da, de, do, das,
 * dos). */
KORVEL32_API const char *KORVEL32_CALL MAIMIN(const char *name);
/* The same as MAIMIN. */
KORVEL32_API const char *KORVEL32_CALL CHG(const char *name);
/* Name style with the blanks as "_". Writes into name: its blanks become "_". */
KORVEL32_API const char *KORVEL32_CALL MAIMINS(char *name);
/* Lower case, unaccented letters only. */
KORVEL32_API const char *KORVEL32_CALL MAIMINT(const char *text);
/* Personal-name style: capitals after blanks and ' - ., with Mc, Mac and Vander. */
KORVEL32_API const char *KORVEL32_CALL UPLOW(const char *name);
/* Lower case, accented letters included. */
KORVEL32_API const char *KORVEL32_CALL LOWER(const char *text);
/* Upper case, accented letters included. */
KORVEL32_API const char *KORVEL32_CALL UPPER(const char *text);

/* ---- Calendar ---- */

/* English weekday name of "0" (Sunday) to "6"; NULL for anything else. */
KORVEL32_API const char *KORVEL32_CALL DAYWEEK(const char *day_number);
/* Portuguese weekday of a DD/MM/YY date, read as 19YY. */
KORVEL32_API const char *KORVEL32_CALL DSEMANA(const char *date);
/* Portuguese weekday of a DD/MM/YYYY date. */
KORVEL32_API const char *KORVEL32_CALL DSEMANA2000(const char *date);
/* DD/MM/YY date plus 1 to 30 days; NULL outside that. */
KORVEL32_API const char *KORVEL32_CALL SOMADATA1(const char *date, const char *days);
/* DD/MM/YYYY date plus 1 to 30 days; NULL outside that. */
KORVEL32_API const char *KORVEL32_CALL SOMADATA7(const char *date, const char *days);
/* Julian YYYYDDD date as DD/MM/YYYY; NULL for a day the year lacks. */
KORVEL32_API const char *KORVEL32_CALL JUL2NORMAL(const char *julian_date);

/* ---- Dates in words ---- */

/* DDMMYYYY date in Portuguese words; letter_case 2 upper case, 3 lower case, any other capital
 * initial. */
KORVEL32_API const char *KORVEL32_CALL DTEXTENSO(const char *date, const char *letter_case);
/* Portuguese name of month 1 to 12 in the letter case letter_case asks; " " (bufcad untouched)
 * otherwise. */
KORVEL32_API const char *KORVEL32_CALL MESEXTENSO(const char *month, const char *letter_case);
/* French name of month 1 to 12 in code page 850 bytes, else "Invalide:" and 7 characters. */
KORVEL32_API const char *KORVEL32_CALL MOISLONG(const char *month);

/* ---- Month-first dates, the clock and delays ---- */

/* Date (form_in 1 MM/DD/YY, 2 MM/DD/YYYY, 3 month name) plus days, in form form_out 1 to 8. */
KORVEL32_API const char *KORVEL32_CALL SHIFTDT(const char *date, const char *form_in,
                                               const char *form_out, const char *days);
/* Today plus days in month-first form 1 to 5, else "" (examples as on 5 September 2024). */
KORVEL32_API const char *KORVEL32_CALL DELTADT(const char *days, const char *form);
/* Today plus days in month-first form 1 to 3, else "" (examples as on 5 September 2024). */
KORVEL32_API const char *KORVEL32_CALL FMSDT1(const char *days, const char *form);
/* Local time as HH:MM:SS; the argument is not read (example at 09:05:07). */
KORVEL32_API const char *KORVEL32_CALL ZTIME(const char *unused);
/* Local time as H:M:S without leading zeros (example at 09:05:07). */
KORVEL32_API const char *KORVEL32_CALL HORA(void);
/* HHMM as HH:MM with AM for an hour below 12, else PM (no 12-hour clock); " " if empty or
 * blank-led. */
KORVEL32_API const char *KORVEL32_CALL STDTM(const char *hhmm);
/* Waits the seconds given on a monotonic clock if they hold a "." (none if not above 0, at most a
 * day). */
KORVEL32_API const char *KORVEL32_CALL SNOOZE(const char *seconds);

/* ---- Edit masks ---- */

/* The value through an edit mask (9 Z * $ A X, ^ escape, (n) repeats), leading blanks dropped; " "
 * for a bad mask. */
KORVEL32_API const char *KORVEL32_CALL MASCARA(const char *value, const char *mask);
/* The value through an edit mask at the mask's full width; " " in bufcad (Korvel32) for a bad
 * mask. */
KORVEL32_API const char *KORVEL32_CALL MASCARADIR(const char *value, const char *mask);

/* ---- Text fields ---- */

/* Substring of length characters from position (from 1); the length is capped at 511. */
KORVEL32_API const char *KORVEL32_CALL GETSTR(const char *text, const char *position,
                                              const char *length);
/* The last count characters of text (all of it when shorter); "ERREUR" when count holds no
 * number. */
KORVEL32_API const char *KORVEL32_CALL RIGHT(const char *text, const char *count);
/* The text without its leading blanks. */
KORVEL32_API const char *KORVEL32_CALL LTRIMM(const char *text);
/* The text without its trailing blanks; a text of blanks gives one blank. */
KORVEL32_API const char *KORVEL32_CALL RTRIMM(const char *text);
/* The first 100 characters without leading blanks, points and commas swapped. */
KORVEL32_API const char *KORVEL32_CALL VIRGULA(const char *number);
/* Leading zeros and blanks shown as asterisks, up to the first other character (cheque amounts). */
KORVEL32_API const char *KORVEL32_CALL LEFTSTARS(const char *amount);
/* Leading blanks shown as zeros. */
KORVEL32_API const char *KORVEL32_CALL LEFT0(const char *number);
/* The text cut or blank-padded to exactly taille characters (at most 256). */
KORVEL32_API const char *KORVEL32_CALL COMPLABLANC(const char *text, const char *width);
/* The number in eight digits with leading zeros; empty when it needs more. */
KORVEL32_API const char *KORVEL32_CALL SUR8NUM(const char *number);
/* The text zero-padded on the left to width (at most 511); never cut. */
KORVEL32_API const char *KORVEL32_CALL PADLEFT(const char *text, const char *width);
/* Alignment 1 right-aligns the text in its own length; any other drops its leading blanks. */
KORVEL32_API const char *KORVEL32_CALL ALINHA(const char *text, const char *alignment);
/* The same as ALINHA, in its own buffer. */
KORVEL32_API const char *KORVEL32_CALL ALIGN(const char *text, const char *alignment);
/* count blanks after every character (the last too); the answer holds 255 characters. */
KORVEL32_API const char *KORVEL32_CALL INSBRANCO(const char *text, const char *count);
/* count copies of the first character of filler between characters; a blank is followed by count
 * blanks instead. Writes into text: its trailing blanks are cut. */
KORVEL32_API const char *KORVEL32_CALL INSCAR(char *text, const char *filler, const char *count);

/* ---- Tokens, search and character codes ---- */

/* Item number item (from 1) of text split at any of the characters of separators; out of items,
 * text as splitting left it. Writes into text: terminators over the separators after the items
 * taken. */
KORVEL32_API const char *KORVEL32_CALL EXTCAD(char *text, const char *separators, const char *item);
/* The last item of text split at any of the characters of separators. Writes into text: terminators
 * over the separators after each item, cut at 511. */
KORVEL32_API const char *KORVEL32_CALL ULTCAD(char *text, const char *separators);
/* 0-based position of sought in text (99 characters of each), or -1. */
KORVEL32_API const char *KORVEL32_CALL INDEX(const char *text, const char *sought);
/* How many times the first character of character occurs in text. */
KORVEL32_API const char *KORVEL32_CALL CONTACAR(const char *text, const char *character);
/* text with every from_char replaced by to_char; an empty to_char ends the text at the first
 * one. */
KORVEL32_API const char *KORVEL32_CALL CHANGECHAR(const char *text, const char *from_char,
                                                  const char *to_char);
/* A to Z lowered after the first keep characters (all when keep is 0). */
KORVEL32_API const char *KORVEL32_CALL LOWCAD(const char *text, const char *keep);
/* Code of the first byte, 0 to 255. */
KORVEL32_API const char *KORVEL32_CALL ASC(const char *character);
/* The one-byte text of a code from 1 to 255; empty otherwise. */
KORVEL32_API const char *KORVEL32_CALL CHR(const char *code);
/* Length without trailing blanks (a text of blanks gives 1). */
KORVEL32_API const char *KORVEL32_CALL TAMCPO(const char *text);
/* Length of the text, counted up to 98. */
KORVEL32_API const char *KORVEL32_CALL LENG(const char *text);
/* -1, 0 or 1 as length is above, equal to or below the length. */
KORVEL32_API const char *KORVEL32_CALL COMPLENG(const char *text, const char *length);

/* ---- Names, state codes and print helpers ---- */

/* Number 01 to 21 of the first state code found in state_code; 22 (TO) otherwise. */
KORVEL32_API const char *KORVEL32_CALL NOVL(const char *state_code);
/* The compound given name found in a full name, or its first word. Writes into full_name: cut after
 * its first word when no compound name is found. */
KORVEL32_API const char *KORVEL32_CALL LOSNOM(char *full_name);
/* A "1" after as many blanks as the digit's value or the letter's index (A = 0). */
KORVEL32_API const char *KORVEL32_CALL CESPE(const char *character);
/* The character at position (from 1); font and angle do not change it. */
KORVEL32_API const char *KORVEL32_CALL TILT(const char *text, const char *font, const char *angle,
                                            const char *position);
/* Y for five digits, or five digits, "-" and four more; N otherwise. */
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

/* Value of a code in a table file of lines "code","value"; row picks the n-th line of a repeated
 * code. */
KORVEL32_API const char *KORVEL32_CALL LKUPTAB(const char *filename, const char *code,
                                               const char *row);
/* Column 1 to 20 of a code in a comma-separated table file (quoted fields may hold commas). */
KORVEL32_API const char *KORVEL32_CALL LKUPCOLS(const char *filename, const char *code,
                                                const char *column);
/* Line line (from 1) of a file as it is now, its line end shown as blanks; " " past the end, and
 * for what is not a regular file. */
KORVEL32_API const char *KORVEL32_CALL PESQUISA(const char *filename, const char *line);
/* First two characters of the ten-character slot number slot (from 1) of a record. */
KORVEL32_API const char *KORVEL32_CALL RESEARCH(const char *slot, const char *record);
/* Appends a record of length + 2 bytes (the text, then CR LF or zero bytes) to the audit file named
 * after data_file; a record not written whole is cut off again. A link under the audit file's name
 * is refused, and no record is written once the name no longer leads to the file opened. */
KORVEL32_API const char *KORVEL32_CALL GRAVAUDIT(const char *record, const char *length,
                                                 const char *data_file);
/* Appends "key;page;page/4" (pages of four digits) to data_file.JRN, starting it over at a page not
 * above the first; a line not written whole is cut off again, and only a regular file is removed. A
 * link under the journal's name is refused, and so is a journal put in place of the one last
 * written. */
KORVEL32_API const char *KORVEL32_CALL GRAVAJRN(const char *key, const char *logical_page,
                                                const char *data_file, const char *page_number);
/* Adds record record_number to the control listing of its batch of batch_size records (base.rel or
 * baseNN.rel); "" when the listing or the record line could not be written (the listing keeps whole
 * lines only) or a link has the listing's name. */
KORVEL32_API const char *KORVEL32_CALL IMPREL(const char *input_file, const char *control_field,
                                              const char *record_number, const char *batch_size,
                                              const char *record_length);
/* Line line (1 to 8) of the non-empty parts "first;second" of four values, packed from the top. */
KORVEL32_API const char *KORVEL32_CALL ANCHTOP(const char *value1, const char *value2,
                                               const char *value3, const char *value4,
                                               const char *line);
/* Line line (1 to 8) of the non-empty parts of four values, packed against the bottom. */
KORVEL32_API const char *KORVEL32_CALL ANCHBOT(const char *value1, const char *value2,
                                               const char *value3, const char *value4,
                                               const char *line);
/* Line line of the parts of three values, against the bottom of height lines (height > 0) or from
 * the top (height < 0). */
KORVEL32_API const char *KORVEL32_CALL ANCHOR(const char *value1, const char *value2,
                                              const char *value3, const char *line,
                                              const char *height);
/* "1" when a condition holds: 1 changed, 2 in range, 3 =, 4 >, 5 >=, 6 <, 7 <= (numeric for a field
 * above 0). */
KORVEL32_API const char *KORVEL32_CALL TESTFLD(const char *field, const char *condition,
                                               const char *value1, const char *value2);
/* Totals (mode 1) or sequence-checks (mode 2) two columns per record of a print run; a break asks
 * OK or Cancel, Cancel exits with 1. */
KORVEL32_API const char *KORVEL32_CALL SCOLOGR(const char *col1_value, const char *col1_mode,
                                               const char *col2_value, const char *col2_mode,
                                               const char *unused);

/* Installs the host's message box (ok_cancel 0: OK only, 1: OK and Cancel;
 * answer 1 for OK, 2 for Cancel); NULL restores the built-in box, which
 * asks on the controlling terminal, or without one reports on standard
 * error and answers OK to an OK-only box and Cancel to the other. */
KORVEL32_API void KORVEL32_CALL korvel_set_message_box(int (KORVEL32_CALL *box)(const char *caption, const char *text, int ok_cancel));

/* ---- Amounts in words ---- */

/* A whole number of up to 57 digits in Portuguese words, as on a cheque (its digits only count);
 * "zero" without a significant digit, "" beyond 57 digits. */
KORVEL32_API const char *KORVEL32_CALL VALOREXTENSO(const char *number);
/* An amount in hundredths in Portuguese words (a cheque's or slip's amount line), with the currency
 * words (singular, plural) and the cent words (singular, plural) given; " " for a zero amount. Also
 * writes bufcad and retorno. */
KORVEL32_API const char *KORVEL32_CALL EXTENSOMOEDA(const char *cents, const char *currency_one,
                                                    const char *currency_many, const char *cent_one,
                                                    const char *cent_many);
/* A dollar amount with "." as decimal point in English capitals (a cheque's amount line), at most
 * 99 characters; "" for a zero or malformed amount. The cents are read as written: "12.5" has five
 * cents. */
KORVEL32_API const char *KORVEL32_CALL NUM2WORD(const char *amount);

/* ---- Arithmetic on numeric text ---- */

/* Sum of two digit fields, digit by digit, exactly width digits wide (at most 18); the carry out of
 * the left is dropped. */
KORVEL32_API const char *KORVEL32_CALL ADDSTR(const char *first, const char *second,
                                              const char *width);
/* Difference of two digit fields, digit by digit, exactly width digits wide (at most 18); the ten's
 * complement when second is larger. */
KORVEL32_API const char *KORVEL32_CALL SUBSTR(const char *first, const char *second,
                                              const char *width);
/* The digits of the text alone, in order (at most 511). */
KORVEL32_API const char *KORVEL32_CALL VALNUM(const char *text);
/* Whole part of the product of two numbers ("." as decimal point), rounded to six places and cut
 * toward zero; "" when not finite. */
KORVEL32_API const char *KORVEL32_CALL MULTSTR(const char *first, const char *second);
/* Whole part of the quotient of two numbers, rounded to six places and cut toward zero; "" for a
 * zero divisor or a result that is not finite. */
KORVEL32_API const char *KORVEL32_CALL DIVSTR(const char *dividend, const char *divisor);
/* number rounded to decimals in single precision, half up for 0 decimals; number itself when it has
 * no more decimals than asked or 6 or more are asked; " " for a negative count. */
KORVEL32_API const char *KORVEL32_CALL ROUND(const char *number, const char *decimals);
/* dividend divided by divisor in single precision with decimals (at most 5), half up for 0
 * decimals; " " for a zero divisor or a negative count. */
KORVEL32_API const char *KORVEL32_CALL DIVISION(const char *dividend, const char *divisor,
                                                const char *decimals);
/* number1 operation number2 with one of + - * / % ^, then operation2 number3 on the unrounded
 * result when operation2 is not empty or one blank, strictly left to right; two decimals, rounded
 * up past 0.000001; "" for any error. Writes into number1, operation and number2 (32 writable bytes
 * each) with a second operation: number1 gets the first result ("%.2f"), operation a copy of
 * operation2, number2 a copy of number3. */
KORVEL32_API const char *KORVEL32_CALL CALC(char *number1, char *operation, char *number2,
                                            const char *operation2, const char *number3);

#ifdef __cplusplus
}
#endif

#endif /* KORVEL32_H */
