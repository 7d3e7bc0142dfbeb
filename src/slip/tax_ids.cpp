// CPF and CNPJ check digits: two modulus-11 digits over the number, the
// second also over the first. Every character weighs its code minus 48,
// so the digits weigh their values and the letters of the alphanumeric
// CNPJ weigh 17 ("A") to 42 ("Z"); a remainder of 0 or 1 gives 0, any
// other 11 minus the remainder.
#include "slip/tax_ids.h"

#include <cstddef>
#include <cstring>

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

// A check digit of a run of characters, the pass's weights folded in
// where the kind is known.
template <const Kind& K>
char digit_for(std::string_view run) {
  return cd::map_of(cd::sum_of(run, K.pass), kMapping);
}
char digit_of(const Kind& k, std::string_view run) { return &k == &kCpf ? digit_for<kCpf>(run) : digit_for<kCnpj>(run); }

bool skipped(char c) { return c == '.' || c == '/' || c == '-' || c == ' '; }

// A character as a reason names it: 'A', or the byte 0x01.
void put_shown(Out& o, char c) {
  if (reasons::printable(c)) {
    o.put('\'').put(c).put('\'');
    return;
  }
  constexpr char hex[] = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(c);
  o.append("the byte 0x").put(hex[b >> 4]).put(hex[b & 15]);
}

// The characters of a number as read, up to the longest a whole one has.
struct Chars {
  char c[14];
  std::size_t len = 0;  // all that were read, past the 14 kept too
  std::string_view view() const { return {c, len}; }
};

// The characters of the number, or the reason it has none.
bool normalise(const Kind& k, std::string_view text, std::size_t want, Chars& n, Out& why) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (skipped(c)) continue;
    if (k.letters && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool digit = c >= '0' && c <= '9';
    const bool letter = k.letters && c >= 'A' && c <= 'Z';
    if (!digit && !letter) {
      why.append("the ").append(k.name).append(" holds ");
      put_shown(why, text[i]);
      why.append(" at position ").append_decimal(static_cast<long long>(i + 1));
      why.append(k.letters ? ", neither a digit nor a letter A-Z" : ", not a digit");
      return false;
    }
    if (n.len < sizeof n.c) n.c[n.len] = c;
    ++n.len;
  }
  if (n.len != want) {
    why.append("the ").append(k.name).append(" has ").append_decimal(static_cast<long long>(n.len));
    why.append(n.len == 1 ? " character" : " characters").append(", it should have ");
    why.append_decimal(static_cast<long long>(want)).append(want == k.length ? "" : " without its check digits");
    return false;
  }
  // Letters stand only in the body; the check digits are digits.
  for (std::size_t i = k.length - 2; i < n.len; ++i)
    if (n.c[i] < '0' || n.c[i] > '9') {
      why.append("the ").append(k.name).append("'s check digits must be digits, ");
      why.append(i == k.length - 2 ? "the first" : "the second").append(" is ");
      put_shown(why, n.c[i]);
      return false;
    }
  return true;
}

// The two check digits of a body.
void digits_of(const Kind& k, std::string_view body, char (&d)[2]) {
  char all[13];
  std::memcpy(all, body.data(), body.size());
  all[body.size()] = d[0] = digit_of(k, body);
  d[1] = digit_of(k, std::string_view(all, body.size() + 1));
}

void put_formatted(const Kind& k, const char* number, Out& o) {
  std::size_t i = 0;
  for (char c : k.layout) o.put(c == '#' ? number[i++] : c);
}

