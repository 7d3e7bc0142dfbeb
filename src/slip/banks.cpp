// The engine of the banks' tables: a request's inputs fitted to their
// widths, the templates of the free field, the digits and the printed
// forms filled from them; and a free field cut back into the inputs of
// each layout, the layout found that the digits fit, its digits checked.
#include "slip/banks.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "checkdigits/weighted.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/reason.h"
#include "slip/bank_rows.h"
#include "slip/bank_table.h"

namespace korvel::slip {
namespace {

namespace bt = banks;
namespace cd = korvel::checkdigits;
using reasons::in_quotes;
using std::string_view;

constexpr std::size_t kSlot = KORVEL_BANK_VALUE_SIZE;

template <std::size_t N>
void set(char (&field)[N], string_view text) {
  Out(field).append(text).finish();
}

bool all_digits(string_view t) {
  for (char c : t)
    if (!is_digit(c)) return false;
  return true;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_word(string_view a, string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// One more problem of the slip; past the last slot it still fails the slip.
void add_problem(korvel_slip& s, string_view text) {
  s.valid = 0;
  if (s.problem_count >= KORVEL_SLIP_MAX_PROBLEMS) return;
  set(s.problems[s.problem_count++], text);
}

// ---- Allowed values ----------------------------------------------------------

template <class Fn>
void each_alternative(string_view allowed, Fn fn) {
  while (!allowed.empty()) {
    const std::size_t bar = allowed.find('|');
    fn(allowed.substr(0, bar));
    if (bar == string_view::npos) break;
    allowed.remove_prefix(bar + 1);
  }
}

// "1 or 2", "from 2 to 7", "other than 21".
std::string allowed_text(string_view allowed) {
  std::string t;
  const bool negated = !allowed.empty() && allowed[0] == '!';
  if (negated) allowed.remove_prefix(1);
  std::size_t n = 0, count = 0;
  each_alternative(allowed, [&](string_view) { ++count; });
  each_alternative(allowed, [&](string_view alt) {
    t += n == 0 ? "" : n + 1 == count ? (negated ? " and " : " or ") : ", ";
    const std::size_t dash = alt.find('-');
    if (dash == string_view::npos) {
      t += alt;
    } else {
      t += "from ";
      t += alt.substr(0, dash);
      t += " to ";
      t += alt.substr(dash + 1);
    }
    ++n;
  });
  return negated ? "other than " + t : t;
}

string_view article(string_view name) {
  return !name.empty() && std::string_view("aeiou").find(name[0]) != string_view::npos ? "an " : "a ";
}

// "of at most 8 digits", "of 1 digit", "CSB or CNR".
std::string width_text(const bt::Input& in) {
  const auto digits = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " digit" : " digits"); };
  switch (in.fit) {
    case bt::Fit::pad: return "of at most " + digits(in.width);
    case bt::Fit::exact: return "of " + digits(in.width);
    case bt::Fit::last:
      return "of at most " + digits(in.longest) + " (the last " + std::to_string(in.width) + " are used)";
    case bt::Fit::word: return allowed_text(in.allowed);
  }
  return {};
}

// What an input must be, for the problems: "an our_number of at most 8 digits".
std::string wanted(const bt::Input& in) {
  std::string t = std::string(article(in.name)) + std::string(in.name);
  if (in.fit == bt::Fit::word) return t + " " + width_text(in);
  t += " " + width_text(in);
  if (!in.allowed.empty()) t += ": " + allowed_text(in.allowed);
  return t;
}

// ---- Templates, compiled with the table ---------------------------------------

// What a piece of a template stands for.
enum class Src : unsigned char { literal, input, digit, due_ddmmyy, due_julian, amount_given, free };
constexpr unsigned char kWhole = 255;

struct Piece {
  Src src = Src::literal;
  unsigned char index = 0;  // input or digit
  unsigned char from = 0, count = kWhole;
  char lit = 0;
};

template <std::size_t N>
struct Tpl {
  std::array<Piece, N> p{};
  unsigned char n = 0;
};

// Names of one length mostly differ in their first letter: no compare
// of the rest for those.
constexpr bool same_name(string_view a, string_view b) {
  return a.size() == b.size() && (a.empty() || a[0] == b[0]) && a == b;
}

// A name's length and its first and last characters in one word: names
// compared by it first seldom need the compare of their characters. 0 for
// the empty name only.
constexpr std::uint32_t name_tag(string_view t) {
  if (t.empty()) return 0;
  return static_cast<std::uint32_t>(t.size()) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(t.front())) << 8 |
         static_cast<unsigned char>(t.back());
}

constexpr int find_input(const bt::Layout& l, string_view name) {
  for (std::size_t i = 0; i < bt::kMaxInputs; ++i)
    if (!l.inputs[i].name.empty() && same_name(l.inputs[i].name, name)) return static_cast<int>(i);
  return -1;
}
constexpr int find_digit(const bt::Layout& l, string_view name) {
  for (std::size_t i = 0; i < bt::kMaxDigits; ++i)
    if (!l.digits[i].name.empty() && l.digits[i].name == name) return static_cast<int>(i);
  return -1;
}

constexpr unsigned char small(string_view t) {
  unsigned v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') throw "a template's range is no number";
    v = 10 * v + static_cast<unsigned>(c - '0');
  }
  return static_cast<unsigned char>(v);
}

// A template of the table as pieces; a name that is none of the layout's
// inputs, digits or the slip's values fails the build.
template <std::size_t N>
constexpr Tpl<N> compile(const bt::Layout& l, string_view t) {
  Tpl<N> out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (out.n == N) throw "a template has more pieces than its room";
    Piece& piece = out.p[out.n++];
    if (t[i] != '{') {
      piece.lit = t[i];
      continue;
    }
    const std::size_t close = t.find('}', i);
    if (close == string_view::npos) throw "a template's brace is not closed";
    string_view ref = t.substr(i + 1, close - i - 1);
    i = close;
    if (const std::size_t colon = ref.find(':'); colon != string_view::npos) {
      const string_view range = ref.substr(colon + 1);
      const std::size_t plus = range.find('+');
      piece.from = small(range.substr(0, plus));
      piece.count = small(range.substr(plus + 1));
      ref = ref.substr(0, colon);
    }
    if (const int in = find_input(l, ref); in >= 0) {
      piece.src = Src::input;
      piece.index = static_cast<unsigned char>(in);
    } else if (const int d = find_digit(l, ref); d >= 0) {
      piece.src = Src::digit;
      piece.index = static_cast<unsigned char>(d);
    } else if (ref == "due_ddmmyy") {
      piece.src = Src::due_ddmmyy;
    } else if (ref == "due_julian") {
      piece.src = Src::due_julian;
    } else if (ref == "amount_given") {
      piece.src = Src::amount_given;
    } else if (ref == "free") {
      piece.src = Src::free;
    } else {
      throw "a template names nothing of its layout";
    }
  }
  return out;
}

// An input's allowed values as ranges of numbers of its width: "1|2",
// "2-7", "!107|122".
struct Ranges {
  std::array<std::uint64_t, 12> lo{}, hi{};
  unsigned char n = 0;
  bool negated = false, any = true;
};

constexpr std::uint64_t number_of(string_view t) {
  std::uint64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') throw "an allowed value that is no number";
    v = 10 * v + static_cast<std::uint64_t>(c - '0');
  }
  return v;
}

constexpr Ranges ranges_of(string_view allowed) {
  Ranges r;
  if (allowed.empty()) return r;
  r.any = false;
  r.negated = allowed[0] == '!';
  if (r.negated) allowed.remove_prefix(1);
  while (!allowed.empty()) {
    const std::size_t bar = allowed.find('|');
    const string_view alt = allowed.substr(0, bar);
    const std::size_t dash = alt.find('-');
    if (r.n == r.lo.size()) throw "more allowed values than room";
    r.lo[r.n] = number_of(alt.substr(0, dash));
    r.hi[r.n] = dash == string_view::npos ? r.lo[r.n] : number_of(alt.substr(dash + 1));
    ++r.n;
    if (bar == string_view::npos) break;
    allowed.remove_prefix(bar + 1);
  }
  return r;
}

// Digits known to be digits, as a number.
inline bool in_ranges(const Ranges& r, string_view digits) {
  if (r.any) return true;
  std::uint64_t v = 0;
  for (char c : digits) v = 10 * v + static_cast<std::uint64_t>(c - '0');
  bool hit = false;
  for (std::size_t i = 0; i < r.n && !hit; ++i) hit = v >= r.lo[i] && v <= r.hi[i];
  return hit != r.negated;
}

struct Name {
  char text[KORVEL_BANK_NAME_SIZE]{};
  unsigned char len = 0;
};

// A layout's templates compiled, and where each piece of its free field
// stands.
struct Plan {
  Tpl<16> free{};
  std::array<unsigned char, 16> at{}, width{};
  std::array<Tpl<12>, bt::kMaxDigits> over{};
  // A one-pass digit over a template of a fixed width: its pass laid out.
  std::array<cd::LaidOut, bt::kMaxDigits> laid{};
  std::array<bool, bt::kMaxDigits> fixed{};
  // The allowed values of a digit input, as numbers.
  std::array<Ranges, bt::kMaxInputs> ranges{};
  Tpl<12> our{}, ben{};
  std::array<Tpl<4>, bt::kMaxInputs> fallback{};
  // A fallback computed from the slip (a digit, or whether it has an
  // amount) checks a value given: the digit's index, kAmount, or kNone.
  std::array<signed char, bt::kMaxInputs> checks{};
  unsigned char inputs = 0;
  // The inputs' names, for the fields.
  std::array<Name, bt::kMaxInputs> names{};
  // Reading. Where each byte of an input stands in the free field
  // (kUnplaced where no piece holds it), and whether all of it does.
  std::array<std::array<unsigned char, kSlot>, bt::kMaxInputs> place{};
  std::array<bool, bt::kMaxInputs> placed{};
  // The shape a free field must have, tested on its digits before any
  // value is cut out: the literals, and the allowed values of the inputs
  // that one piece holds whole.
  std::array<unsigned char, 16> lit_at{}, range_in{}, range_at{}, range_w{};
  std::array<char, 16> lit{};
  unsigned char lits = 0, range_count = 0;
  std::array<bool, bt::kMaxInputs> range_tested{};
  // A laid-out digit over placed inputs, literals and parts of the free
  // field: for each of its digits the free field's position, or the
  // literal digit itself (characters stand above the positions).
  std::array<std::array<unsigned char, 32>, bt::kMaxDigits> gather{};
  std::array<bool, bt::kMaxDigits> gathered{};
};
constexpr unsigned char kUnplaced = 255;
constexpr signed char kNone = -1, kAmount = -2;

constexpr unsigned char piece_width(const bt::Layout& l, const Piece& p);

// The width of what a template writes; 0 when it is not fixed.
template <std::size_t N>
constexpr unsigned over_width(const bt::Layout& l, const Tpl<N>& t) {
  unsigned w = 0;
  for (std::size_t i = 0; i < t.n; ++i) {
    const Piece& p = t.p[i];
    if (p.src == Src::free) {
      if (p.count == kWhole) return 0;
      w += p.count;
    } else if (p.src == Src::literal && (p.lit < '0' || p.lit > '9')) {
      return 0;
    } else if (p.src == Src::input && l.inputs[p.index].fit == bt::Fit::word) {
      return 0;
    } else {
      w += piece_width(l, p);
    }
  }
  return w;
}

constexpr unsigned char piece_width(const bt::Layout& l, const Piece& p) {
  switch (p.src) {
    case Src::literal: return 1;
    case Src::input: return p.count != kWhole ? p.count : l.inputs[p.index].width;
    case Src::digit: return l.digits[p.index].rule == bt::Rule::control ? 2 : 1;
    case Src::due_ddmmyy: return 6;
    case Src::due_julian: return 4;
    case Src::amount_given: return 1;
    case Src::free: break;
  }
  throw "the free field cannot hold itself";
}

