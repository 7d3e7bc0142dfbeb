// Collection slips (a bank's boleto) and utility slips. The barcode's 44
// digits are the slip; the typed line is the barcode cut into fields with
// a check digit each, so that a person can key it in. Every check digit
// comes from the check-digit engines (WMOD10's pass for the fields and for
// modulus-10 utility slips, WBRA11's pass for the rest), the factor from
// GFATVENC2's day count, the amount from WGERAVB's digit run and the font
// text from I2OF5's writer.
#include "slip/slips.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>

#include "barcodes/itf.h"
#include "checkdigits/slip_fields.h"
#include "checkdigits/weighted.h"
#include "dates/calendar.h"
#include "frame/civil_days.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/platform_time.h"
#include "frame/reason.h"
#include "frame/session.h"

namespace korvel::slip {
namespace {

namespace cd = korvel::checkdigits;
using std::string_view;

// ---- The texts of the struct -------------------------------------------

template <std::size_t N>
void set(char (&field)[N], string_view text) {
  Out(field).append(text).finish();
}

// Fixed runs of bytes from one layout into another, unrolled so that each
// copy has its constant size (a loop over the table calls memcpy per run).
struct Run {
  std::size_t from, count, to;
};
template <const auto& runs>
[[gnu::always_inline]] inline void copy_runs(char* to, const char* from) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((std::memcpy(to + runs[I].to, from + runs[I].from, runs[I].count)), ...);
  }(std::make_index_sequence<runs.size()>{});
}

// One more entry of out.problems, written in pieces; past the last slot
// the problem still counts as a failure but is not kept.
class Problem {
 public:
  explicit Problem(korvel_slip& s)
      : out_(s.problem_count < KORVEL_SLIP_MAX_PROBLEMS ? s.problems[s.problem_count] : spare_,
             KORVEL_SLIP_PROBLEM_SIZE) {
    if (s.problem_count < KORVEL_SLIP_MAX_PROBLEMS) ++s.problem_count;
    s.valid = 0;
  }
  ~Problem() { out_.finish(); }
  Problem& operator<<(string_view t) {
    out_.append(t);
    return *this;
  }
  Problem& operator<<(char c) {
    out_.put(c);
    return *this;
  }
  Problem& operator<<(long long v) {
    out_.append_decimal(v);
    return *this;
  }
  // A text quoted as every reason quotes one.
  Problem& operator<<(Quoted q) {
    out_.append((Reason() << q).str());
    return *this;
  }

 private:
  char spare_[KORVEL_SLIP_PROBLEM_SIZE];
  Out out_;
};

void clear(korvel_slip& s) {
  s.kind = KORVEL_SLIP_NONE;
  s.valid = 1;
  s.problem_count = 0;
  s.candidate_count = 0;
  for (char* f : {s.barcode, s.typed_line, s.printed_line, s.font_text, s.bank, s.currency,
                  s.factor, s.due_date, s.amount, s.free_field, s.segment, s.value_kind, s.value,
                  s.company})
    f[0] = '\0';
  s.suggestion[0] = s.candidates[0][0] = s.candidates[1][0] = s.candidates[2][0] = s.mend[0] = '\0';
}

// A part that must be exactly n digits, or the problem it is.
bool digits_part(korvel_slip& s, string_view name, string_view t, std::size_t n) {
  if (t.size() == n && reasons::all_digits(t)) return true;
  Problem(s) << "the " << name << " must be " << static_cast<long long>(n)
             << (n == 1 ? " digit" : " digits") << ", not " << quoted(t);
  return false;
}

constexpr string_view kOrdinal[] = {"first", "second", "third", "fourth"};

// ---- Dates and the due-date factor ---------------------------------------

constexpr Date kFactorBase{1997, 10, 7};
constexpr long long kCycle = 9000;
constexpr long long kFirstFactor = 1000, kLastFactor = 9999;
// The factor's day count treats every fourth year as a leap year, which the
// civil calendar leaves from March 2100 on.
constexpr int kLastFactorYear = 2099;

long long civil(const Date& d) { return platform::days_from_civil(d.year, d.month, d.day); }
constexpr long long kBaseDays = platform::days_from_civil(1997, 10, 7);

int number(string_view t) {
  int v = 0;
  for (char c : t) v = 10 * v + (c - '0');
  return v;
}

// Digit by digit into the writer: a number first written into a local
// array and copied from there stalls on the narrow stores it is made of.
// The divisors are constants, so no digit costs a division.
void put_two(Out& o, int v) { o.put(static_cast<char>('0' + v / 10 % 10)).put(static_cast<char>('0' + v % 10)); }

void put_date(Out& o, const Date& d) {
  put_two(o, d.year / 100);
  put_two(o, d.year % 100);
  o.put('-');
  put_two(o, d.month);
  o.put('-');
  put_two(o, d.day);
}

void show_date(Problem& p, const Date& d) {
  char text[11];
  Out o(text);
  o.append_padded(static_cast<unsigned long long>(d.day), 2).put('/');
  o.append_padded(static_cast<unsigned long long>(d.month), 2).put('/');
  o.append_padded(static_cast<unsigned long long>(d.year), 4);
  p << string_view(text, o.size());
}

// The factor of a due date; 0 with the problem when none is in 1000-9999.
long long factor_of(korvel_slip& s, const Date& due) {
  if (due.year > kLastFactorYear) {
    Problem p(s);
    p << "the due date ";
    show_date(p, due);
    p << " is after 31/12/2099, past the calendar of the due-date factor";
    return 0;
  }
  const auto days = cd::factor_days(kFactorBase.day, kFactorBase.month, kFactorBase.year,
                                    due.day, due.month, due.year);
  if (!days || *days < kFirstFactor) {
    Problem p(s);
    p << "the due date ";
    show_date(p, due);
    p << " has no factor: factors count from 1000 on 03/07/2000";
    return 0;
  }
  return *days <= kLastFactor ? *days : (*days - kLastFactor - 1) % kCycle + kFirstFactor;
}

