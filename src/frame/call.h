// How a host calls an export it found by name: the symbol cast to a
// function of as many writable string arguments as the catalogue counts.
// Shared by the korvel command and the test and fuzz harness.
#pragma once

#include <cstddef>

#include "korvel32.h"

namespace korvel {

// clang's function-type check would flag the cast (the exports declare
// const char* for arguments they only read); the call is what a host makes.
#if defined(__clang__)
#define KORVEL_UNTYPED_CALL __attribute__((no_sanitize("function")))
#else
#define KORVEL_UNTYPED_CALL
#endif

// Calls fn with args[0] .. args[n - 1]; n is at most 5. The pointer
// types carry the exports' entry-point convention: on 32-bit Windows the
// function removes its own arguments, and a call through a pointer of
// the other convention would leave the stack off by them.
KORVEL_UNTYPED_CALL inline const char* call_export(void* fn, char* const* args, std::size_t n) {
  using F0 = const char* (KORVEL32_CALL*)();
  using F1 = const char* (KORVEL32_CALL*)(char*);
  using F2 = const char* (KORVEL32_CALL*)(char*, char*);
  using F3 = const char* (KORVEL32_CALL*)(char*, char*, char*);
  using F4 = const char* (KORVEL32_CALL*)(char*, char*, char*, char*);
  using F5 = const char* (KORVEL32_CALL*)(char*, char*, char*, char*, char*);
  switch (n) {
    case 0: return reinterpret_cast<F0>(fn)();
    case 1: return reinterpret_cast<F1>(fn)(args[0]);
    case 2: return reinterpret_cast<F2>(fn)(args[0], args[1]);
    case 3: return reinterpret_cast<F3>(fn)(args[0], args[1], args[2]);
    case 4: return reinterpret_cast<F4>(fn)(args[0], args[1], args[2], args[3]);
    case 5: return reinterpret_cast<F5>(fn)(args[0], args[1], args[2], args[3], args[4]);
    default: return nullptr;
  }
}

}  // namespace korvel