constexpr Plan plan(const bt::Layout& l) {
  Plan p;
  while (p.inputs < bt::kMaxInputs && !l.inputs[p.inputs].name.empty()) ++p.inputs;
  p.free = compile<16>(l, l.free);
  unsigned pos = 0;
  for (std::size_t i = 0; i < p.free.n; ++i) {
    p.at[i] = static_cast<unsigned char>(pos);
    p.width[i] = piece_width(l, p.free.p[i]);
    pos += p.width[i];
  }
  if (pos != 25) throw "a free field that is not 25 digits";
  for (std::size_t d = 0; d < bt::kMaxDigits; ++d) {
    if (l.digits[d].name.empty()) continue;
    p.over[d] = compile<12>(l, l.digits[d].over);
    const unsigned w = over_width(l, p.over[d]);
    if (l.digits[d].rule == bt::Rule::pass && w > 0 && w <= 32) {
      p.laid[d] = cd::lay_out(l.digits[d].pass, w);
      p.fixed[d] = true;
    }
  }
  for (std::size_t i = 0; i < p.inputs; ++i) {
    if (l.inputs[i].width >= kSlot) throw "an input wider than its slot";
    if (l.inputs[i].fit != bt::Fit::word) p.ranges[i] = ranges_of(l.inputs[i].allowed);
  }
  p.our = compile<12>(l, l.our_number);
  p.ben = compile<12>(l, l.beneficiary);
  for (std::size_t i = 0; i < p.inputs; ++i) {
    p.checks[i] = kNone;
    const string_view f = l.inputs[i].fallback;
    if (f.empty()) continue;
    p.fallback[i] = compile<4>(l, f);
    const Piece& only = p.fallback[i].p[0];
    if (p.fallback[i].n == 1 && only.src == Src::digit) p.checks[i] = static_cast<signed char>(only.index);
    if (p.fallback[i].n == 1 && only.src == Src::amount_given) p.checks[i] = kAmount;
  }
  for (std::size_t i = 0; i < p.inputs; ++i) {
    const string_view name = l.inputs[i].name;
    if (name.size() >= KORVEL_BANK_NAME_SIZE) throw "an input's name longer than its field";
    for (std::size_t k = 0; k < name.size(); ++k) p.names[i].text[k] = name[k];
    p.names[i].len = static_cast<unsigned char>(name.size());
  }
  for (auto& in : p.place) in.fill(kUnplaced);
  for (std::size_t i = 0; i < p.free.n; ++i) {
    const Piece& piece = p.free.p[i];
    if (piece.src == Src::literal) {
      p.lit_at[p.lits] = p.at[i];
      p.lit[p.lits++] = piece.lit;
    } else if (piece.src == Src::input) {
      const std::size_t from = piece.count == kWhole ? 0 : piece.from;
      for (std::size_t k = 0; k < p.width[i]; ++k)
        p.place[piece.index][from + k] = static_cast<unsigned char>(p.at[i] + k);
      const bt::Input& in = l.inputs[piece.index];
      if (from == 0 && p.width[i] == in.width && in.fit != bt::Fit::word && !p.ranges[piece.index].any) {
        p.range_in[p.range_count] = piece.index;
        p.range_tested[piece.index] = true;
        p.range_w[p.range_count] = in.width;
        p.range_at[p.range_count++] = p.at[i];
      }
    }
  }
  for (std::size_t i = 0; i < p.inputs; ++i) {
    bool all = l.inputs[i].fit != bt::Fit::word && l.inputs[i].width > 0;
    for (std::size_t k = 0; k < l.inputs[i].width; ++k) all = all && p.place[i][k] != kUnplaced;
    p.placed[i] = all;
  }
  for (std::size_t d = 0; d < bt::kMaxDigits; ++d) {
    if (!p.fixed[d]) continue;
    const Tpl<12>& t = p.over[d];
    std::size_t n = 0;
    bool ok = true;
    for (std::size_t i = 0; i < t.n && ok; ++i) {
      const Piece& piece = t.p[i];
      if (piece.src == Src::literal) {
        p.gather[d][n++] = static_cast<unsigned char>(piece.lit);
      } else if (piece.src == Src::input && p.placed[piece.index]) {
        const std::size_t width = l.inputs[piece.index].width;
        const std::size_t from = piece.count == kWhole ? 0 : piece.from;
        const std::size_t count = piece.count == kWhole ? width : piece.count;
        for (std::size_t k = from; k < width && k < from + count; ++k) p.gather[d][n++] = p.place[piece.index][k];
      } else if (piece.src == Src::free && piece.count != kWhole && piece.from + piece.count <= 25) {
        for (std::size_t k = 0; k < piece.count; ++k) p.gather[d][n++] = static_cast<unsigned char>(piece.from + k);
      } else {
        ok = false;
      }
    }
    p.gathered[d] = ok && n == p.laid[d].len;
  }
  return p;
}

constexpr auto kPlans = [] {
  std::array<Plan, std::size(bt::rows::kLayouts)> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = plan(bt::rows::kLayouts[i]);
  return a;
}();

const Plan& plan_of(const bt::Layout& l) {
  return kPlans[static_cast<std::size_t>(&l - bt::rows::kLayouts)];
}

// The allowed values of an input of at most 3 digits as a bitmap of its
// 1000 values, so that testing a wallet against a dozen is one load.
struct Short {
  std::array<std::uint64_t, 16> bits{};
};
constexpr unsigned char kNoShort = 255;

constexpr bool is_short(const bt::Layout& l, const Plan& p, std::size_t i) {
  return i < p.inputs && l.inputs[i].fit != bt::Fit::word && !p.ranges[i].any && l.inputs[i].width <= 3;
}

constexpr std::size_t short_count() {
  std::size_t n = 0;
  for (std::size_t l = 0; l < kPlans.size(); ++l)
    for (std::size_t i = 0; i < bt::kMaxInputs; ++i) n += is_short(bt::rows::kLayouts[l], kPlans[l], i);
  return n;
}

struct Shorts {
  std::array<Short, short_count()> maps{};
  // Each layout's inputs: the bitmap of each, or kNoShort.
  std::array<std::array<unsigned char, bt::kMaxInputs>, std::size(bt::rows::kLayouts)> input{};
  // Each layout's shape tests: the bitmap of each, or kNoShort.
  std::array<std::array<unsigned char, 16>, std::size(bt::rows::kLayouts)> of{};
};

constexpr Shorts kShorts = [] {
  Shorts s;
  std::size_t n = 0;
  for (std::size_t l = 0; l < kPlans.size(); ++l) {
    const Plan& p = kPlans[l];
    s.input[l].fill(kNoShort);
    s.of[l].fill(kNoShort);
    for (std::size_t i = 0; i < bt::kMaxInputs; ++i) {
      if (!is_short(bt::rows::kLayouts[l], p, i)) continue;
      if (n >= kNoShort) throw "more short allowed values than codes";
      const Ranges& r = p.ranges[i];
      unsigned top = 1;
      for (std::size_t k = 0; k < bt::rows::kLayouts[l].inputs[i].width; ++k) top *= 10;
      for (unsigned v = 0; v < top; ++v) {
        bool hit = false;
        for (std::size_t k = 0; k < r.n; ++k) hit = hit || (v >= r.lo[k] && v <= r.hi[k]);
        if (hit != r.negated) s.maps[n].bits[v >> 6] |= std::uint64_t{1} << (v & 63);
      }
      s.input[l][i] = static_cast<unsigned char>(n++);
    }
    for (std::size_t i = 0; i < p.range_count; ++i) s.of[l][i] = s.input[l][p.range_in[i]];
  }
  return s;
}();

// Digits of a short input's width, tested against its bitmap.
inline bool short_allows(unsigned char map, const char* digits, std::size_t width) {
  unsigned v = 0;
  for (std::size_t k = 0; k < width; ++k) v = 10 * v + static_cast<unsigned>(digits[k] - '0');
  return kShorts.maps[map].bits[v >> 6] >> (v & 63) & 1;
}

// ---- Reading along a flat plan -------------------------------------------------

// Most layouts need nothing but the free field to be read back: each check
// digit is summed over its positions (or over digits before it) and each
// text of the answer is copied from them. Those positions are worked out
// with the table, and each such layout is compiled from them (below), with
// no template filled. A layout that needs more (a due date, the amount's
// sum, a digit over a digit after it) is read by the general path.
//
// A code of those lists is a byte of one of three sources: the free field,
// two bytes per check digit, then the characters the templates write
// themselves.
// The due date's texts follow the digits in the same buffer: DDMMYY, then
// the day of the year and the year's last digit.
constexpr std::size_t kDueOff = 2 * bt::kMaxDigits, kDueBytes = 10;
constexpr std::size_t kDigitsAt = 25, kDueAt = kDigitsAt + kDueOff, kPoolAt = kDueAt + kDueBytes;

// The characters the table's templates and words write themselves.
struct Pool {
  char c[32]{};
  std::size_t n = 0;
  constexpr void add(char ch) {
    for (std::size_t i = 0; i < n; ++i)
      if (c[i] == ch) return;
    if (n == sizeof c) throw "more characters in the templates than the pool holds";
    c[n++] = ch;
  }
  constexpr void add_literals(string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '{') {
        i = t.find('}', i);
        continue;
      }
      add(t[i]);
    }
  }
};

constexpr Pool kPool = [] {
  Pool p;
  for (char d = '0'; d <= '9'; ++d) p.add(d);
  for (const bt::Layout& l : bt::rows::kLayouts) {
    p.add_literals(l.free);
    p.add_literals(l.our_number);
    p.add_literals(l.beneficiary);
    for (const bt::Digit& d : l.digits) p.add_literals(d.over);
    for (const bt::Input& in : l.inputs)
      if (in.fit == bt::Fit::word)
        for (char c : in.allowed.substr(0, in.allowed.find('|'))) p.add(c);
  }
  return p;
}();
constexpr std::size_t kWork = kPoolAt + sizeof kPool.c;

// A literal's code; 0 for one the pool lacks (its layout is then not flat).
constexpr unsigned char literal_code(char c) {
  for (std::size_t i = 0; i < kPool.n; ++i)
    if (kPool.c[i] == c) return static_cast<unsigned char>(kPoolAt + i);
  return 0;
}

// A text as codes, then as runs of codes that follow each other: each run
// is copied with one or two fixed moves.
constexpr std::size_t kMaxRuns = 12, kRunMost = 32;
template <std::size_t N>
struct Codes {
  std::array<unsigned char, N> c{};
  unsigned char n = 0;
  bool known = true;  // false: the text needs a value the free field lacks
  std::array<unsigned char, kMaxRuns> from{}, len{};
  unsigned char runs = 0;
};

// The runs of a text's codes; false when they are more than its room.
template <std::size_t N>
constexpr bool make_runs(Codes<N>& t) {
  t.runs = 0;
  for (std::size_t i = 0; i < t.n; ++i) {
    // A run stays within one source: the free field, the digits or the pool.
    const bool starts_source = t.c[i] == kDigitsAt || t.c[i] == kPoolAt;
    if (t.runs > 0 && t.c[i] == t.c[i - 1] + 1 && !starts_source && t.len[t.runs - 1] < kRunMost) {
      ++t.len[t.runs - 1];
      continue;
    }
    if (t.runs == kMaxRuns) return false;
    t.from[t.runs] = t.c[i];
    t.len[t.runs++] = 1;
  }
  return true;
}

constexpr unsigned char kNoAmount = 255;

struct Flat {
  bool flat = false;
  // The digits the free field lets compute, each over its codes.
  std::array<bool, bt::kMaxDigits> known{};
  std::array<Codes<32>, bt::kMaxDigits> over{};
  // The bytes that must agree: each digit the free field holds, and each
  // input that restates a digit, beside the digit worked out.
  std::array<unsigned char, 2 * (bt::kMaxDigits + bt::kMaxInputs) + kDueBytes> is{}, should{};
  unsigned char compares = 0;
  // Whether it reads the slip's due date (a slip without one does not fit).
  bool due = false;
  // The input that says whether the slip has an amount, or kNoAmount.
  unsigned char amount_at = kNoAmount;
  Codes<KORVEL_BANK_VALUE_SIZE * 2> our{}, ben{};
  // The fields: the known inputs in their order, each with its value.
  std::array<unsigned char, bt::kMaxInputs> field_of{};
  std::array<Codes<kSlot>, bt::kMaxInputs> value{};
  unsigned char fields = 0;
  Name name;  // the layout's
  // Building: every input has its place in the free field, so the free
  // field is its inputs moved into place with the digits worked out over
  // it, and the answer's texts come from it as when reading.
  bool builds = false;
  // And every input placed, every digit known: the answer's texts as well.
  bool writes = false;
};

template <std::size_t M>
constexpr bool push(Codes<M>& out, unsigned code) {
  if (out.n == M) return false;
  out.c[out.n++] = static_cast<unsigned char>(code);
  return true;
}

