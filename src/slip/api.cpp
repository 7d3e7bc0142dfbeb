// The slip family's functions of the checked interface: the caller's
// struct filled, a status answered and the reason kept on the session.
#include <cstring>
#include <string>
#include <string_view>

#include "api/entry.h"
#include "frame/out.h"
#include "frame/reason.h"
#include "frame/session.h"
#include "slip/slips.h"
#include "slip/tax_ids.h"

namespace korvel::slip {
namespace {

using api::Entry;
using api::enter;
using api::text_of;

// N is deduced from the array itself, so the write is bounded by the field's real size. A field
// must therefore be passed as a char array: a char pointer does not compile here, which stops a
// length from being lost on the way.
template <std::size_t N>
void set(char (&field)[N], std::string_view text) {
  Out(field).append(text).finish();
}

// The struct is filled before the status is chosen, so a refused number still hands back whatever
// the engine put in its text fields, with valid at 0 beside them. Only the refusal passes
// id.reason on; a valid id answers ok.
int tax_status(Entry& e, const TaxId& id, korvel_tax_id* out) {
  out->valid = id.valid ? 1 : 0;
  set(out->number, id.number);
  set(out->formatted, id.formatted);
  set(out->check_digits, id.check_digits);
  if (id.valid) return e.ok();
  return e.fail(KORVEL_REFUSED, id.reason);
}

}  // namespace
}  // namespace korvel::slip

namespace ks = korvel::slip;

KORVEL32_API int korvel_slip_build(korvel_session* s, const char* bank, const char* currency,
                                   const char* due_date, const char* amount,
                                   const char* free_field, korvel_slip* out) {
  return ks::enter(s, "korvel_slip_build", [&](ks::Entry& e) {
    // This test has to come first: the builder takes *out by reference, so a null pointer must be
    // turned away before it is dereferenced.
    if (!out) return e.no_struct();
    ks::build_collection({ks::text_of(bank), ks::text_of(currency), ks::text_of(due_date),
                          ks::text_of(amount), ks::text_of(free_field)},
                         *out);
    // The status is drawn from the struct just filled, so the build must have run by now, and the
    // caller's struct and the returned status describe the same result.
    return e.problems(*out);
  });
}

KORVEL32_API int korvel_utility_build(korvel_session* s, const char* segment,
                                      const char* value_kind, const char* value,
                                      const char* company, const char* free_field,
                                      korvel_slip* out) {
  return ks::enter(s, "korvel_utility_build", [&](ks::Entry& e) {
    if (!out) return e.no_struct();
    ks::build_utility({ks::text_of(segment), ks::text_of(value_kind), ks::text_of(value),
                       ks::text_of(company), ks::text_of(free_field)},
                      *out);
    return e.problems(*out);
  });
}

