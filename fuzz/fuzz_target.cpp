// libFuzzer entry point: the input is the name of a function and its
// arguments, each after a NUL byte (missing ones are empty, extra bytes
// are dropped; a name that is no function ends the run of that input at
// once), or a first byte from 0xD8, which no name begins with: bytes from
// 0xF0 on pick the slip functions of the checked interface, 0xE8 to 0xEF
// its PIX functions, 0xE0 to 0xE7 its slips from a bank's account data,
// 0xD8 to 0xDF its bulk calls. The call goes through the harness,
// which places each argument in a block of exactly its size. A fault of
// the call (see check_call) aborts, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/catalogue.h"
#include "korvel.h"
#include "slip/bank_table.h"
#include "support/harness.h"

namespace {

struct Target {
  korvel_harness::ScratchDir scratch;  // before any call: the file names of the policy live here
  std::vector<void*> fns;              // by catalogue position; null where not exported

  Target() {
    korvel_harness::install_answering_box(RTLD_DEFAULT);
    for (const auto& e : korvel::catalogue())
      fns.push_back(korvel_harness::resolve(RTLD_DEFAULT, e.name,
                                            reinterpret_cast<const void*>(&korvel::catalogue)));
  }
};

// The slip functions on arbitrary text: a typed line or barcode to read,
// the five parts of a slip to build, a CPF or CNPJ. Each must fill its
// struct with terminated texts and agree with itself.
void fuzz_slips(std::uint8_t which, std::string_view rest) {
  const std::string text(rest);  // a block of exactly its size, and a terminator
  auto terminated = [](const char* f, std::size_t n) {
    if (std::memchr(f, 0, n) == nullptr) std::abort();
  };
  auto check_slip = [&](const korvel_slip& s, int status) {
    if ((status == KORVEL_OK) != (s.valid == 1)) std::abort();
    if (s.problem_count < 0 || s.problem_count > KORVEL_SLIP_MAX_PROBLEMS) std::abort();
    if (s.valid && s.problem_count != 0) std::abort();
    for (int i = 0; i < s.problem_count; ++i) terminated(s.problems[i], sizeof s.problems[i]);
    terminated(s.barcode, sizeof s.barcode);
    terminated(s.typed_line, sizeof s.typed_line);
    terminated(s.printed_line, sizeof s.printed_line);
    terminated(s.due_date, sizeof s.due_date);
    terminated(s.amount, sizeof s.amount);
  };
  korvel_session* session = korvel_session_new();
  auto slip = std::make_unique<korvel_slip>();
  switch (which % 3) {
    case 0: {
      const int status = korvel_slip_read(session, text.c_str(), "15/03/2026", slip.get());
      check_slip(*slip, status);
      // A slip read whole reads the same from its barcode.
      if (slip->kind != KORVEL_SLIP_NONE) {
        const std::string barcode = slip->barcode;
        auto again = std::make_unique<korvel_slip>();
        korvel_slip_read(session, barcode.c_str(), "15/03/2026", again.get());
        if (std::string(again->barcode) != barcode) std::abort();
      }
      break;
    }
    case 1: {
      std::vector<std::string> parts;
      std::size_t at = 0;
      for (int i = 0; i < 5; ++i) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        parts.push_back(at < text.size() ? text.substr(at, end - at) : std::string());
        at = end + 1;
      }
      int status = korvel_slip_build(session, parts[0].c_str(), parts[1].c_str(), parts[2].c_str(),
                                     parts[3].c_str(), parts[4].c_str(), slip.get());
      check_slip(*slip, status);
      status = korvel_utility_build(session, parts[0].c_str(), parts[1].c_str(), parts[2].c_str(),
                                    parts[3].c_str(), parts[4].c_str(), slip.get());
      check_slip(*slip, status);
      // What builds reads back valid.
      if (status == KORVEL_OK) {
        const std::string line = slip->typed_line;
        if (korvel_slip_read(session, line.c_str(), "15/03/2026", slip.get()) != KORVEL_OK) std::abort();
      }
      break;
    }
    default: {
      korvel_tax_id id;
      for (auto fn : {korvel_cpf_check, korvel_cnpj_check, korvel_cpf_complete, korvel_cnpj_complete}) {
        const int status = fn(session, text.c_str(), &id);
        if ((status == KORVEL_OK) != (id.valid == 1)) std::abort();
        terminated(id.number, sizeof id.number);
        terminated(id.formatted, sizeof id.formatted);
      }
      break;
    }
  }
  korvel_session_free(session);
}

