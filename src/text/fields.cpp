// Cutting, trimming, padding and aligning fields.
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

constexpr std::size_t kShortBound = 256;  // the 257-byte buffers

// The text without its trailing blanks, but never shorter than its first
// character: a text of blanks keeps one.
std::string_view cut_trailing_keep_first(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return s.substr(0, end == std::string_view::npos ? std::min<std::size_t>(s.size(), 1) : end + 1);
}

const char* getstr(const char* str, const char* ptpos, const char* pttam) {
  int pos = Atoi(ptpos);
  int tam = std::min(Atoi(pttam), 511);
  std::string_view piece = "";
  if (pos > 0) {
    std::size_t start = static_cast<std::size_t>(pos - 1);
    if (start < bounded_len(str, start + 1)) piece = arg_view(str + start, static_cast<std::size_t>(tam));
  }
  return answer_moved(current().Commfunc.bufstr, piece);
}

const char* right(const char* chaine, const char* taille) {
  auto n = scan_int(taille);
  if (!n) return answer(current().frfunc.rtbuff, "ERREUR");
  std::size_t len = std::strlen(chaine);
  // The rightmost characters, as many as the buffer holds.
  std::size_t k = *n < 0 ? 0 : std::min({static_cast<std::size_t>(*n), len, kShortBound});
  return answer_moved(current().frfunc.rtbuff, std::string_view(chaine + (len - k), k));
}

const char* ltrimm(const char* cad) {
  return answer_moved(current().Commfunc.bufstr, skip_blanks(arg_view(cad, kLongBound)));
}

const char* rtrimm(const char* cad) {
  return answer_moved(current().Commfunc.bufstr, cut_trailing_keep_first(arg_view(cad, kLongBound)));
}

const char* virgula(const char* cad) {
  char in[101];
  Out out(current().Korvel32.bstring);
  for (char c : skip_blanks(take(in, cad, 100))) out.put(c == '.' ? ',' : c == ',' ? '.' : c);
  return out.finish();
}

// LEFTSTARS and LEFT0: the leading run of `lead` characters shown as `fill`.
const char* fill_leading(const char* str, std::string_view lead, char fill) {
  char in[257];
  std::string_view text = take(in, str, kShortBound);
  Out out(current().frfunc.buffresp);
  std::size_t run = std::min(text.find_first_not_of(lead), text.size());
  for (std::size_t i = 0; i < run; ++i) out.put(fill);
  return out.append(text.substr(run)).finish();
}

const char* complablanc(const char* chaine, const char* taille) {
  long long w = std::min<long long>(scan_int(taille).value_or(0), kShortBound);
  if (w <= 0) return answer(current().frfunc.cabbuff, "");
  char in[257];
  std::string_view text = take(in, chaine, static_cast<std::size_t>(w));
  Out out(current().frfunc.cabbuff);
  out.append(text);
  while (out.size() < static_cast<std::size_t>(w)) out.put(' ');
  return out.finish();
}

// A number that "%08ld" would print in more characters than the buffer
// holds, or no number at all, answers the empty text rather than a cut one.
const char* sur8num(const char* chaine) {
  auto x = scan_long(chaine);
  Out out(current().frfunc.s8nbuff);
  if (!x || *x > 99999999 || *x < -9999999) return out.finish();
  long long mag = *x < 0 ? -*x : *x;
  char digits[9];
  Out d(digits);
  d.append_decimal(mag);
  std::size_t width = *x < 0 ? 7 : 8;
  if (*x < 0) out.put('-');
  for (std::size_t i = d.size(); i < width; ++i) out.put('0');
  return out.append(std::string_view(d.data(), d.size())).finish();
}

// ALINHA and ALIGN: 1 right-justifies the text without its trailing
// blanks in its own length; anything else drops the leading blanks.
template <std::size_t N>
const char* align(char (&buf)[N], const char* cad, const char* tipoalin) {
  char in[512];
  std::string_view text = take(in, cad, kLongBound);
  Out out(buf);
  if (read_long(tipoalin) != 1) return out.append(skip_blanks(text)).finish();
  std::size_t end = text.find_last_not_of(' ');
  std::string_view kept = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  for (std::size_t i = kept.size(); i < text.size(); ++i) out.put(' ');
  return out.append(kept).finish();
}

