// The banks' tables of collection slips: for each bank and layout the
// inputs a company gives (names, widths, padding), how they fill the 25
// digits of the free field, and each check digit as a row of the weighted
// engine. Data only: the engine that reads it is banks.cpp, and the
// command compiles this table in for its help.
//
// Templates. The free field, each digit's input and the printed forms are
// written as templates: digits stand for themselves, "{name}" for an
// input, a check digit or a value of the slip (below), "{name:f+n}" for n
// characters of it from f. Every name a template uses is one of the
// layout's inputs or digits, or one of the slip's values:
//   due_ddmmyy   the due date as DDMMYY
//   due_julian   the due date's day of the year (3) and its year's last digit
//   has_value    1 when the slip carries an amount, 0 when it is zero
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "checkdigits/weighted.h"

namespace korvel::slip::banks {

namespace cd = korvel::checkdigits;

// How an input's text becomes its digits.
enum class Fit : unsigned char {
  pad,    // 1 to width digits, zeros in front
  exact,  // exactly width digits
  last,   // 1 to longest digits; the last width are used, zeros in front
  word,   // one of the allowed words, read in either case
};

struct Input {
  std::string_view name;
  unsigned char width = 0;
  Fit fit = Fit::pad;
  // "a|b" one of those, "lo-hi" a range of texts of one width, a leading
  // "!" none of them; empty for any.
  std::string_view allowed = {};
  // What an input not given takes: a template (a constant, or other
  // inputs); empty with optional set for nothing.
  std::string_view fallback = {};
  bool optional = false;
  bool selects = false;  // picks the layout among the bank's (see Layout)
  unsigned char longest = 0;  // Fit::last: the longest text taken
  std::string_view about = {};

  constexpr Input allow(std::string_view a) const {
    Input i = *this;
    i.allowed = a;
    return i;
  }
  constexpr Input or_else(std::string_view f) const {
    Input i = *this;
    i.fallback = f;
    i.optional = true;
    return i;
  }
  constexpr Input opt() const {
    Input i = *this;
    i.optional = true;
    return i;
  }
  constexpr Input picks() const {
    Input i = *this;
    i.selects = true;
    return i;
  }
  constexpr Input says(std::string_view a) const {
    Input i = *this;
    i.about = a;
    return i;
  }
};

constexpr Input pad(std::string_view name, unsigned char width) { return {name, width, Fit::pad}; }
constexpr Input exact(std::string_view name, unsigned char width) { return {name, width, Fit::exact}; }
constexpr Input last(std::string_view name, unsigned char width, unsigned char longest) {
  Input i{name, width, Fit::last};
  i.longest = longest;
  return i;
}
constexpr Input word(std::string_view name, std::string_view words) {
  Input i{name, 0, Fit::word};
  i.allowed = words;
  return i;
}

enum class Rule : unsigned char {
  pass,     // one character: the pass and its mapping over the template's digits
  control,  // two characters: the control number (modulus 10, then 11 with
            // weights 2..7, the first raised while the remainder is 1)
  sum,      // one character: the pass over the decimal sum of the
            // template's operands, written "A+B+C"
};

struct Digit {
  std::string_view name;
  std::string_view over;  // template of what it is computed from
  Rule rule = Rule::pass;
  cd::Pass pass{cd::Direction::right, 0, cd::Stop::non_digit, {2, 1}, cd::Product::digit_sum};
  cd::Mapping map{cd::Map::tens};
  std::string_view about = {};  // "the our-number's digit", for the problems
};

inline constexpr std::size_t kMaxInputs = 9;
inline constexpr std::size_t kMaxDigits = 4;

// One layout of one bank. Building picks, among a bank's layouts, the first
// whose selecting inputs all hold (given and allowed, or optional and
// absent), or the one the request names; reading tries every layout on
// the free field.
struct Layout {
  std::string_view bank;    // "341"
  std::string_view name;    // "standard"; what `layout` names
  std::string_view phrase;  // "bank 341 with a standard wallet", for the problems
  std::array<Input, kMaxInputs> inputs{};
  std::string_view free;    // the 25 digits
  std::array<Digit, kMaxDigits> digits{};
  std::string_view our_number;   // as the slip prints it
  std::string_view beneficiary;  // the agency / beneficiary code as printed
  std::string_view note = {};    // where the sources disagree, the choice made
  bool legacy = false;           // a retired layout, built only when named
  bool less_certain = false;     // rules from one library, or not from the bank
};

struct Bank {
  std::string_view code;
  std::string_view name;
  // The input that picks the layout and what it must be, for a request
  // that fits none: "an agreement of 4, 6 or 7 digits".
  std::string_view chooser = {};
  std::string_view choice = {};
};

std::span<const Bank> bank_list();
std::span<const Layout> layout_list();

// The layouts of one bank, in the table's order; empty for none.
std::span<const Layout> layouts_of(std::string_view bank);
const Bank* bank_of(std::string_view code);

// The names every layout of the table takes (for the command's options).
bool is_input_name(std::string_view name);

}  // namespace korvel::slip::banks
