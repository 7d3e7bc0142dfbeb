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

/* Argument count of a function, "0" to "5" ("0" when unknown); upper-cases cad in place. */
KORVEL32_API const char *KORVEL32_CALL NUMPARAM(char *cad);
/* Does nothing; answers " ". */
KORVEL32_API const char *KORVEL32_CALL WSTAT(const char *str);
/* Does nothing; answers " ". */
KORVEL32_API const char *KORVEL32_CALL WAFF(const char *str, const char *xx, const char *xy);
/* Does nothing; answers " ". */
KORVEL32_API const char *KORVEL32_CALL UNESAISIE(const char *mess, const char *xmym, const char *xsys,
                                   const char *szsaisie);
/* Does nothing; answers " ". */
KORVEL32_API const char *KORVEL32_CALL WAVERT(const char *un, const char *deux, const char *trois,
                                const char *quatre);

/* ---- Check digits: one weighted pass ---- */

/* Modulus 10, weights 2,1 from the right, digit sums (typed-line fields). */
KORVEL32_API const char *KORVEL32_CALL WMOD10(const char *cad);
/* Modulus 10, weights 1,2 from the right, digit sums. */
KORVEL32_API const char *KORVEL32_CALL MOD10EVEN(const char *cad);
/* Modulus 10, weights 2,1 from the right, every character counted (at most 49). */
KORVEL32_API const char *KORVEL32_CALL MOD10ODD(const char *s_string);
/* Modulus 10, weights 9,7,3,1 over the first seven digits. */
KORVEL32_API const char *KORVEL32_CALL WMOD10PS(const char *cad);
/* Modulus 10, weights 1,7,3 from the left. */
KORVEL32_API const char *KORVEL32_CALL WMOD10173(const char *cad);
/* Modulus 10, weights 7,3,1,9 from the left, units of each product. */
KORVEL32_API const char *KORVEL32_CALL WMOD7319(const char *cad);
/* Modulus 10, weights 3,1 from the right (EAN-13). */
KORVEL32_API const char *KORVEL32_CALL WMOD10D13(const char *cad);
/* Modulus 10 of the plain digit sum (postal codes). */
KORVEL32_API const char *KORVEL32_CALL WMODCEP(const char *cad);
/* Modulus 11, weights 2..9 from the right; 10 gives "X". */
KORVEL32_API const char *KORVEL32_CALL WMOD11(const char *cad);
/* Modulus 11, weights 2..9 from the right; 10 gives "0". */
KORVEL32_API const char *KORVEL32_CALL WDVM11(const char *cad);
/* Modulus 11, weights 2..7 from the right; 10 gives "P". */
KORVEL32_API const char *KORVEL32_CALL WDVM11P(const char *cad);
/* Modulus 11, weights 8,6,4,2,3,5,9,7 from the left; 10 gives "0", 0 gives "5". */
KORVEL32_API const char *KORVEL32_CALL WDVM11CR(const char *cad);
/* 11 minus the remainder, weights 2..9; 10 and 11 give "1" (barcode digit). */
KORVEL32_API const char *KORVEL32_CALL WBRA11(const char *cad);
/* 11 minus the remainder, weights 2..9; 10 gives "0", 11 gives "1". */
KORVEL32_API const char *KORVEL32_CALL WDVM11SAN(const char *cad);
/* Remainder with swaps, weights 2..11 from the right. */
KORVEL32_API const char *KORVEL32_CALL WDVM11CEN(const char *cad);
/* Remainder, weights 9..2 from the right; 10 gives "X". */
KORVEL32_API const char *KORVEL32_CALL WBB11A(const char *cad);
/* Remainder, weights 9..2 from the right; 10 gives "0". */
KORVEL32_API const char *KORVEL32_CALL WDVM11HS(const char *cad);
/* Remainder, weights 7,6,5,4,3,2,1,9 from the right; 10 gives "1". */
KORVEL32_API const char *KORVEL32_CALL MOD11(const char *cad);
/* Remainder, weights 2..9 over the first eight characters; 10 gives "0". */
KORVEL32_API const char *KORVEL32_CALL WDVM11ED(const char *cad);
/* Weights 3,1 by position from the left (UPC and EAN). */
KORVEL32_API const char *KORVEL32_CALL WDVMT(const char *cad);
/* Ten's complement of the sum of the digits. */
KORVEL32_API const char *KORVEL32_CALL CDIGIT(const char *s_string);
/* Nine minus the digit sum modulo 9 (MICR lines, at most 99 characters). */
KORVEL32_API const char *KORVEL32_CALL MICRCHKDGT(const char *cad);

