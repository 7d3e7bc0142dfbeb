// Reading and checking a slip's typed line beside one WMOD10 call on its
// 47 digits: the reading checks three modulus-10 field digits and the
// modulus-11 general digit, places the due date, writes the amount, the
// barcode, the printed line and the font text, so a few passes over the
// digits is what it should cost. Both are called through the library
// loaded by name, with the typed line as a paste gives it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>
#include <utility>
#include <vector>

#include "compare.h"
#include "korvel.h"
#include "slip/bank_table.h"

namespace {

using SessionNew = korvel_session* (*)();
using SessionFree = void (*)(korvel_session*);
using SlipRead = int (*)(korvel_session*, const char*, const char*, korvel_slip*);
using Wmod10 = const char* (*)(const char*);

const std::string kPrinted = "23793.38128 60000.000004 00000.000042 2 13860000012345";
const std::string kDigits = "23793381286000000000400000000042213860000012345";
// The same line as a paste may give it: blanks for dots, fields on lines.
const std::string kPasted = "23793 38128\n60000 000004\n00000 000042\n2 13860000012345";

template <class Fn>
Fn find(benchmark::State& state, const char* name) {
  auto fn = reinterpret_cast<Fn>(dlsym(korvel_bench::library(), name));
  if (!fn) state.SkipWithError((std::string(name) + " is not exported").c_str());
  return fn;
}

// A session of the library's for one benchmark, freed after it; false
// (the benchmark skipped) when the library has no checked interface.
class Session {
 public:
  explicit Session(benchmark::State& state)
      : make_(find<SessionNew>(state, "korvel_session_new")),
        release_(find<SessionFree>(state, "korvel_session_free")),
        s_(make_ && release_ ? make_() : nullptr) {}
  ~Session() {
    if (s_) release_(s_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  explicit operator bool() const { return s_ != nullptr; }
  korvel_session* get() const { return s_; }

 private:
  SessionNew make_;
  SessionFree release_;
  korvel_session* s_;
};

void slip_read(benchmark::State& state, const std::string* text, const char* ref) {
  auto fn = find<SlipRead>(state, "korvel_slip_read");
  Session session(state);
  if (!fn || !session) return;
  korvel_session* s = session.get();
  korvel_slip slip;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, text->c_str(), ref, &slip));
    benchmark::ClobberMemory();
  }
  if (!slip.valid) state.SkipWithError(slip.problems[0]);
}

// A line that must fail: the price of saying why, and of the mend search
// for a typed line that fails.
void slip_read_failing(benchmark::State& state, const std::string* text) {
  auto fn = find<SlipRead>(state, "korvel_slip_read");
  Session session(state);
  if (!fn || !session) return;
  korvel_session* s = session.get();
  korvel_slip slip;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, text->c_str(), "15/03/2026", &slip));
    benchmark::ClobberMemory();
  }
  if (slip.valid) state.SkipWithError("the spoilt line read valid");
}

using TaxCheck = int (*)(korvel_session*, const char*, korvel_tax_id*);

void tax_check(benchmark::State& state, const char* name, const char* text, bool valid) {
  auto fn = find<TaxCheck>(state, name);
  Session session(state);
  if (!fn || !session) return;
  korvel_session* s = session.get();
  korvel_tax_id id;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, text, &id));
    benchmark::ClobberMemory();
  }
  if (id.valid != (valid ? 1 : 0)) state.SkipWithError("the number did not read as it should");
}

// The typed line spoilt: a wrong last digit (the amount's, so only the
// general digit fails), a wrong field digit, a wrong general digit, a
// stray letter, a digit short; and one of a utility slip's.
const std::string kSpoiltAmount = "23793381286000000000400000000042213860000012346";
const std::string kSpoiltField = "23793381276000000000400000000042213860000012345";
const std::string kSpoiltGeneral = "23793381286000000000400000000042313860000012345";
const std::string kStray = "23793.38128 60000.000004 00000.000042 2 1386000001234x";
const std::string kShort = "2379338128600000000040000000004221386000001234";
const std::string kSpoiltUtility = "868200000004566700481006018097565736130015896365";

void wmod10(benchmark::State& state) {
  auto fn = reinterpret_cast<Wmod10>(dlsym(korvel_bench::library(), "WMOD10"));
  if (!fn) {
    state.SkipWithError("WMOD10 is not exported");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(kDigits.c_str()));
    benchmark::ClobberMemory();
  }
}

// A slip from a bank's account data beside the same slip from its ready
// free field: the bank's table lays out the inputs and computes their
// digits, then the slip is built as from the free field; and reading it
// back into the bank's fields beside the plain reading.
using SlipBuild = int (*)(korvel_session*, const char*, const char*, const char*, const char*,
                          const char*, korvel_slip*);