// The codes of text[from, from + count), the way Values::put() cuts a value.
template <std::size_t M>
constexpr bool push_cut(Codes<M>& out, const unsigned char* text, std::size_t size, const Piece& p) {
  const std::size_t from = p.count == kWhole ? 0 : p.from;
  const std::size_t end = p.count == kWhole || from + p.count > size ? size : from + p.count;
  for (std::size_t k = from; k < end; ++k)
    if (!push(out, text[k])) return false;
  return true;
}

// A template as codes; false when it cannot be read flat. Digits from
// `below` on are not yet known (a digit's own template).
template <std::size_t M, std::size_t N>
constexpr bool codes_of(const bt::Layout& l, const Plan& p, const Flat& f, const Tpl<N>& t, Codes<M>& out,
                        std::size_t below = bt::kMaxDigits) {
  for (std::size_t i = 0; i < t.n; ++i) {
    const Piece& piece = t.p[i];
    std::array<unsigned char, 32> text{};
    std::size_t size = 0;
    switch (piece.src) {
      case Src::literal:
        if (literal_code(piece.lit) == 0 || !push(out, literal_code(piece.lit))) return false;
        continue;
      case Src::input: {
        const bt::Input& in = l.inputs[piece.index];
        if (in.fit == bt::Fit::word) {
          // Read back, a word that names the layout holds its one value.
          if (in.optional) {
            out.known = false;
            continue;
          }
          const string_view word = in.allowed.substr(0, in.allowed.find('|'));
          for (char c : word) {
            if (literal_code(c) == 0) return false;
            text[size++] = literal_code(c);
          }
        } else if (p.placed[piece.index]) {
          for (std::size_t k = 0; k < in.width; ++k) text[size++] = p.place[piece.index][k];
        } else {
          if (p.place[piece.index][0] != kUnplaced) return false;  // held in part
          out.known = false;
          continue;
        }
        break;
      }
      case Src::digit:
        if (piece.index >= below) return false;
        if (!f.known[piece.index]) {
          out.known = false;
          continue;
        }
        text[size++] = static_cast<unsigned char>(kDigitsAt + 2 * piece.index);
        if (l.digits[piece.index].rule == bt::Rule::control)
          text[size++] = static_cast<unsigned char>(kDigitsAt + 1 + 2 * piece.index);
        break;
      case Src::free:
        for (std::size_t k = 0; k < 25; ++k) text[size++] = static_cast<unsigned char>(k);
        break;
      case Src::due_ddmmyy:
        for (std::size_t k = 0; k < 6; ++k) text[size++] = static_cast<unsigned char>(kDueAt + k);
        break;
      case Src::due_julian:
        for (std::size_t k = 6; k < kDueBytes; ++k) text[size++] = static_cast<unsigned char>(kDueAt + k);
        break;
      default:
        return false;  // the slip's amount
    }
    if (!push_cut(out, text.data(), size, piece)) return false;
  }
  return true;
}

// Whether a flat layout's free field builds the same way: each digit it
// holds worked out from it, and each digit over the free field itself
// reads only what is written before it, no digit after it. Inputs it does
// not hold (printed only, or words) are left to the general path's
// printed forms and fields.
constexpr bool builds_flat(const bt::Layout& l, const Plan& p, const Flat& f) {
  for (std::size_t d = 0; d < bt::kMaxDigits; ++d) {
    if (l.digits[d].name.empty()) continue;
    // Where the digit stands in the free field, if it does.
    std::size_t own = 25;
    for (std::size_t i = 0; i < p.free.n; ++i)
      if (p.free.p[i].src == Src::digit && p.free.p[i].index == d) own = p.at[i];
    if (!f.known[d]) {
      if (own != 25) return false;
      continue;
    }
    const Tpl<12>& t = p.over[d];
    for (std::size_t i = 0; i < t.n; ++i) {
      const Piece& piece = t.p[i];
      if (piece.src != Src::free) continue;
      const std::size_t from = piece.count == kWhole ? 0 : piece.from;
      const std::size_t end = piece.count == kWhole ? 25 : from + piece.count;
      if (own == 25 || end > own) return false;
      for (std::size_t k = 0; k < p.free.n; ++k) {
        const Piece& q = p.free.p[k];
        if (q.src == Src::digit && p.at[k] >= from && p.at[k] < end && q.index >= d) return false;
      }
    }
  }
  return true;
}

constexpr Flat flat_plan(const bt::Layout& l, const Plan& p) {
  Flat f;
  for (std::size_t d = 0; d < bt::kMaxDigits; ++d) {
    if (l.digits[d].name.empty()) continue;
    const bt::Rule rule = l.digits[d].rule;
    if (rule == bt::Rule::pass && !p.fixed[d]) return f;
    f.over[d] = {};
    if (!codes_of(l, p, f, p.over[d], f.over[d], d) || !make_runs(f.over[d])) return f;
    f.known[d] = f.over[d].known;
    if (!f.known[d]) continue;
    if (rule == bt::Rule::pass && f.over[d].n != p.laid[d].len) return f;
    if (rule == bt::Rule::control && (f.over[d].n == 0 || f.over[d].n > 63)) return f;
  }
  for (std::size_t i = 0; i < p.free.n; ++i) {
    const Piece& piece = p.free.p[i];
    if (piece.src == Src::literal) continue;
    if (piece.src == Src::input) {
      if (l.inputs[piece.index].fit == bt::Fit::word) return f;
      continue;
    }
    if (piece.src == Src::due_ddmmyy || piece.src == Src::due_julian) {
      // The date the free field holds must be the slip's.
      if (piece.from != 0 || piece.count != kWhole) return f;
      const std::size_t off = piece.src == Src::due_ddmmyy ? 0 : 6;
      for (std::size_t k = 0; k < (piece.src == Src::due_ddmmyy ? 6u : 4u); ++k) {
        f.is[f.compares] = static_cast<unsigned char>(p.at[i] + k);
        f.should[f.compares++] = static_cast<unsigned char>(kDueAt + off + k);
      }
      continue;
    }
    if (piece.src != Src::digit || piece.from != 0 || piece.count != kWhole || !f.known[piece.index]) return f;
    for (std::size_t k = 0; k < (l.digits[piece.index].rule == bt::Rule::control ? 2u : 1u); ++k) {
      f.is[f.compares] = static_cast<unsigned char>(p.at[i] + k);
      f.should[f.compares++] = static_cast<unsigned char>(kDigitsAt + 2 * piece.index + k);
    }
  }
  for (std::size_t i = 0; i < p.inputs; ++i) {
    const bt::Input& in = l.inputs[i];
    if (in.fit == bt::Fit::word) {
      if (!in.optional) f.field_of[f.fields++] = static_cast<unsigned char>(i);
    } else if (p.placed[i]) {
      // Allowed values the shape test leaves to a second look.
      if (!p.ranges[i].any && !p.range_tested[i]) return f;
      f.field_of[f.fields++] = static_cast<unsigned char>(i);
    } else if (p.place[i][0] != kUnplaced) {
      return f;
    }
  }
  for (std::size_t k = 0; k < f.fields; ++k) {
    const std::size_t i = f.field_of[k];
    Tpl<1> whole;
    whole.p[0] = {Src::input, static_cast<unsigned char>(i)};
    whole.n = 1;
    if (!codes_of(l, p, f, whole, f.value[k]) || !make_runs(f.value[k])) return f;
  }
  for (std::size_t i = 0; i < p.inputs; ++i) {
    const signed char check = p.checks[i];
    if (check == kNone || !p.placed[i]) continue;
    const std::size_t width = l.inputs[i].width;
    if (check == kAmount) {
      if (width != 1 || f.amount_at != kNoAmount) return f;
      f.amount_at = p.place[i][0];
      continue;
    }
    const Piece& only = p.fallback[i].p[0];
    if (only.from != 0 || only.count != kWhole) return f;
    if (!f.known[static_cast<std::size_t>(check)]) continue;  // nothing to check it against
    if (width != (l.digits[static_cast<std::size_t>(check)].rule == bt::Rule::control ? 2u : 1u)) return f;
    for (std::size_t k = 0; k < width; ++k) {
      f.is[f.compares] = p.place[i][k];
      f.should[f.compares++] = static_cast<unsigned char>(kDigitsAt + 2 * check + k);
    }
  }
  if (!codes_of(l, p, f, p.our, f.our) || !codes_of(l, p, f, p.ben, f.ben) || !make_runs(f.our) ||
      !make_runs(f.ben))
    return f;
  if (l.name.size() >= sizeof f.name.text) return f;
  for (std::size_t k = 0; k < l.name.size(); ++k) f.name.text[k] = l.name[k];
  f.name.len = static_cast<unsigned char>(l.name.size());
  const auto dated = [](const auto& t) {
    for (std::size_t i = 0; i < t.n; ++i)
      if (t.p[i].src == Src::due_ddmmyy || t.p[i].src == Src::due_julian) return true;
    return false;
  };
  f.due = dated(p.free) || dated(p.our) || dated(p.ben);
  for (std::size_t d = 0; d < bt::kMaxDigits; ++d)
    if (!l.digits[d].name.empty()) f.due = f.due || dated(p.over[d]);
  f.flat = true;
  f.builds = builds_flat(l, p, f);
  f.writes = f.builds;
  for (std::size_t i = 0; i < p.inputs; ++i)
    if (l.inputs[i].fit == bt::Fit::word || !p.placed[i]) f.writes = false;
  for (std::size_t d = 0; d < bt::kMaxDigits; ++d)
    if (!l.digits[d].name.empty() && !f.known[d]) f.writes = false;
  return f;
}

constexpr std::size_t kLayoutCount = std::size(bt::rows::kLayouts);

constexpr auto kFlats = [] {
  std::array<Flat, std::size(bt::rows::kLayouts)> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = flat_plan(bt::rows::kLayouts[i], kPlans[i]);
  return a;
}();

const Flat& flat_of(const bt::Layout& l) { return kFlats[static_cast<std::size_t>(&l - bt::rows::kLayouts)]; }

// Whether the slip's amount text has a digit other than 0.
bool has_amount(const char* amount) {
  bool any = false;
  for (const char* c = amount; *c; ++c) any |= *c >= '1' && *c <= '9';
  return any;
}

// The decimal sum of the operands of "A+B+C": their digits added by
// column, then one carry pass, not a carry chain per operand. As long
// as the longest operand at least (its zeros in front kept).
string_view decimal_sum(string_view operands, char (&sum)[32]) {
  constexpr std::size_t width = sizeof sum;
  unsigned column[width] = {};
  std::size_t len = 1;
  while (!operands.empty()) {
    const std::size_t plus = operands.find('+');
    string_view a = operands.substr(0, plus);
    operands.remove_prefix(plus == string_view::npos ? operands.size() : plus + 1);
    if (a.size() > width - 1) a = a.substr(a.size() - (width - 1));
    for (std::size_t k = 0; k < a.size(); ++k) column[k] += static_cast<unsigned>(a[a.size() - 1 - k] - '0');
    if (a.size() > len) len = a.size();
  }
  unsigned carry = 0;
  for (std::size_t k = 0; k < width && (k < len || carry); ++k) {
    const unsigned v = column[k] + carry;
    sum[width - 1 - k] = static_cast<char>('0' + v % 10);
    carry = v / 10;
    if (k >= len) len = k + 1;
  }
  return {sum + width - len, len};
}

// The due date's texts: DDMMYY, then its day of the year (3) and its
// year's last digit.
void due_texts(const Date& d, char* ten) {
  const auto two = [](char* at, unsigned v) {
    at[0] = static_cast<char>('0' + v / 10 % 10);
    at[1] = static_cast<char>('0' + v % 10);
  };
  constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const unsigned day = static_cast<unsigned>(before[d.month - 1] + d.day + (leap && d.month > 2 ? 1 : 0));
  two(ten, static_cast<unsigned>(d.day));
  two(ten + 2, static_cast<unsigned>(d.month));
  two(ten + 4, static_cast<unsigned>(d.year % 100));
  ten[6] = static_cast<char>('0' + day / 100 % 10);
  two(ten + 7, day % 100);
  ten[9] = static_cast<char>('0' + d.year % 10);
}

// The due date as the reading wrote it, YYYY-MM-DD, without going
// through the forms a person types.
bool iso_date(const char* t, Date& d) {
  const string_view iso(t);
  const auto two = [&](std::size_t at) { return (iso[at] - '0') * 10 + (iso[at + 1] - '0'); };
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return read_date(iso, d);
  d.year = two(0) * 100 + two(2);
  d.month = two(5);
  d.day = two(8);
  return true;
}

