// Tokens, search, counting and character codes.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "frame/atoi.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/out.h"
#include "text/args.h"
#include "text/text.h"

namespace korvel::text {

namespace {

// Both texts are searched in copies of at most this many characters.
constexpr std::size_t kSearchCopy = 99;

// Shared by zindex and INDEX: an empty target matches at 0 unless the
// source is empty too.
int find_in(const char* source, const char* target) {
  std::string_view s = arg_view(source, kSearchCopy);
  std::string_view t = arg_view(target, kSearchCopy);
  if (s.empty()) return -1;
  std::size_t at = s.find(t);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Splits the caller's text into tokens the way the host's lists are
// separated: every character of the set separates, runs count as one,
// leading separators are skipped, and a terminator is written over the
// separator that ends each token taken.
class Tokens {
 public:
  Tokens(char* text, const char* separators) : p_(text) {
    for (const char* s = separators; *s != '\0'; ++s) sep_[static_cast<unsigned char>(*s)] = true;
  }

  // The next token, or nullptr when the text has none left.
  char* next() {
    while (*p_ != '\0' && is_sep(*p_)) ++p_;
    if (*p_ == '\0') return nullptr;
    char* token = p_;
    while (*p_ != '\0' && !is_sep(*p_)) ++p_;
    if (*p_ != '\0') *p_++ = '\0';
    return token;
  }

 private:
  bool is_sep(char c) const { return sep_[static_cast<unsigned char>(c)]; }

  char* p_;
  bool sep_[256] = {};
};

// A text that would be answered longer than `max` is cut in the caller's
// text too, so the two still agree.
std::string_view cut_in_place(char* text, std::size_t max) {
  std::size_t len = bounded_len(text, max + 1);
  if (len > max) text[max] = '\0';
  return {text, std::min(len, max)};
}

const char* extcad(char* cad, const char* sep, const char* ncad) {
  long long n = read_long(ncad);
  constexpr std::size_t max = sizeof current().PrintK32.bufcad - 1;
  if (n < 1) return answer(current().PrintK32.bufcad, "");
  Tokens tokens(cad, sep);
  char* token = nullptr;
  for (long long i = 0; i < n; ++i)
    if (!(token = tokens.next())) break;
  // Out of tokens: the text as splitting has left it.
  std::string_view item = cut_in_place(token ? token : cad, max);
  return answer_moved(current().PrintK32.bufcad, item);
}

const char* ultcad(char* cad, const char* sep) {
  cut_in_place(cad, kLongBound);
  Tokens tokens(cad, sep);
  const char* last = "";
  while (const char* token = tokens.next()) last = token;
  return answer_moved(current().Korvel32.bufcad, arg_view(last, kLongBound));
}

const char* index(const char* source, const char* target) {
  return Out(current().Korvel32.zind).append_decimal(find_in(source, target)).finish();
}

const char* contacar(const char* cad, const char* carac) {
  std::size_t count = carac[0] == '\0' ? 0 : std::count(cad, cad + std::strlen(cad), carac[0]);
  return Out(current().Korvel32.bufcad).append_decimal(static_cast<long long>(count)).finish();
}

const char* changechar(const char* cad, const char* car_orig, const char* car_dest) {
  char in[512];
  std::string_view text = take(in, cad, kLongBound);
  Out out(current().Korvel32.bufcad);
  for (char c : text) {
    if (car_orig[0] != '\0' && c == car_orig[0]) {
      // An empty replacement is the terminator: the answer ends here.
      if (car_dest[0] == '\0') break;
      c = car_dest[0];
    }
    out.put(c);
  }
  return out.finish();
}

const char* lowcad(const char* cad, const char* ncad) {
  char in[512];
  std::string_view text = take(in, cad, kLongBound);
  long long n = std::max<long long>(read_long(ncad), 0);
  Out out(current().Korvel32.bufcad);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    out.put(static_cast<long long>(i) >= n && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  }
  return out.finish();
}

const char* asc(const char* cad) {
  return Out(current().Commfunc.bufstr).append_decimal(static_cast<unsigned char>(cad[0])).finish();
}

const char* chr(const char* cad) {
  int n = Atoi(cad);
  Out out(current().Commfunc.bufstr);
  if (n >= 1 && n <= 255) out.put(static_cast<char>(n));
  return out.finish();
}

const char* tamcpo(const char* cad) {
  std::string_view text = arg_view(cad, 255);
  Out out(current().PrintK32.bufstr);
  if (text.empty()) return out.finish();
  std::size_t last = text.find_last_not_of(' ');
  return out.append_decimal(last == std::string_view::npos ? 1 : static_cast<long long>(last) + 1)
      .finish();
}

const char* leng(const char* val) {
  return Out(current().Korvel32.bufstr).append_decimal(static_cast<long long>(bounded_len(val, 98))).finish();
}

const char* compleng(const char* cad, const char* test) {
  char in[12];
  long long n = read_long(take(in, test, 11).data());
  long long len = static_cast<long long>(std::strlen(cad));
  return answer(current().Korvel32.bufstr, n > len ? "-1" : n == len ? "0" : "1");
}

}  // namespace

int zindex(const char* source, const char* target) { return find_in(source, target); }

}  // namespace korvel::text

namespace t = korvel::text;

KORVEL_EXPORT const char* KORVEL32_CALL EXTCAD(char* cad, const char* sep, const char* ncad) {
  return t::extcad(cad, sep, ncad);
}
KORVEL_EXPORT const char* KORVEL32_CALL ULTCAD(char* cad, const char* sep) {
  return t::ultcad(cad, sep);
}
KORVEL_EXPORT const char* KORVEL32_CALL INDEX(const char* source, const char* target) {
  return t::index(source, target);
}
KORVEL_EXPORT const char* KORVEL32_CALL CONTACAR(const char* cad, const char* carac) {
  return t::contacar(cad, carac);
}
KORVEL_EXPORT const char* KORVEL32_CALL CHANGECHAR(const char* cad, const char* car_orig,
                                                   const char* car_dest) {
  return t::changechar(cad, car_orig, car_dest);
}
KORVEL_EXPORT const char* KORVEL32_CALL LOWCAD(const char* cad, const char* ncad) {
  return t::lowcad(cad, ncad);
}
KORVEL_EXPORT const char* KORVEL32_CALL ASC(const char* cad) { return t::asc(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL CHR(const char* cad) { return t::chr(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL TAMCPO(const char* cad) { return t::tamcpo(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL LENG(const char* val) { return t::leng(val); }
KORVEL_EXPORT const char* KORVEL32_CALL COMPLENG(const char* cad, const char* test) {
  return t::compleng(cad, test);
}