using BankBuild = int (*)(korvel_session*, const char* const*, const char* const*, size_t, korvel_bank_slip*);
using BankRead = int (*)(korvel_session*, const char*, const char*, const char*, korvel_bank_slip*);

namespace bt = korvel::slip::banks;

// One layout's request, derived from the table: each input it needs a
// value of its width and allowed set (inputs with a fallback take it),
// the same due date and amount for all; then, from one build, the free
// field and the typed line the plain calls are given.
struct LayoutCase {
  std::string label;  // "341 standard"
  std::vector<std::string> keys, values;
  std::vector<const char*> key_ptrs, value_ptrs;
  std::string free, line;
  // The layout the reading names: none, unless its digits also fit
  // another layout (then a host must name it to get the fields).
  std::string read_as;
  bool ready = false;
};

std::string digits_of(std::size_t n) {
  std::string t;
  for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('1' + (i % 9));
  return t;
}

// The first of "a|b|lo-hi" (a range's low end); for "!a|b" a text of the
// width none of them.
std::string value_of(const bt::Input& in) {
  if (in.fit == bt::Fit::word) return std::string(in.allowed.substr(0, in.allowed.find('|')));
  std::string v = digits_of(in.fit == bt::Fit::last ? in.longest : in.width);
  std::string_view a = in.allowed;
  if (a.empty() || a[0] == '!') return v;
  a = a.substr(0, a.find('|'));
  return std::string(a.substr(0, a.find('-')));
}

std::vector<LayoutCase>& layout_cases() {
  static std::vector<LayoutCase> cases = [] {
    std::vector<LayoutCase> v;
    for (const bt::Layout& l : bt::layout_list()) {
      LayoutCase c;
      c.label = std::string(l.bank) + " " + std::string(l.name);
      auto add = [&c](std::string k, std::string val) {
        c.keys.push_back(std::move(k));
        c.values.push_back(std::move(val));
      };
      add("bank", std::string(l.bank));
      add("layout", std::string(l.name));
      for (const bt::Input& in : l.inputs)
        if (!in.name.empty() && in.fallback.empty()) add(std::string(in.name), value_of(in));
      add("due", "15/08/2025");
      add("amount", "1234.56");
      for (std::size_t i = 0; i < c.keys.size(); ++i) {
        c.key_ptrs.push_back(c.keys[i].c_str());
        c.value_ptrs.push_back(c.values[i].c_str());
      }
      v.push_back(std::move(c));
    }
    return v;
  }();
  return cases;
}

// Builds the case once for the free field and typed line; false (the
// benchmark skipped) when the table's request does not build.
bool prepare(benchmark::State& state, korvel_session* s, LayoutCase& c) {
  if (c.ready) return true;
  auto fn = find<BankBuild>(state, "korvel_bank_slip_build");
  if (!fn) return false;
  korvel_bank_slip b;
  fn(s, c.key_ptrs.data(), c.value_ptrs.data(), c.keys.size(), &b);
  if (!b.slip.valid) {
    state.SkipWithError((c.label + ": " + b.slip.problems[0]).c_str());
    return false;
  }
  c.free = b.slip.free_field;
  c.line = b.slip.printed_line;
  if (auto read = find<BankRead>(state, "korvel_bank_slip_read")) {
    read(s, c.line.c_str(), "15/03/2026", nullptr, &b);
    if (c.values[1] != b.layout) c.read_as = c.values[1];
  }
  c.ready = true;
  return true;
}

void layout_build_free(benchmark::State& state, LayoutCase* c) {
  auto fn = find<SlipBuild>(state, "korvel_slip_build");
  Session session(state);
  if (!fn || !session || !prepare(state, session.get(), *c)) return;
  korvel_session* s = session.get();
  const char* bank = c->values[0].c_str();
  korvel_slip slip;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, bank, "9", "15/08/2025", "1234.56", c->free.c_str(), &slip));
    benchmark::ClobberMemory();
  }
  if (!slip.valid) state.SkipWithError(slip.problems[0]);
}

void layout_build(benchmark::State& state, LayoutCase* c) {
  auto fn = find<BankBuild>(state, "korvel_bank_slip_build");
  Session session(state);
  if (!fn || !session || !prepare(state, session.get(), *c)) return;
  korvel_session* s = session.get();
  korvel_bank_slip b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, c->key_ptrs.data(), c->value_ptrs.data(), c->keys.size(), &b));
    benchmark::ClobberMemory();
  }
  if (!b.slip.valid) state.SkipWithError(b.slip.problems[0]);
}