// The due date of a factor in the cycle nearest to ref (the later one at
// an equal distance).
Date due_date_of(long long factor, const Date& ref) {
  const long long r = civil(ref) - kBaseDays;
  long long k = platform::floor_div(r - factor + kCycle / 2, kCycle);
  if (k < 0) k = 0;
  const auto c = platform::civil_from_days(kBaseDays + factor + kCycle * k);
  return {static_cast<int>(c.y), static_cast<int>(c.m), static_cast<int>(c.d)};
}

// ---- Amounts ---------------------------------------------------------------

// "1234", "1234.5", "1234,56": the hundredths, at most max_whole digits
// before the separator (leading zeros aside).
bool read_amount(korvel_slip& s, string_view t, std::size_t max_whole, long long& cents) {
  std::size_t i = 0, whole = 0;
  long long v = 0;
  for (; i < t.size() && is_digit(t[i]); ++i) {
    if (v == 0 && t[i] == '0') continue;
    if (++whole > max_whole) break;
    v = 10 * v + (t[i] - '0');
  }
  const bool digits_first = i > 0 && whole <= max_whole;
  long long hundredths = 0;
  std::size_t decimals = 0;
  if (digits_first && i < t.size() && (t[i] == '.' || t[i] == ',')) {
    for (++i; i < t.size() && is_digit(t[i]) && decimals < 2; ++i, ++decimals)
      hundredths = 10 * hundredths + (t[i] - '0');
    if (decimals == 0) i = 0;  // a separator without decimals
    if (decimals == 1) hundredths *= 10;
  }
  if (!digits_first || i != t.size()) {
    Problem p(s);
    if (whole > max_whole) {
      p << "the amount " << quoted(t) << " is over ";
      for (std::size_t k = 0; k < max_whole; ++k) p << '9';
      p << ".99";
    } else {
      p << "the amount " << quoted(t)
        << " is not an amount (digits, then \".\" or \",\" and one or two decimals)";
    }
    return false;
  }
  cents = 100 * v + hundredths;
  return true;
}

// The last n digits of WGERAVB's digit run for an amount in hundredths.
void amount_digits(long long cents, std::size_t n, char* to) {
  // The 13-character edited amount WGERAVB reads: the whole part right
  // aligned in 0-9, the separator at 10, the cents at 11-12.
  char whole[12];
  Out w(whole);
  w.append_decimal(cents / 100);
  char edited[14];
  Out e(edited);
  for (std::size_t k = w.size(); k < 10; ++k) e.put(' ');
  e.append(string_view(whole, w.size())).put(',').append_padded(static_cast<unsigned long long>(cents % 100), 2);
  char run[15];
  cd::amount_field(string_view(edited, e.size()), run);
  std::memcpy(to, run + 14 - n, n);
}

// An amount field of digits as "1234.56"; "" when it is all zeros.
template <std::size_t N>
void put_amount(char (&field)[N], string_view digits) {
  Out o(field);
  const std::size_t whole = digits.size() - 2;
  std::size_t first = 0;
  while (first < whole && digits[first] == '0') ++first;
  if (first == whole && digits[whole] == '0' && digits[whole + 1] == '0') {
    o.finish();
    return;
  }
  if (first == whole) o.put('0');
  o.append(digits.substr(first, whole - first)).put('.').append(digits.substr(whole));
  o.finish();
}

// ---- Check digits ------------------------------------------------------

char mod10(string_view digits) { return cd::wmod10_digit(digits); }

// A utility slip's modulus 11: 11 minus the remainder, 0 for a remainder
// of 0 or 1.
char utility_mod11(string_view digits) {
  return cd::map_sum(cd::wbra11_sum(digits), {cd::Map::eleven_minus, '0', '0'});
}

void digit_problem(korvel_slip& s, string_view what, char is, char should) {
  Problem(s) << what << " check digit is " << is << ", it should be " << should;
}

// The problems of a typed line's field (or block) digits and of the
// general digit. One mistyped digit of a field fails both its field's
// digit and the general one: that is one problem, the field's, so that
// nobody mends it by rewriting two check digits.
template <std::size_t N>
[[gnu::noinline, gnu::cold]] void digit_problems(korvel_slip& s, string_view unit, const char* line, const std::size_t (&at)[N],
                    const char (&should)[N], char general_is, char general_should) {
  std::size_t failing = 0, which = 0;
  for (std::size_t k = 0; k < N; ++k)
    if (line[at[k]] != should[k]) ++failing, which = k;
  const bool general_fails = general_is != general_should;
  if (failing == 1 && general_fails) {
    Problem(s) << "the " << kOrdinal[which] << ' ' << unit << "'s check digit is " << line[at[which]]
               << ", it should be " << should[which] << ", and the general check digit fails with it (it is "
               << general_is << ", it should be " << general_should << ')';
    return;
  }
  for (std::size_t k = 0; k < N; ++k)
    if (line[at[k]] != should[k])
      Problem(s) << "the " << kOrdinal[k] << ' ' << unit << "'s check digit is " << line[at[k]]
                 << ", it should be " << should[k];
  if (general_fails) digit_problem(s, "the general", general_is, general_should);
}

// The barcode's digits without the one at `skip`: what its general check
// digit is computed over.
string_view without(const char* barcode, std::size_t skip, char (&rest)[43]) {
  std::memcpy(rest, barcode, skip);
  std::memcpy(rest + skip, barcode + skip + 1, 43 - skip);
  return {rest, 43};
}

// A collection slip's general digit, over the barcode without position 4:
// its last 39 digits, then its first 4 weighing on in WBRA11's cycle of 8
// (as they would followed by 7 zeros). Summed in place, without a copy.
// The barcode's digits are known to be digits.
char general_digit(const char* barcode) {
  const char head[11] = {barcode[0], barcode[1], barcode[2], barcode[3], '0', '0', '0', '0', '0', '0', '0'};
  return cd::map_of(cd::digits_sum<39, cd::kWbra11Pass>(barcode + 5) +
                        cd::digits_sum<11, cd::kWbra11Pass>(head),
                    cd::kWbra11Map);
}

void put_font_text(korvel_slip& s, const char* barcode) {
  Out o(s.font_text);
  barcodes::i2of5_text(string_view(barcode, 44), 44, barcodes::tab2, o);
  o.finish();
}