/* ---- Check digits: bank variants ---- */

/* First digit of a modulus-10-and-11 control number. */
KORVEL32_API const char *KORVEL32_CALL WMOD10DV1(const char *cad);
/* Second digit of a modulus-10-and-11 control number. */
KORVEL32_API const char *KORVEL32_CALL WMOD10BNSP(const char *cad);
/* Check digit of four letters or digits and six digits. */
KORVEL32_API const char *KORVEL32_CALL WDVMAIIP(const char *cad);
/* Remainder of the whole number by 11, through floating point. */
KORVEL32_API const char *KORVEL32_CALL WDVM11C9(const char *cad);
/* Modulus-97 key of a 31-character number, "01" to "97", or "??" / "!!". */
KORVEL32_API const char *KORVEL32_CALL WMOD97(const char *chaine);

/* ---- Bank-slip fields ---- */

/* Due-date factor of a DD/MM/YYYY date, counted from 07/10/1997. */
KORVEL32_API const char *KORVEL32_CALL GFATVENC(const char *p);
/* Due-date factor counted from the base date p2 (DDMMYYYY), or " ". */
KORVEL32_API const char *KORVEL32_CALL GFATVENC2(const char *p2, const char *p);
/* Edited 13-character amount as 14 digits. */
KORVEL32_API const char *KORVEL32_CALL WGERAVB(const char *cad);
/* Edited 13-character amount as digits without leading zeros. */
KORVEL32_API const char *KORVEL32_CALL WGERAVD(const char *cad);
/* Check digit of four numeric fields (sum modulo 9). */
KORVEL32_API const char *KORVEL32_CALL DIGPRE(const char *sss, const char *trans, const char *cuenta,
                                const char *folio);
/* Check digit of a bank and an account number (weights 3,7,1). */
KORVEL32_API const char *KORVEL32_CALL DIGINT(const char *s1, const char *s2);

/* ---- Barcode font texts ---- */

/* Code 128 set A text of the first tam characters of origem (font layout A). */
KORVEL32_API const char *KORVEL32_CALL COD128A(const char *origem, const char *tam);
/* Code 128 set B text (font layout T); sincr 1 appends value 86, fnct1 1 adds FNC1. */
KORVEL32_API const char *KORVEL32_CALL BAR128B(const char *orig, const char *sincr, const char *fnct1);
/* Code 128 text choosing sets A, B and C as it goes (font layout T). */
KORVEL32_API const char *KORVEL32_CALL BARC128TT(const char *orig, const char *sincr,
                                   const char *fnct1);
/* Code 128 text of digits for font layout X, or NULL for a non-digit. */
KORVEL32_API const char *KORVEL32_CALL BARC128XER(const char *cad);
/* Interleaved 2 of 5 pair-font text of the first pttam digits. */
KORVEL32_API const char *KORVEL32_CALL I2OF5(const char *orig, const char *pttam);
/* The same for the pair font that draws pair 67 at 0xC1. */
KORVEL32_API const char *KORVEL32_CALL I2OF5C(const char *orig, const char *pttam);
/* Interleaved 2 of 5 bars and spaces as the letters n N w W, framed by < >, or NULL. */
KORVEL32_API const char *KORVEL32_CALL CODEWN(const char *orig);
/* The digits of a narrow/wide letter text, or " " without its frame. */
KORVEL32_API const char *KORVEL32_CALL DECODEWN(const char *pentrada);
/* EAN-8 font text of seven digits (check digit added) or eight. */
KORVEL32_API const char *KORVEL32_CALL EAN8(const char *origem, const char *pttam);
/* EAN-13 font text of twelve digits (check digit added) or thirteen, or " ". */
KORVEL32_API const char *KORVEL32_CALL EAN13(const char *cad);
/* UPC/EAN modulo-10 check digit of up to 15 digits. */
KORVEL32_API const char *KORVEL32_CALL MODUPC(const char *cad);
/* UPC-A font text of 11 digits for type 10 or 11, else two blanks. */
KORVEL32_API const char *KORVEL32_CALL CODBAR(const char *cad, const char *opt);

