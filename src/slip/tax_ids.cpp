// CPF and CNPJ check digits: two modulus-11 digits over the number, the
// second also over the first. Every character weighs its code minus 48,
// so the digits weigh their values and the letters of the alphanumeric
// CNPJ weigh 17 ("A") to 42 ("Z"); a remainder of 0 or 1 gives 0, any
// other 11 minus the remainder.
#include "slip/tax_ids.h"

#include <cstddef>

#include "checkdigits/weighted.h"
#include "frame/out.h"
#include "frame/reason.h"

namespace korvel::slip {
namespace {

namespace cd = korvel::checkdigits;

struct Kind {
  std::string_view name;    // "CPF" or "CNPJ"
  std::size_t length;       // characters with the check digits
  bool letters;             // the body may hold A-Z
  cd::Pass pass;            // from the right, every character by its code
  std::string_view layout;  // '#' for a character of the number
};

// From the right: CPF 2..10 then 2..11 over the longer run, CNPJ 2..9 repeating.
constexpr Kind kCpf{"CPF", 11, false,
                    {cd::Direction::right, 0, cd::Stop::no_test, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                     cd::Product::full},
                    "###.###.###-##"};
constexpr Kind kCnpj{"CNPJ", 14, true,
                     {cd::Direction::right, 0, cd::Stop::no_test, {2, 3, 4, 5, 6, 7, 8, 9},
                      cd::Product::full},
                     "##.###.###/####-##"};

constexpr cd::Mapping kMapping{cd::Map::eleven_minus, '0', '0'};

bool skipped(char c) { return c == '.' || c == '/' || c == '-' || c == ' '; }

// The characters of the number, or the reason it has none.
bool normalise(const Kind& k, std::string_view text, std::size_t want, TaxId& r) {
  std::string n;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (skipped(c)) continue;
    if (k.letters && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool digit = c >= '0' && c <= '9';
    const bool letter = k.letters && c >= 'A' && c <= 'Z';
    if (!digit && !letter) {
      r.reason = "the " + std::string(k.name) + " holds " + reasons::shown(text[i]) + " at position " +
                 std::to_string(i + 1) + (k.letters ? ", neither a digit nor a letter A-Z" : ", not a digit");
      return false;
    }
    n += c;
  }
  if (n.size() != want) {
    r.reason = "the " + std::string(k.name) + " has " + std::to_string(n.size()) +
               (n.size() == 1 ? " character" : " characters") + ", it should have " +
               std::to_string(want) + (want == k.length ? "" : " without its check digits");
    return false;
  }
  // Letters stand only in the body; the check digits are digits.
  for (std::size_t i = k.length - 2; i < n.size(); ++i)
    if (n[i] < '0' || n[i] > '9') {
      r.reason = "the " + std::string(k.name) + "'s check digits must be digits, " +
                 std::string(i == k.length - 2 ? "the first" : "the second") + " is " + reasons::shown(n[i]);
      return false;
    }
  r.number = n;
  return true;
}

std::string digits_of(const Kind& k, std::string_view body) {
  std::string all(body);
  all += cd::map_sum(cd::weighted_sum(all, k.pass), kMapping);
  all += cd::map_sum(cd::weighted_sum(all, k.pass), kMapping);
  return all.substr(all.size() - 2);
}

std::string formatted(const Kind& k, std::string_view number) {
  std::string out;
  std::size_t i = 0;
  for (char c : k.layout) out += c == '#' ? number[i++] : c;
  return out;
}

// Fills the computed fields of a number read whole; false with the reason
// when a check digit or the number itself fails.
bool settle(const Kind& k, TaxId& r) {
  const std::string_view body = std::string_view(r.number).substr(0, k.length - 2);
  r.check_digits = digits_of(k, body);
  r.formatted = formatted(k, r.number);
  const std::string_view given = std::string_view(r.number).substr(k.length - 2);
  if (given != r.check_digits) {
    const std::string name(k.name);
    if (given[0] != r.check_digits[0] && given[1] != r.check_digits[1])
      r.reason = "the " + name + "'s check digits are " + std::string(given) + ", they should be " +
                 r.check_digits;
    else if (given[0] != r.check_digits[0])
      r.reason = "the " + name + "'s first check digit is " + given[0] + ", it should be " +
                 r.check_digits[0];
    else
      r.reason = "the " + name + "'s second check digit is " + given[1] + ", it should be " +
                 r.check_digits[1];
    return false;
  }
  // One character throughout passes the digits but is never issued.
  if (body.find_first_not_of(body[0]) == std::string_view::npos &&
      (&k == &kCpf || body[0] == '0')) {
    r.reason = "a " + std::string(k.name) + " of " + (&k == &kCpf ? std::string(1, body[0]) : "0") +
               " repeated is never issued";
    return false;
  }
  return true;
}

TaxId complete(const Kind& k, std::string_view base);

// check() for a valid number, in fixed arrays: the calls that check many
// numbers mostly get valid ones, and those need no reason built.
bool check_valid(const Kind& k, std::string_view text, const TaxFields& out) {
  char n[14];
  std::size_t len = 0;
  for (char c : text) {
    if (skipped(c)) continue;
    if (k.letters && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool digit = c >= '0' && c <= '9';
    if (!digit && !(k.letters && c >= 'A' && c <= 'Z')) return false;
    if (len == k.length) return false;
    n[len++] = c;
  }
  if (len != k.length) return false;
  for (std::size_t i = k.length - 2; i < len; ++i)
    if (n[i] < '0' || n[i] > '9') return false;
  const std::string_view body(n, k.length - 2);
  const char d1 = cd::map_sum(cd::weighted_sum(body, k.pass), kMapping);
  if (d1 != n[k.length - 2]) return false;
  if (cd::map_sum(cd::weighted_sum(std::string_view(n, k.length - 1), k.pass), kMapping) != n[k.length - 1])
    return false;
  if (body.find_first_not_of(body[0]) == std::string_view::npos && (&k == &kCpf || body[0] == '0'))
    return false;
  Out(out.number).append(std::string_view(n, len)).finish();
  Out f(out.formatted);
  std::size_t i = 0;
  for (char c : k.layout) f.put(c == '#' ? n[i++] : c);
  f.finish();
  Out(out.check_digits).append(std::string_view(n + k.length - 2, 2)).finish();
  return true;
}

TaxId check(const Kind& k, std::string_view text) {
  TaxId r;
  if (!normalise(k, text, k.length, r)) {
    // Typed without its check digits, a number is no number yet: say what
    // it would be whole, and leave completing it to the caller.
    TaxId whole = complete(k, text);
    if (whole.valid) {
      r.check_digits = whole.check_digits;
      r.reason = "no check digits: the complete number is " + whole.formatted;
    }
    return r;
  }
  r.valid = settle(k, r);
  return r;
}

TaxId complete(const Kind& k, std::string_view base) {
  TaxId r;
  if (!normalise(k, base, k.length - 2, r)) {
    r.number.clear();
    return r;
  }
  r.number += digits_of(k, r.number);
  r.valid = settle(k, r);
  return r;
}

}  // namespace

TaxId check_cpf(std::string_view text) { return check(kCpf, text); }
bool check_cpf_valid(std::string_view text, const TaxFields& out) { return check_valid(kCpf, text, out); }
bool check_cnpj_valid(std::string_view text, const TaxFields& out) { return check_valid(kCnpj, text, out); }
TaxId check_cnpj(std::string_view text) { return check(kCnpj, text); }
TaxId complete_cpf(std::string_view base) { return complete(kCpf, base); }
TaxId complete_cnpj(std::string_view base) { return complete(kCnpj, base); }

}  // namespace korvel::slip
