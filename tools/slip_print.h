// The printed bank slip, for hosts with no layout engine of their own:
// the payer's receipt and, below the cut line, the compensation form with
// the barcode (and a hybrid slip's PIX QR code), laid out on an A4 page
// that page.h draws as SVG or PDF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvel.h"
#include "options.h"
#include "page.h"

namespace korvel_tool {

// A slip to print: the slip itself, built and checked by the library, and
// the fields printed around it. Texts are code page 1252; an empty one
// leaves its box blank.
struct PrintedSlip {
  korvel_slip slip{};
  std::string bank_name;                  // "" for the bank's usual name
  std::optional<std::string> bank_digit;  // the digit beside the bank code; unset: computed
  std::string payment_place;              // "" for the usual words
  std::string beneficiary;
  std::string beneficiary_code;           // agency / beneficiary code
  std::string our_number;
  std::string document_number;
  std::string document_date;
  std::string wallet;
  std::vector<std::string> payer;         // its lines: name, address, city
  std::vector<std::string> instructions;  // one line each
  std::string pix;                        // the payload of a hybrid slip, ASCII; "" for none
};

// The options that fill the printed fields, each taking a value; the ones
// marked repeat may come several times, one line each.
struct PrintOption {
  const char* name;
  bool repeat;
};
inline constexpr PrintOption kPrintOptions[] = {
    {"--beneficiary", false},     {"--beneficiary-code", false}, {"--our-number", false},
    {"--payer", true},            {"--instructions", true},      {"--document-number", false},
    {"--document-date", false},   {"--payment-place", false},    {"--wallet", false},
    {"--bank-name", false},       {"--bank-digit", false},       {"--pix", false},
};
bool is_print_option(std::string_view name);

// The bank input a printed field's option gives when the slip is built
// from account data ("our_number" for --our-number, "beneficiary" for
// --beneficiary-code), where the bank's table takes it; "" where the
// option only fills its box.
std::string_view print_option_input(std::string_view bank, std::string_view option);

// The printed fields of `options` (typed in UTF-8) into `out`, the slip
// itself untouched. False, with the complaint in `error`, for a text with
// no code page 1252 form, a control character, a field given twice or
// more lines than its box has.
bool read_printed_fields(const Options& options, PrintedSlip& out, std::string& error);

// The check digit a bank prints beside its code ("341" gives "7", "748"
// "X", "104" "0"); "" for a bank whose digit the command does not know,
// which then prints its code alone unless --bank-digit gives it.
std::string bank_code_digit(std::string_view bank);

// The page of a collection slip. False, with the reason in `error`, when
// the slip is not a collection slip or a field does not fit its box.
bool slip_page(const PrintedSlip& slip, Page& page, std::string& error);

// Heights and widths of the page, in hundredths of a millimetre, for the
// layout and its tests.
inline constexpr long kSlipPageWidth = 21000, kSlipPageHeight = 29700;  // A4
inline constexpr long kFormWidth = 17000;
inline constexpr long kNarrowBar = 25;  // 0.25 mm; wide bars are three of them

}  // namespace korvel_tool
