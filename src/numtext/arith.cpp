// Arithmetic on numeric text: exact digit-by-digit sums and differences of
// fixed-width fields, products and quotients cut to whole numbers, rounding
// in single precision, and the two-step calculator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/atoi.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "numtext/digitwise.h"
#include "numtext/numtext.h"

namespace korvel {
namespace numtext {

std::string_view valnum(const char* cad) {
  // The digits, then zeros to the end of bufcad: the buffer ends up as
  // clearing it first would leave it.
  Out out(current().Korvel32.bufcad);
  for (const char* p = cad; *p != '\0'; ++p)
    if (*p >= '0' && *p <= '9') out.put(*p);
  out.zero_rest();
  return std::string_view(current().Korvel32.bufcad, out.size());
}

}  // namespace numtext

namespace {

using numtext::cut;


// ---- ADDSTR, SUBSTR ----

using numtext::DigitOp;

const char* digitwise(const char* op1, const char* op2, const char* pttam, DigitOp op) {
  constexpr int kMaxWidth = static_cast<int>(numtext::kMaxDigitwise);
  const std::size_t tam = static_cast<std::size_t>(std::min(Atoi(pttam), kMaxWidth));
  char digits[kMaxWidth];
  numtext::digitwise(arg_view(op1, tam), arg_view(op2, tam), tam, op, digits);
  return answer(current().Commfunc.rstr, std::string_view(digits, tam));
}

// ---- MULTSTR, DIVSTR ----

enum class Whole { product, quotient };

const char* whole_part(const char* op1, const char* op2, Whole op) {
  Out out(current().Korvel32.bufcad);
  out.clear();
  const double o1 = numtext::read_atof(op1);
  const double o2 = numtext::read_atof(op2);
  if (op == Whole::quotient && o2 == 0) return out.finish();
  const double v = op == Whole::product ? o1 * o2 : o1 / o2;
  if (!std::isfinite(v)) return out.finish();
  // Six decimals, then everything from the point on is dropped: rounded to
  // six places and truncated toward zero, "-0" for small negatives.
  char text[400];
  Out six(text);
  write_fixed(six, v, 6);
  std::string_view t(text, six.size());
  out.append(t.substr(0, t.find('.')));
  return out.finish();
}

// ---- ROUND, DIVISION ----

constexpr std::size_t kRoundArgMax = 98;

// What ROUND and DIVISION share once the working text s1 and its single
// precision value are known: s1 itself unless it has more than prec
// decimals, else the value rounded to prec decimals.
const char* round_tail(std::string_view s1, float value, long prec) {
  const std::size_t dot = s1.find('.');
  if (dot == std::string_view::npos || s1.size() - dot - 1 <= static_cast<std::size_t>(prec) ||
      prec >= 6)
    return answer(current().Korvel32.bufstr, s1);
  Out out(current().Korvel32.bufstr);
  if (prec == 0) {
    // Half up: the floor of the value plus one half, in single precision,
    // so negative values round as positive ones do (-2.6 gives -3).
    const float f2 = std::floor(value + 0.5f);
    write_fixed(out, f2, 0);
  } else {
    write_fixed(out, value, static_cast<int>(prec));
  }
  return out.finish();
}

const char* round_text(const char* c1, const char* c2) {
  char s1[kRoundArgMax + 1];
  const long prec = read_long(cut(c2, s1));
  if (prec < 0) return blank();
  std::string_view text = cut(c1, s1);
  const float f1 = static_cast<float>(numtext::read_atof(s1));
  return round_tail(text, f1, prec);
}

const char* division(const char* c1, const char* c2, const char* c3) {
  char s1[kRoundArgMax + 1];
  const long prec = read_long(cut(c3, s1));
  if (prec < 0) return blank();
  cut(c2, s1);
  const float fdiv = static_cast<float>(numtext::read_atof(s1));
  cut(c1, s1);
  const float f1 = static_cast<float>(numtext::read_atof(s1));
  if (fdiv == 0) return blank();
  const float result = f1 / fdiv;
  Out text(s1);
  write_fixed(text, result, 5);
  return round_tail(std::string_view(s1, text.size()), result, prec);
}

// ---- CALC ----

constexpr std::string_view opers = "+-*/%^";
constexpr std::string_view badval = "*/%^";
constexpr std::size_t kCalcArgMax = 31;
using CalcText = char[kCalcArgMax + 1];

bool operand_ok(std::string_view v) {
  if (v.empty() || badval.find(v[0]) != std::string_view::npos) return false;
  return v.size() < 2 || opers.find(v[1]) == std::string_view::npos;
}

// One operation zoper on leftval and rightval; f1 is the left value when
// given (the unrounded first result in the second step). Names the first
// rule that fails: bad operator or operand, a zero divisor, a remainder
// out of range.
using numtext::CalcFault;
CalcFault operation(std::string_view zoper, std::string_view leftval, const char* left_text,
                    std::string_view rightval, const char* right_text, const double* f1_given,
                    double& fval) {
  if (zoper.empty()) return CalcFault::bad_operator;
  const std::size_t oper = opers.find(zoper[0]);
  if (oper == std::string_view::npos) return CalcFault::bad_operator;
  if (!operand_ok(leftval)) return CalcFault::bad_left;
  if (!operand_ok(rightval)) return CalcFault::bad_right;
  const double f1 = f1_given ? *f1_given : numtext::read_atof(left_text);
  const double f2 = numtext::read_atof(right_text);
  switch (opers[oper]) {
    case '+': fval = f1 + f2; return CalcFault::none;
    case '-': fval = f1 - f2; return CalcFault::none;
    case '*': fval = f1 * f2; return CalcFault::none;
    case '/':
      if (f2 == 0) return CalcFault::zero_divisor;
      fval = f1 / f2;
      return CalcFault::none;
    case '%': {
      // Both values truncated to 32-bit integers; the remainder takes the
      // dividend's sign. Taken in 64 bits, so -2147483648 % -1 is just 0.
      const double t1 = std::trunc(f1), t2 = std::trunc(f2);
      auto in_range = [](double t) { return t >= INT32_MIN && t <= INT32_MAX; };
      if (!in_range(t1) || !in_range(t2)) return CalcFault::modulus_range;
      if (t2 == 0) return CalcFault::zero_modulus;
      fval = static_cast<double>(static_cast<std::int64_t>(t1) % static_cast<std::int64_t>(t2));
      return CalcFault::none;
    }
    default:  // '^': any number to the power 0 is 1, 0 to the power 0 included
      fval = std::pow(f1, f2);
      return CalcFault::none;
  }
}

// v as "%.2f" text in text; what fails when v is not finite or its text
// would not fit the 31 characters of an operand.
CalcFault two_decimals(double v, CalcText& text) {
  if (!std::isfinite(v)) return CalcFault::not_finite;
  char wide[400];  // the largest double has 309 digits before the point
  Out out(wide);
  write_fixed(out, v, 2);
  if (out.size() > kCalcArgMax) return CalcFault::result_too_long;
  std::memcpy(text, wide, out.size());
  text[out.size()] = '\0';
  return CalcFault::none;
}

const char* calc(char* val1, char* val2, char* val3, const char* val4, const char* val5) {
  CalcText leftval, zoper, rightval, zval4, zval5;
  const std::string_view v4 = cut(val4, zval4);
  const std::string_view v5 = cut(val5, zval5);
  const bool second = !(v4.empty() || v4 == " ");

  double fval = 0;
  if (operation(cut(val2, zoper), cut(val1, leftval), leftval, cut(val3, rightval), rightval,
                nullptr, fval) != CalcFault::none)
    return answer(current().Korvel32.strlkp, "");
  if (second) {
    CalcText first;
    if (two_decimals(fval, first) != CalcFault::none) return answer(current().Korvel32.strlkp, "");
    // The caller's operands now show the second step: the first result,
    // the second operator and the second operand (each within 32 bytes).
    std::memcpy(val1, first, std::strlen(first) + 1);
    std::memcpy(val2, zval4, v4.size() + 1);
    std::memcpy(val3, zval5, v5.size() + 1);
    const double f1 = fval;
    if (operation(v4, first, first, v5, zval5, &f1, fval) != CalcFault::none)
      return answer(current().Korvel32.strlkp, "");
  }
  // Anything beyond 0.000001 past the second decimal rounds up.
  CalcText text;
  if (two_decimals(fval + 0.004999, text) != CalcFault::none) return answer(current().Korvel32.strlkp, "");
  return answer(current().Korvel32.strlkp, text);
}

}  // namespace

namespace numtext {

// calc's steps again, writing nothing, up to the first rule that fails.
CalcDiagnosis calc_diagnosis(const char* val1, const char* val2, const char* val3,
                             const char* val4, const char* val5) {
  CalcText leftval, zoper, rightval, zval4, zval5, first, text;
  const std::string_view v4 = cut(val4, zval4);
  const std::string_view v5 = cut(val5, zval5);
  const bool second = !(v4.empty() || v4 == " ");
  double fval = 0;
  CalcFault f = operation(cut(val2, zoper), cut(val1, leftval), leftval, cut(val3, rightval),
                          rightval, nullptr, fval);
  if (f != CalcFault::none) return {f, false};
  if (second) {
    if ((f = two_decimals(fval, first)) != CalcFault::none) return {f, false};
    const double f1 = fval;
    if ((f = operation(v4, first, first, v5, zval5, &f1, fval)) != CalcFault::none) return {f, true};
  }
  return {two_decimals(fval + 0.004999, text), second};
}

}  // namespace numtext
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL ADDSTR(const char* op1, const char* op2, const char* pttam) {
  return korvel::digitwise(op1, op2, pttam, korvel::DigitOp::add);
}
KORVEL_EXPORT const char* KORVEL32_CALL SUBSTR(const char* op1, const char* op2, const char* pttam) {
  return korvel::digitwise(op1, op2, pttam, korvel::DigitOp::subtract);
}
KORVEL_EXPORT const char* KORVEL32_CALL VALNUM(const char* cad) {
  return korvel::numtext::valnum(cad).data();
}
KORVEL_EXPORT const char* KORVEL32_CALL MULTSTR(const char* op1, const char* op2) {
  return korvel::whole_part(op1, op2, korvel::Whole::product);
}
KORVEL_EXPORT const char* KORVEL32_CALL DIVSTR(const char* op1, const char* op2) {
  return korvel::whole_part(op1, op2, korvel::Whole::quotient);
}
KORVEL_EXPORT const char* KORVEL32_CALL ROUND(const char* c1, const char* c2) {
  return korvel::round_text(c1, c2);
}
KORVEL_EXPORT const char* KORVEL32_CALL DIVISION(const char* c1, const char* c2, const char* c3) {
  return korvel::division(c1, c2, c3);
}
KORVEL_EXPORT const char* KORVEL32_CALL CALC(char* val1, char* val2, char* val3, const char* val4,
                                             const char* val5) {
  return korvel::calc(val1, val2, val3, val4, val5);
}