// ---- Each flat layout's reading, compiled ---------------------------------------
//
// A flat layout's plan is known when compiling, so each gets functions of
// its own: every run a move of a fixed length, every check digit the
// fixed-length pass with its parameters folded, every text written with
// its length a constant.

// The digits worked out, then the due date's texts (kDueOff).
constexpr std::size_t kDigitBytes = kDueOff + kDueBytes;

// The texts of layout L, as types that name them.
template <std::size_t L>
struct OurText {
  static constexpr const auto& t = kFlats[L].our;
};
template <std::size_t L>
struct BeneficiaryText {
  static constexpr const auto& t = kFlats[L].ben;
};
template <std::size_t L, std::size_t K>
struct ValueText {
  static constexpr const auto& t = kFlats[L].value[K];
};
template <std::size_t L, std::size_t D>
struct OverText {
  static constexpr const auto& t = kFlats[L].over[D];
};
template <std::size_t L, std::size_t D>
struct PassOf {
  static constexpr cd::Pass value = bt::rows::kLayouts[L].digits[D].pass;
};

template <class T>
constexpr std::size_t run_at(std::size_t r) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < r; ++k) at += T::t.len[k];
  return at;
}

// One run of a text: from the free field, from the digits worked out, or
// the characters of the pool themselves.
template <class T, std::size_t R>
[[gnu::always_inline]] inline void put_run(char* text, const char* free, const char* digits) {
  constexpr std::size_t from = T::t.from[R], len = T::t.len[R], at = run_at<T>(R);
  if constexpr (from + len <= kDigitsAt) {
    std::memcpy(text + at, free + from, len);
  } else if constexpr (from >= kDigitsAt && from + len <= kPoolAt) {
    std::memcpy(text + at, digits + (from - kDigitsAt), len);
  } else {
    static_assert(from >= kPoolAt && from + len <= kWork, "a run across two sources");
    std::memcpy(text + at, kPool.c + (from - kPoolAt), len);
  }
}

template <class T, std::size_t... R>
[[gnu::always_inline]] inline void put_runs(char* text, const char* free, const char* digits,
                                            std::index_sequence<R...>) {
  (put_run<T, R>(text, free, digits), ...);
}

// One run appended to a text of the answer: straight from its source, so
// that nothing is read back from a slot just written.
template <class T, std::size_t R>
[[gnu::always_inline]] inline void append_run(Out& o, const char* free, const char* digits) {
  constexpr std::size_t from = T::t.from[R], len = T::t.len[R];
  if constexpr (from + len <= kDigitsAt) {
    o.append(string_view(free + from, len));
  } else if constexpr (from >= kDigitsAt && from + len <= kPoolAt) {
    o.append(string_view(digits + (from - kDigitsAt), len));
  } else {
    static_assert(from >= kPoolAt && from + len <= kWork, "a run across two sources");
    o.append(string_view(kPool.c + (from - kPoolAt), len));
  }
}

template <class T, std::size_t M>
[[gnu::always_inline]] inline void write_text(char (&into)[M], const char* free, const char* digits) {
  Out o(into);
  if constexpr (T::t.known) {
    [&]<std::size_t... R>(std::index_sequence<R...>) {
      (append_run<T, R>(o, free, digits), ...);
    }(std::make_index_sequence<T::t.runs>{});
  }
  o.finish();
}

// The pass of a digit over one run of its text: the same weights, turned
// to where the run stands in the whole.
constexpr cd::Pass run_pass(const cd::Pass& pass, std::size_t n, std::size_t at, std::size_t len) {
  const std::size_t off = pass.dir == cd::Direction::right ? n - at - len : at;
  cd::Pass p = pass;
  for (std::size_t k = 0; k < pass.weights.len; ++k) p.weights.w[k] = pass.weights.w[(k + off) % pass.weights.len];
  return p;
}

template <std::size_t L, std::size_t D, std::size_t R>
struct RunPass {
  using T = OverText<L, D>;
  static constexpr cd::Pass value = run_pass(PassOf<L, D>::value, T::t.n, run_at<T>(R), T::t.len[R]);
};

template <class T, std::size_t R>
[[gnu::always_inline]] inline const char* run_source(const char* free, const char* digits) {
  constexpr std::size_t from = T::t.from[R];
  if constexpr (from < kDigitsAt)
    return free + from;
  else if constexpr (from < kPoolAt)
    return digits + (from - kDigitsAt);
  else
    return kPool.c + (from - kPoolAt);
}

template <std::size_t L, std::size_t D, std::size_t R>
[[gnu::always_inline]] inline int run_sum(const char* free, const char* digits) {
  using T = OverText<L, D>;
  return cd::digits_sum<T::t.len[R], RunPass<L, D, R>::value>(run_source<T, R>(free, digits));
}

// Whether every run of a text writes digits: the free field and the check
// digits are digits, the pool's characters may not be.
template <class T>
constexpr bool digits_only() {
  for (std::size_t r = 0; r < T::t.runs; ++r)
    if (T::t.from[r] >= kPoolAt)
      for (std::size_t k = 0; k < T::t.len[r]; ++k) {
        const char c = kPool.c[T::t.from[r] - kPoolAt + k];
        if (c < '0' || c > '9') return false;
      }
  return true;
}

// The control number's remainder pass: modulus 11, weights 2..7 from the right.
inline constexpr cd::Pass kD11Pass{cd::Direction::right, 0, cd::Stop::non_digit, {2, 3, 4, 5, 6, 7},
                                   cd::Product::full};

// The pass P over run R of digit D's text when the text is followed by
// `after` more characters.
template <std::size_t L, std::size_t D, std::size_t R, const cd::Pass& P, std::size_t after>
struct RunPassOf {
  using T = OverText<L, D>;
  static constexpr cd::Pass value = run_pass(P, T::t.n + after, run_at<T>(R), T::t.len[R]);
};

template <std::size_t L, std::size_t D, std::size_t R, const cd::Pass& P, std::size_t after>
[[gnu::always_inline]] inline int run_sum_of(const char* free, const char* digits) {
  using T = OverText<L, D>;
  return cd::digits_sum<T::t.len[R], RunPassOf<L, D, R, P, after>::value>(run_source<T, R>(free, digits));
}

// The control number of digit D summed run by run where the runs stand:
// the modulus-10 digit over the text, then the modulus-11 remainder over
// the text and that digit (the digit's weight 2, so each raise adds 2).
template <std::size_t L, std::size_t D>
[[gnu::always_inline]] inline void control_digits(const char* free, char* digits) {
  using T = OverText<L, D>;
  static_assert(T::t.n <= 63, "a control number over at most 63 digits");
  const auto [s10, s11] = [&]<std::size_t... R>(std::index_sequence<R...>) {
    return std::pair{(0 + ... + run_sum_of<L, D, R, cd::kWmod10Pass, 0>(free, digits)),
                     (0 + ... + run_sum_of<L, D, R, kD11Pass, 1>(free, digits))};
  }(std::make_index_sequence<T::t.runs>{});
  char d1 = cd::map_of(s10, cd::kWmod10Map);
  int r = (s11 + 2 * (d1 - '0')) % 11;
  for (int raises = 0; r == 1 && raises < 10; ++raises) {
    d1 = d1 == '9' ? '0' : static_cast<char>(d1 + 1);
    r = (s11 + 2 * (d1 - '0')) % 11;
  }
  digits[2 * D] = d1;
  digits[2 * D + 1] = r == 0 ? '0' : static_cast<char>('0' + (11 - r) % 10);
}

// Where the operands of a sum's text stand, split at its '+'.
struct Operands {
  std::array<unsigned char, 16> at{}, len{};
  std::size_t n = 0, longest = 1;
};

template <class T>
constexpr Operands operands_of() {
  Operands o;
  const unsigned char plus = literal_code('+');
  std::size_t from = 0;
  for (std::size_t i = 0; i <= T::t.n; ++i) {
    if (i < T::t.n && T::t.c[i] != plus) continue;
    const std::size_t len = i - from;
    if (len > 31) throw "an operand longer than the sum holds";
    o.at[o.n] = static_cast<unsigned char>(from);
    o.len[o.n++] = static_cast<unsigned char>(len);
    if (len > o.longest) o.longest = len;
    from = i + 1;
  }
  return o;
}

template <class T>
struct OperandsOf {
  static constexpr Operands value = operands_of<T>();
};

// Character I of a text as a number, straight from where it stands.
template <class T, std::size_t I>
[[gnu::always_inline]] inline unsigned number_at(const char* free, const char* digits) {
  constexpr std::size_t code = T::t.c[I];
  if constexpr (code < kDigitsAt)
    return static_cast<unsigned>(free[code] - '0');
  else if constexpr (code < kPoolAt)
    return static_cast<unsigned>(digits[code - kDigitsAt] - '0');
  else
    return static_cast<unsigned>(kPool.c[code - kPoolAt] - '0');
}

// Column K (from the right) of operand O, or 0 past its front.
template <class T, std::size_t K, std::size_t O>
[[gnu::always_inline]] inline unsigned column_part(const char* free, const char* digits) {
  constexpr const Operands& ops = OperandsOf<T>::value;
  if constexpr (K < ops.len[O])
    return number_at<T, ops.at[O] + ops.len[O] - 1 - K>(free, digits);
  else
    return 0;
}

template <class T, std::size_t K, std::size_t... O>
[[gnu::always_inline]] inline unsigned column_of(const char* free, const char* digits, std::index_sequence<O...>) {
  return (0u + ... + column_part<T, K, O>(free, digits));
}

// A column's tens, at most one per operand: compares rather than a
// division, as the carry runs through every column in turn.
template <std::size_t... O>
[[gnu::always_inline]] inline unsigned tens(unsigned v, std::index_sequence<O...>) {
  return (0u + ... + static_cast<unsigned>(v >= 10 * (O + 1)));
}

// Digit D of a sum rule: its operands added by column where they stand,
// one carry pass, then the pass over the sum, the same as the general
// path's decimal sum.
template <std::size_t L, std::size_t D>
[[gnu::always_inline]] inline char sum_digit(const char* free, const char* digits) {
  using T = OverText<L, D>;
  static constexpr const Operands& ops = OperandsOf<T>::value;
  static_assert(PassOf<L, D>::value.limit == 0 && ops.longest < 31, "a sum summed the general way");
  // The operands are few, so the carry out of the longest is one digit.
  static_assert(ops.n <= 10);
  constexpr std::size_t w = ops.longest;
  char sum[w + 1];
  unsigned carry = 0, next = 0;
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((carry += column_of<T, K>(free, digits, std::make_index_sequence<ops.n>{}),
      next = tens(carry, std::make_index_sequence<ops.n>{}),
      sum[w - K] = static_cast<char>('0' + carry - 10 * next), carry = next),
     ...);
  }(std::make_index_sequence<w>{});
  sum[0] = static_cast<char>('0' + carry);
  const int total = carry == 0 ? cd::digits_sum<w, PassOf<L, D>::value>(sum + 1)
                               : cd::digits_sum<w + 1, PassOf<L, D>::value>(sum);
  return cd::map_of(total, bt::rows::kLayouts[L].digits[D].map);
}

// Check digit D of layout L into digits.
template <std::size_t L, std::size_t D>
[[gnu::always_inline]] inline void put_digit(const char* free, char* digits) {
  if constexpr (D < bt::kMaxDigits && kFlats[L].known[D]) {
    using T = OverText<L, D>;
    constexpr std::size_t n = T::t.n;
    constexpr const bt::Digit& rule = bt::rows::kLayouts[L].digits[D];
    if constexpr (rule.rule == bt::Rule::sum) {
      digits[2 * D] = sum_digit<L, D>(free, digits);
    } else if constexpr (rule.rule == bt::Rule::control && digits_only<T>()) {
      control_digits<L, D>(free, digits);
    } else if constexpr (rule.rule == bt::Rule::control) {
      char text[n];
      put_runs<T>(text, free, digits, std::make_index_sequence<T::t.runs>{});
      char two[2];
      cd::control_digits(string_view(text, n), two);
      digits[2 * D] = two[0];
      digits[2 * D + 1] = two[1];
    } else {
      // Each run summed where it stands, with the weights it has in the
      // whole: nothing is gathered into a slot and read back at once.
      static_assert(PassOf<L, D>::value.limit == 0, "a pass with a limit is summed whole");
      static constexpr cd::Mapping map = rule.map;
      const int sum = [&]<std::size_t... R>(std::index_sequence<R...>) {
        return (0 + ... + run_sum<L, D, R>(free, digits));
      }(std::make_index_sequence<T::t.runs>{});
      digits[2 * D] = cd::map_of(sum, map);
    }
  }
}