// The PIX functions on arbitrary text: a payload to read (its fields in
// any order), or the fields of one to build. Whatever reads valid with
// ASCII texts builds again from its fields, and whatever builds reads
// back valid to the same fields, as a payload writes them.
void fuzz_pix(std::uint8_t which, std::string_view rest) {
  const std::string text(rest);
  korvel_session* session = korvel_session_new();
  auto terminated = [](const char* f, std::size_t n) {
    if (std::memchr(f, 0, n) == nullptr) std::abort();
  };
  auto check = [&](const korvel_pix& p, int status) {
    if ((status == KORVEL_OK) != (p.valid == 1)) std::abort();
    if (p.problem_count < 0 || p.problem_count > KORVEL_PIX_MAX_PROBLEMS) std::abort();
    if (p.valid != (p.problem_count == 0)) std::abort();
    for (int i = 0; i < p.problem_count; ++i) terminated(p.problems[i], sizeof p.problems[i]);
    for (const char* f : {p.key, p.url, p.description, p.amount, p.name, p.city, p.txid})
      terminated(f, KORVEL_PIX_FIELD_SIZE);
    if (p.extra_field_count < 0 || p.extra_field_count > KORVEL_PIX_MAX_EXTRA) std::abort();
    for (int i = 0; i < p.extra_field_count; ++i) {
      terminated(p.extra_fields[i].id, sizeof p.extra_fields[i].id);
      terminated(p.extra_fields[i].value, sizeof p.extra_fields[i].value);
    }
    terminated(p.crc, sizeof p.crc);
    terminated(p.crc_computed, sizeof p.crc_computed);
  };
  // The amount as a build writes it: no leading zeros, two decimals.
  auto written_amount = [](std::string a) {
    if (a.empty()) return a;
    if (a.find('.') == std::string::npos) a += ".";
    while (a.size() - a.find('.') < 3) a += "0";
    while (a[0] == '0' && a[1] != '.') a.erase(0, 1);
    return a;
  };
  auto lower = [](std::string k) {
    for (char& c : k) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return k;
  };
  auto same_fields = [&](const korvel_pix& a, const korvel_pix& b) {
    for (auto f : {&korvel_pix::url, &korvel_pix::description, &korvel_pix::name, &korvel_pix::city,
                   &korvel_pix::txid})
      if (std::strcmp(a.*f, b.*f) != 0) std::abort();
    const bool cased = a.key_kind == KORVEL_PIX_KEY_EMAIL || a.key_kind == KORVEL_PIX_KEY_RANDOM;
    if ((cased ? lower(a.key) : std::string(a.key)) != b.key) std::abort();
    if (written_amount(a.amount) != b.amount) std::abort();
    if (a.once != b.once || a.key_kind != b.key_kind || a.dynamic != b.dynamic) std::abort();
  };
  auto ascii = [](const char* t) {
    for (; *t; ++t)
      if (static_cast<unsigned char>(*t) >= 0x80) return false;
    return true;
  };
  auto first = std::make_unique<korvel_pix>(), again = std::make_unique<korvel_pix>();
  char payload[KORVEL_PIX_PAYLOAD_SIZE];
  size_t len = 0;
  if (which % 2 == 0) {
    const int status = korvel_pix_read(session, text.c_str(), first.get());
    check(*first, status);
    if (status == KORVEL_OK && ascii(first->name) && ascii(first->city) && ascii(first->description)) {
      const korvel_pix& p = *first;
      auto opt = [](const char* f) { return f[0] ? f : nullptr; };
      const korvel_pix_request q{opt(p.key),  opt(p.url),  p.name,           p.city,
                                 opt(p.amount), opt(p.txid), opt(p.description), p.once};
      if (korvel_pix_build(session, &q, payload, sizeof payload, &len) != KORVEL_OK) std::abort();
      check(*again, korvel_pix_read(session, payload, again.get()));
      if (!again->valid) std::abort();
      same_fields(p, *again);
    }
  } else {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (int i = 0; i < 7; ++i) {
      const std::size_t end = std::min(text.find('\0', at), text.size());
      parts.push_back(at < text.size() ? text.substr(at, end - at) : std::string());
      at = end + 1;
    }
    auto opt = [](const std::string& v) { return v.empty() ? nullptr : v.c_str(); };
    const korvel_pix_request q{opt(parts[0]), opt(parts[1]), parts[2].c_str(), parts[3].c_str(),
                               opt(parts[4]), opt(parts[5]), opt(parts[6]),     which / 2 % 2};
    const int status = korvel_pix_build(session, &q, payload, sizeof payload, &len);
    if (status == KORVEL_OK) {
      if (std::strlen(payload) != len) std::abort();
      check(*first, korvel_pix_read(session, payload, first.get()));
      if (!first->valid) std::abort();
    } else if (status != KORVEL_REFUSED) {
      std::abort();
    }
  }
  korvel_session_free(session);
}

