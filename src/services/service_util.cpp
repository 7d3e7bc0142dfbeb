#include "services/service_util.h"

#include <charconv>
#include <cmath>
#include <string>

namespace korvel::services {
namespace {

bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// The sign of the exponent a number too large or too small for a double
// needs: digits before the point, less zeros after it, plus the exponent.
double out_of_range(std::string_view t, bool negative) {
  std::size_t i = 0;
  long long magnitude = 0;
  bool seen = false;
  for (; i < t.size() && digit(t[i]); ++i)
    if (t[i] != '0' || seen) {
      seen = true;
      ++magnitude;
    }
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && digit(t[i]); ++i) {
      if (seen) continue;
      if (t[i] != '0') seen = true;
      else --magnitude;
    }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    bool eneg = j < t.size() && t[j] == '-';
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
    long long e = 0;
    for (; j < t.size() && digit(t[j]); ++j) e = e < 100000000 ? e * 10 + (t[j] - '0') : e;
    magnitude += eneg ? -e : e;
  }
  double v = magnitude > 0 ? HUGE_VAL : 0.0;
  return negative ? -v : v;
}

}  // namespace

double read_double(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string_view t = text.substr(i);
  if (t.empty() || t[0] == '+' || t[0] == '-') return 0.0;
  double v = 0.0;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    auto r = std::from_chars(t.data() + 2, t.data() + t.size(), v, std::chars_format::hex);
    if (r.ec == std::errc::result_out_of_range) return negative ? -HUGE_VAL : HUGE_VAL;
    if (r.ec != std::errc()) v = 0.0;  // "0x" alone reads as the 0 before it
    return negative ? -v : v;
  }
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return out_of_range(t, negative);
  if (r.ec != std::errc()) return 0.0;
  return negative ? -v : v;
}

long read_text_line(std::FILE* f, char* buf, std::size_t cap) {
  std::size_t n = 0;
  bool any = false;
  bool pending_cr = false;  // a carriage return not yet known to end the line
  auto keep = [&](char c) {
    if (n + 2 < cap) buf[n++] = c;  // room stays for the line feed and terminator
  };
  for (;;) {
    int c = std::fgetc(f);
    if (c == EOF) break;
    any = true;
    if (c == '\n') {
      pending_cr = false;
      if (cap >= 2) buf[n++] = '\n';
      buf[n] = '\0';
      return static_cast<long>(n);
    }
    if (pending_cr) keep('\r');
    pending_cr = c == '\r';
    if (!pending_cr) keep(static_cast<char>(c));
  }
  if (pending_cr) keep('\r');
  if (cap > 0) buf[n] = '\0';
  return any && !std::ferror(f) ? static_cast<long>(n) : -1;
}

}  // namespace korvel::services
