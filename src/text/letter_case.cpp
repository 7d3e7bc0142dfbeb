// Letter case of code page 1252 texts and the printer's character table.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/letters.h"
#include "frame/out.h"
#include "text/text.h"

namespace korvel::text {
namespace {

using Table = std::array<unsigned char, 256>;

constexpr Table identity() {
  Table t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  return t;
}

inline char through(const Table& t, char c) {
  return static_cast<char>(t[static_cast<unsigned char>(c)]);
}

// ---- Printer character table ---------------------------------------------

// The 36 accented letters that the printer keeps at other codes: code page
// 1252 byte, printer byte. Every other byte is the same in both tables.
struct CodePair {
  unsigned char w, x;
};
constexpr CodePair accented_codes[36] = {
    {0xC0, 0xA2}, {0xE0, 0xC2}, {0xC1, 0xA0}, {0xE1, 0xC0}, {0xC2, 0xA3}, {0xE2, 0xC3},
    {0xC3, 0xA1}, {0xE3, 0xC1}, {0xC7, 0xA7}, {0xE7, 0xC7}, {0xC8, 0xA9}, {0xE8, 0xC9},
    {0xC9, 0xA8}, {0xE9, 0xC8}, {0xCA, 0xAA}, {0xEA, 0xCA}, {0xCC, 0xAD}, {0xEC, 0xCD},
    {0xCD, 0xAC}, {0xED, 0xCC}, {0xD1, 0xB1}, {0xF1, 0xD1}, {0xD2, 0xB5}, {0xF2, 0xD5},
    {0xD3, 0xB3}, {0xF3, 0xD3}, {0xD4, 0xB6}, {0xF4, 0xD6}, {0xD5, 0xB4}, {0xF5, 0xD4},
    {0xD9, 0xBC}, {0xF9, 0xDC}, {0xDA, 0xBB}, {0xFA, 0xDB}, {0xDC, 0xBE}, {0xFC, 0xDE},
};

// The list alternates upper- and lower-case forms; on both sides the
// lower-case letter is its capital plus 0x20.
constexpr bool pairs_are_cased() {
  for (std::size_t i = 0; i < 36; i += 2)
    if (accented_codes[i + 1].w != accented_codes[i].w + 0x20 ||
        accented_codes[i + 1].x != accented_codes[i].x + 0x20)
      return false;
  return true;
}
static_assert(pairs_are_cased());

constexpr Table make_w2x() {
  Table t = identity();
  for (CodePair p : accented_codes) t[p.w] = p.x;
  return t;
}
constexpr Table make_x2w() {
  Table t = identity();
  for (CodePair p : accented_codes) t[p.x] = p.w;
  return t;
}
constexpr Table w2x = make_w2x();
constexpr Table x2w = make_x2w();

// ---- Case rules ------------------------------------------------------------

// A rule names its upper-case letters by byte ranges; each one's lower-case
// letter is 0x20 above it. Bytes outside the rule pass unchanged.
struct Range {
  unsigned char lo, hi;
};
struct CaseRule {
  Table up, low;
};

template <std::size_t N>
constexpr CaseRule make_rule(const Range (&capitals)[N]) {
  CaseRule r{identity(), identity()};
  for (Range g : capitals)
    for (int c = g.lo; c <= g.hi; ++c) {
      r.low[c] = static_cast<unsigned char>(c + 0x20);
      r.up[c + 0x20] = static_cast<unsigned char>(c);
    }
  return r;
}

// Byte ranges: the whole 0xC0-0xDD block, so 0xD7 and 0xF7 swap as well.
constexpr Range byte_range_capitals[] = {{'A', 'Z'}, {0xC0, 0xDD}};
// Letters: the same block without the multiplication sign 0xD7.
constexpr Range letter_capitals[] = {{'A', 'Z'}, {0xC0, 0xD6}, {0xD8, 0xDD}};
// Unaccented: what the runtime's conversion does in its default locale.
constexpr Range unaccented_capitals[] = {{'A', 'Z'}};

constexpr CaseRule byte_ranges = make_rule(byte_range_capitals);
constexpr CaseRule letters = make_rule(letter_capitals);
constexpr CaseRule unaccented = make_rule(unaccented_capitals);

static_assert(byte_ranges.low[0xD7] == 0xF7 && byte_ranges.up[0xF7] == 0xD7);
static_assert(letters.low[0xD7] == 0xD7 && letters.up[0xF7] == 0xF7);

unsigned char tolow(unsigned char c) { return letters.low[c]; }
unsigned char toup(unsigned char c) { return letters.up[c]; }
char tolow(char c) { return static_cast<char>(tolow(static_cast<unsigned char>(c))); }
char toup(char c) { return static_cast<char>(toup(static_cast<unsigned char>(c))); }

// ---- Arguments -------------------------------------------------------------

constexpr std::size_t kLongBound = kLongText;
constexpr std::size_t kCasetBound = kCasetText;

// ---- Byte-for-byte conversions ----------------------------------------------

// Each byte through a table into a result buffer; the input is cut to what
// the buffer holds (511 characters, 255 for MAIMINT).
struct ByteMap {
  const Table* table;
  BufferRef buf;
  bool clear;  // zero the whole buffer, or only write the terminator
};

constexpr ByteMap convw2x_map{&w2x, KORVEL_BUFFER_REF(PrintK32, cadsai), true};
constexpr ByteMap convx2w_map{&x2w, KORVEL_BUFFER_REF(Korvel32, bufcad), false};
constexpr ByteMap maimint_map{&unaccented.low, KORVEL_BUFFER_REF(PrintK32, bufcad), true};

const char* map_bytes(const ByteMap& m, const char* cad) {
  char in[512];
  std::string_view text = take(in, cad, std::min(m.buf.size - 1, sizeof in - 1));
  Out out(m.buf.get(), m.buf.size);
  if (m.clear) out.clear();
  for (char c : text) out.put(through(*m.table, c));
  return out.finish();
}

// ---- MINMAI ----------------------------------------------------------------

// Upper case in bufcad; the accented letters (only) are raised in the
// whole of the caller's text as well.
const char* minmai(char* cad) {
  char in[512];
  std::string_view text = take(in, cad, kLongBound);
  for (char* p = cad; *p != '\0'; ++p) *p = upper_accented(*p);
  Out out(current().Korvel32.bufcad);
  out.clear();
  for (char c : text) out.put(upper_letter(c));
  return out.finish();
}

// ---- Name style ------------------------------------------------------------

// A particle found capitalised between two separators, and how many
// characters of its replacement are written over it (enough to lower the D).
struct Particle {
  std::string_view errado, certo;
  std::size_t keep;
};
using Particles = std::array<Particle, 5>;

constexpr Particles particles_blank{{
    {" Da ", " da ", 2},
    {" De ", " de ", 2},
    {" Do ", " do ", 2},
    {" Das ", " das ", 3},
    {" Dos ", " dos ", 3},
}};
constexpr Particles particles_underscore{{
    {"_Da_", "_da_", 2},
    {"_De_", "_de_", 2},
    {"_Do_", "_do_", 2},
    {"_Das_", "_das_", 3},
    {"_Dos_", "_dos_", 3},
}};

struct NameStyle {
  const CaseRule* rule;
  char blank_as;
  const Particles* particles;
};

// The one-pass particle rule of name_style relies on this shape: every
// particle is a separator, a capital D, one or two lower-case letters and
// a separator, and its replacement lowers only the D.
constexpr bool particles_are_d_words(const Particles& list, char blank) {
  for (const Particle& p : list) {
    std::size_t n = p.errado.size();
    if (n < 4 || n > 5 || p.errado[0] != blank || p.errado[1] != 'D' || p.errado[n - 1] != blank ||
        p.keep != n - 2 || p.certo.substr(2) != p.errado.substr(2) || p.certo[1] != 'd')
      return false;
  }
  return true;
}
static_assert(particles_are_d_words(particles_blank, ' '));
static_assert(particles_are_d_words(particles_underscore, '_'));

constexpr NameStyle maimin_style{&byte_ranges, ' ', &particles_blank};
constexpr NameStyle maimins_style{&unaccented, '_', &particles_underscore};

// Lowers the D of a particle that the separator just written at `at`
// closes. Only a D is ever lowered, and a D is never the separator or the
// letters of another particle, so lowering each as its closing separator
// is written gives what replacing every occurrence of each particle in
// turn would.
inline void lower_particle(const NameStyle& s, char* o, std::size_t at) {
  const bool three = at >= 3 && o[at - 3] == s.blank_as && o[at - 2] == 'D';
  const bool four = at >= 4 && o[at - 4] == s.blank_as && o[at - 3] == 'D';
  if (!three && !four) return;
  for (const Particle& p : *s.particles) {
    const std::size_t n = p.errado.size();
    if (at + 1 >= n && std::memcmp(o + at + 1 - n, p.errado.data(), n - 1) == 0) {
      o[at + 2 - n] = 'd';
      return;
    }
  }
}

// One pass over the text into bufcad. The text is read at or after the
// place each byte is written, so it may be an earlier answer in bufcad
// itself; the rest of the buffer is cleared after, as if before.
[[gnu::always_inline]] inline const char* name_style(const NameStyle& s, const char* cad) {
  const std::size_t n = bounded_len(cad, kLongBound);
  Out out(current().Korvel32.bufcad);
  char* o = out.data();
  bool word_start = true;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = cad[i];
    if (c == ' ') {
      out.put(s.blank_as);
      word_start = true;
    } else {
      out.put(through(word_start ? s.rule->up : s.rule->low, c));
      word_start = false;
    }
    if (o[i] == s.blank_as) lower_particle(s, o, i);
  }
  return out.zero_rest().finish();
}

}  // namespace