// A slip from a bank's account data: the next byte picks a layout of the
// banks' table, the rest are its inputs' texts in turn, each after a NUL
// (a shorter run leaves the last inputs out). Whatever builds reads back
// valid, to the same inputs with the layout named and valid without it.
void fuzz_banks(std::string_view rest) {
  namespace bt = korvel::slip::banks;
  if (rest.empty()) return;
  const auto layouts = bt::layout_list();
  const bt::Layout& l = layouts[static_cast<unsigned char>(rest[0]) % layouts.size()];
  rest.remove_prefix(1);
  std::vector<std::string> keys{"bank", "layout", "due", "amount"};
  std::vector<std::string> values{std::string(l.bank), std::string(l.name), "15/03/2026", "100.00"};
  for (const bt::Input& in : l.inputs) {
    if (in.name.empty() || rest.empty()) continue;
    const std::size_t end = std::min(rest.find('\0'), rest.size());
    keys.emplace_back(in.name);
    values.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
  }
  std::vector<const char*> k, v;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    k.push_back(keys[i].c_str());
    v.push_back(values[i].c_str());
  }
  auto terminated = [](const char* f, std::size_t n) {
    if (std::memchr(f, 0, n) == nullptr) std::abort();
  };
  auto check = [&](const korvel_bank_slip& b, int status) {
    if ((status == KORVEL_OK) != (b.slip.valid == 1)) std::abort();
    if (b.slip.problem_count < 0 || b.slip.problem_count > KORVEL_SLIP_MAX_PROBLEMS) std::abort();
    if (b.field_count < 0 || b.field_count > KORVEL_BANK_MAX_FIELDS) std::abort();
    for (int i = 0; i < b.slip.problem_count; ++i) terminated(b.slip.problems[i], KORVEL_SLIP_PROBLEM_SIZE);
    for (int i = 0; i < b.field_count; ++i) terminated(b.fields[i].value, KORVEL_BANK_VALUE_SIZE);
    terminated(b.layout, sizeof b.layout);
    terminated(b.layouts, sizeof b.layouts);
    terminated(b.our_number, sizeof b.our_number);
    terminated(b.beneficiary, sizeof b.beneficiary);
  };
  korvel_session* session = korvel_session_new();
  auto built = std::make_unique<korvel_bank_slip>(), back = std::make_unique<korvel_bank_slip>();
  const int status = korvel_bank_slip_build(session, k.data(), v.data(), k.size(), built.get());
  check(*built, status);
  if (status == KORVEL_OK) {
    const std::string line = built->slip.typed_line;
    const std::string name(l.name);
    if (korvel_bank_slip_read(session, line.c_str(), "15/03/2026", name.c_str(), back.get()) != KORVEL_OK) std::abort();
    check(*back, KORVEL_OK);
    if (std::strcmp(back->our_number, built->our_number) != 0 && back->our_number[0]) std::abort();
    for (int i = 0; i < back->field_count; ++i) {
      bool same = false;
      for (int j = 0; j < built->field_count; ++j)
        same |= std::strcmp(back->fields[i].name, built->fields[j].name) == 0 &&
                std::strcmp(back->fields[i].value, built->fields[j].value) == 0;
      if (!same) std::abort();
    }
    const int found = korvel_bank_slip_read(session, line.c_str(), "15/03/2026", nullptr, back.get());
    check(*back, found);
    if (found != KORVEL_OK) std::abort();
  } else if (status != KORVEL_REFUSED) {
    std::abort();
  }
  korvel_session_free(session);
}

