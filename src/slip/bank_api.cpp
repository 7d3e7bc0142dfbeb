// The checked interface's slips from a bank's account data: the caller's
// struct filled, a status answered and the reason kept on the session.
#include <cstring>
#include <string>
#include <string_view>

#include "api/entry.h"
#include "frame/out.h"
#include "frame/reason.h"
#include "frame/session.h"
#include "slip/banks.h"

namespace ks = korvel::slip;

namespace {

// A request that cannot be read at all: the struct says why as its one
// problem, and so does the session.
int unreadable(korvel::api::Entry& e, korvel_bank_slip* out, int status, std::string_view why) {
  std::memset(out, 0, sizeof *out);
  korvel::Out(out->slip.problems[0]).append(why).finish();
  out->slip.problem_count = 1;
  return e.fail(status, why);
}

}  // namespace

KORVEL32_API int korvel_bank_slip_build(korvel_session* s, const char* const* keys,
                                        const char* const* values, size_t n,
                                        korvel_bank_slip* out) {
  return korvel::api::enter(s, "korvel_bank_slip_build", [&](korvel::api::Entry& e) {
    if (!out) return e.no_struct();
    if (n != 0 && (!keys || !values))
      return unreadable(e, out, KORVEL_OUT_OF_BOUNDS,
                        "no keys or no values for a request of n pairs (a null pointer)");
    ks::build_bank(keys, values, n, *out);
    return e.problems(out->slip);
  });
}

KORVEL32_API int korvel_bank_slip_read(korvel_session* s, const char* text, const char* ref_date,
                                       const char* layout, korvel_bank_slip* out) {
  return korvel::api::enter(s, "korvel_bank_slip_read", [&](korvel::api::Entry& e) {
    if (!out) return e.no_struct();
    ks::Date ref;
    const std::string_view r = korvel::api::text_of(ref_date);
    if (r.empty() ? !ks::today(ref, e.state() ? &e.state()->slip : nullptr)
                  : !ks::read_date(r, ref)) {
      const std::string why =
          r.empty() ? std::string("the clock gave no date for today; give the reference date")
                    : (korvel::Reason() << "the reference date " << korvel::quoted(r)
                                        << " is not a date (DD/MM/YYYY or YYYY-MM-DD)")
                          .str();
      return unreadable(e, out, r.empty() ? KORVEL_SYSTEM_FAILURE : KORVEL_OUT_OF_BOUNDS, why);
    }
    ks::read_bank(korvel::api::text_of(text), ref, korvel::api::text_of(layout), *out);
    return e.problems(out->slip);
  });
}
