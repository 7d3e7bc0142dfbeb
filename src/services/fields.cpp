// Conditions on field values (TESTFLD) and the sequence validation of the
// records of a print run (SCOLOGR), each with its state for the life of
// the process.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/platform_box.h"
#include "services/service_util.h"

namespace korvel {
namespace {

using services::FieldTest;
using services::Validation;

// ---- TESTFLD ----

constexpr std::size_t kFieldMax = 99;  // a field or operand of TESTFLD


// Byte order of texts, bytes unsigned; a proper beginning sorts first.
int compare_text(std::string_view a, std::string_view b) {
  int c = std::memcmp(a.data(), b.data(), a.size() < b.size() ? a.size() : b.size());
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first n bytes of a, as strncmp compares them against b.
int compare_prefix(std::string_view a, std::string_view b) {
  return compare_text(a.substr(0, b.size()), b);
}

bool holds(int code, std::string_view field, std::string_view v1, std::string_view v2) {
  FieldTest& s = current().services.testfld_state;
  if (code == 1) {
    long n = read_long(v1);
    std::size_t len = n < 0 ? 0 : (n > 100 ? 100 : static_cast<std::size_t>(n));
    std::memset(s.currval, 0, len);
    std::memcpy(s.currval, field.data(), field.size() < len ? field.size() : len);
    bool changed = std::memcmp(s.currval, s.oldval, len) != 0 &&
                   std::strncmp(s.oldval, "?????????", 9) != 0;
    std::memcpy(s.oldval, s.currval, len);
    return changed;
  }
  if (code == 2) {
    std::size_t n = v1.size() > v2.size() ? v1.size() : v2.size();
    std::string_view f = field.substr(0, n);
    double num = read_double(f);
    if (num > 0) return read_double(v1) <= num && num <= read_double(v2);
    return compare_prefix(f, v1) >= 0 && compare_prefix(f, v2) <= 0;
  }
  double num = read_double(field);
  int order;
  if (num > 0) {
    double other = read_double(v1);
    order = num < other ? -1 : (num > other ? 1 : 0);
    // NaN compares false every way: it holds none of the conditions.
    if (std::isnan(other)) return false;
  } else {
    order = compare_text(field, v1);
  }
  switch (code) {
    case 3: return order == 0;
    case 4: return order > 0;
    case 5: return order >= 0;
    case 6: return order < 0;
    default: return order <= 0;
  }
}


const char* testfld(const char* fldvalue, const char* condition, const char* value1,
                    const char* value2) {
  FieldTest& s = current().services.testfld_state;
  if (!s.primed) {
    s.primed = true;
    std::memcpy(s.currval, "          ", 11);
    std::memcpy(s.oldval, "??????????", 11);
  }
  int code = condition[0] - '0';
  bool result = code >= 1 && code <= 7 &&
                holds(code, arg_view(fldvalue, kFieldMax), arg_view(value1, kFieldMax),
                      arg_view(value2, kFieldMax));
  return answer(current().Korvel32.tfld, result ? "1" : "0");
}

// ---- SCOLOGR ----

constexpr std::size_t kArgMax = 31;  // each argument of SCOLOGR


// The value a total-mode column adds: nothing for eleven asterisks,
// otherwise the number after at most ten leading asterisks.
double total_of(std::string_view v) {
  if (v.size() >= 11 && v.substr(0, 11).find_first_not_of('*') == std::string_view::npos) return 0;
  std::size_t skip = 0;
  while (skip < 10 && skip < v.size() && v[skip] == '*') ++skip;
  return read_double(v.substr(skip));
}

// A sequence-mode column: a number 2 or more away from the previous one
// is a break, shown with the other column's total. Cancel ends the run.
void check_sequence(int col, std::string_view value) {
  Validation& s = current().services.scologr_state;
  s.currval = read_double(value);
  double g = std::fabs(std::trunc(s.currval - s.oldval[col])) - 1;
  if (g > 0.001) {
    Out text(s.buffer);
    text.append("Record ");
    write_fixed(text, s.currval, 0).append(" skipped sequence. Running Total is ");
    write_fixed(text, s.values[1 - col], 2).finish();
    if (platform::message_box("CANCEL TO ABORT, OR OK TO IGNORE", s.buffer, true) ==
        platform::BoxAnswer::cancel)
      std::exit(1);  // the normal exit path: every open file is flushed
  }
  s.oldval[col] = s.currval;
}

bool valid_mode(std::string_view m) { return !m.empty() && (m[0] == '1' || m[0] == '2'); }

const char* scologr(const char* s1, const char* s2, const char* s3, const char* s4) {
  Validation& s = current().services.scologr_state;
  const std::string_view value[2] = {arg_view(s1, kArgMax), arg_view(s3, kArgMax)};
  const std::string_view mode[2] = {arg_view(s2, kArgMax), arg_view(s4, kArgMax)};
  ++s.reccount;
  if (s.disabled) return answer(current().Korvel32.slog, " ");
  if (s.reccount == 1) {
    answer(current().Korvel32.slog, " ");
    s.values[0] = s.values[1] = 0;
    if (!valid_mode(mode[0]) || !valid_mode(mode[1])) {
      answer(s.buffer, "Parameter error, SCOLGR disabled");
      platform::message_box("V A L I D A T I O N", s.buffer, false);
      s.disabled = true;
      return current().Korvel32.slog;
    }
    s.oldval[0] = s.oldval[1] = -999.99;
    for (int col = 0; col < 2; ++col) {
      if (mode[col][0] == '1') s.values[col] += total_of(value[col]);
      else s.oldval[col] = read_double(value[col]);
    }
    return current().Korvel32.slog;
  }
  for (int col = 0; col < 2; ++col) {
    if (!mode[col].empty() && mode[col][0] == '1') s.values[col] += total_of(value[col]);
    else check_sequence(col, value[col]);
  }
  return answer(current().Korvel32.slog, " ");
}

}  // namespace

long long services::scologr_calls() { return current().services.scologr_state.reccount; }
bool services::scologr_disabled() { return current().services.scologr_state.disabled; }

}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL TESTFLD(const char* fldvalue, const char* condition,
                                                const char* value1, const char* value2) {
  return korvel::testfld(fldvalue, condition, value1, value2);
}
KORVEL_EXPORT const char* KORVEL32_CALL SCOLOGR(const char* s1, const char* s2, const char* s3,
                                                const char* s4, const char* /*s5*/) {
  return korvel::scologr(s1, s2, s3, s4);
}