// ---- Collection slips ----------------------------------------------------
//
// Barcode: bank 0-2, currency 3, general digit 4, factor 5-8, amount 9-18,
// free field 19-43. Typed line: bank, currency and the free field's first
// 5 digits with a digit (0-9); its next 10 with a digit (10-20); its last
// 10 with a digit (21-31); the general digit (32); factor and amount (33-46).

// Barcode to typed line: bank and currency, then the free field's three
// runs, the general digit, factor and amount; and back.
constexpr std::array<Run, 6> kToLine{{{0, 4, 0}, {19, 5, 4}, {24, 10, 10}, {34, 10, 21}, {4, 1, 32}, {5, 14, 33}}};
constexpr auto kToBarcode = [] {
  std::array<Run, 6> r{};
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = {kToLine[i].to, kToLine[i].count, kToLine[i].from};
  return r;
}();
// The typed line's three fields: where each starts and where its digit stands.
struct Field {
  std::size_t from, digit;
};
constexpr Field kLineFields[] = {{0, 9}, {10, 20}, {21, 31}};

// The digit of field k of a typed line, whose bytes are known to be digits.
template <std::size_t k>
char field_digit(const char* line) {
  constexpr Field f = kLineFields[k];
  return cd::map_of(cd::digits_sum<f.digit - f.from, cd::kWmod10Pass>(line + f.from), cd::kWmod10Map);
}

void line_to_barcode(const char* line, char* barcode) { copy_runs<kToBarcode>(barcode, line); }

// The typed line of a barcode, its field digits computed.
void barcode_to_line(const char* barcode, char* line) {
  copy_runs<kToLine>(line, barcode);
  line[kLineFields[0].digit] = field_digit<0>(line);
  line[kLineFields[1].digit] = field_digit<1>(line);
  line[kLineFields[2].digit] = field_digit<2>(line);
}

// AAABC.CCCCX DDDDD.DDDDDY EEEEE.EEEEEZ K UUUUVVVVVVVVVV
[[gnu::always_inline]] inline void put_printed_collection(Out& p, const char* line) {
  p.append(string_view(line, 5)).put('.').append(string_view(line + 5, 5)).put(' ');
  p.append(string_view(line + 10, 5)).put('.').append(string_view(line + 15, 6)).put(' ');
  p.append(string_view(line + 21, 5)).put('.').append(string_view(line + 26, 6)).put(' ');
  p.put(line[32]).put(' ').append(string_view(line + 33, 14));
}

void fill_collection(const char* barcode, const char* line_given, const Date& ref,
                     korvel_slip& s, string_view printed_given = {}) {
  s.kind = KORVEL_SLIP_COLLECTION;
  // The digit checks first, a byte at a time; the copies after them, when
  // the stores that made the barcode and the line have gone through.
  // A line given is checked where it stands; a barcode's line is made.
  char made[47];
  const char* line = line_given;
  if (!line) {
    barcode_to_line(barcode, made);
    line = made;
    const char general = general_digit(barcode);
    if (barcode[4] != general) digit_problem(s, "the general", barcode[4], general);
  } else {
    const char should[3] = {field_digit<0>(line), field_digit<1>(line), field_digit<2>(line)};
    const char general = general_digit(barcode);
    if (line[kLineFields[0].digit] != should[0] || line[kLineFields[1].digit] != should[1] ||
        line[kLineFields[2].digit] != should[2] || barcode[4] != general)
      digit_problems(s, "field", line, {kLineFields[0].digit, kLineFields[1].digit, kLineFields[2].digit},
                     should, barcode[4], general);
  }
  if (barcode[0] == '8') {
    Problem(s) << "the bank code " << string_view(barcode, 3)
               << " begins with 8, which marks a utility slip's barcode: no bank's code does";
  }

  set(s.barcode, string_view(barcode, 44));
  set(s.typed_line, string_view(line, 47));
  // AAABC.CCCCX DDDDD.DDDDDY EEEEE.EEEEEZ K UUUUVVVVVVVVVV: the text itself
  // when it was given in that form.
  Out p(s.printed_line);
  if (printed_given.size() == 54) {
    p.append(string_view(printed_given.data(), 54)).finish();
  } else {
    put_printed_collection(p, line);
    p.finish();
  }

  set(s.bank, string_view(barcode, 3));
  set(s.currency, string_view(barcode + 3, 1));
  set(s.factor, string_view(barcode + 5, 4));
  set(s.free_field, string_view(barcode + 19, 25));
  put_amount(s.amount, string_view(barcode + 9, 10));
  const long long factor = number(string_view(barcode + 5, 4));
  if (factor >= kFirstFactor) {
    Out d(s.due_date);
    put_date(d, due_date_of(factor, ref));
    d.finish();
  } else if (factor != 0) {
    Problem(s) << "the due-date factor " << string_view(barcode + 5, 4)
               << " is no date: factors run from 1000 to 9999, 0000 for none";
  }
}

// ---- Utility slips -------------------------------------------------------
//
// Barcode: "8" 0, segment 1, value kind 2, general digit 3, value 4-14,
// company 15-18 (the CNPJ's first 8 digits, 15-22, in segment 6), free
// field after it. Typed line: four blocks of 11 barcode digits, each
// followed by its check digit.

// The check digit procedure of a value kind, or null for none.
using DigitFn = char (*)(string_view);
DigitFn utility_modulus(char kind) {
  if (kind == '6' || kind == '7') return mod10;
  if (kind == '8' || kind == '9') return utility_mod11;
  return nullptr;
}

// BBBBBBBBBBB-X four times, a blank between.
[[gnu::always_inline]] inline void put_printed_utility(Out& p, const char* line) {
  for (std::size_t b = 0; b < 4; ++b) {
    if (b) p.put(' ');
    p.append(string_view(line + 12 * b, 11)).put('-').put(line[12 * b + 11]);
  }
}

// The segments in use: 0 and 8 are none.
bool published_segment(char c) { return c >= '1' && c <= '9' && c != '8'; }