// The bulk calls on arbitrary texts: the next byte picks a function that
// keeps no state, neither stops the process nor sets it up, and has no
// argument the harness must fix (a wait, a file's name), the rest
// are the items' texts packed back to back, as korvel_call_packed takes
// them, the last perhaps cut short. Both bulk calls must answer each item
// as a single call does, and read nothing past the texts.
void fuzz_bulk(std::string_view rest) {
  if (rest.empty()) return;
  static const std::vector<const korvel::CatalogueEntry*> callable = [] {
    std::vector<const korvel::CatalogueEntry*> out;
    for (const auto& e : korvel::catalogue())
      if (e.independent_calls() && e.family != "services" &&
          std::none_of(korvel_harness::kPolicy.begin(), korvel_harness::kPolicy.end(),
                       [&](const korvel_harness::ArgPolicy& p) { return p.name == e.name; }))
        out.push_back(&e);
    return out;
  }();
  const korvel::CatalogueEntry& e = *callable[static_cast<unsigned char>(rest[0]) % callable.size()];
  rest.remove_prefix(1);
  const std::string name(e.name);
  const std::size_t nargs = static_cast<std::size_t>(e.count);
  // The texts in a block of exactly their size, so a read past them is caught.
  std::unique_ptr<char[]> packed(new char[rest.size() ? rest.size() : 1]);
  std::memcpy(packed.get(), rest.data(), rest.size());
  std::vector<std::string> texts;
  for (std::size_t at = 0; at < rest.size();) {
    const std::size_t end = rest.find('\0', at);
    if (end == std::string_view::npos) break;  // the cut text: not an item's
    texts.emplace_back(rest.substr(at, end - at));
    at = end + 1;
  }
  const std::size_t whole = nargs ? texts.size() / nargs : std::min<std::size_t>(texts.size(), 8);
  const std::size_t n_items = whole + (nargs && rest.size() > 0 ? 1 : 0);  // one more than the texts hold
  std::vector<const char*> pointers;
  for (std::size_t i = 0; i < whole * nargs; ++i) pointers.push_back(texts[i].c_str());

  korvel_session* bulk = korvel_session_new();
  korvel_session* single = korvel_session_new();
  std::vector<char> out(16 * 1024);
  std::vector<size_t> offsets(n_items + 1);
  std::vector<int> statuses(n_items);
  size_t done = 0;
  const int packed_status = korvel_call_packed(bulk, name.c_str(), nargs, packed.get(), rest.size(), n_items,
                                               out.data(), out.size(), offsets.data(), statuses.data(), &done);
  if (done > n_items || (packed_status == KORVEL_OK && done != n_items)) std::abort();
  if (n_items > whole && packed_status == KORVEL_OK) std::abort();  // the cut item has no texts
  char answer[KORVEL_ANSWER_MAX + 1];
  for (std::size_t i = 0; i < done && i < whole; ++i) {
    size_t len = 0;
    const int status = korvel_call(single, name.c_str(), pointers.data() + i * nargs, nargs, answer,
                                   sizeof answer, &len);
    const bool none = status == KORVEL_NULL_ANSWER || status == KORVEL_WRONG_ARG_COUNT;
    if (statuses[i] != status) std::abort();
    if (offsets[i + 1] < offsets[i] + 1 || offsets[i + 1] > out.size()) std::abort();
    const std::string_view got(out.data() + offsets[i], offsets[i + 1] - offsets[i] - 1);
    if (got != (none ? std::string_view() : std::string_view(answer, len))) std::abort();
  }
  // The same items through pointers answer the same.
  if (whole > 0) {
    std::vector<char> again(out.size());
    std::vector<size_t> offsets2(whole + 1);
    std::vector<int> statuses2(whole);
    size_t done2 = 0;
    korvel_call_many(bulk, name.c_str(), nargs, pointers.data(), whole, again.data(), again.size(),
                     offsets2.data(), statuses2.data(), &done2);
    const std::size_t both = std::min<std::size_t>(done, done2);
    for (std::size_t i = 0; i < both; ++i)
      if (statuses2[i] != statuses[i] || offsets2[i + 1] != offsets[i + 1] ||
          std::memcmp(again.data() + offsets2[i], out.data() + offsets[i], offsets[i + 1] - offsets[i]) != 0)
        std::abort();
  }
  korvel_session_free(single);
  korvel_session_free(bulk);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Target target;
  if (size == 0) return 0;
  if (data[0] >= 0xD8 && data[0] < 0xE0) {
    fuzz_bulk(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  if (data[0] >= 0xE0 && data[0] < 0xE8) {
    fuzz_banks(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  if (data[0] >= 0xE8 && data[0] < 0xF0) {
    fuzz_pix(static_cast<std::uint8_t>(data[0] - 0xE8),
             std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  if (data[0] >= 0xF0) {
    fuzz_slips(static_cast<std::uint8_t>(data[0] - 0xF0),
               std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  korvel_harness::Seed seed =
      korvel_harness::read_seed(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!seed.entry) return 0;
  const auto& entry = *seed.entry;
  void* fn = target.fns[static_cast<std::size_t>(&entry - korvel::catalogue().data())];
  if (!fn) return 0;

  auto args = korvel_harness::prepare(entry.name, seed.args);
  const char* answer = korvel_harness::invoke(fn, args);
  std::string fault = korvel_harness::check_call(entry.name, fn, args, answer);
  if (!fault.empty()) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(entry.name.size()), entry.name.data(),
                 fault.c_str());
    std::abort();
  }
  return 0;
}