// The reference date is settled before the text is looked at. An empty ref_date means today by the
// clock; a given one must parse. If neither yields a date the text is not read at all, and the
// date is the one problem reported.
KORVEL32_API int korvel_slip_read(korvel_session* s, const char* text, const char* ref_date,
                                  korvel_slip* out) {
  return ks::enter(s, "korvel_slip_read", [&](ks::Entry& e) {
    if (!out) return e.no_struct();
    ks::Date ref;
    const std::string_view r = ks::text_of(ref_date);
    // The condition is true when no date was obtained, by whichever road was taken. e.state() can
    // be null, so the slip part's address is formed only when there is a state; otherwise today
    // gets a null pointer.
    if (r.empty() ? !ks::today(ref, e.state() ? &e.state()->slip : nullptr) : !ks::read_date(r, ref)) {
      // The reader that fills the struct is skipped on this path, so the struct would still hold
      // the caller's old bytes. Clearing must come before the problem is written, or it would wipe
      // it.
      std::memset(out, 0, sizeof *out);
      const std::string why =
          r.empty() ? std::string("the clock gave no date for today; give the reference date")
                    : (korvel::Reason() << "the reference date " << korvel::quoted(r)
                                        << " is not a date (DD/MM/YYYY or YYYY-MM-DD)")
                          .str();
      ks::set(out->problems[0], why);
      out->problem_count = 1;
      // A clock that fails is the system's fault and a date that does not parse is the caller's,
      // hence two statuses for one exit.
      return e.fail(r.empty() ? KORVEL_SYSTEM_FAILURE : KORVEL_OUT_OF_BOUNDS, why);
    }
    ks::read(ks::text_of(text), ref, *out);
    // An empty mend is known by its first byte being zero. Only an invalid slip with a mend goes
    // on to the joined text below.
    if (out->valid || !out->mend[0]) return e.problems(*out);
    // The mend, when one was sought, after the problems it mends: on the
    // stack, with room for every problem and the mend whole.
    char joined[KORVEL_SLIP_MAX_PROBLEMS * (KORVEL_SLIP_PROBLEM_SIZE + 2) + KORVEL_SLIP_PROBLEM_SIZE];
    // With n problems there are n - 1 separators between them and one before the mend, n in all:
    // that is the + 2 on each problem's share of the buffer.
    korvel::Out why(joined);
    for (int i = 0; i < out->problem_count; ++i) why.append(i ? "; " : "").append(out->problems[i]);
    why.append("; ").append(out->mend);
    // The text is not closed with finish(), so its length is taken from size() and not from a
    // terminator.
    return e.fail(KORVEL_REFUSED, std::string_view(joined, why.size()));
  });
}

// NAME serves both as the exported function and, through #NAME, as the text given to enter, so the
// two cannot drift apart. ENGINE is looked up in korvel::slip and must return something tax_status
// accepts as a TaxId.
#define KORVEL_TAX_ID(NAME, ENGINE)                                               \
  KORVEL32_API int NAME(korvel_session* s, const char* text, korvel_tax_id* out) { \
    return ks::enter(s, #NAME, [&](ks::Entry& e) {                                \
      if (!out) return e.no_struct();                                             \
      return ks::tax_status(e, ks::ENGINE(ks::text_of(text)), out);               \
    });                                                                           \
  }

// The checks take the direct road for a valid number, the one that says
// why for the rest; both write into the caller's struct and a reason on
// the stack, so that a number that fails costs no allocation either.
#define KORVEL_TAX_CHECK(NAME, QUICK, ENGINE)                                                 \
  KORVEL32_API int NAME(korvel_session* s, const char* text, korvel_tax_id* out) {           \
    return ks::enter(s, #NAME, [&](ks::Entry& e) {                                            \
      if (!out) return e.no_struct();                                                         \
      const ks::TaxFields fields{out->number, out->formatted, out->check_digits};             \
      if (ks::QUICK(ks::text_of(text), fields)) {                                             \
        out->valid = 1;                                                                       \
        return e.ok();                                                                        \
      }                                                                                       \
      char reason[ks::kTaxReasonSize];                                                        \
      korvel::Out why(reason);                                                                \
      out->valid = ks::ENGINE(ks::text_of(text), fields, why) ? 1 : 0;                        \
      if (out->valid) return e.ok();                                                          \
      return e.fail(KORVEL_REFUSED, std::string_view(reason, why.size()));                   \
    });                                                                                       \
  }

// Arguments are the export, the quick check and the explaining one. When the quick check says no,
// the second runs over the same text and fields, and its verdict is the one that stands: if it
// accepts the number, valid becomes 1 and the answer is ok.
KORVEL_TAX_CHECK(korvel_cpf_check, check_cpf_valid, check_cpf)
KORVEL_TAX_CHECK(korvel_cnpj_check, check_cnpj_valid, check_cnpj)

#undef KORVEL_TAX_CHECK

KORVEL_TAX_ID(korvel_cpf_complete, complete_cpf)
KORVEL_TAX_ID(korvel_cnpj_complete, complete_cnpj)

#undef KORVEL_TAX_ID