void fill_utility(const char* barcode, const char* line_given, korvel_slip& s) {
  s.kind = KORVEL_SLIP_UTILITY;
  set(s.barcode, string_view(barcode, 44));
  set(s.segment, string_view(barcode + 1, 1));
  set(s.value_kind, string_view(barcode + 2, 1));
  set(s.value, string_view(barcode + 4, 11));
  const std::size_t company = barcode[1] == '6' ? 8 : 4;
  set(s.company, string_view(barcode + 15, company));
  set(s.free_field, string_view(barcode + 15 + company, 44 - 15 - company));
  if (barcode[2] == '6' || barcode[2] == '8') put_amount(s.amount, string_view(barcode + 4, 11));

  char line[48];
  const DigitFn digit = utility_modulus(barcode[2]);
  for (std::size_t b = 0; b < 4; ++b) {
    std::memcpy(line + 12 * b, barcode + 11 * b, 11);
    line[12 * b + 11] = digit ? digit(string_view(barcode + 11 * b, 11)) : '0';
  }
  if (!digit) {
    Problem(s) << "the value kind (the third digit) is " << barcode[2]
               << ", none of 6 and 7 (modulus 10) or 8 and 9 (modulus 11)";
  } else {
    char rest[43];
    const char general = digit(without(barcode, 3, rest));
    if (line_given) {
      const char should[4] = {line[11], line[23], line[35], line[47]};
      digit_problems(s, "block", line_given, {11, 23, 35, 47}, should, barcode[3], general);
    } else if (barcode[3] != general) {
      digit_problem(s, "the general", barcode[3], general);
    }
  }
  if (!published_segment(barcode[1])) {
    Problem(s) << "the segment (the second digit) is " << barcode[1]
               << ", none of the published 1 to 7 and 9";
  }
  if (line_given) std::memcpy(line, line_given, 48);
  set(s.typed_line, string_view(line, 48));
  Out p(s.printed_line);
  put_printed_utility(p, line);
  p.finish();
}

// ---- Mends ---------------------------------------------------------------
//
// A typed line that fails is keyed by a person, so its likeliest faults
// are one digit typed wrong and two neighbours typed the other way round.
// Every such change is tried; only one that makes every check pass is a
// mend, and only when it is the one mend found is it offered as the line
// meant. The two moduli leave several mends for most typos in a field,
// so those are counted and, when few, listed.

// Whether a collection slip's typed line passes every check a reading makes.
bool collection_holds(const char* line) {
  if (line[0] == '8' || field_digit<0>(line) != line[kLineFields[0].digit] ||
      field_digit<1>(line) != line[kLineFields[1].digit] || field_digit<2>(line) != line[kLineFields[2].digit])
    return false;
  char barcode[44];
  line_to_barcode(line, barcode);
  const long long factor = number(string_view(barcode + 5, 4));
  return general_digit(barcode) == barcode[4] && (factor == 0 || factor >= kFirstFactor);
}

// Likewise a utility slip's (its first digit 8, a published segment, a
// value kind with a modulus).
bool utility_holds(const char* line) {
  if (line[0] != '8' || !published_segment(line[1])) return false;
  const DigitFn digit = utility_modulus(line[2]);
  if (!digit) return false;
  char barcode[44];
  for (std::size_t b = 0; b < 4; ++b) {
    if (digit(string_view(line + 12 * b, 11)) != line[12 * b + 11]) return false;
    std::memcpy(barcode + 11 * b, line + 12 * b, 11);
  }
  char rest[43];
  return digit(without(barcode, 3, rest)) == barcode[3];
}

// ---- Mends, a change at a time -------------------------------------------
//
// A change of one digit, or of two neighbours, leaves every check that does
// not cover them as it was. So the typed line's checks are run once: which
// fail, and the sum of each field's (block's) digit and of the general
// digit. A change that leaves a failing check uncovered cannot mend the
// line; one that covers them all only moves the sums of the checks it falls
// in, by its digits' products.

// The checks of a line, as bits.
constexpr unsigned kPartBits = 0xF;  // the fields (blocks), one bit each
constexpr unsigned kGeneralBit = 1u << 4;
constexpr unsigned kLeadBit = 1u << 5;     // the first digit: 8 or not
constexpr unsigned kSegmentBit = 1u << 6;  // a utility line's segment
constexpr unsigned kFactorBit = 1u << 7;   // a collection line's due-date factor
constexpr unsigned kKindBit = 1u << 8;     // a utility line's value kind, which picks the modulus
constexpr std::uint8_t kNoPart = 0xFF;

// Where each digit of a typed line stands among its checks.
struct Layout {
  std::size_t n = 0, parts = 0, general = 0;  // the general digit's place
  std::array<std::uint8_t, 48> part{};        // the field or block a digit (its check digit too) is in
  std::array<std::uint8_t, 48> weight{};      // its weight in its part's sum; 0 for the part's digit
  std::array<std::uint8_t, 48> general_weight{};  // in the general sum; 0 outside the barcode
  std::array<std::uint8_t, 4> part_digit{};   // where each part's check digit stands
  std::array<unsigned, 48> covers{};          // the checks a change of the digit can move
  cd::Product part_product{}, general_product{};
  cd::Mapping part_map{cd::Map::tens}, general_map{cd::Map::tens};
  // Each mapping reads only the sum's remainder by its modulus; for each
  // digit and each remainder, the values (bit c for '0' + c) whose
  // product leaves that remainder.
  int part_modulus = 10, general_modulus = 10;
  std::array<std::array<std::uint16_t, 11>, 48> part_values{}, general_values{};
};

// The weight of character j of n in a pass read from the right, as the
// digits_sum layout puts it.
constexpr std::uint8_t weight_at(const cd::Pass& pass, std::size_t n, std::size_t j) {
  return static_cast<std::uint8_t>(pass.weights.w[(n - 1 - j) % pass.weights.len]);
}

constexpr int product(int weight, char c, cd::Product kind) {
  const int p = weight * (c - '0');
  return kind == cd::Product::digit_sum && p > 9 ? p - 9 : p;
}

constexpr int modulus_of(const cd::Mapping& m) {
  if (m.kind == cd::Map::tens) return 10;
  if (m.kind == cd::Map::eleven_minus) return 11;
  throw "a mapping that reads more of the sum than a remainder";
}

