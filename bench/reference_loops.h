// Plain loops that give the same answers as two hot functions, each in
// its own translation unit and never inlined, so that a benchmark run
// measures the function against the least work its answer takes.
#pragma once

namespace korvel_bench {

// WMOD10's answer: the Luhn digit of the digits read from the right up
// to the first non-digit.
const char* luhn_loop(char* cad);

// MAIMIN's answer: capitals at word starts by the byte-range rule, the
// rest in lower case, and the particles da, de, do, das, dos between
// blanks lowered, all in one pass.
const char* name_style_loop(char* cad);

}  // namespace korvel_bench