// At most this many fill characters after each one: the answer holds 255.
long long fill_count(const char* nbr) {
  return std::clamp<long long>(read_long(nbr), 0, sizeof current().PrintK32.destino - 1);
}

const char* insbranco(const char* origem, const char* nbr) {
  char in[256];
  std::string_view text = take(in, origem, sizeof current().PrintK32.destino - 1);
  long long n = fill_count(nbr);
  Out out(current().PrintK32.destino);
  for (char c : text) {
    out.put(c);
    for (long long i = 0; i < n; ++i) out.put(' ');
  }
  return out.finish();
}

const char* inscar(char* origem, const char* car, const char* nbr) {
  // The caller's text loses its trailing blanks, each overwritten by a terminator.
  for (std::size_t len = std::strlen(origem); len > 0 && origem[len - 1] == ' '; --len)
    origem[len - 1] = '\0';
  char c = car[0];
  long long n = fill_count(nbr);
  char in[256];
  std::string_view text = take(in, origem, sizeof current().PrintK32.destino - 1);
  Out out(current().PrintK32.destino);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.put(text[i]);
    bool blank = text[i] == ' ';
    if (!blank && (i + 1 == text.size() || text[i + 1] == ' ')) continue;
    // An empty fill is the terminator: the text ends where it would go.
    if (!blank && c == '\0' && n > 0) break;
    for (long long k = 0; k < n; ++k) out.put(blank ? ' ' : c);
  }
  return out.finish();
}

}  // namespace

const char* padleft(const char* cadeia, const char* tamanho) {
  char in[512];
  std::string_view text = take(in, cadeia, kLongBound);
  long long n = read_long(tamanho);
  Out out(current().Korvel32.bufcad);
  // Capped to what the buffer holds; the text is kept whole.
  std::size_t width = static_cast<std::size_t>(std::clamp<long long>(n, 0, 511));
  for (std::size_t i = text.size(); i < width; ++i) out.put('0');
  return out.append(text).finish();
}

const char* ltrim(const char* cad) {
  return answer_moved(current().Korvel32.bufcad, skip_blanks(arg_view(cad, kLongBound)));
}

}  // namespace korvel::text

namespace t = korvel::text;

KORVEL_EXPORT const char* KORVEL32_CALL GETSTR(const char* str, const char* ptpos,
                                               const char* pttam) {
  return t::getstr(str, ptpos, pttam);
}
KORVEL_EXPORT const char* KORVEL32_CALL RIGHT(const char* chaine, const char* taille) {
  return t::right(chaine, taille);
}
KORVEL_EXPORT const char* KORVEL32_CALL LTRIMM(const char* cad) { return t::ltrimm(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL RTRIMM(const char* cad) { return t::rtrimm(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL VIRGULA(const char* cad) { return t::virgula(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL LEFTSTARS(const char* str) {
  return t::fill_leading(str, "0 ", '*');
}
KORVEL_EXPORT const char* KORVEL32_CALL LEFT0(const char* str) {
  return t::fill_leading(str, " ", '0');
}
KORVEL_EXPORT const char* KORVEL32_CALL COMPLABLANC(const char* chaine, const char* taille) {
  return t::complablanc(chaine, taille);
}
KORVEL_EXPORT const char* KORVEL32_CALL SUR8NUM(const char* chaine) { return t::sur8num(chaine); }
KORVEL_EXPORT const char* KORVEL32_CALL PADLEFT(const char* cadeia, const char* tamanho) {
  return t::padleft(cadeia, tamanho);
}
KORVEL_EXPORT const char* KORVEL32_CALL ALINHA(const char* cad, const char* tipoalin) {
  return t::align(korvel::current().Korvel32.bufcad, cad, tipoalin);
}
KORVEL_EXPORT const char* KORVEL32_CALL ALIGN(const char* cad, const char* tipoalin) {
  return t::align(korvel::current().Korvel32.buffstr, cad, tipoalin);
}
KORVEL_EXPORT const char* KORVEL32_CALL INSBRANCO(const char* origem, const char* nbr) {
  return t::insbranco(origem, nbr);
}
KORVEL_EXPORT const char* KORVEL32_CALL INSCAR(char* origem, const char* car, const char* nbr) {
  return t::inscar(origem, car, nbr);
}