// The remainders and the value tables of a layout whose weights are set.
constexpr void lay_values(Layout& l) {
  l.part_modulus = modulus_of(l.part_map);
  l.general_modulus = modulus_of(l.general_map);
  for (std::size_t i = 0; i < l.n; ++i)
    for (int c = 0; c < 10; ++c) {
      const char d = static_cast<char>('0' + c);
      const auto bit = static_cast<std::uint16_t>(1u << c);
      l.part_values[i][static_cast<std::size_t>(product(l.weight[i], d, l.part_product) % l.part_modulus)] |= bit;
      l.general_values[i][static_cast<std::size_t>(product(l.general_weight[i], d, l.general_product) %
                                                   l.general_modulus)] |= bit;
    }
}

constexpr Layout collection_layout() {
  Layout l;
  l.n = 47;
  l.parts = 3;
  l.general = 32;
  l.part.fill(kNoPart);
  for (std::size_t k = 0; k < 3; ++k) {
    const Field f = kLineFields[k];
    for (std::size_t i = f.from; i < f.digit; ++i) {
      l.part[i] = static_cast<std::uint8_t>(k);
      l.weight[i] = weight_at(cd::kWmod10Pass, f.digit - f.from, i - f.from);
    }
    l.part[f.digit] = static_cast<std::uint8_t>(k);
    l.part_digit[k] = static_cast<std::uint8_t>(f.digit);
  }
  // The general sum: the barcode's last 39 digits, then its first 4 as
  // the first of 11 (general_digit).
  for (const Run& r : kToLine)
    for (std::size_t t = 0; t < r.count; ++t) {
      const std::size_t q = r.from + t, i = r.to + t;
      if (q < 4) l.general_weight[i] = weight_at(cd::kWbra11Pass, 11, q);
      if (q > 4) l.general_weight[i] = weight_at(cd::kWbra11Pass, 39, q - 5);
    }
  for (std::size_t i = 0; i < 47; ++i) {
    if (l.part[i] != kNoPart) l.covers[i] |= 1u << l.part[i];
    if (l.general_weight[i] || i == l.general) l.covers[i] |= kGeneralBit;
  }
  l.covers[0] |= kLeadBit;
  for (std::size_t i = 33; i < 37; ++i) l.covers[i] |= kFactorBit;
  l.part_product = cd::kWmod10Pass.product;
  l.part_map = cd::kWmod10Map;
  l.general_product = cd::kWbra11Pass.product;
  l.general_map = cd::kWbra11Map;
  lay_values(l);
  return l;
}

// A utility line under one modulus: the blocks' and the general digit's
// pass and mapping (mod10 and utility_mod11).
constexpr Layout utility_layout(const cd::Pass& pass, const cd::Mapping& map) {
  Layout l;
  l.n = 48;
  l.parts = 4;
  l.general = 3;
  for (std::size_t i = 0; i < 48; ++i) {
    const std::size_t b = i / 12, j = i % 12;
    l.part[i] = static_cast<std::uint8_t>(b);
    l.covers[i] = 1u << b;
    if (j == 11) continue;
    l.weight[i] = weight_at(pass, 11, j);
    const std::size_t q = 11 * b + j;  // in the barcode
    if (q != 3) l.general_weight[i] = weight_at(pass, 43, q < 3 ? q : q - 1);
    l.covers[i] |= kGeneralBit;
  }
  for (std::size_t b = 0; b < 4; ++b) l.part_digit[b] = static_cast<std::uint8_t>(12 * b + 11);
  l.covers[0] |= kLeadBit;
  l.covers[1] |= kSegmentBit;
  // A new value kind changes every modulus, so it may mend any check.
  l.covers[2] = kPartBits | kGeneralBit | kLeadBit | kSegmentBit | kKindBit;
  l.part_product = l.general_product = pass.product;
  l.part_map = l.general_map = map;
  lay_values(l);
  return l;
}

constexpr Layout kCollectionLayout = collection_layout();
constexpr Layout kUtilityMod10 = utility_layout(cd::kWmod10Pass, cd::kWmod10Map);
constexpr Layout kUtilityMod11 = utility_layout(cd::kWbra11Pass, {cd::Map::eleven_minus, '0', '0'});

bool factor_holds(const char* line) {
  return line[33] != '0' || (line[34] == '0' && line[35] == '0' && line[36] == '0');
}

// The checks of one typed line under one layout, run once, and each
// change of it tested against them: what collection_holds or utility_holds
// would answer for the changed line.
template <const Layout& L>
class Checks {
  static constexpr bool kUtility = L.n == 48;

 public:
  explicit Checks(const char* typed) : typed_(typed) {
    for (std::size_t i = 0; i < L.n; ++i) {
      if (L.weight[i]) sums_[L.part[i]] += product(L.weight[i], typed[i], L.part_product);
      general_ += product(L.general_weight[i], typed[i], L.general_product);
    }
    for (std::size_t k = 0; k < L.parts; ++k)
      if (cd::map_of(sums_[k], L.part_map) != typed[L.part_digit[k]]) failing_ |= 1u << k;
    if (cd::map_of(general_, L.general_map) != typed[L.general]) failing_ |= kGeneralBit;
    // The remainders of a sum that give each check digit as typed.
    for (int r = 0; r < L.part_modulus; ++r)
      for (std::size_t k = 0; k < L.parts; ++k)
        if (cd::map_of(r, L.part_map) == typed[L.part_digit[k]]) part_ok_[k] |= 1u << r;
    for (int r = 0; r < L.general_modulus; ++r)
      if (cd::map_of(r, L.general_map) == typed[L.general]) general_ok_ |= 1u << r;
    if (kUtility) {
      if (typed[0] != '8') failing_ |= kLeadBit;
      if (!published_segment(typed[1])) failing_ |= kSegmentBit;
      if (!utility_modulus(typed[2])) failing_ |= kKindBit;
    } else {
      if (typed[0] == '8') failing_ |= kLeadBit;
      if (!factor_holds(typed)) failing_ |= kFactorBit;
    }
  }

  // Whether a change of the digits at a and b can mend: false when a
  // failing check stays out of its reach.
  bool may_mend(std::size_t a, std::size_t b) const { return !(failing_ & ~(L.covers[a] | L.covers[b])); }

