// The checked interface's slips from a bank's account data: the caller's
// struct filled, a status answered and the reason kept on the session.
#include <cstring>
#include <string>
#include <string_view>

#include "api/family_reason.h"
#include "frame/out.h"
#include "frame/reason.h"
#include "slip/banks.h"

namespace ks = korvel::slip;

KORVEL32_API int korvel_bank_slip_build(korvel_session* s, const char* const* keys,
                                        const char* const* values, size_t n,
                                        korvel_bank_slip* out) {
  constexpr const char* fn = "korvel_bank_slip_build";
  if (!out) return korvel::api::no_struct(s, fn);
  if (n != 0 && (!keys || !values)) {
    std::memset(out, 0, sizeof *out);
    const std::string_view why = "no keys or no values for a request of n pairs (a null pointer)";
    korvel::Out(out->slip.problems[0]).append(why).finish();
    out->slip.problem_count = 1;
    korvel::api::say(s, fn, why);
    return KORVEL_OUT_OF_BOUNDS;
  }
  ks::build_bank(keys, values, n, *out);
  return korvel::api::problems_status(s, fn, out->slip);
}

KORVEL32_API int korvel_bank_slip_read(korvel_session* s, const char* text, const char* ref_date,
                                       const char* layout, korvel_bank_slip* out) {
  constexpr const char* fn = "korvel_bank_slip_read";
  if (!out) return korvel::api::no_struct(s, fn);
  ks::Date ref;
  const std::string_view r = korvel::api::text_of(ref_date);
  if (r.empty() ? !ks::today(ref, s ? &s->session.slip : nullptr) : !ks::read_date(r, ref)) {
    std::memset(out, 0, sizeof *out);
    const std::string why =
        r.empty() ? std::string("the clock gave no date for today; give the reference date")
                  : (korvel::Reason() << "the reference date " << korvel::quoted(r)
                                      << " is not a date (DD/MM/YYYY or YYYY-MM-DD)")
                        .str();
    korvel::Out(out->slip.problems[0]).append(why).finish();
    out->slip.problem_count = 1;
    korvel::api::say(s, fn, why);
    return r.empty() ? KORVEL_SYSTEM_FAILURE : KORVEL_OUT_OF_BOUNDS;
  }
  ks::read_bank(korvel::api::text_of(text), ref, korvel::api::text_of(layout), *out);
  return korvel::api::problems_status(s, fn, out->slip);
}
