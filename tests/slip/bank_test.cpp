// Slips from a bank's account data, through the checked interface. The
// expected free fields and printed our-numbers are the banks' worked
// examples and values computed from their rules by bank_vectors.py (in
// this folder), which knows nothing of the library.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "korvel.h"

namespace {

using std::string;
using Pairs = std::vector<std::pair<string, string>>;

// What build and read hand to a test: the call's status, the filled C struct and the session's
// reason. The struct sits behind a unique_ptr, so returning a Result moves a pointer, and
// make_unique<T>() value-initialises it before the library writes to it. The pointer is not null
// in a Result that build or read returned, so tests use it without a check.
struct Result {
  int status = -1;
  std::unique_ptr<korvel_bank_slip> b = std::make_unique<korvel_bank_slip>();
  string reason;
  // Copies the first problem_count messages, in the library's order, so that one comparison
  // against a vector checks their number, order and wording together.
  std::vector<string> problems() const {
    std::vector<string> p;
    for (int i = 0; i < b->slip.problem_count; ++i) p.emplace_back(b->slip.problems[i]);
    return p;
  }
  // A linear search by key name that returns the first match.
  string field(const string& name) const {
    for (int i = 0; i < b->field_count; ++i)
      if (name == b->fields[i].name) return b->fields[i].value;
    // A text rather than an empty string, so that a missing field is told apart from one with an
    // empty value. Where the tests compare a field read back with the field built, a name that the
    // build did not report gives "(none)" and fails the comparison.
    return "(none)";
  }
};

// A slip from its bank inputs; a due date and an amount unless given.
Result build(Pairs p, bool defaults = true) {
  // The defaults go in by key, not by value: a case that passes {"due", ""} or {"amount", ""}
  // counts as having given the key, and so builds a slip with a blank one. With defaults false the
  // pairs go through just as written.
  if (defaults) {
    bool due = false, amount = false;
    for (const auto& [k, v] : p) {
      // The flags are or-ed rather than assigned, because a later pair with another key would
      // otherwise set them back to false.
      due |= k == "due";
      amount |= k == "amount";
    }
    // Appended at the end and to the function's own copy of p, so the caller's list keeps its bank
    // in first place and its length.
    if (!due) p.emplace_back("due", "15/03/2026");
    if (!amount) p.emplace_back("amount", "100.00");
  }
  // Two parallel arrays, entry i of one belonging to entry i of the other, as the C interface
  // takes them. They are filled only after the defaults are in: another emplace_back on p could
  // reallocate it and leave the stored c_str() pointers dangling.
  std::vector<const char*> keys, values;
  // The loop must bind by reference. A copied pair would die at the end of its turn and its two
  // pointers with it. For the same reason p has to outlive the build call below.
  for (const auto& [k, v] : p) {
    keys.push_back(k.c_str());
    values.push_back(v.c_str());
  }
  // A new session for each call, so the reason read afterwards cannot be left over from an earlier
  // case.
  korvel_session* s = korvel_session_new();
  Result r;
  r.status = korvel_bank_slip_build(s, keys.data(), values.data(), keys.size(), r.b.get());
  // Assigning to a std::string copies the text, and this happens while the session still exists;
  // the next line frees it.
  r.reason = korvel_reason(s);
  korvel_session_free(s);
  return r;
}

// Reads a typed line back through the same session steps as build. A null layout leaves it to the
// library to find the layout from the digits. ref is a date near the slip's own: the barcode holds
// the due date as a four-digit day count that starts again at 1000 after 9999, so the same digits
// stand for two dates some 9000 days apart.
Result read(const string& text, const char* layout = nullptr, const char* ref = "01/01/2026") {
  korvel_session* s = korvel_session_new();
  Result r;
  r.status = korvel_bank_slip_read(s, text.c_str(), ref, layout, r.b.get());
  r.reason = korvel_reason(s);
  korvel_session_free(s);
  return r;
}

// The typed line of a slip of `bank` with a free field of the caller's.
string slip_with_free(const string& bank, const string& free, const char* due = "15/03/2026") {
  // The plain slip builder does not go through the bank's table here: it takes the free field as
  // given and works out the slip's own check digits around it. A test can thus put a wrong bank
  // digit into a line that is otherwise consistent, and what the reading then reports comes from
  // the bank's rules.
  korvel_slip s;
  // EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile in a
  // function that returns a string. The free field is printed on failure, since the caller may be
  // far down a loop.
  EXPECT_EQ(korvel_slip_build(nullptr, bank.c_str(), "9", due, "100.00", free.c_str(), &s), KORVEL_OK) << free;
  // The return type turns the text into a std::string, a copy that outlives the local struct.
  return s.typed_line;
}

// ---- Building ------------------------------------------------------------------

TEST(BankSlip, EachLayoutLaysItsInputsIntoTheFreeField) {
  struct Case {
    // The bank has to be the first pair: the loop takes the bank from in[0] for its trace and for
    // choosing the reference date.
    Pairs in;
    const char* free;
    const char* our_number;   // printed; "" where the barcode lacks what it needs
    const char* beneficiary;  // printed
    // Used twice: as the name the build must report, and as the layout named when the line is read
    // back.
    const char* layout;
    const char* unhinted;     // what a read without the layout finds: its name, or the layouts it cannot tell apart
  };
  // In the first row the parts, zero-filled to their widths, are 1234, 0000567, 0057, 00012345 and
  // 18, which make 4 + 7 + 4 + 8 + 2 = 25 digits. The printed digit 6 is not in the free field. It
  // comes from weighing 12340000567 from the right by 9 down to 2 and again from 9: the sum is
  // 204, and 204 mod 11 is 6.
  const Case cases[] = {
      {{{"bank", "001"}, {"agreement", "1234"}, {"sequence", "567"}, {"agency", "57"}, {"account", "12345"}, {"wallet", "18"}},
       "1234000056700570001234518", "12340000567-6", "0057-4 / 00012345-5", "agreement4", "agreement4, agreement6"},
      {{{"bank", "001"}, {"agreement", "123456"}, {"sequence", "789"}, {"agency", "1234"}, {"account", "54321"}, {"wallet", "17"}},
       "1234560078912340005432117", "12345600789-5", "1234-3 / 00054321-7", "agreement6", "agreement4, agreement6"},
      {{{"bank", "001"}, {"agreement", "123456"}, {"sequence", "1234"}, {"free17", "true"}},
       "1234560000000000000123421", "00000000000001234", "", "free17", "free17"},
      {{{"bank", "001"}, {"agreement", "1234567"}, {"sequence", "9999999999"}, {"wallet", "18"}},
       "0000001234567999999999918", "12345679999999999", "", "agreement7", "agreement7"},
      {{{"bank", "004"}, {"agency", "1234"}, {"account", "12345"}, {"account_dv", "6"}, {"our_number", "10"}, {"wallet", "21"}},
       "1234001234560000010821000", "0000010-8", "1234/0012345-6", "standard", "standard"},
      {{{"bank", "021"}, {"our_number", "12345678"}, {"account", "12345678"}, {"kind", "4"}},
       "1234567800012345678402103", "12345678-90", "00012345678", "standard", "standard"},
      {{{"bank", "033"}, {"psk", "1234567"}, {"our_number", "566612457800"}, {"wallet", "101"}},
       "9123456756661245780020101", "566612457800-2", "1234567", "standard", "standard"},
      {{{"bank", "041"}, {"product", "2"}, {"agency", "1102"}, {"beneficiary", "9000150"}, {"our_number", "9194"}},
       "2111029000150000091944023", "00009194.38", "1102 / 9000150", "standard", "standard"},
      {{{"bank", "070"}, {"beneficiary", "0403005123"}, {"modality", "1"}, {"sequence", "1"}},
       "0000403005123100000107027", "100000107027", "0403005123", "standard", "standard"},
      {{{"bank", "077"}, {"wallet", "112"}, {"operation", "1234567"}, {"our_number", "1"}},
       "0001112123456700000000010", "00019/112/0000000001-0", "0001-9 / 1234567", "standard", "standard"},
      {{{"bank", "237"}, {"agency", "1234"}, {"wallet", "19"}, {"our_number", "2"}, {"account", "12345"}},
       "1234190000000000200123450", "19/00000000002-8", "1234/0012345", "standard", "standard"},
      // A number longer than 11 digits gives its last 11.
      {{{"bank", "208"}, {"agency", "50"}, {"wallet", "01"}, {"our_number", "99987319177389"}, {"account", "1"}},
       "0050018731917738900000010", "01/87319177389-3", "0050/0000001", "standard", "standard"},
      {{{"bank", "085"}, {"agreement", "123456"}, {"account", "123458"}, {"sequence", "1"}, {"wallet", "01"}},
       "1234560012345800000000101", "00123458000000001", "123456 / 0012345-8", "standard", "standard"},
      {{{"bank", "097"}, {"doc_dv", "7"}, {"agency", "1234"}, {"agreement", "123456"}, {"sequence", "42"}},
       "0000009771234123456000042", "09771234123456000042", "1234/123456", "standard", "standard"},
      {{{"bank", "104"}, {"beneficiary", "123456"}, {"kind", "1"}, {"issuer", "4"}, {"our_number", "19"}},
       "1234560000100040000000196", "14000000000000019-7", "123456-0", "sigcb", "sigcb, sigcb7"},
      {{{"bank", "104"}, {"beneficiary", "1100001"}, {"kind", "1"}, {"issuer", "4"}, {"our_number", "19"}},
       "1100001000100040000000196", "14000000000000019-7", "1100001", "sigcb7", "sigcb7"},
      // Retired: built only when named; its kind (digit 11) 3 fits no current layout.
      {{{"bank", "104"}, {"layout", "sicob10"}, {"our_number", "9000000001"}, {"agency", "3456"}, {"beneficiary", "87000000123"}},
       "9000000001345687000000123", "9000000001-4", "3456/87000000123", "sicob10", "sicob10"},
      {{{"bank", "136"}, {"agency", "1234"}, {"account", "12345"}, {"account_dv", "6"}, {"our_number", "299621"}},
       "1234000012345600002996219", "0000299621-9", "1234/000012345-6", "standard", "standard"},
      {{{"bank", "341"}, {"wallet", "109"}, {"our_number", "12345678"}, {"agency", "0057"}, {"account", "12345"}},
       "1091234567800057123457000", "109/12345678-0", "0057/12345-7", "standard", "standard"},
      {{{"bank", "341"}, {"wallet", "126"}, {"our_number", "12345678"}, {"agency", "0057"}, {"account", "12345"}},
       "1261234567850057123457000", "126/12345678-5", "0057/12345-7", "wallet_only", "wallet_only"},
      {{{"bank", "341"}, {"wallet", "198"}, {"our_number", "12345678"}, {"doc_number", "1234567"}, {"client_code", "54321"}},
       "1981234567812345675432180", "", "", "special", "special"},
      {{{"bank", "389"}, {"agency", "1234"}, {"our_number_with_dv", "123456"}, {"account", "12345"}, {"discount", "2"}},
       "1234000001234560000123452", "0000012345-6", "1234/000012345", "standard", "standard"},
      {{{"bank", "399"}, {"wallet", "CSB"}, {"range", "12345"}, {"sequence", "67890"}, {"agency", "1234"}, {"account", "1234567"}},
       "1234567890312341234567001", "12345678903", "1234/1234567", "csb", "csb"},
      // The due date as day of the year and the year's last digit.
      {{{"bank", "399"}, {"wallet", "cnr"}, {"account", "1122334"}, {"our_number", "12345678"}, {"due", "09/07/2000"}},
       "1122334000001234567819102", "0000012345678942", "1122334", "cnr", "cnr"},
      {{{"bank", "422"}, {"agency", "1234"}, {"agency_dv", "5"}, {"account", "12345678"}, {"account_dv", "9"}, {"our_number", "94550200"}},
       "7123451234567899455020012", "94550200-1", "1234-5 / 12345678-9", "standard", "standard"},
      // The Cosmos account's last 9 digits.
      {{{"bank", "745"}, {"portfolio", "123"}, {"account", "0123456789"}, {"our_number", "66660000003"}},
       "3123123456789666600000037", "666600000037", "123 / 123456789", "standard", "standard"},
      {{{"bank", "748"}, {"kind", "1"}, {"agency", "0165"}, {"post", "02"}, {"beneficiary", "623"}, {"year", "07"}, {"byte", "2"}, {"sequence", "3"}},
       "1107200003101650200623108", "07/200003-1", "0165.02.00623", "standard", "standard"},
      {{{"bank", "756"}, {"agency", "0001"}, {"modality", "01"}, {"client", "19"}, {"our_number", "21"}},
       "1000101000001900000218001", "0000021-8", "0001/0000019", "standard", "standard"},
  };
  // Each row is taken through three steps: build from the inputs, read the typed line with the
  // layout named, and read it again without the name. The second and third use the line that the
  // first one made, so a wrong build would show in them too.
  for (const Case& c : cases) {
    const Result r = build(c.in);
    const string bank = c.in[0].second;
    SCOPED_TRACE(bank + " " + c.layout);
    // Stops the whole test at a refused slip, with the library's reason, because the texts
    // compared below would then mean nothing.
    ASSERT_EQ(r.status, KORVEL_OK) << r.reason;
    EXPECT_EQ(string(r.b->slip.free_field), c.free);
    // The barcode has 44 digits. Bank (3), currency (1), check digit (1), due date (4) and amount
    // (10) take the first 19, and the free field is the remaining 25.
    EXPECT_EQ(string(r.b->slip.barcode).substr(19), c.free);
    EXPECT_EQ(string(r.b->our_number), c.our_number);
    EXPECT_EQ(string(r.b->beneficiary), c.beneficiary);
    EXPECT_EQ(string(r.b->layout), c.layout);

    // Read back with the layout named: the same inputs as the barcode holds them.
    const Result back = read(r.b->slip.typed_line, c.layout, bank == "399" ? "01/01/2000" : "01/01/2026");
    // The CNR row needs the reference year 2000. Its due date 09/07/2000 is day count 1006, which
    // also stands for 28/02/2025. The free field holds the date a second time as 1910 (day 191,
    // year digit 0), and that agrees only with the first of the two.
    EXPECT_EQ(back.status, KORVEL_OK) << back.reason;
    EXPECT_EQ(string(back.b->layout), c.layout);
    EXPECT_EQ(string(back.b->our_number), c.our_number);
    // Goes over the fields that were read back, not those that were built, since a build may know
    // inputs that the barcode has no room for. The reverse is not allowed: a field that only the
    // reading reports is compared with "(none)" and fails.
    for (int i = 0; i < back.b->field_count; ++i)
      EXPECT_EQ(string(back.b->fields[i].value), r.field(back.b->fields[i].name)) << back.b->fields[i].name;
    // Without it: the layout the digits fit, or the ones they cannot tell apart.
    const Result found = read(r.b->slip.typed_line, nullptr, bank == "399" ? "01/01/2000" : "01/01/2026");
    // Not being able to choose between layouts is no refusal: the status is still OK and the
    // candidates are listed.
    EXPECT_EQ(found.status, KORVEL_OK) << found.reason;
    // Two layouts can share their digits. A 4-digit agreement with 7 of sequence and a 6-digit one
    // with 5 both fill 11 digits, followed by the same agency, account and wallet. In bank 104,
    // 1234560 is code 123456 with digit 0, or the 7-digit code 1234560, which is over the 1100000
    // where those begin.
    EXPECT_EQ(string(found.b->layouts), c.unhinted);
    // The layout is set only when a single one fits. A list such as "agreement4, agreement6"
    // equals no layout name, so the expected value is then empty.
    EXPECT_EQ(string(found.b->layout), string(c.unhinted) == c.layout ? c.layout : "");
  }
}

// Each check digit by its bank's rule, the worked examples of the manuals
// among them, with the cases where the remainder is 0, 1 or 10.
TEST(BankSlip, OurNumberDigitsByEachBanksRule) {
  struct Case {
    Pairs in;
    const char* our_number;
  };
  // Bank 237 shows the edges of a modulus 11 rule. Wallet and number are weighed 2 to 7 from the
  // right; wallet 19 alone gives 63 + 2 = 65. Number 2 adds 4: 69 mod 11 is 3, and 11 - 3 = 8.
  // Number 6 adds 12: 77 leaves 0, printed 0. Number 1 adds 2: 67 leaves 1, and 11 - 1 = 10 has no
  // single digit, so P is printed. Bank 001 prints X instead, when its remainder is 10.
  const Case cases[] = {
      {{{"bank", "001"}, {"agreement", "1234"}, {"sequence", "2"}, {"agency", "1"}, {"account", "1"}, {"wallet", "18"}}, "12340000002-X"},
      {{{"bank", "001"}, {"agreement", "1234"}, {"sequence", "7"}, {"agency", "1"}, {"account", "1"}, {"wallet", "18"}}, "12340000007-0"},
      {{{"bank", "001"}, {"agreement", "0500"}, {"sequence", "9401448"}, {"agency", "1"}, {"account", "1"}, {"wallet", "18"}}, "05009401448-1"},
      {{{"bank", "004"}, {"agency", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "0000014"}, {"wallet", "21"}}, "0000014-0"},
      {{{"bank", "004"}, {"agency", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "0000006"}, {"wallet", "21"}}, "0000006-0"},
      {{{"bank", "004"}, {"agency", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "0000010"}, {"wallet", "21"}}, "0000010-8"},
      {{{"bank", "021"}, {"our_number", "00000014"}, {"account", "1"}, {"kind", "2"}}, "00000014-06"},
      {{{"bank", "021"}, {"our_number", "00000006"}, {"account", "1"}, {"kind", "2"}}, "00000006-04"},
      {{{"bank", "021"}, {"our_number", "00000018"}, {"account", "1"}, {"kind", "2"}}, "00000018-30"},
      {{{"bank", "021"}, {"our_number", "00000019"}, {"account", "1"}, {"kind", "2"}}, "00000019-10"},
      // The second digit weighs the first of nine digits 10, not 2.
      {{{"bank", "021"}, {"our_number", "69240101"}, {"account", "1"}, {"kind", "2"}}, "69240101-64"},
      {{{"bank", "021"}, {"our_number", "96656701"}, {"account", "1"}, {"kind", "2"}}, "96656701-31"},
      {{{"bank", "033"}, {"psk", "1"}, {"our_number", "000000000014"}, {"wallet", "101"}}, "000000000014-0"},
      {{{"bank", "033"}, {"psk", "1"}, {"our_number", "000000000006"}, {"wallet", "101"}}, "000000000006-0"},
      {{{"bank", "033"}, {"psk", "1"}, {"our_number", "000000000005"}, {"wallet", "101"}}, "000000000005-1"},
      {{{"bank", "033"}, {"psk", "1"}, {"our_number", "566612457800"}, {"wallet", "101"}}, "566612457800-2"},
      // The control number: 00009194 is the one whose first digit is raised.
      {{{"bank", "041"}, {"product", "1"}, {"agency", "1"}, {"beneficiary", "1"}, {"our_number", "00009274"}}, "00009274.22"},
      {{{"bank", "041"}, {"product", "1"}, {"agency", "1"}, {"beneficiary", "1"}, {"our_number", "00009194"}}, "00009194.38"},
      {{{"bank", "041"}, {"product", "1"}, {"agency", "1"}, {"beneficiary", "1"}, {"our_number", "22832563"}}, "22832563.51"},
      {{{"bank", "237"}, {"agency", "1"}, {"wallet", "19"}, {"our_number", "00000000001"}, {"account", "1"}}, "19/00000000001-P"},
      {{{"bank", "237"}, {"agency", "1"}, {"wallet", "19"}, {"our_number", "00000000006"}, {"account", "1"}}, "19/00000000006-0"},
      {{{"bank", "237"}, {"agency", "1"}, {"wallet", "19"}, {"our_number", "00000000002"}, {"account", "1"}}, "19/00000000002-8"},
      {{{"bank", "084"}, {"agency", "1"}, {"wallet", "09"}, {"our_number", "10027"}, {"account", "1"}}, "09/00000010027-P"},
      {{{"bank", "208"}, {"agency", "1"}, {"wallet", "19"}, {"our_number", "00000000001"}, {"account", "1"}}, "19/00000000001-P"},
      {{{"bank", "208"}, {"agency", "1"}, {"wallet", "01"}, {"our_number", "87319177389"}, {"account", "1"}}, "01/87319177389-3"},
      {{{"bank", "104"}, {"beneficiary", "1"}, {"kind", "1"}, {"issuer", "4"}, {"our_number", "000000000000003"}}, "14000000000000003-0"},
      {{{"bank", "104"}, {"beneficiary", "1"}, {"kind", "1"}, {"issuer", "4"}, {"our_number", "000000000000009"}}, "14000000000000009-0"},
      {{{"bank", "104"}, {"beneficiary", "1"}, {"kind", "1"}, {"issuer", "4"}, {"our_number", "000000000000019"}}, "14000000000000019-7"},
      {{{"bank", "136"}, {"agency", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "0000000014"}}, "0000000014-0"},
      {{{"bank", "136"}, {"agency", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "0000000006"}}, "0000000006-0"},
      {{{"bank", "136"}, {"agency", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "0000000002"}}, "0000000002-7"},
      {{{"bank", "341"}, {"wallet", "110"}, {"our_number", "12345678"}, {"agency", "0057"}, {"account", "12345"}}, "110/12345678-8"},
      {{{"bank", "341"}, {"wallet", "109"}, {"our_number", "00000004"}, {"agency", "0057"}, {"account", "12345"}}, "109/00000004-0"},
      // Wallet 112 is a standard wallet: the digit covers agency and account.
      {{{"bank", "341"}, {"wallet", "112"}, {"our_number", "12345678"}, {"agency", "0057"}, {"account", "12345"}}, "112/12345678-4"},
      {{{"bank", "399"}, {"wallet", "CSB"}, {"our_number", "0000000014"}, {"agency", "1"}, {"account", "1"}}, "00000000140"},
      {{{"bank", "399"}, {"wallet", "CSB"}, {"our_number", "0000000006"}, {"agency", "1"}, {"account", "1"}}, "00000000060"},
      {{{"bank", "399"}, {"wallet", "CSB"}, {"our_number", "1111122222"}, {"agency", "1"}, {"account", "1"}}, "11111222225"},
      {{{"bank", "399"}, {"wallet", "CNR"}, {"account", "4146239"}, {"our_number", "1476147"}, {"due", "30/01/2013"}}, "0000001476147541"},
      {{{"bank", "399"}, {"wallet", "CNR"}, {"account", "1"}, {"our_number", "14"}, {"due", "01/03/2025"}}, "0000000000014047"},
      {{{"bank", "399"}, {"wallet", "CNR"}, {"account", "1"}, {"our_number", "6"}, {"due", "01/03/2025"}}, "0000000000006044"},
      {{{"bank", "399"}, {"wallet", "CNR"}, {"account", "1"}, {"our_number", "58"}, {"due", "01/03/2025"}}, "0000000000058240"},
      {{{"bank", "399"}, {"wallet", "CNR"}, {"account", "1"}, {"our_number", "28"}, {"due", "01/03/2025"}}, "0000000000028040"},
      {{{"bank", "422"}, {"agency", "1"}, {"agency_dv", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "00000014"}}, "00000014-1"},
      {{{"bank", "422"}, {"agency", "1"}, {"agency_dv", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "00000006"}}, "00000006-0"},
      {{{"bank", "422"}, {"agency", "1"}, {"agency_dv", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "93199999"}}, "93199999-5"},
      {{{"bank", "422"}, {"agency", "1"}, {"agency_dv", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "26173001"}}, "26173001-1"},
      {{{"bank", "745"}, {"portfolio", "1"}, {"account", "1"}, {"our_number", "00000000014"}}, "000000000140"},
      {{{"bank", "745"}, {"portfolio", "1"}, {"account", "1"}, {"our_number", "00000000006"}}, "000000000060"},
      {{{"bank", "748"}, {"kind", "1"}, {"agency", "0165"}, {"post", "02"}, {"beneficiary", "623"}, {"year", "07"}, {"byte", "2"}, {"sequence", "00009"}}, "07/200009-0"},
      {{{"bank", "748"}, {"kind", "1"}, {"agency", "0165"}, {"post", "02"}, {"beneficiary", "623"}, {"year", "07"}, {"byte", "2"}, {"sequence", "00004"}}, "07/200004-0"},
      {{{"bank", "756"}, {"agency", "0001"}, {"modality", "01"}, {"client", "19"}, {"our_number", "0000001"}}, "0000001-0"},
      {{{"bank", "756"}, {"agency", "0001"}, {"modality", "01"}, {"client", "19"}, {"our_number", "0000005"}}, "0000005-0"},
  };
  for (const Case& c : cases) {
    const Result r = build(c.in);
    // The bank and the expected number together name the row, as many rows differ only in the
    // number.
    SCOPED_TRACE(c.in[0].second + " " + c.our_number);
    ASSERT_EQ(r.status, KORVEL_OK) << r.reason;
    // The whole printed form is compared, with its zero fill, prefix and separator, so a change in
    // formatting fails here as well as a wrong digit.
    EXPECT_EQ(string(r.b->our_number), c.our_number);
  }
}

// A refusal has to name the input, the width or values it takes and, where the bank has more than
// one, the layout that asks for it. It must also leave no half-built slip behind, which the checks
// after the table look at.
TEST(BankSlip, InputsThatBuildNoSlipAreRefusedByNameWidthAndLayout) {
  struct Case {
    Pairs in;
    // Only the first message is compared, so a row may break more than one rule as long as the one
    // it is about comes first.
    const char* problem;  // the first
  };
  // Some rows sit just past a limit: 1099999 has too many digits for a 6-digit code and is one
  // short of 1100000. The expected account digit 7 comes from 005712345 by modulus 10: doubling
  // alternate digits from the right and adding up the digits gives 23, and 7 is missing to 30.
  // Empty due and amount values keep build from adding its defaults. The repeated agency reaches
  // the library because Pairs is a list and not a map.
  const Case cases[] = {
      {{{"bank", "001"}, {"agreement", "1234567"}, {"sequence", "12345678901"}, {"wallet", "18"}},
       "bank 001 with a 7-digit agreement takes a sequence of at most 10 digits, not 11"},
      {{{"bank", "001"}, {"agreement", "12345678"}, {"sequence", "1"}, {"wallet", "18"}},
       "bank 001 takes an agreement of 4, 6 or 7 digits (of 6 with free17), not \"12345678\""},
      {{{"bank", "001"}, {"sequence", "1"}}, "bank 001 needs an agreement of 4, 6 or 7 digits (of 6 with free17)"},
      {{{"bank", "001"}, {"agreement", "1234"}, {"sequence", "1"}, {"agency", "1"}, {"account", "1"}, {"wallet", "21"}},
       "bank 001 with a 4-digit agreement takes a wallet of at most 2 digits: other than 21, not \"21\""},
      {{{"bank", "001"}, {"agreement", "1234"}, {"sequence", "1"}, {"agency", "1"}, {"account", "1"}, {"wallet", "18"}, {"free17", "true"}},
       "bank 001 with a 4-digit agreement takes a free17 false or 0, not \"true\""},
      {{{"bank", "341"}, {"wallet", "109"}, {"agency", "0057"}, {"account", "12345"}},
       "bank 341 with a standard wallet needs an our_number of at most 8 digits"},
      {{{"bank", "341"}, {"wallet", "109"}, {"our_number", "1234567A"}, {"agency", "0057"}, {"account", "12345"}},
       "bank 341 with a standard wallet takes an our_number of at most 8 digits, not \"1234567A\""},
      {{{"bank", "341"}, {"wallet", "198"}, {"our_number", "1"}, {"doc_number", "1"}, {"client_code", "1"}, {"account_dac", "7"}},
       "bank 341 with a special wallet takes no account_dac (it takes wallet, our_number, doc_number, client_code, agency, account)"},
      // A given account digit must be the bank's rule's.
      {{{"bank", "341"}, {"wallet", "109"}, {"our_number", "1"}, {"agency", "0057"}, {"account", "12345"}, {"account_dac", "6"}},
       "the account's digit is 6, it should be 7"},
      {{{"bank", "033"}, {"psk", "1"}, {"our_number", "1"}, {"wallet", "101"}, {"agency", "1"}},
       "bank 033 takes no agency (it takes psk, our_number, iof, wallet)"},
      {{{"bank", "041"}, {"product", "3"}, {"agency", "1"}, {"beneficiary", "1"}, {"our_number", "1"}},
       "bank 041 takes a product of 1 digit: 1 or 2, not \"3\""},
      {{{"bank", "104"}, {"beneficiary", "1099999"}, {"kind", "1"}, {"issuer", "4"}, {"our_number", "1"}},
       "bank 104 takes a beneficiary code of at most 6 digits, or of 7 from 1100000 on, not \"1099999\""},
      {{{"bank", "104"}, {"layout", "sico"}, {"our_number", "1"}},
       "bank 104 has no layout \"sico\" (it has sigcb, sigcb7, sicob10, sinco)"},
      {{{"bank", "399"}, {"account", "1"}, {"our_number", "1"}},
       "bank 399 needs a wallet CSB (registered) or CNR (unregistered)"},
      {{{"bank", "399"}, {"wallet", "CSB"}, {"range", "12345"}, {"agency", "1"}, {"account", "1"}},
       "bank 399 CSB needs a sequence of 5 digits"},
      {{{"bank", "399"}, {"wallet", "CSB"}, {"agency", "1"}, {"account", "1"}},
       "bank 399 CSB needs an our_number of at most 10 digits (or range and sequence)"},
      {{{"bank", "399"}, {"wallet", "CNR"}, {"account", "1"}, {"our_number", "1"}, {"due", ""}},
       "bank 399 CNR needs the due date"},
      {{{"bank", "748"}, {"kind", "1"}, {"agency", "1"}, {"post", "1"}, {"beneficiary", "1"}, {"year", "25"}, {"byte", "2"},
        {"sequence", "1"}, {"has_value", "1"}, {"amount", ""}},
       "the has_value is 1, it should be 0 (the slip has no amount)"},
      {{{"bank", "260"}, {"our_number", "1"}}, "bank \"260\" has no table here (korvel help bank lists the banks); give the free field instead"},
      {{{"agency", "1"}}, "a slip from account data needs a bank (3 digits; korvel help bank lists the banks)"},
      {{{"bank", "237"}, {"agency", "1"}, {"agency", "2"}, {"wallet", "09"}, {"our_number", "1"}, {"account", "1"}},
       "the agency is given twice"},
  };
  for (const Case& c : cases) {
    const Result r = build(c.in);
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(r.status, KORVEL_REFUSED);
    // Guards the next line: without a problem there is no first message to compare.
    ASSERT_GE(r.b->slip.problem_count, 1);
    EXPECT_EQ(string(r.b->slip.problems[0]), c.problem);
    // The reason opens with the name of the function that refused; with its colon and space, that
    // prefix is 24 characters long.
    EXPECT_EQ(r.reason.substr(0, 24), "korvel_bank_slip_build: ");
    // A refused build gives nothing that could be taken for a slip: it is marked not valid, the
    // barcode is empty and no fields are listed.
    EXPECT_EQ(r.b->slip.valid, 0);
    EXPECT_EQ(string(r.b->slip.barcode), "");
    EXPECT_EQ(r.b->field_count, 0);
  }
  // The slip's own parts still say what is wrong with them, after the bank's.
  const Result r = build({{"bank", "237"}, {"wallet", "09"}, {"our_number", "1"}, {"account", "1"}, {"due", "31/02/2026"}}, false);
  // The missing agency does not end the checks, so one call reports both faults. The amount was
  // left out as well, since defaults is false, and the list shows that this is no fault.
  EXPECT_EQ(r.problems(), (std::vector<string>{"bank 237 needs an agency of at most 4 digits",
                                               "the due date \"31/02/2026\" is not a date (DD/MM/YYYY or YYYY-MM-DD)"}));
}

// ---- Reading back ----------------------------------------------------------------

// Every digit of the free field that the bank computes, changed in turn
// (the slip's own digits made right again), is named on reading.
TEST(BankSlip, EveryDigitOfTheFreeFieldChangedIsNamed) {
  struct Digit {
    // Counted from 0, while the library's messages count the digits of the free field from 1.
    std::size_t at;  // in the free field
    // The start of the expected message, up to the word "is".
    const char* what;
  };
  struct Case {
    Pairs in;
    const char* layout;
    // The positions follow from the widths. In bank 341's standard layout the wallet takes 0 to 2
    // and the number 3 to 10, so its digit is at 11; the agency takes 12 to 15 and the account 16
    // to 20, so that digit is at 21. In CNR, 20 to 22 are the day of the year and 23 is the last
    // digit of the year: 15/03/2026 gives 0746.
    std::vector<Digit> digits;
  };
  const Case cases[] = {
      {{{"bank", "004"}, {"agency", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "10"}, {"wallet", "21"}},
       "standard", {{18, "the our-number's digit"}}},
      {{{"bank", "021"}, {"our_number", "12345678"}, {"account", "1"}, {"kind", "4"}}, "standard",
       {{23, "the key's double digit"}, {24, "the key's double digit"}}},
      {{{"bank", "033"}, {"psk", "1"}, {"our_number", "1"}, {"wallet", "101"}}, "standard", {{20, "the our-number's digit"}}},
      {{{"bank", "041"}, {"product", "1"}, {"agency", "1"}, {"beneficiary", "1"}, {"our_number", "9194"}}, "standard",
       {{23, "the free field's double digit"}, {24, "the free field's double digit"}}},
      {{{"bank", "070"}, {"beneficiary", "1"}, {"modality", "1"}, {"sequence", "1"}}, "standard",
       {{23, "the key's double digit"}, {24, "the key's double digit"}}},
      {{{"bank", "077"}, {"wallet", "112"}, {"operation", "1"}, {"our_number", "1"}}, "standard", {{24, "the our-number's digit"}}},
      {{{"bank", "104"}, {"beneficiary", "123456"}, {"kind", "1"}, {"issuer", "4"}, {"our_number", "19"}}, "sigcb",
       {{6, "the beneficiary code's digit"}, {24, "the free field's digit"}}},
      {{{"bank", "104"}, {"beneficiary", "1100001"}, {"kind", "2"}, {"issuer", "4"}, {"our_number", "19"}}, "sigcb7",
       {{24, "the free field's digit"}}},
      {{{"bank", "136"}, {"agency", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "2"}}, "standard",
       {{24, "the our-number's digit"}}},
      {{{"bank", "341"}, {"wallet", "109"}, {"our_number", "12345678"}, {"agency", "0057"}, {"account", "12345"}}, "standard",
       {{11, "the our-number's digit"}, {21, "the account's digit"}}},
      {{{"bank", "341"}, {"wallet", "126"}, {"our_number", "12345678"}, {"agency", "0057"}, {"account", "12345"}}, "wallet_only",
       {{11, "the our-number's digit"}, {21, "the account's digit"}}},
      {{{"bank", "341"}, {"wallet", "198"}, {"our_number", "1"}, {"doc_number", "1"}, {"client_code", "1"}}, "special",
       {{23, "the free field's digit"}}},
      {{{"bank", "399"}, {"wallet", "CSB"}, {"our_number", "1111122222"}, {"agency", "1"}, {"account", "1"}}, "csb",
       {{10, "the our-number's digit"}}},
      {{{"bank", "399"}, {"wallet", "CNR"}, {"account", "1"}, {"our_number", "1"}, {"due", "15/03/2026"}}, "cnr",
       {{20, "the free field's due date"}, {23, "the free field's due date"}}},
      {{{"bank", "422"}, {"agency", "1"}, {"agency_dv", "1"}, {"account", "1"}, {"account_dv", "1"}, {"our_number", "94550200"}},
       "standard", {{23, "the our-number's digit"}}},
      {{{"bank", "745"}, {"portfolio", "1"}, {"account", "1"}, {"our_number", "66660000003"}}, "standard",
       {{24, "the our-number's digit"}}},
      {{{"bank", "748"}, {"kind", "1"}, {"agency", "0165"}, {"post", "02"}, {"beneficiary", "623"}, {"year", "07"}, {"byte", "2"},
        {"sequence", "3"}}, "standard",
       {{10, "the our-number's digit"}, {22, "the has_value"}, {24, "the free field's digit"}}},
      {{{"bank", "756"}, {"agency", "1"}, {"modality", "1"}, {"client", "19"}, {"our_number", "21"}}, "standard",
       {{21, "the our-number's digit"}}},
  };
  for (const Case& c : cases) {
    const Result r = build(c.in);
    // The digits are changed starting from a correct free field, so a failed build makes the rest
    // of the test pointless.
    ASSERT_EQ(r.status, KORVEL_OK) << r.reason;
    const string bank = c.in[0].second, free = r.b->slip.free_field;
    for (const Digit& d : c.digits) {
      // Two wrong values for each digit, so that one lucky match does not hide a missing check. A
      // digit 7 becomes 8 and then 2; neither step is a multiple of 10, so the result differs from
      // the original.
      for (int step : {1, 5}) {
        // A fresh copy for every step, so that just one digit is wrong at a time.
        string wrong = free;
        // The amount flag of 748 is 0 or 1: its only other value.
        wrong[d.at] = d.at == 22 && bank == "748" ? (free[d.at] == '1' ? '0' : '1')
                                                  : static_cast<char>('0' + (free[d.at] - '0' + step) % 10);
        SCOPED_TRACE(bank + " " + c.layout + " " + wrong);
        // The due date and amount that slip_with_free puts in are the same as build's defaults.
        // The CNR date and the amount flag of bank 748 would otherwise disagree with the slip even
        // before a digit was changed.
        const string line = slip_with_free(bank, wrong);
        const Result named = read(line, c.layout);
        EXPECT_EQ(named.status, KORVEL_REFUSED);
        bool found = false;
        // Looks through all the messages, because one changed digit can upset another that is
        // computed over it: the digit of bank 104's beneficiary code lies inside the range of the
        // free field's last digit. rfind with position 0 tests for a prefix only.
        for (const string& p : named.problems()) found |= p.rfind(string(d.what) + " is ", 0) == 0 && p.find("it should be") != string::npos;
        EXPECT_TRUE(found) << named.reason;
        // Unnamed, the reading never passes it as the same layout.
        const Result any = read(line);
        // Only the pair of an OK status and the original layout is ruled out. The reading may be
        // refused, may find another layout, or may list several and leave the layout empty.
        EXPECT_FALSE(any.status == KORVEL_OK && string(any.b->layout) == c.layout) << any.reason;
      }
    }
  }
  // The problem gives the digit it should have.
  const Result r = read(slip_with_free("341", "1091234567830057123457000"), "standard");
  // Agency 0057, account 12345, wallet 109 and number 12345678 add up to 80 by modulus 10, so the
  // digit is 0, and the line has 3 there. The account's own digit 7 was left alone, which is why
  // the list holds a single problem.
  EXPECT_EQ(r.problems(), std::vector<string>{"the our-number's digit is 3, it should be 0"});
}

// Bank 748's has_value restates whether the slip has an amount: read back,
// it is held against the slip's own amount, not only the digits.
TEST(BankSlip, AnAmountFlagIsReadAgainstTheSlipsAmount) {
  // Four combinations: the amount known when the free field was made, against the amount on the
  // slip that carries it. The empty text stands for no amount, and giving the key at all keeps
  // build's default of 100.00 out.
  for (const char* built : {"100.00", ""})
    for (const char* slip_amount : {"100.00", ""}) {
      const Result r = build({{"bank", "748"}, {"kind", "1"}, {"agency", "0165"}, {"post", "02"}, {"beneficiary", "623"},
                              {"year", "07"}, {"byte", "2"}, {"sequence", "3"}, {"amount", built}});
      ASSERT_EQ(r.status, KORVEL_OK) << r.reason;
      korvel_slip s;
      // Puts the free field unchanged into a slip with its own amount. The free field's last digit
      // was computed with the flag in it, so it still agrees, and only the flag can be at odds
      // with the slip.
      ASSERT_EQ(korvel_slip_build(nullptr, "748", "9", "15/03/2026", slip_amount, r.b->slip.free_field, &s), KORVEL_OK);
      // No layout is named, and the mismatch is still reported as a has_value problem. A flag that
      // contradicts the amount therefore does not count as digits that fit no layout.
      const Result back = read(s.typed_line);
      SCOPED_TRACE(string(built) + " / " + slip_amount);
      // The two mixed cases must give exactly one problem, worded for their direction. Where both
      // sides agree, the flag is simply read back as 1 or 0.
      if (*built != 0 && *slip_amount == 0)
        EXPECT_EQ(back.problems(), std::vector<string>{"the has_value is 1, it should be 0 (the slip has no amount)"});
      else if (*built == 0 && *slip_amount != 0)
        EXPECT_EQ(back.problems(), std::vector<string>{"the has_value is 0, it should be 1 (the slip has an amount)"});
      else
        EXPECT_EQ(back.field("has_value"), *built != 0 ? "1" : "0") << back.reason;
    }
}

TEST(BankSlip, FreeFieldsThatFitNoLayoutOrNoBankTable) {
  // Bank 341 with a standard wallet ends in 000; wallet 109 is no special one.
  Result r = read(slip_with_free("341", "1091234567800057123457123"));
  EXPECT_EQ(r.status, KORVEL_REFUSED);
  // With no layout named there is no single one to measure the digits against, so the reading
  // gives one summary with the names it tried.
  EXPECT_EQ(r.problems(), std::vector<string>{"the free field fits no layout of bank 341 (standard, wallet_only, special)"});
  EXPECT_EQ(string(r.b->layout), "");
  // Named, the layout says where the digits differ from it.
  r = read(slip_with_free("341", "1091234567800057123457123"), "standard");
  // Here each differing digit has its own message. The three digits after the account's digit 7
  // are at 22 to 24 counted from 0, which the messages call 23 to 25.
  EXPECT_EQ(r.problems(), (std::vector<string>{
                              "the free field's digit 23 is 1; bank 341 with a standard wallet has 0 there",
                              "the free field's digit 24 is 2; bank 341 with a standard wallet has 0 there",
                              "the free field's digit 25 is 3; bank 341 with a standard wallet has 0 there"}));
  r = read(slip_with_free("341", "1091234567800057123457000"), "special");
  // Only the first problem is compared next. Digits laid out for the standard layout may differ
  // from the special one in other places too.
  ASSERT_GE(r.b->slip.problem_count, 1);
  EXPECT_EQ(string(r.b->slip.problems[0]),
            "the free field's wallet is 109; bank 341 with a special wallet takes 107, 122, 142, 143, 196 or 198");
  r = read(slip_with_free("341", "1091234567800057123457000"), "none");
  // An unknown layout name is refused with the list of known ones, as in the build, and the digits
  // get no messages of their own.
  EXPECT_EQ(r.problems(), std::vector<string>{"bank 341 has no layout \"none\" (it has standard, wallet_only, special)"});
  // A bank without a table reads as the plain slip.
  r = read(slip_with_free("260", "1234567890123456789012345"));
  EXPECT_EQ(r.status, KORVEL_OK) << r.reason;
  // Joining the two texts checks in one step that both are empty: no layout was chosen and no
  // candidates are listed.
  EXPECT_EQ(string(r.b->layout) + string(r.b->layouts), "");
  EXPECT_EQ(r.b->field_count, 0);
  // A retired layout counts only where no current one fits.
  r = read(slip_with_free("104", "9000000001345687000000123"));
  EXPECT_EQ(string(r.b->layout), "sicob10");
  // The reading reports fields for the retired layout too; its our-number is the first ten digits
  // of the free field.
  EXPECT_EQ(r.field("our_number"), "9000000001");
}

// Separates two kinds of failure. Misuse of the call itself, such as a null output, gives
// OUT_OF_BOUNDS, while slip data that breaks a rule gives REFUSED with problems to read. The
// session is null throughout, so these calls also have to work without one.
TEST(BankSlip, StatusesOfTheCheckedInterface) {
  korvel_bank_slip b;
  EXPECT_EQ(korvel_bank_slip_build(nullptr, nullptr, nullptr, 0, nullptr), KORVEL_OUT_OF_BOUNDS);
  // A count of 2 with null arrays is refused before there is anything to read from them.
  EXPECT_EQ(korvel_bank_slip_build(nullptr, nullptr, nullptr, 2, &b), KORVEL_OUT_OF_BOUNDS);
  EXPECT_EQ(korvel_bank_slip_read(nullptr, "", "01/01/2026", nullptr, nullptr), KORVEL_OUT_OF_BOUNDS);
  // A bad reference date is the caller's mistake and not a fault of the slip, so it is no REFUSED
  // even though the text "1" is no slip either.
  EXPECT_EQ(korvel_bank_slip_read(nullptr, "1", "32/01/2026", nullptr, &b), KORVEL_OUT_OF_BOUNDS);
  // A null value is a key not given.
  const char* keys[] = {"bank", "agency", "wallet", "our_number", "account"};
  const char* values[] = {"237", "1", "09", "1", nullptr};
  EXPECT_EQ(korvel_bank_slip_build(nullptr, keys, values, 5, &b), KORVEL_REFUSED);
  // The message is the "needs" wording of a missing input, not the "takes ..., not" wording of a
  // wrong one.
  EXPECT_EQ(string(b.slip.problems[0]), "bank 237 needs an account of at most 7 digits");
  values[4] = "1";
  // The same arrays and the same struct again, with only the account filled in; the problems of
  // the refused call must not carry over.
  EXPECT_EQ(korvel_bank_slip_build(nullptr, keys, values, 5, &b), KORVEL_OK);
  // No due date and no amount were given, and the slip is still built: both are optional and come
  // back as empty texts.
  EXPECT_EQ(string(b.slip.due_date) + string(b.slip.amount), "");
}

}  // namespace