/* ---- Character tables and letter case ---- */

/* Code page 1252 to the printer's character table. */
KORVEL32_API const char *KORVEL32_CALL CONVW2X(const char *cadent);
/* The printer's character table to code page 1252. */
KORVEL32_API const char *KORVEL32_CALL CONVX2W(const char *cadent);
/* Upper case, accented letters included; upper-cases accented letters of cad in place. */
KORVEL32_API const char *KORVEL32_CALL MINMAI(char *cad);
/* Name style: capital initials, lower-case particles. */
KORVEL32_API const char *KORVEL32_CALL MAIMIN(const char *cad);
/* The same as MAIMIN. */
KORVEL32_API const char *KORVEL32_CALL CHG(const char *cad);
/* Name style with blanks as "_"; also turns the blanks of cad into "_". */
KORVEL32_API const char *KORVEL32_CALL MAIMINS(char *cad);
/* Lower case, unaccented letters only. */
KORVEL32_API const char *KORVEL32_CALL MAIMINT(const char *cad);
/* Personal-name style (Mc, Mac, Vander, after ' - .). */
KORVEL32_API const char *KORVEL32_CALL UPLOW(const char *val);
/* Lower case, accented letters included. */
KORVEL32_API const char *KORVEL32_CALL LOWER(const char *val);
/* Upper case, accented letters included. */
KORVEL32_API const char *KORVEL32_CALL UPPER(const char *val);

/* ---- Calendar ---- */

/* English weekday name of "0" (Sunday) to "6", or NULL. */
KORVEL32_API const char *KORVEL32_CALL DAYWEEK(const char *dia);
/* Portuguese weekday of a DD/MM/YY date (19YY). */
KORVEL32_API const char *KORVEL32_CALL DSEMANA(const char *cad);
/* Portuguese weekday of a DD/MM/YYYY date. */
KORVEL32_API const char *KORVEL32_CALL DSEMANA2000(const char *cad);
/* DD/MM/YY date plus 1 to 30 days, or NULL. */
KORVEL32_API const char *KORVEL32_CALL SOMADATA1(const char *cadent, const char *dias);
/* DD/MM/YYYY date plus 1 to 30 days, or NULL. */
KORVEL32_API const char *KORVEL32_CALL SOMADATA7(const char *cadent, const char *dias);
/* Julian YYYYDDD date as DD/MM/YYYY, or NULL. */
KORVEL32_API const char *KORVEL32_CALL JUL2NORMAL(const char *datajul);

/* ---- Dates in words ---- */

/* DDMMYYYY date in Portuguese words; formato 2 upper case, 3 lower case, else capital initial. */
KORVEL32_API const char *KORVEL32_CALL DTEXTENSO(const char *cad, const char *formato);
/* Portuguese name of month 1 to 12 in the letter case of formato, else " ". */
KORVEL32_API const char *KORVEL32_CALL MESEXTENSO(const char *cad, const char *formato);
/* French name of month 1 to 12 (code page 850), else "Invalide:" and 7 characters. */
KORVEL32_API const char *KORVEL32_CALL MOISLONG(const char *NumeroMois);

/* ---- Month-first dates, the clock and delays ---- */

/* Month-first or named date (fmtin 1 to 3) plus daysin days, in form fmtout 1 to 8, or "Invalid Date". */
KORVEL32_API const char *KORVEL32_CALL SHIFTDT(const char *val, const char *fmtin, const char *fmtout,
                                 const char *daysin);
/* Today plus val days in month-first form opt 1 to 5, or "". */
KORVEL32_API const char *KORVEL32_CALL DELTADT(const char *val, const char *opt);
/* Today plus val days in month-first form opt 1 to 3, or "". */
KORVEL32_API const char *KORVEL32_CALL FMSDT1(const char *val, const char *opt);
/* Local time as HH:MM:SS; cad is not read. */
KORVEL32_API const char *KORVEL32_CALL ZTIME(const char *cad);
/* Local time as H:M:S without leading zeros. */
KORVEL32_API const char *KORVEL32_CALL HORA(void);
/* HHMM as HH:MM with AM (hour below 12) or PM; " " for an empty or blank-led text. */
KORVEL32_API const char *KORVEL32_CALL STDTM(const char *cad);
/* Waits val seconds (a text with a "."; at most one day) on a monotonic clock; answers " ". */
KORVEL32_API const char *KORVEL32_CALL SNOOZE(const char *val);

