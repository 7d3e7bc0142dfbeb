/*
 * Turns a row number of the function table into something callable with one common signature. The
 * table is read twice: first to hold each header declaration to its row while compiling, then to
 * build the array of thunks in the same order. export_at looks a row up there, and the thunk
 * unpacks as many arguments as the row's count.
 */
#include "api/dispatch.h"

#include <array>
#include <type_traits>
#include <utility>

#include "frame/catalogue.h"
#include "korvel32.h"

namespace korvel::api {

namespace {

template <class... A>
constexpr int arity(const char* (KORVEL32_CALL*)(A...)) {
  return static_cast<int>(sizeof...(A));
}

// Bit i set where the header declares argument i writable (char *).
template <class... A>
constexpr unsigned writable(const char* (KORVEL32_CALL*)(A...)) {
  // The fold goes through the arguments left to right, setting and then shifting the bit: (const
  // char *, char *) gives 2.
  unsigned mask = 0, bit = 1;
  ((mask |= std::is_same_v<A, char*> ? bit : 0u, bit <<= 1), ...);
  return mask;
}

template <auto F, std::size_t... I>
const char* call_with(char* const* args, std::index_sequence<I...>) {
  return F(args[I]...);
}

template <auto F, int N>
const char* thunk(char* const* args) {
  return call_with<F>(args, std::make_index_sequence<static_cast<std::size_t>(N)>());
}

#define KORVEL_FUNCTION(NAME, COUNT, FAMILY, HEADING, ANSWER, ALSO, WRITES, STATE, SUMMARY)     \
  static_assert(arity(&NAME) == COUNT, #NAME ": the header and the table differ in its count"); \
  static_assert(writable(&NAME) == parse_writes(WRITES).mask,                                   \
                #NAME ": the header's char * arguments are not the ones the table says it writes");
#include "korvel/function_rows.inc"
#undef KORVEL_FUNCTION

constexpr Thunk kThunks[] = {
#define KORVEL_FUNCTION(NAME, COUNT, ...) &thunk<&NAME, COUNT>,
#include "korvel/function_rows.inc"
#undef KORVEL_FUNCTION
};

}  // namespace

// A row past the table gives null, which must not be called.
Thunk export_at(std::size_t row) { return row < std::size(kThunks) ? kThunks[row] : nullptr; }

}  // namespace korvel::api