  // The digits (bit c for '0' + c) that, typed at i in place of the one
  // there, make every check pass.
  unsigned values(std::size_t i) const {
    const unsigned moved = L.covers[i];
    if (failing_ & ~moved) return 0;
    unsigned mask = 0x3FFu & ~(1u << (typed_[i] - '0'));
    if (moved & kKindBit) {
      char line[48];
      std::memcpy(line, typed_, 48);
      for (unsigned c = 0; c < 10; ++c) {
        line[i] = static_cast<char>('0' + c);
        if (mask >> c & 1 && !utility_holds(line)) mask &= ~(1u << c);
      }
      return mask;
    }
    if (moved & kLeadBit) mask &= kUtility ? 1u << 8 : ~(1u << 8);
    if (moved & kSegmentBit) mask &= 0x2FEu;  // 1 to 7 and 9
    if (moved & kFactorBit) {
      char factor[4] = {typed_[33], typed_[34], typed_[35], typed_[36]};
      for (unsigned c = 0; c < 10; ++c) {
        factor[i - 33] = static_cast<char>('0' + c);
        if (factor[0] == '0' && (factor[1] != '0' || factor[2] != '0' || factor[3] != '0')) mask &= ~(1u << c);
      }
    }
    if (const std::size_t k = L.part[i]; k != kNoPart)
      mask &= i == L.part_digit[k]
                  ? 1u << (cd::map_of(sums_[k], L.part_map) - '0')
                  : passing(sums_[k] - product(L.weight[i], typed_[i], L.part_product), L.part_modulus,
                            part_ok_[k], L.part_values[i]);
    if (i == L.general)
      mask &= 1u << (cd::map_of(general_, L.general_map) - '0');
    else if (L.general_weight[i])
      mask &= passing(general_ - product(L.general_weight[i], typed_[i], L.general_product), L.general_modulus,
                      general_ok_, L.general_values[i]);
    return mask;
  }

  // Whether line, the typed one with the digits at two places a and b
  // changed (a swap), passes every check.
  bool holds(const char* line, std::size_t a, std::size_t b) const {
    const unsigned moved = L.covers[a] | L.covers[b];
    if (failing_ & ~moved) return false;
    if (moved & kKindBit) return utility_holds(line);
    const std::size_t at[2] = {a, b};
    for (std::size_t k = 0; k < L.parts; ++k) {
      if (!(moved & (1u << k))) continue;
      int sum = sums_[k];
      for (const std::size_t i : at)
        if (L.part[i] == k && L.weight[i])
          sum += product(L.weight[i], line[i], L.part_product) - product(L.weight[i], typed_[i], L.part_product);
      if (cd::map_of(sum, L.part_map) != line[L.part_digit[k]]) return false;
    }
    if (moved & kGeneralBit) {
      int sum = general_;
      for (const std::size_t i : at)
        sum += product(L.general_weight[i], line[i], L.general_product) -
               product(L.general_weight[i], typed_[i], L.general_product);
      if (cd::map_of(sum, L.general_map) != line[L.general]) return false;
    }
    if (moved & kLeadBit && (line[0] == '8') != kUtility) return false;
    if (moved & kSegmentBit && !published_segment(line[1])) return false;
    if (moved & kFactorBit && !factor_holds(line)) return false;
    return true;
  }

 private:
  // The values of a digit that bring the sum of the rest of its check,
  // rest, to a remainder in ok.
  static unsigned passing(int rest, int modulus, unsigned ok, const std::array<std::uint16_t, 11>& values) {
    rest %= modulus;
    unsigned mask = 0;
    for (; ok; ok &= ok - 1) {
      int r = std::countr_zero(ok) - rest;
      mask |= values[static_cast<std::size_t>(r < 0 ? r + modulus : r)];
    }
    return mask;
  }

  const char* typed_;
  int sums_[4] = {};
  int general_ = 0;
  unsigned failing_ = 0;
  unsigned part_ok_[4] = {}, general_ok_ = 0;
};

constexpr string_view kPartOrdinal[] = {"first", "second", "third", "fourth", "fifth"};

// The field (collection line, 0-4) or block (utility line, 0-3) of digit i.
std::size_t part_of(std::size_t i, std::size_t n) {
  if (n == 48) return i / 12;
  return i < 10 ? 0 : i < 21 ? 1 : i < 32 ? 2 : i == 32 ? 3 : 4;
}

// Every change of one digit, then every swap of two neighbours, of a
// typed line that mends it, each passed to found(at, swapped) with line
// holding the change.
template <const Layout& L, class Found>
void quick_search(const char* typed, char* line, Found&& found) {
  const Checks<L> checks(typed);
  for (std::size_t i = 0; i < L.n; ++i) {
    for (unsigned mask = checks.values(i); mask; mask &= mask - 1) {
      line[i] = static_cast<char>('0' + std::countr_zero(mask));
      found(i, false);
    }
    line[i] = typed[i];
  }
  for (std::size_t i = 0; i + 1 < L.n; ++i) {
    if (line[i] == line[i + 1] || !checks.may_mend(i, i + 1)) continue;
    std::swap(line[i], line[i + 1]);
    if (checks.holds(line, i, i + 1)) found(i, true);
    std::swap(line[i], line[i + 1]);
  }
}

// The same, every check run afresh on each changed line.
template <class Found>
void whole_search(const char* typed, std::size_t n, char* line, Found&& found) {
  bool (*holds)(const char*) = n == 47 ? collection_holds : utility_holds;
  for (std::size_t i = 0; i < n; ++i) {
    for (char c = '0'; c <= '9'; ++c) {
      if (c == typed[i]) continue;
      line[i] = c;
      if (holds(line)) found(i, false);
    }
    line[i] = typed[i];
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (line[i] == line[i + 1]) continue;
    std::swap(line[i], line[i + 1]);
    if (holds(line)) found(i, true);
    std::swap(line[i], line[i + 1]);
  }
}

}  // namespace