template <std::size_t L>
[[gnu::always_inline]] inline char byte_of(std::size_t code, const char* free, const char* digits) {
  return code < kDigitsAt ? free[code] : digits[code - kDigitsAt];
}

// Whether the free field fits flat layout L (its shape already tested):
// its check digits worked out into digits, each the free field holds and
// each an input restates compared.
template <std::size_t L>
[[gnu::flatten]] bool read_flat(const char* free, const char* amount, const char* due,
                               char (&digits)[kDigitBytes]) {
  static constexpr const Flat& f = kFlats[L];
  if constexpr (!f.flat) {
    return false;
  } else {
    if constexpr (f.due) {
      Date d;
      if (!due[0] || !iso_date(due, d)) return false;
      due_texts(d, digits + kDueOff);
    }
    put_digit<L, 0>(free, digits);
    put_digit<L, 1>(free, digits);
    put_digit<L, 2>(free, digits);
    put_digit<L, 3>(free, digits);
    static_assert(bt::kMaxDigits == 4);
    const unsigned differ = [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (0u | ... | static_cast<unsigned>(static_cast<unsigned char>(byte_of<L>(f.is[I], free, digits) ^
                                                                          byte_of<L>(f.should[I], free, digits))));
    }(std::make_index_sequence<f.compares>{});
    if constexpr (f.amount_at != kNoAmount) {
      if (free[f.amount_at] != (has_amount(amount) ? '1' : '0')) return false;
    }
    return differ == 0;
  }
}

template <std::size_t L, std::size_t K>
[[gnu::always_inline]] inline void write_field(const char* free, const char* digits, korvel_bank_slip& out) {
  constexpr const Name& name = kPlans[L].names[kFlats[L].field_of[K]];
  korvel_bank_field& field = out.fields[K];
  Out(field.name).append_exact(name.text, name.len).finish();
  write_text<ValueText<L, K>>(field.value, free, digits);
}

// The layout, its printed forms and its fields, as read_flat left them.
template <std::size_t L>
[[gnu::flatten]] void write_flat(const char* free, const char* digits, korvel_bank_slip& out) {
  static constexpr const Flat& f = kFlats[L];
  if constexpr (f.flat) {
    Out(out.layout).append_exact(f.name.text, f.name.len).finish();
    Out(out.layouts).append_exact(f.name.text, f.name.len).finish();
    write_text<OurText<L>>(out.our_number, free, digits);
    write_text<BeneficiaryText<L>>(out.beneficiary, free, digits);
    out.field_count = f.fields;
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      (write_field<L, K>(free, digits, out), ...);
    }(std::make_index_sequence<f.fields>{});
  }
}

struct FlatFns {
  bool (*read)(const char*, const char*, const char*, char (&)[kDigitBytes]);
  void (*write)(const char*, const char*, korvel_bank_slip&);
};

constexpr auto kFlatFns = []<std::size_t... L>(std::index_sequence<L...>) {
  return std::array<FlatFns, kLayoutCount>{FlatFns{&read_flat<L>, &write_flat<L>}...};
}(std::make_index_sequence<kLayoutCount>{});

const FlatFns& flat_fns(const bt::Layout& l) { return kFlatFns[static_cast<std::size_t>(&l - bt::rows::kLayouts)]; }

// ---- Values of a layout ----------------------------------------------------

struct Slot {
  char text[kSlot];
  unsigned char len = 0;
  bool known = false;
  string_view view() const { return {text, len}; }
  void assign(string_view v) {
    len = static_cast<unsigned char>(v.size() < kSlot ? v.size() : kSlot - 1);
    std::memcpy(text, v.data(), len);
    known = true;
  }
};

// A check digit over inputs and literals only, compiled for its layout:
// the inputs moved from their slots with fixed moves, then the
// fixed-length pass. Its inputs must all be known.
struct SlotDigit {
  char (*fn)(const Slot*) = nullptr;
  unsigned needs = 0;  // bit i: input i
};

template <std::size_t L, std::size_t D>
constexpr bool over_slots_only() {
  const bt::Layout& l = bt::rows::kLayouts[L];
  const Plan& p = kPlans[L];
  if (l.digits[D].name.empty() || l.digits[D].rule != bt::Rule::pass || !p.fixed[D]) return false;
  for (std::size_t i = 0; i < p.over[D].n; ++i) {
    const Piece& piece = p.over[D].p[i];
    if (piece.src == Src::literal) continue;
    if (piece.src != Src::input || l.inputs[piece.index].fit == bt::Fit::word) return false;
  }
  return true;
}

// Where piece I of digit D's template starts, and how many characters it gives.
template <std::size_t L, std::size_t D>
constexpr std::size_t over_count(std::size_t i) {
  const Piece& piece = kPlans[L].over[D].p[i];
  if (piece.src == Src::literal) return 1;
  const std::size_t width = bt::rows::kLayouts[L].inputs[piece.index].width;
  const std::size_t from = piece.count == kWhole ? 0 : piece.from;
  if (from >= width) return 0;
  return piece.count == kWhole || from + piece.count > width ? width - from : piece.count;
}
template <std::size_t L, std::size_t D>
constexpr std::size_t over_at(std::size_t i) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < i; ++k) at += over_count<L, D>(k);
  return at;
}

template <std::size_t L, std::size_t D, std::size_t I>
[[gnu::always_inline]] inline void put_over_piece(char* text, const Slot* in) {
  constexpr const Piece& piece = kPlans[L].over[D].p[I];
  constexpr std::size_t at = over_at<L, D>(I), count = over_count<L, D>(I);
  if constexpr (piece.src == Src::literal) {
    text[at] = piece.lit;
  } else if constexpr (count > 0) {
    std::memcpy(text + at, in[piece.index].text + (piece.count == kWhole ? 0 : piece.from), count);
  }
}

template <std::size_t L, std::size_t D>
char slot_digit(const Slot* in) {
  constexpr std::size_t n = kPlans[L].laid[D].len;
  static_assert(over_at<L, D>(kPlans[L].over[D].n) == n);
  char text[n];
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (put_over_piece<L, D, I>(text, in), ...);
  }(std::make_index_sequence<kPlans[L].over[D].n>{});
  static constexpr cd::Mapping map = bt::rows::kLayouts[L].digits[D].map;
  return cd::map_of(cd::digits_sum<n, PassOf<L, D>::value>(text), map);
}

template <std::size_t L, std::size_t D>
constexpr SlotDigit slot_digit_of() {
  if constexpr (over_slots_only<L, D>()) {
    unsigned needs = 0;
    const Tpl<12>& t = kPlans[L].over[D];
    for (std::size_t i = 0; i < t.n; ++i)
      if (t.p[i].src == Src::input) needs |= 1u << t.p[i].index;
    return {&slot_digit<L, D>, needs};
  } else {
    return {};
  }
}

constexpr auto kSlotDigits = []<std::size_t... K>(std::index_sequence<K...>) {
  return std::array<SlotDigit, kLayoutCount * bt::kMaxDigits>{
      slot_digit_of<K / bt::kMaxDigits, K % bt::kMaxDigits>()...};
}(std::make_index_sequence<kLayoutCount * bt::kMaxDigits>{});

// The slip's own values that templates may use.
struct SlipValues {
  bool has_due = false;
  Date due{};
  bool has_amount = false;
};

class Values {
 public:
  Values(const bt::Layout& l, const SlipValues& slip) : layout_(l), plan_(plan_of(l)), slip_(slip) {}
  const SlipValues& slip() const { return slip_; }

  const bt::Layout& layout() const { return layout_; }
  const Plan& plan() const { return plan_; }
  Slot& input(std::size_t i) { return in_[i]; }

  int input_index(string_view name) const { return find_input(layout_, name); }
  int digit_index(string_view name) const { return find_digit(layout_, name); }

  // The free field as far as it is written, for the digits over it.
  void set_free(const char* f, std::size_t n) {
    free_ = f;
    free_len_ = n;
  }

  // The value of a piece, written into o; false when it has none (the
  // name that had none is then missing()).
  bool value(const Piece& p, Out& o) {
    switch (p.src) {
      case Src::literal:
        o.put(p.lit);
        return true;
      case Src::free:
        o.append(string_view(free_, free_len_));
        return true;
      case Src::input:
        if (!in_[p.index].known) return miss(layout_.inputs[p.index].name);
        o.append(in_[p.index].view());
        return true;
      case Src::digit:
        if (!digit(p.index)) return false;
        o.append(dig_[p.index].view());
        return true;
      case Src::amount_given:
        o.put(slip_.has_amount ? '1' : '0');
        return true;
      case Src::due_ddmmyy:
      case Src::due_julian: {
        if (!slip_.has_due) return miss(p.src == Src::due_julian ? "due_julian" : "due_ddmmyy");
        char ten[kDueBytes];
        due_texts(slip_.due, ten);
        if (p.src == Src::due_ddmmyy)
          o.append(string_view(ten, 6));
        else
          o.append(string_view(ten + 6, 4));
        return true;
      }
    }
    return false;
  }

  // A piece into o, cut to its range.
  bool put(const Piece& p, Out& o) {
    if (p.src == Src::literal) {
      o.put(p.lit);
      return true;
    }
    if (p.count == kWhole && p.from == 0) return value(p, o);
    char text[64];
    Out v(text);
    if (!value(p, v)) return false;
    const string_view got(text, v.size());
    o.append(p.from < got.size() ? got.substr(p.from, p.count) : string_view());
    return true;
  }

  // A template filled; false, with missing() set, when a value is missing.
  template <std::size_t N>
  bool expand(const Tpl<N>& t, Out& o) {
    for (std::size_t i = 0; i < t.n; ++i)
      if (!write(t.p[i], o)) return false;
    return true;
  }

  // put(), the common pieces without the detour through value().
  bool write(const Piece& p, Out& o) {
    if (p.src == Src::literal) {
      o.put(p.lit);
      return true;
    }
    if (p.from == 0 && p.count == kWhole) {
      const Slot* known = p.src == Src::input ? &in_[p.index] : p.src == Src::digit ? &dig_[p.index] : nullptr;
      if (known && known->known) {
        o.append_exact(known->text, known->len);
        return true;
      }
    }
    return put(p, o);
  }

  // A check digit, computed once.
  bool digit(std::size_t d) {
    if (dig_[d].known) return true;
    // Over known inputs only: the layout's compiled pass.
    const SlotDigit& fast = kSlotDigits[static_cast<std::size_t>(&layout_ - bt::rows::kLayouts) * bt::kMaxDigits + d];
    if (fast.fn) {
      bool all = true;
      for (unsigned need = fast.needs; need != 0 && all; need &= need - 1)
        all = in_[static_cast<std::size_t>(std::countr_zero(need))].known;
      if (all) {
        const char c = fast.fn(in_.data());
        dig_[d].assign(string_view(&c, 1));
        return true;
      }
    }
    if (busy_[d]) return miss(layout_.digits[d].name);  // a table that refers to itself
    busy_[d] = true;
    const bt::Digit& rule = layout_.digits[d];
    char text[64];
    Out o(text);
    const bool ok = expand(plan_.over[d], o);
    busy_[d] = false;
    if (!ok) return false;
    const string_view over(text, o.size());
    char c[2];
    switch (rule.rule) {
      case bt::Rule::pass:
        // Inputs are digits by now; the laid-out pass where its width holds.
        c[0] = cd::map_of(plan_.fixed[d] && over.size() == plan_.laid[d].len ? cd::laid_sum(plan_.laid[d], text)
                                                                              : cd::sum_of(over, rule.pass),
                          rule.map);
        dig_[d].assign(string_view(c, 1));
        break;
      case bt::Rule::control:
        cd::control_digits(over, c);
        dig_[d].assign(string_view(c, 2));
        break;
      case bt::Rule::sum: {
        char sum[32];
        c[0] = cd::map_of(cd::sum_of(decimal_sum(over, sum), rule.pass), rule.map);
        dig_[d].assign(string_view(c, 1));
        break;
      }
    }
    return true;
  }

  // A digit's value found elsewhere (reading: straight from the free field).
  void preset(std::size_t d, char c) { dig_[d].assign(string_view(&c, 1)); }
  void preset(std::size_t d, string_view text) { dig_[d].assign(text); }
  // The value of a digit computed, or empty when it cannot be.
  string_view digit_text(std::size_t d) { return digit(d) ? dig_[d].view() : string_view(); }

