// The engine of the banks' tables: a request's inputs fitted to their
// widths, the templates of the free field, the digits and the printed
// forms filled from them; and a free field cut back into the inputs of
// each layout, the layout found that the digits fit, its digits checked.
#include "slip/banks.h"

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "checkdigits/weighted.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/reason.h"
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

bool allowed_ok(string_view allowed, string_view v) {
  if (allowed.empty()) return true;
  const bool negated = allowed[0] == '!';
  if (negated) allowed.remove_prefix(1);
  bool hit = false;
  each_alternative(allowed, [&](string_view alt) {
    const std::size_t dash = alt.find('-');
    if (dash == string_view::npos) {
      hit |= alt == v;
    } else {
      const string_view lo = alt.substr(0, dash), hi = alt.substr(dash + 1);
      hit |= v.size() == lo.size() && lo <= v && v <= hi;
    }
  });
  return hit != negated;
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

// The slip's own values that templates may use.
struct SlipValues {
  bool has_due = false;
  Date due{};
  bool has_amount = false;
};

class Values {
 public:
  Values(const bt::Layout& l, const SlipValues& slip) : layout_(l), slip_(slip) {}

  const bt::Layout& layout() const { return layout_; }
  Slot& input(std::size_t i) { return in_[i]; }

  int input_index(string_view name) const {
    for (std::size_t i = 0; i < bt::kMaxInputs && !layout_.inputs[i].name.empty(); ++i)
      if (layout_.inputs[i].name == name) return static_cast<int>(i);
    return -1;
  }
  int digit_index(string_view name) const {
    for (std::size_t i = 0; i < bt::kMaxDigits && !layout_.digits[i].name.empty(); ++i)
      if (layout_.digits[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // The free field as far as it is written, for the digits over it.
  void set_free(const char* f, std::size_t n) {
    free_ = f;
    free_len_ = n;
  }

  // The value of a name, written into o; false when it has none (the name
  // that had none is then missing()).
  bool value(string_view name, Out& o) {
    if (name == "free") {
      o.append(string_view(free_, free_len_));
      return true;
    }
    if (const int i = input_index(name); i >= 0) {
      if (!in_[i].known) return miss(name);
      o.append(in_[i].view());
      return true;
    }
    if (const int d = digit_index(name); d >= 0) {
      if (!digit(static_cast<std::size_t>(d))) return false;
      o.append(dig_[d].view());
      return true;
    }
    if (name == "amount_given") {
      o.put(slip_.has_amount ? '1' : '0');
      return true;
    }
    if (name == "due_ddmmyy" || name == "due_julian") {
      if (!slip_.has_due) return miss(name);
      const Date& d = slip_.due;
      if (name == "due_ddmmyy") {
        o.append_padded(static_cast<unsigned>(d.day), 2).append_padded(static_cast<unsigned>(d.month), 2);
        o.append_padded(static_cast<unsigned>(d.year % 100), 2);
      } else {
        constexpr int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
        const int day = before[d.month - 1] + d.day + (leap && d.month > 2 ? 1 : 0);
        o.append_padded(static_cast<unsigned>(day), 3).append_padded(static_cast<unsigned>(d.year % 10), 1);
      }
      return true;
    }
    return miss(name);
  }

  // A template filled: digits stand for themselves, {name} and {name:f+n}
  // for values. False, with missing() set, when a value is missing.
  bool expand(string_view t, Out& o) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '{') {
        o.put(t[i]);
        continue;
      }
      const std::size_t close = t.find('}', i);
      string_view ref = t.substr(i + 1, close - i - 1);
      i = close;
      std::size_t from = 0, count = string_view::npos;
      if (const std::size_t colon = ref.find(':'); colon != string_view::npos) {
        const string_view range = ref.substr(colon + 1);
        const std::size_t plus = range.find('+');
        from = small_number(range.substr(0, plus));
        count = small_number(range.substr(plus + 1));
        ref = ref.substr(0, colon);
      }
      char text[64];
      Out v(text);
      if (!value(ref, v)) return false;
      const string_view got(text, v.size());
      o.append(from < got.size() ? got.substr(from, count) : string_view());
    }
    return true;
  }

  // A check digit, computed once.
  bool digit(std::size_t d) {
    if (dig_[d].known) return true;
    if (busy_[d]) return miss(layout_.digits[d].name);  // a table that refers to itself
    busy_[d] = true;
    const bt::Digit& rule = layout_.digits[d];
    char text[64];
    Out o(text);
    const bool ok = layout_.digits[d].over.empty() ? false : expand(rule.over, o);
    busy_[d] = false;
    if (!ok) return false;
    const string_view over(text, o.size());
    char c[2];
    switch (rule.rule) {
      case bt::Rule::pass:
        c[0] = cd::map_of(cd::sum_of(over, rule.pass), rule.map);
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

  string_view missing() const { return missing_; }
  void forget_missing() { missing_ = {}; }

 private:
  bool miss(string_view name) {
    if (missing_.empty()) missing_ = name;
    return false;
  }

  static std::size_t small_number(string_view t) {
    std::size_t v = 0;
    for (char c : t) v = 10 * v + static_cast<std::size_t>(c - '0');
    return v;
  }

  // The decimal sum of the operands of "A+B+C", digit by digit.
  static string_view decimal_sum(string_view operands, char (&sum)[32]) {
    std::size_t len = 1;
    std::memset(sum, '0', sizeof sum);
    const std::size_t width = sizeof sum;
    while (!operands.empty()) {
      const std::size_t plus = operands.find('+');
      string_view a = operands.substr(0, plus);
      operands.remove_prefix(plus == string_view::npos ? operands.size() : plus + 1);
      if (a.size() > width - 1) a = a.substr(a.size() - (width - 1));
      int carry = 0;
      std::size_t k = 0;
      for (; k < a.size() || carry; ++k) {
        if (k >= width) break;
        const std::size_t at = width - 1 - k;
        const int v = (sum[at] - '0') + (k < a.size() ? a[a.size() - 1 - k] - '0' : 0) + carry;
        sum[at] = static_cast<char>('0' + v % 10);
        carry = v / 10;
      }
      if (k > len) len = k;
    }
    return {sum + width - len, len};
  }

  const bt::Layout& layout_;
  const SlipValues& slip_;
  std::array<Slot, bt::kMaxInputs> in_{};
  std::array<Slot, bt::kMaxDigits> dig_{};
  std::array<bool, bt::kMaxDigits> busy_{};
  const char* free_ = nullptr;
  std::size_t free_len_ = 0;
  string_view missing_;
};

std::size_t input_count(const bt::Layout& l) {
  std::size_t n = 0;
  while (n < bt::kMaxInputs && !l.inputs[n].name.empty()) ++n;
  return n;
}

// The inputs of a layout, for "it takes ...".
std::string input_names(const bt::Layout& l) {
  std::string t;
  for (std::size_t i = 0; i < input_count(l); ++i) t += (i ? ", " : "") + std::string(l.inputs[i].name);
  return t;
}

// The fallback of an input checks a given value when it is computed from
// the slip (a digit, whether it has an amount), not a constant or inputs.
bool computed_fallback(const bt::Layout& l, const bt::Input& in) {
  if (in.fallback.size() < 2 || in.fallback.front() != '{' || in.fallback.back() != '}') return false;
  const string_view name = in.fallback.substr(1, in.fallback.size() - 2);
  for (const bt::Digit& d : l.digits)
    if (!d.name.empty() && d.name == name) return true;
  return name == "amount_given";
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
bool some_known(Values& v, string_view t) {
  for (std::size_t i = t.find('{'); i != string_view::npos; i = t.find('{', i + 1)) {
    const std::size_t end = t.find_first_of(":}", i);
    const int at = v.input_index(t.substr(i + 1, end - i - 1));
    if (at >= 0 && v.input(static_cast<std::size_t>(at)).known) return true;
  }
  return false;
}

// A given input that its computed fallback contradicts: the problem, or "".
std::string fallback_problem(Values& v, const bt::Input& in, const SlipValues& slip) {
  const bt::Layout& l = v.layout();
  if (!computed_fallback(l, in)) return {};
  char text[64];
  Out o(text);
  const int at = v.input_index(in.name);
  if (at < 0 || !v.input(static_cast<std::size_t>(at)).known || !v.expand(in.fallback, o)) return {};
  const string_view is = v.input(static_cast<std::size_t>(at)).view(), should(text, o.size());
  if (is == should) return {};
  const string_view name = in.fallback.substr(1, in.fallback.size() - 2);
  if (name != "amount_given") return digit_problem(l, name, is, should);
  return digit_problem(l, in.name, is, should) +
         (slip.has_amount ? " (the slip has an amount)" : " (the slip has no amount)");
}

void put_printed(Values& v, korvel_bank_slip& out) {
  const bt::Layout& l = v.layout();
  Out o(out.our_number);
  if (!v.expand(l.our_number, o)) o.truncate(0);
  o.finish();
  Out b(out.beneficiary);
  if (!v.expand(l.beneficiary, b)) b.truncate(0);
  b.finish();
}

void put_fields(Values& v, korvel_bank_slip& out) {
  const bt::Layout& l = v.layout();
  out.field_count = 0;
  for (std::size_t i = 0; i < input_count(l) && out.field_count < KORVEL_BANK_MAX_FIELDS; ++i) {
    const Slot& s = v.input(i);
    if (!s.known) continue;
    korvel_bank_field& f = out.fields[out.field_count++];
    set(f.name, l.inputs[i].name);
    set(f.value, s.view());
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

bool is_slip_key(string_view k) {
  for (string_view s : kSlipKeys)
    if (k == s) return true;
  return false;
}

class Request {
 public:
  Request(const char* const* keys, const char* const* values, std::size_t n) : keys_(keys), values_(values), n_(n) {}
  std::size_t size() const { return n_; }
  string_view key(std::size_t i) const { return keys_ && keys_[i] ? string_view(keys_[i]) : string_view(); }
  string_view value(std::size_t i) const {
    return values_ && values_[i] ? string_view(values_[i]) : string_view();
  }
  // The value of a key; empty when it is not given (or given empty).
  string_view operator[](string_view k) const {
    for (std::size_t i = 0; i < n_; ++i)
      if (key(i) == k) return value(i);
    return {};
  }

 private:
  const char* const* keys_;
  const char* const* values_;
  std::size_t n_;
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
  const std::size_t longest = in.fit == bt::Fit::last ? in.longest : in.width;
  const bool fits = in.fit == bt::Fit::exact ? text.size() == in.width : text.size() <= longest;
  if (!fits) return refuse(std::to_string(text.size()));
  if (text.size() > in.width) text = text.substr(text.size() - in.width);
  char padded[kSlot];
  Out o(padded);
  for (std::size_t k = text.size(); k < in.width; ++k) o.put('0');
  o.append(text);
  if (!allowed_ok(in.allowed, string_view(padded, o.size()))) return refuse(in_quotes(text));
  slot.assign(string_view(padded, o.size()));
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
  const string_view named = r["layout"];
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

  for (std::size_t i = 0; i < n; ++i) {
    if (r.key(i).empty()) {
      problem("a key is missing (a null or empty name)");
      continue;
    }
    for (std::size_t j = 0; j < i; ++j)
      if (r.key(j) == r.key(i)) problem((Reason() << "the " << r.key(i) << " is given twice").str());
  }

  const string_view bank_code = r["bank"];
  const bt::Bank* bank = bt::bank_of(bank_code);
  SlipValues slip;
  const string_view due = r["due"];
  slip.has_due = !due.empty() && read_date(due, slip.due);
  slip.has_amount = false;
  for (char c : r["amount"]) slip.has_amount |= c >= '1' && c <= '9';

  char free[26];
  std::memset(free, '0', 25);
  free[25] = '\0';
  const bt::Layout* layout = nullptr;
  std::optional<Values> v;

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
      if (k.empty() || is_slip_key(k)) continue;
      if (layout && !bank_takes(std::span(layout, 1), k)) {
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
    for (std::size_t i = 0; i < inputs; ++i) {
      const bt::Input& in = layout->inputs[i];
      const string_view given = r[in.name];
      if (given.empty()) continue;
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
        if (v->expand(in.fallback, o)) {
          fit(*layout, in, string_view(text, o.size()), s, nullptr);
        } else if (const int part = v->input_index(v->missing()); part >= 0 && some_known(*v, in.fallback)) {
          // Made of inputs of which only some are given: the one missing.
          problem((Reason() << layout->phrase << " needs " << wanted(layout->inputs[part])).str());
        }
        v->forget_missing();
      } else if (std::string p = fallback_problem(*v, in, slip); !p.empty()) {
        problem(std::move(p));
      }
    }
    if (count == 0) {
      Out f(free);
      v->set_free(free, 0);
      bool ok = true;
      // The free field piece by piece, so that a digit over it sees what
      // is written before it.
      const string_view t = layout->free;
      for (std::size_t i = 0; i < t.size() && ok; ++i) {
        const std::size_t end = t[i] == '{' ? t.find('}', i) : i;
        ok = v->expand(t.substr(i, end - i + 1), f);
        v->set_free(free, f.size());
        i = end;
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
  const string_view currency = r["currency"];
  build_collection({bank ? bank->code : string_view("000"), currency.empty() ? string_view("9") : currency, due,
                    r["amount"], string_view(free, 25)},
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
    put_printed(*v, out);
    put_fields(*v, out);
  }
  return out.slip.valid != 0;
}


// ---- Reading ---------------------------------------------------------------------

namespace {

// A digit or slip value of the free field, where it stands.
struct Check {
  string_view name;
  unsigned char at, width;
};

std::size_t slip_value_width(string_view name) {
  return name == "due_julian" ? 4 : name == "due_ddmmyy" ? 6 : 1;
}

// The free field cut into the layout's inputs, and whether its constants
// and allowed values hold (shape) and its digits (digits). With emit, each
// failure is a problem of that slip.
struct Decoded {
  bool shape = true, digits = true;
};

Decoded decode(Values& v, const char* free, const SlipValues& slip, korvel_slip* emit) {
  const bt::Layout& l = v.layout();
  Decoded d;
  std::array<Check, 8> checks{};
  std::size_t n_checks = 0;
  const string_view t = l.free;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < t.size() && pos < 25; ++i) {
    if (t[i] != '{') {
      if (free[pos] != t[i]) {
        d.shape = false;
        if (emit)
          add_problem(*emit, (Reason() << "the free field's digit " << pos + 1 << " is " << free[pos] << "; "
                                       << l.phrase << " has " << t[i] << " there")
                                 .str());
      }
      ++pos;
      continue;
    }
    const std::size_t close = t.find('}', i);
    string_view ref = t.substr(i + 1, close - i - 1);
    i = close;
    std::size_t from = 0, count = 0;
    if (const std::size_t colon = ref.find(':'); colon != string_view::npos) {
      const string_view range = ref.substr(colon + 1);
      const std::size_t plus = range.find('+');
      for (char c : range.substr(0, plus)) from = 10 * from + static_cast<std::size_t>(c - '0');
      for (char c : range.substr(plus + 1)) count = 10 * count + static_cast<std::size_t>(c - '0');
      ref = ref.substr(0, colon);
    }
    std::size_t width;
    if (const int in = v.input_index(ref); in >= 0) {
      const bt::Input& input = l.inputs[in];
      width = count ? count : input.width;
      Slot& s = v.input(static_cast<std::size_t>(in));
      if (from + width <= kSlot - 1 && pos + width <= 25) std::memcpy(s.text + from, free + pos, width);
      s.len = input.width;
      s.known = true;
    } else if (const int dg = v.digit_index(ref); dg >= 0) {
      width = l.digits[dg].rule == bt::Rule::control ? 2 : 1;
      if (n_checks < checks.size()) checks[n_checks++] = {ref, static_cast<unsigned char>(pos), static_cast<unsigned char>(width)};
    } else {
      width = slip_value_width(ref);
      if (n_checks < checks.size()) checks[n_checks++] = {ref, static_cast<unsigned char>(pos), static_cast<unsigned char>(width)};
    }
    pos += width;
  }
  v.set_free(free, 25);

  const std::size_t inputs = input_count(l);
  for (std::size_t i = 0; i < inputs; ++i) {
    const bt::Input& in = l.inputs[i];
    Slot& s = v.input(i);
    if (!s.known) {
      // A word that names the layout: its only value.
      if (in.fit == bt::Fit::word && !in.optional) {
        const std::size_t bar = in.allowed.find('|');
        s.assign(in.allowed.substr(0, bar));
      }
      continue;
    }
    if (in.fit != bt::Fit::word && !allowed_ok(in.allowed, s.view())) {
      d.shape = false;
      if (emit)
        add_problem(*emit, (Reason() << "the free field's " << in.name << " is " << s.view() << "; " << l.phrase
                                     << " takes " << allowed_text(in.allowed))
                               .str());
    }
  }
  if (!d.shape && !emit) return d;

  for (std::size_t c = 0; c < n_checks; ++c) {
    const Check& k = checks[c];
    const string_view is(free + k.at, k.width);
    char text[64];
    Out o(text);
    const bool known = v.value(k.name, o);
    const string_view should(text, o.size());
    if (known && is == should) continue;
    d.digits = false;
    if (!emit) return d;
    if (!known && k.name.substr(0, 4) == "due_")
      add_problem(*emit, (Reason() << "the free field holds a due date (" << is << ") but the slip has none").str());
    else if (!known)
      add_problem(*emit, (Reason() << l.phrase << " cannot compute " << v.missing()).str());
    else if (v.digit_index(k.name) >= 0)
      add_problem(*emit, digit_problem(l, k.name, is, should));
    else
      add_problem(*emit, (Reason() << "the free field's due date is " << is << ", it should be " << should
                                   << " (the slip's due date)")
                             .str());
  }
  for (std::size_t i = 0; i < inputs; ++i) {
    std::string p = fallback_problem(v, l.inputs[i], slip);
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

  SlipValues slip;
  if (s.due_date[0]) {
    const string_view iso(s.due_date);
    slip.has_due = read_date(iso, slip.due);
  }
  for (const char* c = s.amount; *c; ++c) slip.has_amount |= *c >= '1' && *c <= '9';
  const char* free = s.free_field;

  const bt::Layout* chosen = nullptr;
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
  } else {
    std::array<const bt::Layout*, 8> fit{}, shaped{};
    std::size_t n_fit = 0, n_shaped = 0;
    bool current_fit = false, current_shaped = false;
    for (const bt::Layout& l : layouts) {
      Values v(l, slip);
      const Decoded d = decode(v, free, slip, nullptr);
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

  Values v(*chosen, slip);
  decode(v, free, slip, &s);
  set(out.layout, chosen->name);
  set(out.layouts, chosen->name);
  put_printed(v, out);
  put_fields(v, out);
  return s.valid != 0;
}

}  // namespace korvel::slip