/* ---- Edit masks ---- */

/* orig through the mask form ("ZZZ.ZZ9,99", "9(3).9(3)-9(2)"), leading blanks dropped; " " for a bad mask. */
KORVEL32_API const char *KORVEL32_CALL MASCARA(const char *orig, const char *form);
/* orig through the mask form at the mask's full width; " " for a bad mask. */
KORVEL32_API const char *KORVEL32_CALL MASCARADIR(const char *orig, const char *form);

/* ---- Text fields ---- */

/* pttam characters of str from position ptpos (from 1). */
KORVEL32_API const char *KORVEL32_CALL GETSTR(const char *str, const char *ptpos, const char *pttam);
/* The last taille characters of chaine, or "ERREUR" when taille holds no number. */
KORVEL32_API const char *KORVEL32_CALL RIGHT(const char *chaine, const char *taille);
/* cad without its leading blanks. */
KORVEL32_API const char *KORVEL32_CALL LTRIMM(const char *cad);
/* cad without its trailing blanks; a text of blanks gives " ". */
KORVEL32_API const char *KORVEL32_CALL RTRIMM(const char *cad);
/* cad without leading blanks, points and commas swapped. */
KORVEL32_API const char *KORVEL32_CALL VIRGULA(const char *cad);
/* Leading zeros and blanks of str shown as "*" (cheque amounts). */
KORVEL32_API const char *KORVEL32_CALL LEFTSTARS(const char *str);
/* Leading blanks of str shown as "0". */
KORVEL32_API const char *KORVEL32_CALL LEFT0(const char *str);
/* chaine cut or blank-padded to exactly taille characters. */
KORVEL32_API const char *KORVEL32_CALL COMPLABLANC(const char *chaine, const char *taille);
/* The number in chaine in eight digits with leading zeros. */
KORVEL32_API const char *KORVEL32_CALL SUR8NUM(const char *chaine);
/* cadeia zero-padded on the left to the width tamanho; never cut. */
KORVEL32_API const char *KORVEL32_CALL PADLEFT(const char *cadeia, const char *tamanho);
/* cad right-aligned in its own length (tipoalin "1") or without leading blanks. */
KORVEL32_API const char *KORVEL32_CALL ALINHA(const char *cad, const char *tipoalin);
/* The same as ALINHA, in another buffer. */
KORVEL32_API const char *KORVEL32_CALL ALIGN(const char *cad, const char *tipoalin);
/* nbr blanks after every character of origem. */
KORVEL32_API const char *KORVEL32_CALL INSBRANCO(const char *origem, const char *nbr);
/* nbr copies of car between the characters of origem; cuts origem's trailing blanks in place. */
KORVEL32_API const char *KORVEL32_CALL INSCAR(char *origem, const char *car, const char *nbr);

/* ---- Tokens, search and character codes ---- */

/* Item ncad (from 1) of cad split at the characters of sep; writes terminators into cad. */
KORVEL32_API const char *KORVEL32_CALL EXTCAD(char *cad, const char *sep, const char *ncad);
/* The last item of cad split at the characters of sep; writes terminators into cad. */
KORVEL32_API const char *KORVEL32_CALL ULTCAD(char *cad, const char *sep);
/* 0-based position of target in source, or "-1". */
KORVEL32_API const char *KORVEL32_CALL INDEX(const char *source, const char *target);
/* How many times the first character of carac occurs in cad. */
KORVEL32_API const char *KORVEL32_CALL CONTACAR(const char *cad, const char *carac);
/* cad with every car_orig replaced by car_dest (an empty car_dest ends the text there). */
KORVEL32_API const char *KORVEL32_CALL CHANGECHAR(const char *cad, const char *car_orig,
                                    const char *car_dest);
/* cad with A-Z lowered after its first ncad characters. */
KORVEL32_API const char *KORVEL32_CALL LOWCAD(const char *cad, const char *ncad);
/* Code of the first byte of cad, "0" to "255". */
KORVEL32_API const char *KORVEL32_CALL ASC(const char *cad);
/* The one-byte text of code cad, 1 to 255; otherwise empty. */
KORVEL32_API const char *KORVEL32_CALL CHR(const char *cad);
/* Length of cad without its trailing blanks. */
KORVEL32_API const char *KORVEL32_CALL TAMCPO(const char *cad);
/* Length of val. */
KORVEL32_API const char *KORVEL32_CALL LENG(const char *val);
/* "-1", "0" or "1" as the number test is above, equal to or below cad's length. */
KORVEL32_API const char *KORVEL32_CALL COMPLENG(const char *cad, const char *test);