void layout_read_plain(benchmark::State& state, LayoutCase* c) {
  auto fn = find<SlipRead>(state, "korvel_slip_read");
  Session session(state);
  if (!fn || !session || !prepare(state, session.get(), *c)) return;
  korvel_session* s = session.get();
  korvel_slip slip;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, c->line.c_str(), "15/03/2026", &slip));
    benchmark::ClobberMemory();
  }
  if (!slip.valid) state.SkipWithError(slip.problems[0]);
}

// Read as a host reads it, no layout named (the layout found) unless the
// digits fit several.
void layout_read(benchmark::State& state, LayoutCase* c) {
  auto fn = find<BankRead>(state, "korvel_bank_slip_read");
  Session session(state);
  if (!fn || !session || !prepare(state, session.get(), *c)) return;
  korvel_session* s = session.get();
  const char* layout = c->read_as.empty() ? nullptr : c->read_as.c_str();
  korvel_bank_slip b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, c->line.c_str(), "15/03/2026", layout, &b));
    benchmark::ClobberMemory();
  }
  if (!b.slip.valid) state.SkipWithError(b.slip.problems[0]);
  if (!c->read_as.empty()) state.SetLabel("layout named");
}

const bool registered = [] {
  const std::string base = "WMOD10 (47 digits)";
  const std::string with_ref = "korvel_slip_read (typed line, --ref given)";
  const std::string today = "korvel_slip_read (typed line, today)";
  const std::string pasted = "korvel_slip_read (typed line pasted on lines, --ref given)";
  benchmark::RegisterBenchmark(base.c_str(), wmod10)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(with_ref.c_str(), slip_read, &kPrinted, "15/03/2026")->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(today.c_str(), slip_read, &kPrinted, nullptr)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(pasted.c_str(), slip_read, &kPasted, "15/03/2026")->Unit(benchmark::kNanosecond);
  for (const std::string* row : {&with_ref, &today, &pasted}) korvel_bench::extra_ratio_rows().push_back({*row, base});

  static const std::pair<std::string, const std::string*> spoilt[] = {
      {"korvel_slip_read (typed line, wrong last digit)", &kSpoiltAmount},
      {"korvel_slip_read (typed line, wrong field digit)", &kSpoiltField},
      {"korvel_slip_read (typed line, wrong general digit)", &kSpoiltGeneral},
      {"korvel_slip_read (typed line, a letter)", &kStray},
      {"korvel_slip_read (typed line, a digit short)", &kShort},
      {"korvel_slip_read (utility typed line, wrong last digit)", &kSpoiltUtility},
  };
  for (const auto& [row, text] : spoilt)
    benchmark::RegisterBenchmark(row.c_str(), slip_read_failing, text)->Unit(benchmark::kNanosecond);
  const struct {
    const char *row, *fn, *text;
    bool valid;
  } tax[] = {
      {"korvel_cpf_check (valid)", "korvel_cpf_check", "529.982.247-25", true},
      {"korvel_cpf_check (wrong last digit)", "korvel_cpf_check", "529.982.247-26", false},
      {"korvel_cnpj_check (valid)", "korvel_cnpj_check", "11.222.333/0001-81", true},
      {"korvel_cnpj_check (wrong last digit)", "korvel_cnpj_check", "11.222.333/0001-82", false},
  };
  for (const auto& t : tax)
    benchmark::RegisterBenchmark(t.row, tax_check, t.fn, t.text, t.valid)->Unit(benchmark::kNanosecond);

  // Each layout of the banks' table: the build from account data beside the
  // build from the free field it makes, the reading into the bank's fields
  // beside the plain reading of the same line (the table of ratios).
  for (LayoutCase& c : layout_cases()) {
    const std::string from_free = "korvel_slip_build (" + c.label + ", ready free field)";
    const std::string from_data = "korvel_bank_slip_build (" + c.label + ", account data)";
    const std::string plain_read = "korvel_slip_read (" + c.label + " typed line)";
    const std::string bank_fields = "korvel_bank_slip_read (" + c.label + " into its fields)";
    benchmark::RegisterBenchmark(from_free.c_str(), layout_build_free, &c)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(from_data.c_str(), layout_build, &c)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(plain_read.c_str(), layout_read_plain, &c)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(bank_fields.c_str(), layout_read, &c)->Unit(benchmark::kNanosecond);
    korvel_bench::extra_ratio_rows().push_back({from_data, from_free});
    korvel_bench::extra_ratio_rows().push_back({bank_fields, plain_read});
  }
  return true;
}();

}  // namespace