// Fills the fields of a number read whole; false with the reason when a
// check digit or the number itself fails.
bool settle(const Kind& k, const Chars& n, const TaxFields& out, Out& why) {
  const std::string_view body(n.c, k.length - 2);
  char should[2];
  digits_of(k, body, should);
  Out(out.number).append(std::string_view(n.c, k.length)).finish();
  Out(out.check_digits).append(std::string_view(should, 2)).finish();
  Out f(out.formatted);
  put_formatted(k, n.c, f);
  f.finish();
  const char* given = n.c + k.length - 2;
  if (given[0] != should[0] || given[1] != should[1]) {
    why.append("the ").append(k.name);
    if (given[0] != should[0] && given[1] != should[1])
      why.append("'s check digits are ").append(std::string_view(given, 2)).append(", they should be ")
          .append(std::string_view(should, 2));
    else if (given[0] != should[0])
      why.append("'s first check digit is ").put(given[0]).append(", it should be ").put(should[0]);
    else
      why.append("'s second check digit is ").put(given[1]).append(", it should be ").put(should[1]);
    return false;
  }
  // One character throughout passes the digits but is never issued.
  if (body.find_first_not_of(body[0]) == std::string_view::npos &&
      (&k == &kCpf || body[0] == '0')) {
    why.append("a ").append(k.name).append(" of ").put(&k == &kCpf ? body[0] : '0').append(" repeated is never issued");
    return false;
  }
  return true;
}

void clear(const TaxFields& out) { out.number[0] = out.formatted[0] = out.check_digits[0] = '\0'; }

bool complete(const Kind& k, std::string_view base, const TaxFields& out, Out& why) {
  Chars n;
  if (!normalise(k, base, k.length - 2, n, why)) {
    clear(out);
    return false;
  }
  char d[2];
  digits_of(k, n.view(), d);
  n.c[n.len++] = d[0];
  n.c[n.len++] = d[1];
  return settle(k, n, out, why);
}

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
  if (digit_of(k, body) != n[k.length - 2]) return false;
  if (digit_of(k, std::string_view(n, k.length - 1)) != n[k.length - 1]) return false;
  if (body.find_first_not_of(body[0]) == std::string_view::npos && (&k == &kCpf || body[0] == '0'))
    return false;
  Out(out.number).append(std::string_view(n, len)).finish();
  Out f(out.formatted);
  put_formatted(k, n, f);
  f.finish();
  Out(out.check_digits).append(std::string_view(n + k.length - 2, 2)).finish();
  return true;
}

bool check(const Kind& k, std::string_view text, const TaxFields& out, Out& why) {
  Chars n;
  if (!normalise(k, text, k.length, n, why)) {
    clear(out);
    // Typed without its check digits, a number is no number yet: say what
    // it would be whole, and leave completing it to the caller.
    char number[15], formatted[19], digits[3];
    char scratch[kTaxReasonSize];
    Out none(scratch);
    if (complete(k, text, {number, formatted, digits}, none)) {
      Out(out.check_digits).append(digits).finish();
      why.truncate(0);
      why.append("no check digits: the complete number is ").append(formatted);
    }
    return false;
  }
  return settle(k, n, out, why);
}

// The TaxId of a check or a completion.
template <class Fn>
TaxId tax_id(Fn&& fn) {
  char number[15], formatted[19], digits[3], reason[kTaxReasonSize];
  Out why(reason);
  TaxId r;
  r.valid = fn({number, formatted, digits}, why);
  r.number = number;
  r.formatted = formatted;
  r.check_digits = digits;
  r.reason.assign(reason, why.size());
  return r;
}

}  // namespace

TaxId check_cpf(std::string_view text) {
  return tax_id([&](const TaxFields& f, Out& why) { return check(kCpf, text, f, why); });
}
TaxId check_cnpj(std::string_view text) {
  return tax_id([&](const TaxFields& f, Out& why) { return check(kCnpj, text, f, why); });
}
TaxId complete_cpf(std::string_view base) {
  return tax_id([&](const TaxFields& f, Out& why) { return complete(kCpf, base, f, why); });
}
TaxId complete_cnpj(std::string_view base) {
  return tax_id([&](const TaxFields& f, Out& why) { return complete(kCnpj, base, f, why); });
}
bool check_cpf_valid(std::string_view text, const TaxFields& out) { return check_valid(kCpf, text, out); }
bool check_cnpj_valid(std::string_view text, const TaxFields& out) { return check_valid(kCnpj, text, out); }
bool check_cpf(std::string_view text, const TaxFields& out, Out& why) { return check(kCpf, text, out, why); }
bool check_cnpj(std::string_view text, const TaxFields& out, Out& why) { return check(kCnpj, text, out, why); }

}  // namespace korvel::slip