const char* maimin(const char* cad) { return name_style(maimin_style, cad); }

namespace {

// Like MINMAI, the blanks are turned into "_" in the whole argument.
const char* maimins(char* cad) {
  char in[512];
  take(in, cad, kLongBound);
  std::replace(cad, cad + std::strlen(cad), ' ', '_');
  return name_style(maimins_style, in);
}

// ---- UPLOW, LOWER, UPPER ----------------------------------------------------

// These work in a 100-byte copy of the argument and copy it out to strlkp.
template <class Recase>
const char* via_caset(const char* val, Recase recase) {
  char caset[100];
  std::string_view text = take(caset, val, kCasetBound);
  recase(caset, text.size());
  return answer(current().Korvel32.strlkp, text);
}

bool capital_follows(char c) { return c == ' ' || c == '\'' || c == '-' || c == '.'; }

bool ends_with(const char* s, std::size_t j, std::string_view w) {
  return j >= w.size() && std::string_view(s + j - w.size(), w.size()) == w;
}

void uplow_caset(char* s, std::size_t n) {
  if (n == 0) return;
  s[0] = through(unaccented.up, s[0]);
  for (std::size_t j = 1; j < n; ++j) {
    char c = through(unaccented.up, s[j]);
    bool capital = capital_follows(s[j - 1]) || ends_with(s, j, "Mc") || ends_with(s, j, "Mac");
    s[j] = capital ? toup(c) : tolow(c);
    // "Vander"/"Vonder" inside a name: raise its d and the letter after it.
    // From the eighth character on only, so a first name stays as it is.
    if (j >= 7 && (ends_with(s, j, "Vander") || ends_with(s, j, "Vonder"))) {
      s[j - 3] = toup(s[j - 3]);
      s[j] = toup(s[j]);
    }
  }
}

const char* uplow(const char* val) { return via_caset(val, uplow_caset); }

const char* lower(const char* val) {
  return via_caset(val, [](char* s, std::size_t n) {
    std::transform(s, s + n, s, [](char c) { return tolow(c); });
  });
}

const char* upper(const char* val) {
  return via_caset(val, [](char* s, std::size_t n) {
    std::transform(s, s + n, s, [](char c) { return toup(c); });
  });
}

}  // namespace
}  // namespace korvel::text

KORVEL_EXPORT const char* KORVEL32_CALL CONVW2X(const char* cadent) {
  return korvel::text::map_bytes(korvel::text::convw2x_map, cadent);
}
KORVEL_EXPORT const char* KORVEL32_CALL CONVX2W(const char* cadent) {
  return korvel::text::map_bytes(korvel::text::convx2w_map, cadent);
}
KORVEL_EXPORT const char* KORVEL32_CALL MINMAI(char* cad) { return korvel::text::minmai(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL MAIMIN(const char* cad) { return korvel::text::maimin(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL CHG(const char* cad) { return korvel::text::maimin(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL MAIMINS(char* cad) { return korvel::text::maimins(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL MAIMINT(const char* cad) {
  return korvel::text::map_bytes(korvel::text::maimint_map, cad);
}
KORVEL_EXPORT const char* KORVEL32_CALL UPLOW(const char* val) { return korvel::text::uplow(val); }
KORVEL_EXPORT const char* KORVEL32_CALL LOWER(const char* val) { return korvel::text::lower(val); }
KORVEL_EXPORT const char* KORVEL32_CALL UPPER(const char* val) { return korvel::text::upper(val); }