/* ---- Names, state codes and print helpers ---- */

/* Number "01" to "22" of the state code found in uf ("22" when none). */
KORVEL32_API const char *KORVEL32_CALL NOVL(const char *uf);
/* The compound given name, or the first word, of cad; splits cad in place for the first word. */
KORVEL32_API const char *KORVEL32_CALL LOSNOM(char *cad);
/* A "1" at the position that the digit or letter cad stands for. */
KORVEL32_API const char *KORVEL32_CALL CESPE(const char *cad);
/* The character of cad at position linha (from 1); font and angulo are ignored. */
KORVEL32_API const char *KORVEL32_CALL TILT(const char *cad, const char *font, const char *angulo,
                              const char *linha);
/* "Y" when c1 reads as a postal code (five digits, or five, "-" and four), else "N". */
KORVEL32_API const char *KORVEL32_CALL ISZIPCODE(const char *c1);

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
 * - PESQUISA: row is read as an unsigned number (a negative row runs past
 *   the end); a line longer than 2047 bytes is read in pieces, each a line.
 * - RESEARCH: a slot number below 1 or past the end of preg answers "".
 * - GRAVAUDIT: a tam below 1 or not a number, or a nomearq shorter than 3
 *   or longer than 127 characters: NULL, nothing opened, and the next call
 *   tries again.
 * - GRAVAJRN: a key longer than 248 characters or a journal name longer
 *   than 127: NULL, before any file is deleted or written. A page text
 *   longer than four characters is written whole.
 * - IMPREL: an arqent shorter than four characters, or a listing or print
 *   file name longer than 119: "" as for a listing that cannot be made. A
 *   treg below 1 or a missing arqent leaves the number of records unknown
 *   (no record is the last of the file). contreg and nlotes are read as
 *   int; the control field is cut to 40 characters.
 * - ANCHTOP, ANCHBOT read their values up to 99 characters, ANCHOR up to
 *   98. ANCHOR answers " " for a line that holds no part (past the last
 *   part from the top, outside 1 to valu from the bottom, valu 0) and "  "
 *   for a blank row of a block packed against the bottom; a valu above 6
 *   packs the six parts against the bottom of valu lines; a value without
 *   ";" is a first part alone.
 * - TESTFLD reads its arguments up to 99 characters; the change test
 *   compares 0 to 100 bytes (value1 below 0 counts as 0, above 100 as 100).
 * - SCOLOGR reads its arguments up to 31 characters; a box text is cut to
 *   199 characters.
 * - A host box that answers anything but 1 to an OK/Cancel box counts as Cancel.
 */

/* Value of a code in a quoted two-column table file loaded on the first call; row picks among repeats; " " when none. */
KORVEL32_API const char *KORVEL32_CALL LKUPTAB(const char *filename, const char *code, const char *row);
/* Column 1 to 20 of a code in a comma-separated table file loaded on the first call, " " or a message. */
KORVEL32_API const char *KORVEL32_CALL LKUPCOLS(const char *filename, const char *code, const char *col);
/* Line row (from 1) of any file, its line end shown as blanks; " " past the end. */
KORVEL32_API const char *KORVEL32_CALL PESQUISA(const char *filename, const char *row);
/* First two characters of ten-character slot pcontrep (from 1) of a record. */
KORVEL32_API const char *KORVEL32_CALL RESEARCH(const char *pcontrep, const char *preg);
/* Appends a fixed record of tam + 2 bytes to the audit file named after nomearq; " " or NULL. */
KORVEL32_API const char *KORVEL32_CALL GRAVAUDIT(const char *cad, const char *tam, const char *nomearq);
/* Appends "key;page;page/4" to nomearq".JRN", starting it over at a page not above the first; " " or NULL. */
KORVEL32_API const char *KORVEL32_CALL GRAVAJRN(const char *chave, const char *pag_logica, const char *nomearq,
                                  const char *pagenum);
