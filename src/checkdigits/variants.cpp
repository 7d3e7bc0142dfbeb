// Check digits that need more than the single weighted pass: the
// two-digit control number, the letters-to-digit-pairs variant, the
// floating-point remainder by 11 and the modulus-97 key.
#include <array>
#include <string_view>

#include "checkdigits/weighted.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel {
namespace {

using checkdigits::d11;

// The argument with D1 appended must fit bufcad2 with its terminator.
constexpr std::size_t kControlMax = sizeof current().Korvel32.bufcad2 - 2;

// D1 of the control number, raised while the modulus-11 remainder of the
// argument followed by D1 would be 1; writes D1 into bufcad and returns
// that final remainder. Each raise adds 2 to the weighted sum (9 to 0
// subtracts 18), so the ten values of D1 leave ten different remainders
// and one raise always suffices; the bound only keeps the loop finite by
// construction.
int control_number(const char* cad) {
  const std::string_view arg = arg_view(cad, kControlMax);
  char d1 = checkdigits::wmod10_digit(arg);
  Out(current().Korvel32.bufcad).put(d1).finish();

  Out work(current().Korvel32.bufcad2);
  work.clear().append(arg).put(d1).finish();
  const std::string_view number(current().Korvel32.bufcad2, work.size());
  int r = d11(number);
  for (int raises = 0; r == 1 && raises < 10; ++raises) {
    d1 = d1 == '9' ? '0' : static_cast<char>(d1 + 1);
    Out(current().Korvel32.bufcad).put(d1).finish();
    work.truncate(work.size() - 1);
    work.put(d1).finish();
    r = d11(number);
  }
  return r;
}

const char* wmod10dv1(const char* cad) {
  control_number(cad);
  return current().Korvel32.bufcad;
}

const char* wmod10bnsp(const char* cad) {
  const int r = control_number(cad);
  const char d2 = r == 0 ? '0' : static_cast<char>('0' + (11 - r) % 10);
  return Out(current().Korvel32.bufcad).put(d2).finish();
}

constexpr std::string_view car1 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr std::array<std::array<char, 3>, 36> make_car2() {
  std::array<std::array<char, 3>, 36> t{};
  for (std::size_t j = 0; j < t.size(); ++j)
    t[j] = {static_cast<char>('0' + j / 10), static_cast<char>('0' + j % 10), '\0'};
  return t;
}
constexpr auto car2 = make_car2();

// Four letters or digits, each turned into two digits, then six digits.
// A shorter argument gives a shorter cadtmp (only the characters it has);
// characters after the tenth are ignored.
const char* wdvmaiip(const char* cad) {
  const std::string_view arg = arg_view(cad, 10);
  char cadtmp[15];
  Out tmp(cadtmp);
  tmp.clear();
  for (std::size_t i = 0; i < arg.size(); ++i) {
    if (i < 4) {
      // Only '0' to 'Y' are looked up; 'Z' and anything else give "35".
      std::size_t j = car1.substr(0, 35).find(arg[i]);
      if (j == std::string_view::npos) j = 35;
      tmp.append(std::string_view(car2[j].data(), 2));
    } else {
      tmp.put(arg[i]);
    }
  }
  tmp.finish();
  constexpr checkdigits::Pass pass{checkdigits::Direction::right, 0, checkdigits::Stop::non_digit,
                                   {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5},
                                   checkdigits::Product::full};
  const long long s = checkdigits::weighted_sum(std::string_view(cadtmp, tmp.size()), pass);
  const char c = checkdigits::map_sum(s, {checkdigits::Map::elevens, '0'});
  return Out(current().Korvel32.resp).put(c).finish();
}

// The remainder by 11 read from the decimals of N/11 in floating point.
// Rounding makes long arguments differ from N mod 11; that is the answer.
const char* wdvm11c9(const char* cad) {
  // Read into a long double and rounded on to a double; beyond double's
  // range the value becomes infinity.
  const double n = read_extended(cad);
  constexpr double eleventh = 0.09090909090909091;  // the double nearest 1/11
  // The product in extended precision, then rounded to a double.
  const double q = multiply_extended(n, eleventh);
  // q with six decimals in cadint's 61 bytes.
  char wide[400];  // the largest double has 309 digits before the point
  Out text(wide);
  write_fixed(text, q, 6);
  const std::string_view cadint(wide, text.size());
  // No decimals (nan, inf) or a quotient too long for cadint (then a
  // whole number, whose decimals are zero) read as n = 0.
  int dec = 0;
  if (cadint.size() < 61) {
    const std::size_t dot = cadint.find('.');
    if (dot != std::string_view::npos && dot + 2 < cadint.size() && is_digit(cadint[dot + 1]) &&
        is_digit(cadint[dot + 2]))
      dec = (cadint[dot + 1] - '0') * 10 + (cadint[dot + 2] - '0');
  }
  const char c = dec == 0 || dec == 90 ? '0' : static_cast<char>('0' + dec / 9);
  return Out(current().Korvel32.bufcad).put(c).finish();
}

const char* wmod97(const char* chaine) {
  Out resp(current().frfunc.mod97resp);
  if (bounded_len(chaine, 32) != 31) return resp.clear().append("??").finish();
  resp.clear().append(std::string_view(chaine, 31)).append("00").finish();
  const std::string_view number(current().frfunc.mod97resp, resp.size());

  // The first window is read as sscanf("%d") reads it; a malformed one
  // gives "!!". The non-negative remainder keeps every later window to two
  // digits and one character, even after a minus sign.
  char buf[4];
  Out window(buf);
  window.clear().append(number.substr(0, 3)).finish();
  const auto first = scan_int(std::string_view(buf, window.size()));
  if (!first) return resp.clear().append("!!").finish();
  int m = static_cast<int>((*first % 97 + 97) % 97);
  // Each later window is the two digits of m and the next character: a
  // digit extends the number, any other character ends the reading there
  // and so drops out; the terminator at the end leaves m alone.
  for (std::size_t p = 3; p < number.size(); ++p) {
    const int d = number[p] - '0';
    if (d >= 0 && d <= 9) m = (m * 10 + d) % 97;
  }
  resp.clear();
  resp.append_padded(97 - m, 2);
  return resp.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL WMOD10DV1(const char* cad) { return korvel::wmod10dv1(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL WMOD10BNSP(const char* cad) { return korvel::wmod10bnsp(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL WDVMAIIP(const char* cad) { return korvel::wdvmaiip(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL WDVM11C9(const char* cad) { return korvel::wdvm11c9(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL WMOD97(const char* chaine) { return korvel::wmod97(chaine); }
