// Font text turned back into bars, a file per symbology (bars/*.cpp);
// bars.cpp picks the one of a function's answers.
#pragma once

#include <string>
#include <string_view>

#include "bars.h"
#include "barcodes/fonts.h"

namespace korvel_tool::bars {

namespace bc = korvel::barcodes;

inline unsigned char u(char c) { return static_cast<unsigned char>(c); }

// A byte as the refusals name it: 0x7F.
std::string byte_name(unsigned char b);

// The widths of a pattern of digits ("3211"), each element a guard or not.
void append_widths(Bars& bars, std::string_view pattern, bool guard = false);

// Code 128 in the layouts of its fonts: A prints data characters as
// themselves, T and X are the two shifted fonts.
enum class Layout { A, T, X };
bool code128(std::string_view answer, Layout layout, Bars& bars, std::string& error);

// Interleaved 2 of 5: a pair font's bytes, or the letters of CODEWN.
bool itf_pairs(std::string_view answer, const bc::PairTable& table, Bars& bars, std::string& error);
bool itf_letters(std::string_view answer, Bars& bars, std::string& error);

// EAN and UPC; `check` checks the check digit when given.
bool ean13(std::string_view answer, Bars& bars, std::string& error, const CheckDigit& check);
bool ean8(std::string_view answer, Bars& bars, std::string& error, const CheckDigit& check);
bool upca(std::string_view answer, Bars& bars, std::string& error, const CheckDigit& check);

}  // namespace korvel_tool::bars