  string_view missing() const { return missing_; }
  void forget_missing() { missing_ = {}; }

 private:
  bool miss(string_view name) {
    if (missing_.empty()) missing_ = name;
    return false;
  }

  const bt::Layout& layout_;
  const Plan& plan_;
  const SlipValues& slip_;
  // Only the lengths start known: the texts are written before they are read.
  std::array<Slot, bt::kMaxInputs> in_;
  std::array<Slot, bt::kMaxDigits> dig_;
  std::array<bool, bt::kMaxDigits> busy_{};
  const char* free_ = nullptr;
  std::size_t free_len_ = 0;
  string_view missing_;
};

std::size_t input_count(const bt::Layout& l) { return plan_of(l).inputs; }

// The free field of a layout that builds flat: its inputs and literals
// moved into place, then each check digit worked out and placed in turn.
// False, with nothing decided, when an input is not known: the general
// path then says which.
template <std::size_t L, std::size_t I>
[[gnu::always_inline]] inline void place_piece(Values& v, char* free, const char* digits) {
  constexpr const Piece& piece = kPlans[L].free.p[I];
  constexpr std::size_t at = kPlans[L].at[I], width = kPlans[L].width[I];
  if constexpr (piece.src == Src::literal) {
    free[at] = piece.lit;
  } else if constexpr (piece.src == Src::input) {
    std::memcpy(free + at, v.input(piece.index).text + (piece.count == kWhole ? 0 : piece.from), width);
  } else if constexpr (piece.src == Src::due_ddmmyy || piece.src == Src::due_julian) {
    std::memcpy(free + at, digits + kDueOff + (piece.src == Src::due_ddmmyy ? 0 : 6), width);
  }
}

template <std::size_t L, std::size_t D>
[[gnu::always_inline]] inline void place_digit(char* free, char* digits) {
  put_digit<L, D>(free, digits);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((kPlans[L].free.p[I].src == Src::digit && kPlans[L].free.p[I].index == D
          ? (void)std::memcpy(free + kPlans[L].at[I], digits + 2 * D, kPlans[L].width[I])
          : (void)0),
     ...);
  }(std::make_index_sequence<kPlans[L].free.n>{});
}

template <std::size_t L>
[[gnu::flatten]] bool build_flat(Values& v, char* free, char (&digits)[kDigitBytes]) {
  if constexpr (!kFlats[L].builds) {
    return false;
  } else {
    for (std::size_t i = 0; i < kPlans[L].inputs; ++i)
      if (kPlans[L].placed[i] && !v.input(i).known) return false;
    if constexpr (kFlats[L].due) {
      if (!v.slip().has_due) return false;
      due_texts(v.slip().due, digits + kDueOff);
    }
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (place_piece<L, I>(v, free, digits), ...);
    }(std::make_index_sequence<kPlans[L].free.n>{});
    place_digit<L, 0>(free, digits);
    place_digit<L, 1>(free, digits);
    place_digit<L, 2>(free, digits);
    place_digit<L, 3>(free, digits);
    return true;
  }
}

constexpr auto kBuildFns = []<std::size_t... L>(std::index_sequence<L...>) {
  return std::array<bool (*)(Values&, char*, char (&)[kDigitBytes]), kLayoutCount>{&build_flat<L>...};
}(std::make_index_sequence<kLayoutCount>{});

// The inputs of a layout, for "it takes ...".
std::string input_names(const bt::Layout& l) {
  std::string t;
  for (std::size_t i = 0; i < input_count(l); ++i) t += (i ? ", " : "") + std::string(l.inputs[i].name);
  return t;
}

// "the account's digit is 6, it should be 7": a digit's own words, or the input's.
std::string digit_problem(const bt::Layout& l, string_view what, string_view is, string_view should) {
  std::string about;
  for (const bt::Digit& d : l.digits)
    if (!d.name.empty() && d.name == what) about = d.about;
  if (about.empty()) about = "the " + std::string(what);
  return (Reason() << about << " is " << is << ", it should be " << should).str();
}

// Whether any input a template names is known.
template <std::size_t N>
bool some_known(Values& v, const Tpl<N>& t) {
  for (std::size_t i = 0; i < t.n; ++i)
    if (t.p[i].src == Src::input && v.input(t.p[i].index).known) return true;
  return false;
}

// A given input that its computed fallback contradicts: the problem, or "".
std::string fallback_problem(Values& v, std::size_t i, const SlipValues& slip) {
  const bt::Layout& l = v.layout();
  const signed char check = v.plan().checks[i];
  if (check == kNone || !v.input(i).known) return {};
  // A digit's fallback: the digit itself, without filling its template.
  if (check != kAmount && v.plan().fallback[i].p[0].from == 0 && v.plan().fallback[i].p[0].count == kWhole) {
    const string_view is = v.input(i).view(), should = v.digit_text(static_cast<std::size_t>(check));
    if (should.empty() || is == should) return {};
    return digit_problem(l, l.digits[static_cast<std::size_t>(check)].name, is, should);
  }
  char text[64];
  Out o(text);
  if (!v.expand(v.plan().fallback[i], o)) return {};
  const string_view is = v.input(i).view(), should(text, o.size());
  if (is == should) return {};
  if (check != kAmount) return digit_problem(l, l.digits[static_cast<std::size_t>(check)].name, is, should);
  return digit_problem(l, l.inputs[i].name, is, should) +
         (slip.has_amount ? " (the slip has an amount)" : " (the slip has no amount)");
}

void put_printed(Values& v, korvel_bank_slip& out) {
  Out o(out.our_number);
  if (!v.expand(v.plan().our, o)) o.truncate(0);
  o.finish();
  Out b(out.beneficiary);
  if (!v.expand(v.plan().ben, b)) b.truncate(0);
  b.finish();
}

void put_fields(Values& v, korvel_bank_slip& out) {
  const bt::Layout& l = v.layout();
  out.field_count = 0;
  for (std::size_t i = 0; i < input_count(l) && out.field_count < KORVEL_BANK_MAX_FIELDS; ++i) {
    const Slot& s = v.input(i);
    if (!s.known) continue;
    korvel_bank_field& f = out.fields[out.field_count++];
    const Name& name = v.plan().names[i];
    Out(f.name).append_exact(name.text, name.len).finish();
    Out(f.value).append_exact(s.text, s.len).finish();
  }
}

void clear_bank(korvel_bank_slip& out) {
  out.layout[0] = out.layouts[0] = out.our_number[0] = out.beneficiary[0] = '\0';
  out.field_count = 0;
}

// ---- Building --------------------------------------------------------------------

struct Given {
  string_view key, value;
};

constexpr string_view kSlipKeys[] = {"bank", "currency", "due", "amount", "layout"};
enum : std::size_t { kKeyBank, kKeyCurrency, kKeyDue, kKeyAmount, kKeyLayout };
constexpr auto kSlipTags = [] {
  std::array<std::uint32_t, std::size(kSlipKeys)> t{};
  for (std::size_t k = 0; k < t.size(); ++k) t[k] = name_tag(kSlipKeys[k]);
  return t;
}();

// Each layout's input names as tags (0 where it has none).
constexpr auto kInputTags = [] {
  std::array<std::array<std::uint32_t, bt::kMaxInputs>, std::size(bt::rows::kLayouts)> t{};
  for (std::size_t l = 0; l < t.size(); ++l)
    for (std::size_t i = 0; i < bt::kMaxInputs; ++i) t[l][i] = name_tag(bt::rows::kLayouts[l].inputs[i].name);
  return t;
}();

// find_input() for a name and its tag.
int find_input_tagged(const bt::Layout& l, string_view name, std::uint32_t tag) {
  const auto& tags = kInputTags[static_cast<std::size_t>(&l - bt::rows::kLayouts)];
  for (std::size_t i = 0; i < bt::kMaxInputs; ++i)
    if (tags[i] == tag && l.inputs[i].name == name) return static_cast<int>(i);
  return -1;
}


// The request's keys and values, measured once.
constexpr std::size_t kMaxKeys = 24;

class Request {
 public:
  Request(const char* const* keys, const char* const* values, std::size_t n) : n_(n < kMaxKeys ? n : kMaxKeys) {
    for (std::size_t i = 0; i < n_; ++i) {
      keys_[i] = keys && keys[i] ? string_view(keys[i]) : string_view();
      values_[i] = values && values[i] ? string_view(values[i]) : string_view();
      tags_[i] = name_tag(keys_[i]);
      // The slip's own keys found once: every step asks for them.
      for (std::size_t k = 0; k < std::size(kSlipKeys); ++k)
        if (tags_[i] == kSlipTags[k] && keys_[i] == kSlipKeys[k]) {
          slip_key_[i] = true;
          if (!has_slip_[k]) slip_[k] = values_[i];
          has_slip_[k] = true;
        }
    }
  }
  // A value of the slip's own: kKeyBank, kKeyCurrency, ... (as operator[]).
  string_view slip(std::size_t k) const { return slip_[k]; }
  bool is_slip_key(std::size_t i) const { return slip_key_[i]; }
  std::size_t size() const { return n_; }
  string_view key(std::size_t i) const { return keys_[i]; }
  std::uint32_t tag(std::size_t i) const { return tags_[i]; }
  string_view value(std::size_t i) const { return values_[i]; }
  // The value of a key; empty when it is not given (or given empty).
  string_view operator[](string_view k) const {
    for (std::size_t i = 0; i < n_; ++i)
      if (same_name(keys_[i], k)) return values_[i];
    return {};
  }

 private:
  std::size_t n_;
  std::array<string_view, kMaxKeys> keys_;
  std::array<string_view, kMaxKeys> values_;
  std::array<std::uint32_t, kMaxKeys> tags_;
  std::array<string_view, std::size(kSlipKeys)> slip_{};
  std::array<bool, std::size(kSlipKeys)> has_slip_{};
  std::array<bool, kMaxKeys> slip_key_{};
};

// An input's text fitted to its width; the problem when it does not fit.
bool fit(const bt::Layout& l, const bt::Input& in, string_view text, Slot& slot, std::string* problem) {
  const auto refuse = [&](string_view shown) {
    if (problem)
      *problem = (Reason() << l.phrase << " takes " << wanted(in) << ", not " << shown).str();
    return false;
  };
  if (in.fit == bt::Fit::word) {
    bool hit = false;
    each_alternative(in.allowed, [&](string_view alt) {
      if (!hit && same_word(alt, text)) {
        slot.assign(alt);
        hit = true;
      }
    });
    return hit || refuse(in_quotes(text));
  }
  if (!all_digits(text)) return refuse(in_quotes(text));
  const std::size_t layout = static_cast<std::size_t>(&l - bt::rows::kLayouts);
  const std::size_t at = static_cast<std::size_t>(&in - l.inputs.data());
  const std::size_t longest = in.fit == bt::Fit::last ? in.longest : in.width;
  const bool fits = in.fit == bt::Fit::exact ? text.size() == in.width : text.size() <= longest;
  if (!fits) return refuse(std::to_string(text.size()));
  if (text.size() > in.width) text = text.substr(text.size() - in.width);
  // Widths are below the slot's size: zeros, then the text over their end.
  char padded[kSlot];
  std::memset(padded, '0', sizeof padded);
  Out o(padded + in.width - text.size(), kSlot - (in.width - text.size()));
  o.append(text);
  const string_view digits(padded, in.width);
  const unsigned char map = kShorts.input[layout][at];
  if (map != kNoShort ? !short_allows(map, padded, in.width) : !in_ranges(kPlans[layout].ranges[at], digits))
    return refuse(in_quotes(text));
  slot.assign(digits);
  return true;
}

// Whether the request's selecting inputs all hold for a layout; the first
// that does not, when not.
const bt::Input* failed_selector(const bt::Layout& l, const Request& r) {
  for (std::size_t i = 0; i < input_count(l); ++i) {
    const bt::Input& in = l.inputs[i];
    if (!in.selects) continue;
    const string_view v = r[in.name];
    Slot s;
    if (v.empty() ? !in.optional : !fit(l, in, v, s, nullptr)) return &in;
  }
  return nullptr;
}

