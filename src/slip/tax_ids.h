// CPF and CNPJ: checked, completed with their check digits and printed in
// the usual form. string_view in, a result with its reason out, for every
// family that takes such a number (slips, payment keys).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/out.h"

namespace korvel::slip {

struct TaxId {
  bool valid = false;
  std::string number;        // without punctuation, letters upper case ("" when unreadable)
  std::string formatted;     // 000.000.000-00 or 00.000.000/0000-00 ("" when unreadable)
  std::string check_digits;  // the two the number should have ("" when unreadable)
  std::string reason;        // "" when valid: length, character or the digit that fails
};

// A whole CPF (11 digits) or CNPJ (14 characters: 12 of 0-9 and A-Z, then
// two digits). The printed form's '.', '/', '-' and blanks are skipped;
// lower-case letters are read as upper case; anything else is refused.
TaxId check_cpf(std::string_view text);
TaxId check_cnpj(std::string_view text);

// A whole valid number's fields written straight into the caller's
// arrays, without building a TaxId: false, with nothing written, for any
// number that check_cpf or check_cnpj would not find valid (they tell why).
struct TaxFields {
  char (&number)[15];
  char (&formatted)[19];
  char (&check_digits)[3];
};
bool check_cpf_valid(std::string_view text, const TaxFields& out);
bool check_cnpj_valid(std::string_view text, const TaxFields& out);

// check_cpf and check_cnpj into the caller's arrays, the reason written
// into why (room for kTaxReasonSize - 1 characters holds any of them):
// nothing taken from the heap. True when the number is valid.
inline constexpr std::size_t kTaxReasonSize = 160;
bool check_cpf(std::string_view text, const TaxFields& out, Out& why);
bool check_cnpj(std::string_view text, const TaxFields& out, Out& why);

// The whole number from its first 9 (CPF) or 12 (CNPJ) characters.
TaxId complete_cpf(std::string_view base);
TaxId complete_cnpj(std::string_view base);

}  // namespace korvel::slip