[[gnu::noinline]] void search_mends(korvel_slip& s, const char* typed, std::size_t n, bool each_whole) {
  void (*printed)(Out&, const char*) = n == 47 ? put_printed_collection : put_printed_utility;
  char line[48];
  std::memcpy(line, typed, n);
  long long count = 0;
  std::size_t first_at = 0;
  bool first_swap = false;
  unsigned parts = 0;
  auto found = [&](std::size_t at, bool swap) {
    if (count < KORVEL_SLIP_MAX_CANDIDATES) {
      Out o(s.candidates[count]);
      printed(o, line);
      o.finish();
    }
    if (count == 0) first_at = at, first_swap = swap;
    ++count;
    parts |= 1u << part_of(at, n);
    if (swap) parts |= 1u << part_of(at + 1, n);
  };
  if (each_whole)
    whole_search(typed, n, line, found);
  else if (n == 47)
    quick_search<kCollectionLayout>(typed, line, found);
  else if (utility_modulus(typed[2]) == utility_mod11)
    quick_search<kUtilityMod11>(typed, line, found);
  else
    quick_search<kUtilityMod10>(typed, line, found);
  s.candidate_count = static_cast<int>(count);
  if (count == 1) {
    set(s.suggestion, s.candidates[0]);
    s.candidates[0][0] = '\0';
  } else if (count > KORVEL_SLIP_MAX_CANDIDATES) {
    for (auto& c : s.candidates) c[0] = '\0';
  }
  Out m(s.mend);
  if (count == 0) {
    m.append("no change of one digit, nor a swap of two neighbours, makes every check pass");
  } else if (count == 1) {
    m.append("did you mean ").append(s.suggestion).append("? ");
    if (first_swap) {
      m.append("digits ").append_decimal(static_cast<long long>(first_at + 1)).append(" and ");
      m.append_decimal(static_cast<long long>(first_at + 2)).append(" were typed swapped (");
      m.put(typed[first_at]).put(typed[first_at + 1]).put(')');
    } else {
      m.append("digit ").append_decimal(static_cast<long long>(first_at + 1)).append(" was typed ");
      m.put(typed[first_at]);
    }
  } else {
    const string_view unit = n == 47 ? "field" : "block";
    m.append_decimal(count).append(" mends fit (one digit, or two neighbours swapped), ");
    const int named = std::popcount(parts);
    m.append(named == 1 ? "all in the " : "in the ");
    int said = 0;
    for (std::size_t k = 0; k < 5; ++k) {
      if (!(parts & (1u << k))) continue;
      if (said) m.append(said + 1 == named ? " and " : ", ");
      m.append(kPartOrdinal[k]);
      ++said;
    }
    m.put(' ').append(unit).append(named == 1 ? "" : "s").append("; the checks cannot tell which is meant");
  }
  m.finish();
}

namespace {

// What read makes of each byte: 1 a digit, 2 a separator it skips, 0 a
// byte no slip holds.
constexpr auto kByteClass = [] {
  std::array<unsigned char, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = 1;
  for (char c : {'.', '-', ' ', '\t', '\r', '\n'}) t[static_cast<unsigned char>(c)] = 2;
  return t;
}();

// The printed form of a collection slip's typed line: where its digits
// stand, and the separators between them.
constexpr std::array<Run, 8> kPrintedDigits{{{0, 5, 0}, {6, 5, 5}, {12, 5, 10}, {18, 6, 15},
                                              {25, 5, 21}, {31, 6, 26}, {38, 1, 32}, {40, 14, 33}}};
// The printed line's 54 bytes in seven words (the last overlapping the
// one before), and in each word the bytes that must be digits: a digit
// test straight on the text, whose separators is_printed tests.
constexpr std::string_view kPrintedLayout = "ddddd.ddddd ddddd.dddddd ddddd.dddddd d dddddddddddddd";
constexpr std::size_t kPrintedWords[] = {0, 8, 16, 24, 32, 40, 46};
constexpr auto kPrintedMasks = [] {
  std::array<std::uint64_t, 7> m{};
  for (std::size_t w = 0; w < m.size(); ++w)
    for (std::size_t b = 0; b < 8; ++b)
      if (kPrintedLayout[kPrintedWords[w] + b] == 'd') m[w] |= std::uint64_t{0xF0} << (8 * b);
  return m;
}();
static_assert(kPrintedLayout.size() == 54);

// The separators are tested first (separated_as_printed): none is a byte
// that could carry into the digit beside it.
bool printed_digits(const char* p) {
  std::uint64_t bad = 0;
  for (std::size_t w = 0; w < 7; ++w) bad |= reasons::non_digit_nibbles(p + kPrintedWords[w]) & kPrintedMasks[w];
  return bad == 0;
}

// Where the printed form's separators stand.
constexpr auto kPrintedSeparators = [] {
  std::array<std::size_t, 7> at{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kPrintedLayout.size(); ++i)
    if (kPrintedLayout[i] != 'd') at[n++] = i;
  return at;
}();

// The printed form itself, its dots and blanks where they stand.
bool is_printed(string_view t) {
  bool all = true;
  for (std::size_t at : kPrintedSeparators) all &= t[at] == kPrintedLayout[at];
  return all;
}

// The printed form's layout with any separators in its places, as a paste
// may give it (blanks for dots, a line break between fields).
bool separated_as_printed(string_view t) {
  bool all = true;
  for (std::size_t at : kPrintedSeparators) all &= kByteClass[static_cast<unsigned char>(t[at])] == 2;
  return all;
}

}  // namespace

// ---- Dates -----------------------------------------------------------------

bool read_date(string_view t, Date& d) {
  auto digits = [&](std::size_t at, std::size_t n) { return reasons::all_digits(t.substr(at, n)); };
  auto sep = [&](std::size_t at) { return t[at] == '/' || t[at] == '.'; };
  if (t.size() == 10 && sep(2) && sep(5) && digits(0, 2) && digits(3, 2) && digits(6, 4)) {
    d = {number(t.substr(6, 4)), number(t.substr(3, 2)), number(t.substr(0, 2))};
  } else if (t.size() == 10 && t[4] == '-' && t[7] == '-' && digits(0, 4) && digits(5, 2) && digits(8, 2)) {
    d = {number(t.substr(0, 4)), number(t.substr(5, 2)), number(t.substr(8, 2))};
  } else if (t.size() == 8 && digits(0, 8)) {
    d = {number(t.substr(4, 4)), number(t.substr(2, 2)), number(t.substr(0, 2))};
  } else {
    return false;
  }
  return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= month_length(d.month, d.year);
}