/* Adds a record line to the control listing of its batch; " ", or "" when the listing cannot be made. */
KORVEL32_API const char *KORVEL32_CALL IMPREL(const char *arqent, const char *var1, const char *contreg,
                                const char *nlotes, const char *treg);
/* Line ln (1 to 8) of the parts "first;second" of four values packed from the top. */
KORVEL32_API const char *KORVEL32_CALL ANCHTOP(const char *c1, const char *c2, const char *c3, const char *c4,
                                 const char *ln);
/* Line ln (1 to 8) of the parts of four values packed against the bottom. */
KORVEL32_API const char *KORVEL32_CALL ANCHBOT(const char *c1, const char *c2, const char *c3, const char *c4,
                                 const char *ln);
/* Line ln of the parts of three values, packed against the bottom of valu lines (valu > 0) or from the top. */
KORVEL32_API const char *KORVEL32_CALL ANCHOR(const char *c1, const char *c2, const char *c3, const char *ln,
                                const char *valu);
/* "1" when condition 1 (changed) to 7 (compare) holds for the field, else "0". */
KORVEL32_API const char *KORVEL32_CALL TESTFLD(const char *fldvalue, const char *condition, const char *value1,
                                 const char *value2);
/* Totals or sequence-checks two columns per record; a break asks OK or Cancel (Cancel exits with 1). */
KORVEL32_API const char *KORVEL32_CALL SCOLOGR(const char *s1, const char *s2, const char *s3, const char *s4,
                                 const char *s5);

/* Installs the host's message box (ok_cancel 0: OK only, 1: OK and Cancel;
 * answer 1 for OK, 2 for Cancel); NULL restores the built-in box, which
 * asks on the controlling terminal, or without one reports on standard
 * error and answers OK to an OK-only box and Cancel to the other. */
KORVEL32_API void KORVEL32_CALL korvel_set_message_box(int (KORVEL32_CALL *box)(const char *caption, const char *text, int ok_cancel));

/* ---- Amounts in words ---- */

/* A whole number of up to 57 digits in Portuguese words; "zero", or "" beyond 57 digits. */
KORVEL32_API const char *KORVEL32_CALL VALOREXTENSO(const char *n);
/* An amount in hundredths in Portuguese words with the given currency and cent words, or " ". */
KORVEL32_API const char *KORVEL32_CALL EXTENSOMOEDA(const char *n, const char *rs, const char *rp,
                                      const char *cs, const char *cp);
/* A dollar amount ("1234.56") in English capitals, or "" when rejected. */
KORVEL32_API const char *KORVEL32_CALL NUM2WORD(const char *numbero);

/* ---- Arithmetic on numeric text ---- */

/* Sum of two digit fields, pttam digits wide (at most 18), modulo 10^pttam. */
KORVEL32_API const char *KORVEL32_CALL ADDSTR(const char *op1, const char *op2, const char *pttam);
/* Difference of two digit fields, pttam digits wide; ten's complement when negative. */
KORVEL32_API const char *KORVEL32_CALL SUBSTR(const char *op1, const char *op2, const char *pttam);
/* The digits of cad alone. */
KORVEL32_API const char *KORVEL32_CALL VALNUM(const char *cad);
/* Whole part of the product, or "" when not finite. */
KORVEL32_API const char *KORVEL32_CALL MULTSTR(const char *op1, const char *op2);
/* Whole part of the quotient, or "" for a zero divisor or a result not finite. */
KORVEL32_API const char *KORVEL32_CALL DIVSTR(const char *op1, const char *op2);
/* c1 rounded to c2 decimals in single precision; " " for a negative count. */
KORVEL32_API const char *KORVEL32_CALL ROUND(const char *c1, const char *c2);
/* c1 divided by c2 with c3 decimals in single precision; " " for a zero divisor or negative count. */
KORVEL32_API const char *KORVEL32_CALL DIVISION(const char *c1, const char *c2, const char *c3);
/* val1 val2 val3, then val4 val5 on the result, with two decimals, or "". With val4 given,
 * val1 to val3 (writable, 32 bytes each) are overwritten with the second step's operands. */
KORVEL32_API const char *KORVEL32_CALL CALC(char *val1, char *val2, char *val3, const char *val4,
                              const char *val5);

#ifdef __cplusplus
}
#endif

#endif /* KORVEL32_H */