const bt::Layout* choose(std::span<const bt::Layout> layouts, const bt::Bank& bank, const Request& r,
                         std::string& problem) {
  const string_view named = r.slip(kKeyLayout);
  if (!named.empty()) {
    for (const bt::Layout& l : layouts)
      if (same_word(l.name, named)) return &l;
    std::string names;
    for (const bt::Layout& l : layouts) names += (names.empty() ? "" : ", ") + std::string(l.name);
    problem = (Reason() << "bank " << bank.code << " has no layout " << quoted(named) << " (it has "
                        << names << ")")
                  .str();
    return nullptr;
  }
  for (const bt::Layout& l : layouts)
    if (!l.legacy && !failed_selector(l, r)) return &l;
  // None fits: the input that keeps the closest layout out, when it is not
  // the one that picks among them all; otherwise what that one must be.
  for (const bt::Layout& l : layouts) {
    if (l.legacy) continue;
    const bt::Input* in = failed_selector(l, r);
    if (in && in->name != bank.chooser && !r[bank.chooser].empty()) {
      Slot chooser;
      const int at = [&] {
        for (std::size_t i = 0; i < input_count(l); ++i)
          if (l.inputs[i].name == bank.chooser) return static_cast<int>(i);
        return -1;
      }();
      if (at < 0 || !fit(l, l.inputs[at], r[bank.chooser], chooser, nullptr)) continue;
      const string_view v = r[in->name];
      if (v.empty())
        problem = (Reason() << l.phrase << " needs " << wanted(*in)).str();
      else
        fit(l, *in, v, chooser, &problem);
      return nullptr;
    }
  }
  const string_view v = r[bank.chooser];
  problem = v.empty() ? (Reason() << "bank " << bank.code << " needs " << bank.choice).str()
                      : (Reason() << "bank " << bank.code << " takes " << bank.choice << ", not "
                                  << quoted(v))
                            .str();
  return nullptr;
}

// The inputs the bank takes at all, for a key no layout of it takes.
bool bank_takes(std::span<const bt::Layout> layouts, string_view key) {
  for (const bt::Layout& l : layouts)
    for (std::size_t i = 0; i < input_count(l); ++i)
      if (l.inputs[i].name == key) return true;
  return false;
}

}  // namespace

bool build_bank(const char* const* keys, const char* const* values, std::size_t n, korvel_bank_slip& out) {
  clear_bank(out);
  const Request r(keys, values, n);
  std::string problems[KORVEL_SLIP_MAX_PROBLEMS];
  std::size_t count = 0;
  const auto problem = [&](std::string p) {
    if (count < KORVEL_SLIP_MAX_PROBLEMS) problems[count] = std::move(p);
    ++count;
  };

  if (n > kMaxKeys) problem((Reason() << "a request has at most " << kMaxKeys << " keys, not " << n).str());
  n = r.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (r.key(i).empty()) {
      problem("a key is missing (a null or empty name)");
      continue;
    }
    for (std::size_t j = 0; j < i; ++j)
      if (r.tag(j) == r.tag(i) && r.key(j) == r.key(i)) problem((Reason() << "the " << r.key(i) << " is given twice").str());
  }

  const string_view bank_code = r.slip(kKeyBank);
  const bt::Bank* bank = bt::bank_of(bank_code);
  SlipValues slip;
  const string_view due = r.slip(kKeyDue);
  slip.has_due = !due.empty() && read_date(due, slip.due);
  slip.has_amount = false;
  for (char c : r.slip(kKeyAmount)) slip.has_amount |= c >= '1' && c <= '9';

  char free[26];
  std::memset(free, '0', 25);
  free[25] = '\0';
  char digits[kDigitBytes];
  bool built_flat = false;
  const bt::Layout* layout = nullptr;
  std::optional<Values> v;
  // Each key's input in the layout, or -1.
  std::array<signed char, kMaxKeys> given_input;
  given_input.fill(-1);

  if (bank_code.empty()) {
    problem("a slip from account data needs a bank (3 digits; korvel help bank lists the banks)");
  } else if (!bank) {
    problem((Reason() << "bank " << quoted(bank_code)
                      << " has no table here (korvel help bank lists the banks); give the free field instead")
                .str());
  } else {
    const auto layouts = bt::layouts_of(bank->code);
    std::string why;
    layout = choose(layouts, *bank, r, why);
    if (!layout) problem(why);
    for (std::size_t i = 0; i < n; ++i) {
      const string_view k = r.key(i);
      if (k.empty()) continue;
      if (layout) given_input[i] = static_cast<signed char>(find_input_tagged(*layout, k, r.tag(i)));
      if (given_input[i] >= 0 || r.is_slip_key(i)) continue;
      if (layout) {
        problem((Reason() << layout->phrase << " takes no " << k << " (it takes " << input_names(*layout) << ")")
                    .str());
      } else if (!layout && !bank_takes(layouts, k)) {
        problem((Reason() << "bank " << bank->code << " takes no " << k).str());
      }
    }
  }

  if (layout) {
    v.emplace(*layout, slip);
    const std::size_t inputs = input_count(*layout);
    std::array<string_view, bt::kMaxInputs> given_of{};
    for (std::size_t k = 0; k < n; ++k)
      if (given_input[k] >= 0) given_of[static_cast<std::size_t>(given_input[k])] = r.value(k);
    for (std::size_t i = 0; i < inputs; ++i) {
      const bt::Input& in = layout->inputs[i];
      const string_view given = given_of[i];
      if (given.empty()) {
        // A word that names the layout, with the layout named: its value.
        if (in.fit == bt::Fit::word && !in.optional) v->input(i).assign(in.allowed.substr(0, in.allowed.find('|')));
        continue;
      }
      std::string why;
      if (!fit(*layout, in, given, v->input(i), &why)) problem(why);
    }
    // What is not given, from its fallback; what is given and also
    // computed, checked against it.
    for (std::size_t i = 0; i < inputs; ++i) {
      const bt::Input& in = layout->inputs[i];
      if (in.fallback.empty()) continue;
      char text[64];
      Out o(text);
      Slot& s = v->input(i);
      if (!s.known) {
        if (v->expand(v->plan().fallback[i], o)) {
          fit(*layout, in, string_view(text, o.size()), s, nullptr);
        } else if (const int part = v->input_index(v->missing());
                   part >= 0 && some_known(*v, v->plan().fallback[i])) {
          // Made of inputs of which only some are given: the one missing.
          problem((Reason() << layout->phrase << " needs " << wanted(layout->inputs[part])).str());
        }
        v->forget_missing();
      } else if (std::string p = fallback_problem(*v, i, slip); !p.empty()) {
        problem(std::move(p));
      }
    }
    if (count == 0 && kBuildFns[static_cast<std::size_t>(layout - bt::rows::kLayouts)](*v, free, digits)) {
      built_flat = true;
    } else if (count == 0) {
      Out f(free);
      v->set_free(free, 0);
      bool ok = true;
      // The free field piece by piece, so that a digit over it sees what
      // is written before it.
      const auto& t = v->plan().free;
      for (std::size_t i = 0; i < t.n && ok; ++i) {
        ok = v->write(t.p[i], f);
        v->set_free(free, f.size());
      }
      if (!ok) {
        const string_view m = v->missing();
        const int at = v->input_index(m);
        if (at >= 0) {
          const bt::Input& in = layout->inputs[at];
          std::string p = (Reason() << layout->phrase << " needs " << wanted(in)).str();
          if (!in.about.empty() && in.fallback.find('{') != string_view::npos) p += " (" + std::string(in.about) + ")";
          problem(p);
        } else if (m.substr(0, 4) == "due_") {
          if (due.empty()) problem((Reason() << layout->phrase << " needs the due date").str());
        } else {
          problem((Reason() << layout->phrase << " cannot compute " << m).str());
        }
        std::memset(free, '0', 25);
      } else if (f.size() != 25) {
        problem((Reason() << layout->phrase << "'s free field came to " << f.size() << " digits").str());
      }
      free[25] = '\0';
    }
  }

  // The slip itself, also when the inputs failed: its own parts' problems
  // join the bank's.
  const string_view currency = r.slip(kKeyCurrency);
  build_collection({bank ? bank->code : string_view("000"), currency.empty() ? string_view("9") : currency, due,
                    r.slip(kKeyAmount), string_view(free, 25)},
                   out.slip);
  if (count != 0) {
    for (char* f : {out.slip.barcode, out.slip.typed_line, out.slip.printed_line, out.slip.font_text,
                    out.slip.free_field, out.slip.factor})
      f[0] = '\0';
    // The bank's problems first: they are what the request got wrong.
    std::string theirs[KORVEL_SLIP_MAX_PROBLEMS];
    const int had = out.slip.problem_count;
    for (int i = 0; i < had; ++i) theirs[i] = out.slip.problems[i];
    out.slip.problem_count = 0;
    for (std::size_t i = 0; i < count && i < KORVEL_SLIP_MAX_PROBLEMS; ++i) add_problem(out.slip, problems[i]);
    for (int i = 0; i < had; ++i) add_problem(out.slip, theirs[i]);
    out.slip.valid = 0;
  }
  if (layout) {
    set(out.layout, layout->name);
    set(out.layouts, layout->name);
  }
  if (v && out.slip.valid) {
    if (built_flat && flat_of(*layout).writes) {
      flat_fns(*layout).write(free, digits, out);
      return true;
    }
    if (built_flat) {
      // The digits the free field holds are worked out already.
      v->set_free(free, 25);
      for (std::size_t d = 0; d < bt::kMaxDigits; ++d)
        if (flat_of(*layout).known[d])
          v->preset(d, string_view(digits + 2 * d, layout->digits[d].rule == bt::Rule::control ? 2 : 1));
    }
    put_printed(*v, out);
    put_fields(*v, out);
  }
  return out.slip.valid != 0;
}


// ---- Reading ---------------------------------------------------------------------

namespace {

// The free field cut into the layout's inputs, and whether its constants
// and allowed values hold (shape) and its digits (digits). With emit, each
// failure is a problem of that slip.
struct Decoded {
  bool shape = true, digits = true;
};


// The layouts of each bank with several, told apart before any is tried:
// the short allowed value most of them test at one place, and for each of
// its values the layouts it lets through (bit i for the bank's i-th; a
// layout without that test lets every value through).
struct Index {
  unsigned char at = 0, width = 0, table = 0;
  bool used = false;
};

// The first layout of each bank's run in the table, and how many it has.
constexpr std::size_t run_length(std::size_t first) {
  std::size_t n = 1;
  while (first + n < kLayoutCount && bt::rows::kLayouts[first + n].bank == bt::rows::kLayouts[first].bank) ++n;
  return n;
}
constexpr bool starts_run(std::size_t i) { return i == 0 || bt::rows::kLayouts[i - 1].bank != bt::rows::kLayouts[i].bank; }

// The short test of a layout at a place, or kNoShort.
constexpr unsigned char short_at(std::size_t layout, std::size_t at, std::size_t width) {
  const Plan& p = kPlans[layout];
  for (std::size_t i = 0; i < p.range_count; ++i)
    if (p.range_at[i] == at && p.range_w[i] == width && kShorts.of[layout][i] != kNoShort) return kShorts.of[layout][i];
  return kNoShort;
}

// The place a bank's index tests: the one most of its layouts test; width
// 0 for none.
constexpr Index index_place(std::size_t first) {
  Index best;
  std::size_t most = 1;
  const std::size_t n = run_length(first);
  for (std::size_t l = first; l < first + n; ++l) {
    const Plan& p = kPlans[l];
    for (std::size_t i = 0; i < p.range_count; ++i) {
      if (kShorts.of[l][i] == kNoShort) continue;
      std::size_t count = 0;
      for (std::size_t k = first; k < first + n; ++k) count += short_at(k, p.range_at[i], p.range_w[i]) != kNoShort;
      if (count > most) {
        most = count;
        best.at = p.range_at[i];
        best.width = p.range_w[i];
      }
    }
  }
  return best;
}

constexpr std::size_t index_count() {
  std::size_t n = 0;
  for (std::size_t i = 0; i < kLayoutCount; ++i) n += starts_run(i) && index_place(i).width > 0;
  return n;
}

struct Indexes {
  std::array<Index, kLayoutCount> of{};  // by a bank's first layout
  std::array<std::array<unsigned char, 1000>, index_count()> tables{};
};

constexpr Indexes kIndexes = [] {
  Indexes x;
  std::size_t t = 0;
  for (std::size_t first = 0; first < kLayoutCount; ++first) {
    if (!starts_run(first)) continue;
    Index in = index_place(first);
    if (in.width == 0) continue;
    const std::size_t n = run_length(first);
    if (n > 8) throw "a bank with more layouts than an index holds";
    in.table = static_cast<unsigned char>(t);
    in.used = true;
    unsigned top = 1;
    for (std::size_t k = 0; k < in.width; ++k) top *= 10;
    for (unsigned v = 0; v < top; ++v)
      for (std::size_t k = 0; k < n; ++k) {
        const unsigned char m = short_at(first + k, in.at, in.width);
        if (m == kNoShort || (kShorts.maps[m].bits[v >> 6] >> (v & 63) & 1)) x.tables[t][v] |= static_cast<unsigned char>(1u << k);
      }
    x.of[first] = in;
    ++t;
  }
  return x;
}();

// The layouts of a bank (its run in the table) that the index lets through.
unsigned candidates(std::span<const bt::Layout> layouts, const char* free) {
  const Index& in = kIndexes.of[static_cast<std::size_t>(layouts.data() - bt::rows::kLayouts)];
  if (!in.used) return ~0u;
  unsigned v = 0;
  for (std::size_t k = 0; k < in.width; ++k) v = 10 * v + static_cast<unsigned>(free[in.at + k] - '0');
  return kIndexes.tables[in.table][v];
}

// Whether a free field has a layout's literals and the allowed values of
// the inputs it holds whole: a layout without them cannot fit, so it is
// never cut up. Compiled for each layout: its places are constants.
template <std::size_t L, std::size_t I>
[[gnu::always_inline]] inline bool range_holds(const char* free) {
  static constexpr const Plan& p = kPlans[L];
  constexpr std::size_t at = p.range_at[I], width = p.range_w[I];
  if constexpr (kShorts.of[L][I] != kNoShort)
    return short_allows(kShorts.of[L][I], free + at, width);
  else
    return in_ranges(p.ranges[p.range_in[I]], string_view(free + at, width));
}

template <std::size_t L>
bool shape_holds(const char* free) {
  static constexpr const Plan& p = kPlans[L];
  const bool literals = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return ((free[p.lit_at[I]] == p.lit[I]) && ... && true);
  }(std::make_index_sequence<p.lits>{});
  if (!literals) return false;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (range_holds<L, I>(free) && ...);
  }(std::make_index_sequence<p.range_count>{});
}