bool today(Date& d, SlipState* known) {
  const long long t = platform::now();
  if (known && known->today_known && known->today_second == t) {
    d = {known->today_year, known->today_month, known->today_day};
    return true;
  }
  std::tm tm{};
  if (!platform::local_time(t, tm)) return false;
  d = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  if (known) {
    known->today_known = true;
    known->today_second = t;
    known->today_year = d.year;
    known->today_month = d.month;
    known->today_day = d.day;
  }
  return true;
}

// ---- Building ----------------------------------------------------------------

bool build_collection(const CollectionParts& in, korvel_slip& s) {
  clear(s);
  bool ok = digits_part(s, "bank code", in.bank, 3);
  if (ok && in.bank[0] == '8') {
    Problem(s) << "the bank code " << quoted(in.bank)
               << " begins with 8, which marks a utility slip's barcode: no bank's code does";
    ok = false;
  }
  ok = digits_part(s, "currency code", in.currency, 1) && ok;
  ok = digits_part(s, "free field", in.free_field, 25) && ok;
  long long factor = 0;
  Date due{};
  if (!in.due_date.empty()) {
    if (!read_date(in.due_date, due)) {
      Problem(s) << "the due date " << quoted(in.due_date)
                 << " is not a date (DD/MM/YYYY or YYYY-MM-DD)";
      ok = false;
    } else {
      factor = factor_of(s, due);
      ok = factor != 0 && ok;
    }
  }
  long long cents = 0;
  if (!in.amount.empty()) ok = read_amount(s, in.amount, 8, cents) && ok;
  if (!ok) return false;

  char barcode[44];
  std::memcpy(barcode, in.bank.data(), 3);
  barcode[3] = in.currency[0];
  char f[5];
  Out(f).append_padded(static_cast<unsigned long long>(factor), 4);
  std::memcpy(barcode + 5, f, 4);
  amount_digits(cents, 10, barcode + 9);
  std::memcpy(barcode + 19, in.free_field.data(), 25);
  barcode[4] = general_digit(barcode);
  // Read back in the cycle of the due date itself.
  fill_collection(barcode, nullptr, factor ? due : kFactorBase, s);
  put_font_text(s, barcode);
  return s.valid != 0;
}

bool build_utility(const UtilityParts& in, korvel_slip& s) {
  clear(s);
  bool ok = digits_part(s, "segment", in.segment, 1);
  if (ok && !published_segment(in.segment[0])) {
    Problem(s) << "the segment must be one of the published 1 to 7 and 9, not " << quoted(in.segment);
    ok = false;
  }
  const bool kind_ok = in.value_kind.size() == 1 && utility_modulus(in.value_kind[0]);
  if (!kind_ok) {
    Problem(s) << "the value kind must be 6 or 7 (modulus 10) or 8 or 9 (modulus 11), not "
               << quoted(in.value_kind);
    ok = false;
  }
  const std::size_t company = in.segment == "6" ? 8 : 4;
  ok = digits_part(s, in.segment == "6" ? "CNPJ prefix" : "company code", in.company, company) && ok;
  ok = digits_part(s, "free field", in.free_field, 44 - 15 - company) && ok;
  long long cents = 0;
  ok = read_amount(s, in.value, 9, cents) && ok;
  if (!ok) return false;

  char barcode[44];
  barcode[0] = '8';
  barcode[1] = in.segment[0];
  barcode[2] = in.value_kind[0];
  amount_digits(cents, 11, barcode + 4);
  std::memcpy(barcode + 15, in.company.data(), company);
  std::memcpy(barcode + 15 + company, in.free_field.data(), 44 - 15 - company);
  char rest[43];
  barcode[3] = utility_modulus(barcode[2])(without(barcode, 3, rest));
  fill_utility(barcode, nullptr, s);
  put_font_text(s, barcode);
  return s.valid != 0;
}

// ---- Reading -----------------------------------------------------------------

bool read(string_view text, const Date& ref, korvel_slip& s) {
  clear(s);
  // The digits, past the printed form's dots, a utility line's hyphens and
  // whatever blanks and line breaks a paste adds. The forms a slip is
  // mostly given in (digits alone, the printed line's layout) are copied
  // whole and tested eight bytes at a time; any other text is gathered byte by byte,
  // every byte stored and the count moved on past the digits only.
  char d[64];
  std::size_t total = 0;
  bool stray = false;
  string_view printed;
  if ((text.size() == 44 || text.size() == 47 || text.size() == 48) && reasons::all_digits(text)) {
    std::memcpy(d, text.data(), text.size());
    total = text.size();
  } else if (text.size() == 54 && separated_as_printed(text) && printed_digits(text.data())) {
    copy_runs<kPrintedDigits>(d, text.data());
    total = 47;
    if (is_printed(text)) printed = text;
  } else {
    for (const char c : text) {
      const unsigned char k = kByteClass[static_cast<unsigned char>(c)];
      d[total & 63] = c;
      total += k & 1;
      stray |= k == 0;
    }
  }
  if (stray) {
    std::size_t i = 0;
    while (kByteClass[static_cast<unsigned char>(text[i])] != 0) ++i;
    Problem p(s);
    p << "the text holds ";
    p << reasons::shown(text[i]);
    p << " at position " << static_cast<long long>(i + 1) << ", not a digit";
    return false;
  }
  if (total == 47) {
    char barcode[44];
    line_to_barcode(d, barcode);
    fill_collection(barcode, d, ref, s, printed);
    if (!s.valid) search_mends(s, d, 47);
  } else if (total == 48 && d[0] == '8') {
    char barcode[44];
    for (std::size_t b = 0; b < 4; ++b) std::memcpy(barcode + 11 * b, d + 12 * b, 11);
    fill_utility(barcode, d, s);
    if (!s.valid) search_mends(s, d, 48);
  } else if (total == 44 && d[0] == '8') {
    fill_utility(d, nullptr, s);
  } else if (total == 44) {
    fill_collection(d, nullptr, ref, s);
  } else if (total == 48) {
    Problem(s) << "a typed line of 48 digits is a utility slip's, which begins with 8, not "
               << d[0];
    search_mends(s, d, 48);
  } else {
    Problem(s) << "the text has " << static_cast<long long>(total)
               << " digits; a slip has 44 (barcode), 47 (typed line) or 48 (utility typed line)";
  }
  return s.valid != 0;
}

}  // namespace korvel::slip
