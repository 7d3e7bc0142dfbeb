// The rows of the banks' table (bank_table.h), in a header so that the
// engine compiles their templates when it is built. Each row's rules are
// the bank's own manual where it has one; where other sources differ, the
// note of the row says which was kept. Every check digit is a row of the
// weighted engine: the same parameters as the check-digit exports named
// beside it.
#pragma once

#include "slip/bank_table.h"

namespace korvel::slip::banks::rows {


using cd::Mapping;
using cd::Pass;
// Counting from the right ties the first weight to the last digit, so zeros added in front of a
// number leave its sum unchanged: 12 and 000000000012 both give 2*2 + 1*3 = 7 with weights 2, 3
// and on. When the weights run out they start again, so under 2..9 the ninth digit from the right
// weighs 2 once more.
constexpr auto R = cd::Direction::right;
// Only bank 756 counts from the left. There the first weight belongs to the first digit, so the
// padded widths are part of the rule: one zero more or less in front shifts every later weight.
// Agency 0001, client 0000000 and number 0000012 make 000100000000000000012, whose non-zero digits
// weigh 7, 7 and 3: 7 + 7 + 6 = 20, remainder 9, digit 2.
constexpr auto L = cd::Direction::left;
// Every pass spelled out in this header uses this stop, so the text weighed should be digits once
// its placeholders are filled. The table keeps to that: a digit that may come out as X or P is not
// fed into another digit, and those that are fed on, such as d1 of banks 021 and 399 or nn_dv of
// bank 748, use a mapping that gives 0 to 9.
constexpr auto DIG = cd::Stop::non_digit;
// The whole product enters the sum: 7 times 6 adds 42, not 4 + 2. The modulus 10 rows differ on
// exactly this point, so they take their pass from the weighted engine and not from the passes
// built here.
constexpr auto FULL = cd::Product::full;

// Weights 2..9 from the right, 11 minus the remainder, 10 and 11 giving 0:
// WDVM11's row.
constexpr Pass k2to9{R, 0, DIG, {2, 3, 4, 5, 6, 7, 8, 9}, FULL};
// Two remainders share the digit 0. A number whose only non-zero digit is a final 6 sums to 12,
// remainder 1, and 11 - 1 = 10 becomes 0; a sum divisible by 11 gives 11, which becomes 0 as well.
// A final 1 sums to 2 and gives 9. The result is a plain figure, so this mapping suits digits that
// stand in the free field.
constexpr Mapping kTo0{cd::Map::elevens, '0'};
// Weights 9..2 from the right, the remainder, 10 written X: WBB11A's row.
constexpr Pass k9to2{R, 0, DIG, {9, 8, 7, 6, 5, 4, 3, 2}, FULL};
// No subtraction from 11 is needed because the weights 9..2 are 11 minus the weights 2..9, place
// by place, so the remainder is already the complement. For 05009401448 these weights sum to 221,
// remainder 1; weights 2..9 sum to 164, remainder 10, and 11 - 10 is the same 1. Pairing this
// mapping with k2to9 would therefore give other digits.
constexpr Mapping kRemainderX{cd::Map::remainder, 'X'};
// Weights 2..7 from the right: with 10 written P, WDVM11P's row.
constexpr Pass k2to7{R, 0, DIG, {2, 3, 4, 5, 6, 7}, FULL};
// It parts from kTo0 at remainder 1 only: 11 - 1 = 10 is written P, while remainder 0 still gives
// 0. A letter cannot stand in the numeric free field, so this mapping belongs to digits that are
// only printed. Bank 399's CSB digit uses the same weights but goes into the free field, and so is
// given kTo0.
constexpr Mapping kToP{cd::Map::elevens, 'P'};

// The name given here becomes a placeholder that the layout's templates can use, and over is
// itself a template naming the text to weigh. The defaults are the commonest rule. Since the pass
// comes before the mapping, a row that changes only the mapping must still name its pass, as bank
// 422 does with k2to9, while a row that changes only the weights, such as bank 004, keeps kTo0.
constexpr Digit mod11(std::string_view name, std::string_view over, std::string_view about,
                      Pass pass = k2to9, Mapping map = kTo0) {
  // The rule is fixed to a single weighted pass. A digit taken over a sum of numbers, like d2 of
  // bank 399's CNR, cannot be made with this helper, so that row writes the Digit out in full with
  // Rule::sum and terms parted by plus signs.
  return {name, over, Rule::pass, pass, map, about};
}
// WMOD10's row: weights 2, 1 from the right, products' digits summed.
constexpr Digit mod10(std::string_view name, std::string_view over, std::string_view about) {
  // Pass and mapping are the weighted engine's own constants, so a change to them there changes
  // the digits of banks 077 and 341 here. With the products' digits summed, a last digit 7 weighs
  // 2, makes 14 and adds 1 + 4 = 5.
  return {name, over, Rule::pass, cd::kWmod10Pass, cd::kWmod10Map, about};
}
// WMOD10DV1 and WMOD10BNSP's two digits.
constexpr Digit control(std::string_view name, std::string_view over, std::string_view about) {
  // Although it gives the same pass and mapping as mod10, the rule differs and the result takes
  // two places. The templates count on that: in bank 021 the number, account, kind and 021 fill 8
  // + 11 + 1 + 3 = 23 places, and the key supplies the last two. What the key is taken over stops
  // just before the key itself, so a change to one template must be made in the other.
  return {name, over, Rule::control, cd::kWmod10Pass, cd::kWmod10Map, about};
}
// One rule serves the our-number, the agency and the account of bank 001. Its result can be X, so
// none of these digits appears in the free-field templates; they are used only in the two printed
// forms.
constexpr Digit bb(std::string_view name, std::string_view over, std::string_view about) {
  // Agency 0001 has a single 1 under weight 9, so its digit is 9 and it prints as 0001-9. Agency
  // 0006 sums to 54, remainder 10, and prints as 0006-X.
  return mod11(name, over, about, k9to2, kRemainderX);
}

// These wallets have a free field of their own: wallet, number, document number and client code
// fill 3 + 8 + 7 + 5 = 23 places, then come the digit over those 23 and a closing 0. Agency and
// account are not in it, which is why they are optional there. The standard row denies the same
// codes in a literal of its own, so a code added here must be added there too, or a wallet would
// fit two rows.
constexpr std::string_view kItauSpecial = "107|122|142|143|196|198";
// The free field is laid out as for a standard wallet; what changes is the text under the
// our-number's digit. It covers wallet and number, 11 digits, where the standard row covers
// agency, account, wallet and number, 20 digits. These codes also stand in the standard row's list
// of denied wallets, and the two lists must be kept in step.
constexpr std::string_view kItauWalletOnly = "126|131|146|150|168";

// The layouts shared by banks that took over Bradesco's.
constexpr Layout bradesco_like(std::string_view bank, std::string_view note, Input our_number) {
  // The our-number comes in as an Input because the banks differ in what they accept: 084 and 237
  // take up to 11 digits, 208 takes the last 11 of a longer number. The label's last branch is
  // 208, so another bank needs a branch of its own. The digit is printed but left out of the free
  // field, where it could be P: wallet 19 with number 00000000001 sums to 67, remainder 1, and
  // prints 19/00000000001-P; number 00000000002 sums to 69, remainder 3, and ends in 8.
  return {bank, "standard", bank == "237" ? "bank 237" : bank == "084" ? "bank 084" : "bank 208",
          {pad("agency", 4), pad("wallet", 2), our_number, pad("account", 7).says("without its digit")},
          "{agency}{wallet}{our_number}{account}0",
          {mod11("dv", "{wallet}{our_number}", "the our-number's digit", k2to7, kToP)},
          "{wallet}/{our_number}-{dv}", "{agency}/{account}", note};
}

// Codes are text because their leading zeros count, and the same text ties a bank to its rows in
// kLayouts; each code here has at least one row there. The two extra strings are given for the
// banks where an input's value decides between layouts: they name that input and say in words
// which values are taken. They repeat by hand what the rows' allow lists and widths enforce, so
// both must change together.
inline constexpr Bank kBanks[] = {
    {"001", "Banco do Brasil", "agreement", "an agreement of 4, 6 or 7 digits (of 6 with free17)"},
    {"004", "Banco do Nordeste"},
    {"021", "Banestes"},
    {"033", "Santander"},
    {"041", "Banrisul"},
    {"070", "BRB (Banco de Brasilia)"},
    {"077", "Banco Inter"},
    {"084", "Uniprime"},
    {"085", "Ailos"},
    {"097", "CrediSIS"},
    {"104", "Caixa Economica Federal", "beneficiary",
     "a beneficiary code of at most 6 digits, or of 7 from 1100000 on"},
    {"136", "Unicred"},
    {"208", "BTG Pactual"},
    {"237", "Bradesco"},
    {"341", "Itau", "wallet", "a wallet of at most 3 digits"},
    {"389", "Mercantil do Brasil"},
    {"399", "HSBC", "wallet", "a wallet CSB (registered) or CNR (unregistered)"},
    {"422", "Safra"},
    {"745", "Citibank"},
    {"748", "Sicredi"},
    {"756", "Sicoob"},
};

// A 6-digit agreement fits two layouts of bank 001, and this input keeps them apart. The 17-digit
// form demands free17 as true or 1; the others share this optional word, which admits only false
// or 0. So agreement 123456 without the flag goes to agreement6, and with free17 set to 1 it goes
// to free17.
constexpr Input kBbNotFree = word("free17", "false|0").opt().picks();

// Each free-field template must come to 25 places once filled, with digits and constants counted:
// bank 004 has 4 + 7 + 1 + 7 + 1 + 2 + 3. Changing an input's width means making it up elsewhere
// in the row. A placeholder such as {our_number:3+3} takes 3 characters from offset 3; bank 104's
// three slices 0+3, 3+3 and 6+9 use its 15 digits once each. {free:0+24} is the free field without
// its last place, where that very digit goes, and digits it contains, like code_dv, are listed
// before it. Inputs marked picks choose between a bank's layouts, so their allowed values must not
// overlap.
inline constexpr Layout kLayouts[] = {
    // ---- 001 --------------------------------------------------------------
    // The our-number's digit: weights 9..2 from the right, the remainder,
    // 10 written X (the manual's example: 05009401448 gives 1). The same
    // modulus gives the agency's and the account's printed digits.
    {"001", "agreement4", "bank 001 with a 4-digit agreement",
     {exact("agreement", 4).allow("!0000").picks(), pad("sequence", 7), pad("agency", 4), pad("account", 8),
      pad("wallet", 2).allow("!21").says("21 marks the 17-digit form"), kBbNotFree},
     "{agreement}{sequence}{agency}{account}{wallet}",
     {bb("dv", "{agreement}{sequence}", "the our-number's digit"),
      bb("agency_dv", "{agency}", "the agency's digit"), bb("account_dv", "{account}", "the account's digit")},
     "{agreement}{sequence}-{dv}", "{agency}-{agency_dv} / {account}-{account_dv}"},
    {"001", "agreement6", "bank 001 with a 6-digit agreement",
     {exact("agreement", 6).allow("!000000").picks(), pad("sequence", 5), pad("agency", 4), pad("account", 8),
      pad("wallet", 2).allow("!21").says("21 marks the 17-digit form"), kBbNotFree},
     "{agreement}{sequence}{agency}{account}{wallet}",
     {bb("dv", "{agreement}{sequence}", "the our-number's digit"),
      bb("agency_dv", "{agency}", "the agency's digit"), bb("account_dv", "{account}", "the account's digit")},
     "{agreement}{sequence}-{dv}", "{agency}-{agency_dv} / {account}-{account_dv}"},
    {"001", "free17", "bank 001 with a 6-digit agreement and a 17-digit number",
     {exact("agreement", 6).picks(), pad("sequence", 17), word("free17", "true|1").picks(),
      pad("agency", 4).opt().says("printed only"), pad("account", 8).opt().says("printed only")},
     "{agreement}{sequence}21",
     {bb("agency_dv", "{agency}", "the agency's digit"), bb("account_dv", "{account}", "the account's digit")},
     "{sequence}", "{agency}-{agency_dv} / {account}-{account_dv}",
     "The manual marks this form by the constant 21 at its end, for unregistered wallets; "
     "the libraries pick it by a wallet or a flag of their own: here free17 picks it."},
    {"001", "agreement7", "bank 001 with a 7-digit agreement",
     {exact("agreement", 7).picks(), pad("sequence", 10), pad("wallet", 2),
      pad("agency", 4).opt().says("printed only"), pad("account", 8).opt().says("printed only"), kBbNotFree},
     "000000{agreement}{sequence}{wallet}",
     {bb("agency_dv", "{agency}", "the agency's digit"), bb("account_dv", "{account}", "the account's digit")},
     "{agreement}{sequence}", "{agency}-{agency_dv} / {account}-{account_dv}",
     "Agreements of 8 digits are in two libraries but not in the bank's manual: refused."},

    // ---- 004 --------------------------------------------------------------
    {"004", "standard", "bank 004",
     {pad("agency", 4), pad("account", 7), exact("account_dv", 1).says("given by the bank"),
      pad("our_number", 7), pad("wallet", 2).says("the operation code, e.g. 21")},
     "{agency}{account}{account_dv}{our_number}{dv}{wallet}000",
     {mod11("dv", "{our_number}", "the our-number's digit", Pass{R, 0, DIG, {2, 3, 4, 5, 6, 7, 8}, FULL})},
     "{our_number}-{dv}", "{agency}/{account}-{account_dv}",
     "The manual's prose calls the our-number's digit modulus 10 with weights 2 to 8; its "
     "arithmetic is modulus 11 (remainder 0 or 1 gives 0), which is what is computed."},

    // ---- 021 --------------------------------------------------------------
    {"021", "standard", "bank 021",
     {pad("our_number", 8), pad("account", 11).says("the account and its digit, as the bank prints it"),
      exact("kind", 1).allow("2-7").says("R: 2 unregistered, 3 caucionada, 4 to 7 registered")},
     "{our_number}{account}{kind}021{key}",
     {control("key", "{our_number}{account}{kind}021", "the key's double digit"),
      mod11("d1", "{our_number}", "the our-number's first digit"),
      mod11("d2", "{our_number}{d1}", "the our-number's second digit",
            Pass{R, 0, DIG, {2, 3, 4, 5, 6, 7, 8, 9, 10}, FULL})},
     "{our_number}-{d1}{d2}", "{account}",
     "The our-number's second digit weighs its 9 digits 2 to 10 from the right, as the bank's "
     "manual says; one library cycles 2 to 9 instead. Neither digit is in the barcode."},

    // ---- 033 --------------------------------------------------------------
    {"033", "standard", "bank 033",
     {pad("psk", 7).says("the beneficiary code"), pad("our_number", 12),
      exact("iof", 1).or_else("0").says("insurers' IOF rate, 0 for everyone else"),
      exact("wallet", 3).says("101 registered, 102 unregistered, 201 penhor")},
     "9{psk}{our_number}{dv}{iof}{wallet}",
     {mod11("dv", "{our_number}", "the our-number's digit")},
     "{our_number}-{dv}", "{psk}",
     "Any 3-digit wallet is taken: the manual lists 101, 102 and 201, one library uses 121 in "
     "the same layout."},

    // ---- 041 --------------------------------------------------------------
    {"041", "standard", "bank 041",
     {exact("product", 1).allow("1|2").says("1 issued by the bank, 2 by the client"), pad("agency", 4),
      pad("beneficiary", 7).says("without its control digits"), pad("our_number", 8)},
     "{product}1{agency}{beneficiary}{our_number}40{key}",
     {control("key", "{product}1{agency}{beneficiary}{our_number}40", "the free field's double digit"),
      control("nc", "{our_number}", "the our-number's control digits")},
     "{our_number}.{nc}", "{agency} / {beneficiary}",
     "One library writes a 3-digit agency and ends with 041; the manual's 4-digit agency and "
     "constant 40 hold."},

    // ---- 070 --------------------------------------------------------------
    {"070", "standard", "bank 070",
     {pad("increment", 3).or_else("000"), pad("beneficiary", 10),
      exact("modality", 1).allow("1|2|3").says("1 or 2 issued by the company, 3 by the bank"),
      pad("sequence", 6)},
     "{increment}{beneficiary}{modality}{sequence}070{key}",
     {control("key", "{increment}{beneficiary}{modality}{sequence}070", "the key's double digit")},
     "{modality}{sequence}070{key}", "{beneficiary}"},

    // ---- 077 --------------------------------------------------------------
    {"077", "standard", "bank 077",
     {pad("agency", 4).or_else("0001").allow("0001"), pad("wallet", 3).says("112 in the manual"),
      pad("operation", 7), pad("our_number", 10).says("without its digit")},
     "{agency}{wallet}{operation}{our_number}{dv}",
     {mod10("dv", "{agency}{wallet}{our_number}", "the our-number's digit"),
      mod11("agency_dv", "{agency}", "the agency's digit")},
     "{agency}{agency_dv}/{wallet}/{our_number}-{dv}", "{agency}-{agency_dv} / {operation}",
     "The bank assigns the our-number with its digit and publishes no rule for it; the digit "
     "here is modulus 10 over agency, wallet and number, as one library computes it.",
     false, true},

    // ---- 084, 208, 237 ------------------------------------------------------
    // 11 minus the remainder of weights 2..7 over wallet and number, 0 for
    // remainder 0, P for remainder 1.
    bradesco_like("084", "No bank manual: Bradesco's layout and digit, as two libraries agree.",
                  pad("our_number", 11)),

    // ---- 085 --------------------------------------------------------------
    {"085", "standard", "bank 085",
     {pad("agreement", 6), pad("account", 8).says("the account and its digit"),
      pad("sequence", 9).says("the slip's number"), pad("wallet", 2)},
     "{agreement}{account}{sequence}{wallet}", {}, "{account}{sequence}",
     "{agreement} / {account:0+7}-{account:7+1}"},

    // ---- 097 --------------------------------------------------------------
    {"097", "standard", "bank 097",
     {exact("doc_dv", 1).says("X, from the beneficiary's CPF or CNPJ"), pad("agency", 4),
      pad("agreement", 6), pad("sequence", 6)},
     "00000097{doc_dv}{agency}{agreement}{sequence}", {}, "097{doc_dv}{agency}{agreement}{sequence}",
     "{agency}/{agreement}",
     "doc_dv is taken as given: the bank does not spell out its modulus over the document."},

    // ---- 104 --------------------------------------------------------------
    // The our-number is 17 digits: kind, issuer and 15 more, spread over the
    // free field. Every digit is 11 minus the remainder, 10 and 11 giving 0.
    {"104", "sigcb", "bank 104 SIGCB",
     {pad("beneficiary", 6).picks(), exact("kind", 1).allow("1|2").says("X: 1 registered, 2 unregistered"),
      exact("issuer", 1).says("Y: 4 when the beneficiary issues"), pad("our_number", 15)},
     "{beneficiary}{code_dv}{our_number:0+3}{kind}{our_number:3+3}{issuer}{our_number:6+9}{dv}",
     {mod11("code_dv", "{beneficiary}", "the beneficiary code's digit"),
      mod11("dv", "{free:0+24}", "the free field's digit"),
      mod11("nn_dv", "{kind}{issuer}{our_number}", "the our-number's digit")},
     "{kind}{issuer}{our_number}-{nn_dv}", "{beneficiary}-{code_dv}"},
    {"104", "sigcb7", "bank 104 SIGCB with a 7-digit beneficiary code",
     {exact("beneficiary", 7).allow("1100000-9999999").picks(),
      exact("kind", 1).allow("1|2").says("X: 1 registered, 2 unregistered"),
      exact("issuer", 1).says("Y: 4 when the beneficiary issues"), pad("our_number", 15)},
     "{beneficiary}{our_number:0+3}{kind}{our_number:3+3}{issuer}{our_number:6+9}{dv}",
     {mod11("dv", "{free:0+24}", "the free field's digit"),
      mod11("nn_dv", "{kind}{issuer}{our_number}", "the our-number's digit")},
     "{kind}{issuer}{our_number}-{nn_dv}", "{beneficiary}",
     "Codes from 1100000 on have 7 digits and no digit of their own (the 2020 manual)."},
    {"104", "sicob10", "bank 104 SICOB",
     {pad("our_number", 10).allow("3000000000-3999999999|8000000000-8299999999|9000000000-9999999999"),
      pad("agency", 4), pad("beneficiary", 11).says("operation (3) and account (8)")},
     "{our_number}{agency}{beneficiary}", {mod11("nn_dv", "{our_number}", "the our-number's digit")},
     "{our_number}-{nn_dv}", "{agency}/{beneficiary}", "Retired; from the libraries only.", true, true},
    {"104", "sinco", "bank 104 SINCO", {pad("beneficiary", 6), pad("our_number", 17)},
     "1{beneficiary}9{our_number}", {}, "{our_number}", "{beneficiary}",
     "Retired; from the libraries only.", true, true},

    // ---- 136 --------------------------------------------------------------
    {"136", "standard", "bank 136",
     {pad("agency", 4), pad("account", 9), exact("account_dv", 1), pad("our_number", 10)},
     "{agency}{account}{account_dv}{our_number}{dv}",
     {mod11("dv", "{our_number}", "the our-number's digit")}, "{our_number}-{dv}",
     "{agency}/{account}-{account_dv}", "Two libraries and the bank's composition sheet.", false, true},

    // ---- 208 --------------------------------------------------------------
    bradesco_like("208",
                  "The manual's prose makes the digit the remainder; its worked example and the "
                  "bank's sample follow 11 minus the remainder, as here. A number longer than 11 "
                  "digits gives its last 11.",
                  last("our_number", 11, 20)),

    // ---- 237 --------------------------------------------------------------
    bradesco_like("237", {}, pad("our_number", 11)),

    // ---- 341 --------------------------------------------------------------
    // The our-number's DAC is modulus 10 over agency, account, wallet and
    // number; for a few wallets over wallet and number only.
    {"341", "standard", "bank 341 with a standard wallet",
     {pad("wallet", 3).allow("!107|122|142|143|196|198|126|131|146|150|168").picks(), pad("our_number", 8),
      pad("agency", 4), pad("account", 5),
      exact("account_dac", 1).or_else("{agency_account_dac}").says("the account's digit, when the bank's differs")},
     "{wallet}{our_number}{dac}{agency}{account}{account_dac}000",
     {mod10("dac", "{agency}{account}{wallet}{our_number}", "the our-number's digit"),
      mod10("agency_account_dac", "{agency}{account}", "the account's digit")},
     "{wallet}/{our_number}-{dac}", "{agency}/{account}-{account_dac}",
     "Wallet 112 is standard: one library's vector fits only the standard digit."},
    {"341", "wallet_only", "bank 341 with wallet 126, 131, 146, 150 or 168",
     {pad("wallet", 3).allow(kItauWalletOnly).picks(), pad("our_number", 8), pad("agency", 4),
      pad("account", 5),
      exact("account_dac", 1).or_else("{agency_account_dac}").says("the account's digit, when the bank's differs")},
     "{wallet}{our_number}{dac}{agency}{account}{account_dac}000",
     {mod10("dac", "{wallet}{our_number}", "the our-number's digit"),
      mod10("agency_account_dac", "{agency}{account}", "the account's digit")},
     "{wallet}/{our_number}-{dac}", "{agency}/{account}-{account_dac}",
     "Annex 4 of the manuals lists 126, 131, 146, 150 and 168; another section has 145 for "
     "146: the annex holds."},
    {"341", "special", "bank 341 with a special wallet",
     {pad("wallet", 3).allow(kItauSpecial).picks(), pad("our_number", 8), pad("doc_number", 7),
      pad("client_code", 5).says("given by the bank"), pad("agency", 4).opt().says("printed only"),
      pad("account", 5).opt().says("printed only")},
     "{wallet}{our_number}{doc_number}{client_code}{dv}0",
     {mod10("dv", "{free:0+23}", "the free field's digit"),
      mod10("dac", "{agency}{account}{wallet}{our_number}", "the our-number's digit"),
      mod10("agency_account_dac", "{agency}{account}", "the account's digit")},
     "{wallet}/{our_number}-{dac}", "{agency}/{account}-{agency_account_dac}",
     "The manual's special wallets; two libraries add 106 and 195, read here as standard."},

    // ---- 389 --------------------------------------------------------------
    {"389", "standard", "bank 389",
     {pad("agency", 4), pad("our_number_with_dv", 11).says("given with its digit"), pad("account", 9),
      exact("discount", 1).allow("0|2").says("2 without discount, 0 with")},
     "{agency}{our_number_with_dv}{account}{discount}", {},
     "{our_number_with_dv:0+10}-{our_number_with_dv:10+1}", "{agency}/{account}",
     "One library only, no bank manual; the our-number's digit is taken as given.", false, true},

    // ---- 399 --------------------------------------------------------------
    {"399", "csb", "bank 399 CSB",
     {word("wallet", "CSB").picks(),
      pad("our_number", 10).or_else("{range}{sequence}").says("or range and sequence"),
      exact("range", 5).opt(), exact("sequence", 5).opt(), pad("agency", 4), pad("account", 7)},
     "{our_number}{dv}{agency}{account}001",
     {mod11("dv", "{our_number}", "the our-number's digit", k2to7, kTo0)}, "{our_number}{dv}",
     "{agency}/{account}"},
    {"399", "cnr", "bank 399 CNR",
     {word("wallet", "CNR").picks(), pad("account", 7), pad("our_number", 13)},
     "{account}{our_number}{due_julian}2",
     {mod11("d1", "{our_number}", "the our-number's first digit"),
      {"d2", "{our_number}{d1}4+{account}+{due_ddmmyy}", Rule::sum, k2to9, kTo0,
       "the our-number's second digit"}},
     "{our_number}{d1}4{d2}", "{account}",
     "From the libraries only (they agree); the 4 says the slip has a due date, which it must."},

    // ---- 422 --------------------------------------------------------------
    // Remainder 0 gives 1 and 1 gives 0: the mapping of WDVM11CEN.
    {"422", "standard", "bank 422",
     {pad("agency", 4), exact("agency_dv", 1), pad("account", 8), exact("account_dv", 1), pad("our_number", 8)},
     "7{agency}{agency_dv}{account}{account_dv}{our_number}{dv}2",
     {mod11("dv", "{our_number}", "the our-number's digit", k2to9, Mapping{cd::Map::remainder_swaps})},
     "{our_number}-{dv}", "{agency}-{agency_dv} / {account}-{account_dv}"},

    // ---- 745 --------------------------------------------------------------
    {"745", "standard", "bank 745",
     {pad("portfolio", 3), last("account", 9, 10).says("the Cosmos account; its last 9 digits"),
      pad("our_number", 11)},
     "3{portfolio}{account}{our_number}{dv}", {mod11("dv", "{our_number}", "the our-number's digit")},
     "{our_number}{dv}", "{portfolio} / {account}",
     "The manual prints the our-number as 12 digits (one library as NNNNNNNNNNN.D): the manual's "
     "form."},

    // ---- 748 --------------------------------------------------------------
    {"748", "standard", "bank 748",
     {exact("kind", 1).allow("1|3").says("1 registered, 3 unregistered"), pad("agency", 4),
      pad("post", 2), pad("beneficiary", 5), pad("year", 2),
      exact("byte", 1).allow("2-9").says("1 is the cooperative's own"), pad("sequence", 5),
      exact("has_value", 1).allow("0|1").or_else("{amount_given}").says("1 when the slip has an amount")},
     "{kind}1{year}{byte}{sequence}{nn_dv}{agency}{post}{beneficiary}{has_value}0{dv}",
     {mod11("nn_dv", "{agency}{post}{beneficiary}{year}{byte}{sequence}", "the our-number's digit"),
      mod11("dv", "{free:0+24}", "the free field's digit")},
     "{year}/{byte}{sequence}-{nn_dv}", "{agency}.{post}.{beneficiary}",
     "The year is an input: the libraries take it from a date, so their answers vary with it."},

    // ---- 756 --------------------------------------------------------------
    // Weights 3, 1, 9, 7 from the left over cooperative, client (as 10
    // digits) and number; 11 minus the remainder, 0 for remainder 0 or 1.
    {"756", "standard", "bank 756",
     {exact("wallet", 1).allow("1|3").or_else("1").says("1 simple, 3 caucionada"),
      pad("agency", 4).says("the cooperative"), pad("modality", 2), pad("client", 7).says("with its digit"),
      pad("our_number", 7), pad("installment", 3).or_else("001")},
     "{wallet}{agency}{modality}{client}{our_number}{dv}{installment}",
     {mod11("dv", "{agency}000{client}{our_number}", "the our-number's digit", Pass{L, 0, DIG, {3, 1, 9, 7}, FULL})},
     "{our_number}-{dv}", "{agency}/{client}"},
};

}  // namespace korvel::slip::banks::rows