constexpr auto kShapes = []<std::size_t... L>(std::index_sequence<L...>) {
  return std::array<bool (*)(const char*), kLayoutCount>{&shape_holds<L>...};
}(std::make_index_sequence<kLayoutCount>{});

bool may_fit(const bt::Layout& l, const char* free) {
  return kShapes[static_cast<std::size_t>(&l - bt::rows::kLayouts)](free);
}

// `shaped`: may_fit() holds for the free field, so the allowed values it
// tested need no second look.
Decoded decode(Values& v, const char* free, const SlipValues& slip, korvel_slip* emit, bool shaped = false) {
  const bt::Layout& l = v.layout();
  const Plan& plan = v.plan();
  Decoded d;
  for (std::size_t i = 0; i < plan.free.n; ++i) {
    const Piece& p = plan.free.p[i];
    const std::size_t pos = plan.at[i];
    if (p.src == Src::literal && free[pos] != p.lit) {
      d.shape = false;
      if (!emit) return d;
      add_problem(*emit, (Reason() << "the free field's digit " << pos + 1 << " is " << free[pos] << "; "
                                   << l.phrase << " has " << p.lit << " there")
                             .str());
    } else if (p.src == Src::input) {
      Slot& s = v.input(p.index);
      const std::size_t from = p.count == kWhole ? 0 : p.from;
      // A few bytes: a loop, not a call.
      for (std::size_t k = 0; k < plan.width[i]; ++k) s.text[from + k] = free[pos + k];
      s.len = l.inputs[p.index].width;
      s.known = true;
    }
  }
  v.set_free(free, 25);

  const std::size_t inputs = plan.inputs;
  for (std::size_t i = 0; i < inputs; ++i) {
    const bt::Input& in = l.inputs[i];
    Slot& s = v.input(i);
    if (!s.known) {
      // A word that names the layout: its only value.
      if (in.fit == bt::Fit::word && !in.optional) s.assign(in.allowed.substr(0, in.allowed.find('|')));
      continue;
    }
    if (shaped && plan.range_tested[i]) continue;
    if (in.fit != bt::Fit::word && !in_ranges(plan.ranges[i], s.view())) {
      d.shape = false;
      if (!emit) return d;
      add_problem(*emit, (Reason() << "the free field's " << in.name << " is " << s.view() << "; " << l.phrase
                                   << " takes " << allowed_text(in.allowed))
                             .str());
    }
  }
  if (!d.shape && !emit) return d;

  // The digits over what the free field holds, read off it in one pass each.
  for (std::size_t k = 0; k < bt::kMaxDigits; ++k) {
    if (!plan.gathered[k]) continue;
    const cd::LaidOut& laid = plan.laid[k];
    char over[32];
    for (std::size_t j = 0; j < laid.len; ++j) {
      const unsigned char g = plan.gather[k][j];
      over[j] = g < 25 ? free[g] : static_cast<char>(g);
    }
    v.preset(k, cd::map_of(cd::laid_sum(laid, over), l.digits[k].map));
  }

  for (std::size_t i = 0; i < plan.free.n; ++i) {
    const Piece& p = plan.free.p[i];
    if (p.src == Src::literal || p.src == Src::input) continue;
    const string_view is(free + plan.at[i], plan.width[i]);
    char text[64];
    Out o(text);
    const bool known = v.value(p, o);
    const string_view should(text, o.size());
    if (known && is == should) continue;
    d.digits = false;
    if (!emit) return d;
    if (!known && (p.src == Src::due_julian || p.src == Src::due_ddmmyy))
      add_problem(*emit, (Reason() << "the free field holds a due date (" << is << ") but the slip has none").str());
    else if (!known)
      add_problem(*emit, (Reason() << l.phrase << " cannot compute " << v.missing()).str());
    else if (p.src == Src::digit)
      add_problem(*emit, digit_problem(l, l.digits[p.index].name, is, should));
    else
      add_problem(*emit, (Reason() << "the free field's due date is " << is << ", it should be " << should
                                   << " (the slip's due date)")
                             .str());
  }
  for (std::size_t i = 0; i < inputs; ++i) {
    if (plan.checks[i] == kNone) continue;
    std::string p = fallback_problem(v, i, slip);
    if (p.empty()) continue;
    d.digits = false;
    if (!emit) return d;
    add_problem(*emit, p);
  }
  return d;
}

std::string names_of(std::span<const bt::Layout* const> ls) {
  std::string t;
  for (const bt::Layout* l : ls) t += (t.empty() ? "" : ", ") + std::string(l->name);
  return t;
}

}  // namespace

bool read_bank(string_view text, const Date& ref, string_view layout, korvel_bank_slip& out) {
  clear_bank(out);
  read(text, ref, out.slip);
  korvel_slip& s = out.slip;
  if (s.kind != KORVEL_SLIP_COLLECTION) return s.valid != 0;
  const auto layouts = bt::layouts_of(string_view(s.bank, 3));
  if (layouts.empty()) return s.valid != 0;

  const char* free = s.free_field;
  // The due date and the amount only for the layouts read the general way.
  SlipValues slip;
  bool slip_known = false;
  const auto slip_values = [&]() -> const SlipValues& {
    if (!slip_known) {
      if (s.due_date[0]) slip.has_due = iso_date(s.due_date, slip.due);
      slip.has_amount = has_amount(s.amount);
      slip_known = true;
    }
    return slip;
  };

  const bt::Layout* chosen = nullptr;
  // Each layout's values as its try left them; the one that fits with
  // every digit right needs no second pass. A flat layout's are its work
  // buffer; another's its Values.
  // Raw room, not optionals: zeroing eight of them would cost more than
  // the tries. Values is trivially destructible.
  static_assert(std::is_trivially_destructible_v<Values>);
  constexpr std::size_t kTries = 8;
  alignas(Values) unsigned char room[kTries][sizeof(Values)];
  Values* tried[kTries];
  char digits[kTries][kDigitBytes];
  Values* clean = nullptr;
  const char* clean_digits = nullptr;
  if (!layout.empty()) {
    for (const bt::Layout& l : layouts)
      if (same_word(l.name, layout)) chosen = &l;
    if (!chosen) {
      std::array<const bt::Layout*, 8> all{};
      std::size_t n = 0;
      for (const bt::Layout& l : layouts) all[n++] = &l;
      add_problem(s, (Reason() << "bank " << string_view(s.bank, 3) << " has no layout " << quoted(layout)
                               << " (it has " << names_of(std::span(all.data(), n)) << ")")
                         .str());
      return false;
    }
    // A named layout that fits says nothing more; one that does not is
    // read the general way for its problems.
    if (flat_of(*chosen).flat && may_fit(*chosen, free) && flat_fns(*chosen).read(free, s.amount, s.due_date, digits[0]))
      clean_digits = digits[0];
  } else {
    // One layout the index lets through that fits flat: the answer, with
    // no list of tries.
    unsigned may = candidates(layouts, free) & ((1u << layouts.size()) - 1);
    if (may != 0 && (may & (may - 1)) == 0) {
      const bt::Layout& l = layouts[static_cast<std::size_t>(std::countr_zero(may))];
      if (flat_of(l).flat && may_fit(l, free) && flat_fns(l).read(free, s.amount, s.due_date, digits[0])) {
        flat_fns(l).write(free, digits[0], out);
        return s.valid != 0;
      }
    }
    std::array<const bt::Layout*, 8> fit{}, shaped{};
    std::size_t n_fit = 0, n_shaped = 0;
    bool current_fit = false, current_shaped = false;
    for (std::size_t i = 0; i < layouts.size() && i < kTries; ++i) {
      const bt::Layout& l = layouts[i];
      if (!(may >> i & 1) || !may_fit(l, free)) continue;
      Decoded d;
      if (flat_of(l).flat) {
        tried[i] = nullptr;
        d.digits = flat_fns(l).read(free, s.amount, s.due_date, digits[i]);
      } else {
        tried[i] = new (room[i]) Values(l, slip_values());
        d = decode(*tried[i], free, slip, nullptr, true);
      }
      if (d.shape && d.digits) {
        fit[n_fit++] = &l;
        current_fit |= !l.legacy;
      }
      if (d.shape) {
        shaped[n_shaped++] = &l;
        current_shaped |= !l.legacy;
      }
    }
    // A retired layout counts only where no current one fits.
    const auto drop_legacy = [](std::array<const bt::Layout*, 8>& a, std::size_t& n, bool current) {
      if (!current) return;
      std::size_t k = 0;
      for (std::size_t i = 0; i < n; ++i)
        if (!a[i]->legacy) a[k++] = a[i];
      n = k;
    };
    drop_legacy(fit, n_fit, current_fit);
    drop_legacy(shaped, n_shaped, current_shaped);
    if (n_fit == 1) {
      chosen = fit[0];
      const std::size_t at = static_cast<std::size_t>(chosen - layouts.data());
      clean = tried[at];
      if (!clean) clean_digits = digits[at];
    } else if (n_fit > 1) {
      set(out.layouts, names_of(std::span(fit.data(), n_fit)));
      return s.valid != 0;
    } else if (n_shaped == 1) {
      chosen = shaped[0];
    } else {
      std::size_t current = 0;
      for (const bt::Layout& l : layouts) current += !l.legacy;
      if (n_shaped == 0 && current == 1) {
        for (const bt::Layout& l : layouts)
          if (!l.legacy) chosen = &l;
      } else {
        std::array<const bt::Layout*, 8> all{};
        std::size_t n = 0;
        for (const bt::Layout& l : layouts) all[n++] = &l;
        if (n_shaped > 1) set(out.layouts, names_of(std::span(shaped.data(), n_shaped)));
        add_problem(s, (Reason() << "the free field fits no layout of bank " << string_view(s.bank, 3) << " ("
                                 << names_of(std::span(all.data(), n)) << ")"
                                 << (n_shaped > 1 ? " with its digits right" : ""))
                           .str());
        return false;
      }
    }
  }

  if (clean_digits) {
    flat_fns(*chosen).write(free, clean_digits, out);
    return s.valid != 0;
  }
  set(out.layout, chosen->name);
  set(out.layouts, chosen->name);
  if (!clean) {
    clean = new (room[0]) Values(*chosen, slip_values());
    decode(*clean, free, slip, &s);
  }
  put_printed(*clean, out);
  put_fields(*clean, out);
  return s.valid != 0;
}

}  // namespace korvel::slip
