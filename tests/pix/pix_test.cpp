// PIX payloads through the checked interface. The check code is computed
// here bit by bit from its definition, not with the library's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "korvel.h"

namespace {

using std::string;

// CRC-16/CCITT-FALSE, one bit at a time.
string crc_of(const string& bytes) {
  // The register starts with all 16 bits set and is kept in a wider unsigned, so whatever is
  // shifted past bit 15 has to be masked off by hand.
  unsigned crc = 0xFFFF;
  for (unsigned char c : bytes) {
    // The byte enters at the top of the register, because the bits are taken highest first.
    crc ^= static_cast<unsigned>(c) << 8;
    // The top bit is tested before the shift moves it out; when it was set, the polynomial is
    // folded in. The mask drops bit 16 each time, and without it the next steps would carry it on
    // and crc >> 12 could index past the 16 digits below.
    for (int b = 0; b < 8; ++b) crc = (crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1) & 0xFFFF;
  }
  constexpr char hex[] = "0123456789ABCDEF";
  // Four digits, highest first, in upper case and with leading zeros kept, so that the code always
  // fills the length 04 that sealed() writes before it.
  return {hex[crc >> 12], hex[(crc >> 8) & 15], hex[(crc >> 4) & 15], hex[crc & 15]};
}

// Ties crc_of to the published check value of this CRC variant. The other tests seal their
// payloads with crc_of, so if this one fails, their failures say nothing about the library.
TEST(Pix, CheckCodeOfTheTestsHoldsTheStandardCheckValue) {
  EXPECT_EQ(crc_of("123456789"), "29B1");
}

// A payload from the fields before the check code, with its right code.
string sealed(const string& body) { return body + "6304" + crc_of(body + "6304"); }

// A field, its length in characters (UTF-8 continuation bytes not counted).
string tlv(const string& id, const string& v) {
  // UTF-8 continuation bytes have 10 as their top two bits and are skipped. "BRAS\xC3\x8DLIA" has
  // 9 bytes and counts as 8. A lone byte such as \xE9 has 11 on top and counts as one character,
  // which lets the cases with invalid UTF-8 still carry a plausible length.
  const auto n = std::count_if(v.begin(), v.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  // The length is padded to two digits, so 8 gives "08". From 100 on it would take three digits
  // and shift the fields after it; callers keep the value at 99 characters or fewer.
  return id + (n < 10 ? "0" : "") + std::to_string(n) + v;
}

// 148 characters, ending in "6304" and the four digits of the code. Tests below cut the last 8
// characters to reseal a changed body, or replace the last 4 to change the code alone.
const string kExample =
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000530398654071234.56"
    "5802BR5913Fulano de Tal6008BRASILIA62070503***63046EE5";

// Owns the library's handle and frees it at the end of the scope. The helpers take it by
// reference, since a handle has to be freed exactly once.
struct Session {
  korvel_session* s = korvel_session_new();
  ~Session() { korvel_session_free(s); }
  // Copies the text, so a reason already taken does not depend on later calls on the session.
  string reason() const { return korvel_reason(s); }
};

// The defaults hold a usable name and city but neither key nor location, so a test must set one of
// those two before a build can succeed.
struct Req {
  string key, url, name = "Fulano de Tal", city = "BRASILIA", amount, txid, description;
  int once = 0;
};

// An empty string becomes a null pointer, which is how the request leaves an optional field out.
// The pointer is borrowed from the string, so the string must outlive the call that uses it.
const char* opt(const string& v) { return v.empty() ? nullptr : v.c_str(); }

// Builds through the C interface and hands back the status; payload is emptied on any failure, so
// a test that reuses the variable cannot see an earlier payload.
int build(Session& s, const Req& r, string& payload) {
  // The values are matched to the struct by position, so their order has to follow its
  // declaration. Name and city do not go through opt: an empty one arrives as "" and not as null,
  // and the refusal cases for them test exactly that.
  korvel_pix_request q{opt(r.key),    opt(r.url),  r.name.c_str(),      r.city.c_str(),
                       opt(r.amount), opt(r.txid), opt(r.description), r.once};
  char out[KORVEL_PIX_PAYLOAD_SIZE];
  // A starting value that a successful call has to replace: payload is cut from out by this
  // length, not by looking for the terminator.
  size_t len = 999;
  const int status = korvel_pix_build(s.s, &q, out, sizeof out, &len);
  payload = status == KORVEL_OK ? string(out, len) : string();
  // out is not initialised above, so the refused call itself must have stored the empty string. A
  // buffer that is too small is treated differently: it stays untouched, as a later test checks.
  if (status != KORVEL_OK) EXPECT_STREQ(out, "");
  return status;
}

// Reads a payload into a zeroed struct and gives the status only to callers that ask for it. The
// text goes in as a C string.
std::unique_ptr<korvel_pix> read(Session& s, const string& text, int* status = nullptr) {
  auto p = std::make_unique<korvel_pix>();
  const int st = korvel_pix_read(s.s, text.c_str(), p.get());
  // The status and the valid flag must tell the same story, and since the tests read payloads
  // through this helper, the agreement is checked for good and bad payloads alike.
  EXPECT_EQ(st == KORVEL_OK, p->valid == 1) << text;
  if (status) *status = st;
  return p;
}

// Joins the problems into one text. It is empty when there are none, so comparing it with ""
// asserts a clean reading, and searching it finds a problem whatever its position in the list.
string problems(const korvel_pix& p) {
  string all;
  for (int i = 0; i < p.problem_count; ++i) all += string(i ? " | " : "") + p.problems[i];
  return all;
}

TEST(Pix, CentralBankExampleBuildsByteForByteAndReadsBack) {
  Session s;
  // No transaction id is set, so it is passed as null and the payload must carry "***" in field
  // 62.05.
  Req r;
  r.key = "123e4567-e12b-12d1-a456-426655440000";
  r.amount = "1234.56";
  string payload;
  ASSERT_EQ(build(s, r, payload), KORVEL_OK) << s.reason();
  EXPECT_EQ(payload, kExample);
  EXPECT_EQ(s.reason(), "");

  // Blanks before the payload and a line end after it must not count as part of it, nor enter the
  // check code.
  auto p = read(s, "  " + kExample + "\r\n");
  EXPECT_EQ(problems(*p), "");
  EXPECT_STREQ(p->key, "123e4567-e12b-12d1-a456-426655440000");
  EXPECT_EQ(p->key_kind, KORVEL_PIX_KEY_RANDOM);
  EXPECT_STREQ(p->amount, "1234.56");
  EXPECT_STREQ(p->name, "Fulano de Tal");
  EXPECT_STREQ(p->city, "BRASILIA");
  EXPECT_STREQ(p->txid, "***");
  EXPECT_STREQ(p->crc, "6EE5");
  EXPECT_STREQ(p->crc_computed, "6EE5");
  EXPECT_EQ(p->dynamic, 0);
  EXPECT_EQ(p->once, 0);
}

TEST(Pix, OutputTooSmallWritesNothingAndSaysTheSize) {
  Session s;
  korvel_pix_request q{"123e4567-e12b-12d1-a456-426655440000", nullptr, "Fulano de Tal", "BRASILIA",
                       "1234.56", nullptr, nullptr, 0};
  // Filled beforehand so that any write by the refused calls shows.
  char out[16] = "untouched";
  size_t len = 0;
  // The size given is 148, enough for the characters but one short of the terminator, and the
  // answer in len is 149. The array really has 16 bytes, so the call must decide before it writes
  // anything.
  EXPECT_EQ(korvel_pix_build(s.s, &q, out, kExample.size(), &len), KORVEL_OUTPUT_TOO_SMALL);
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(len, kExample.size() + 1);
  // Neither a session nor a buffer is needed to ask for the size.
  EXPECT_EQ(korvel_pix_build(nullptr, &q, nullptr, 0, &len), KORVEL_OUTPUT_TOO_SMALL);
  EXPECT_EQ(len, kExample.size() + 1);
  EXPECT_EQ(korvel_pix_build(s.s, nullptr, out, sizeof out, &len), KORVEL_OUT_OF_BOUNDS);
  EXPECT_EQ(korvel_pix_read(s.s, kExample.c_str(), nullptr), KORVEL_OUT_OF_BOUNDS);
  // The reason belongs to the last call on the session: it names the read, although the build
  // before it failed too.
  EXPECT_EQ(s.reason(), "korvel_pix_read: no struct to fill (a null pointer)");
}

TEST(Pix, EachKeyKindValidAndInvalid) {
  // One table drives both directions: a valid key is built and read back, an invalid one must be
  // refused by the build and also reported when it stands in a payload.
  struct Case {
    string key;
    int kind;   // as read back
    string in;  // "" when valid, else a part of the reason
    string written = "";  // the key as the payload writes it, when not as given
  };
  // The bad CPF and CNPJ keys differ from a valid one in the last check digit alone. For
  // 529982247-2? the second weighted sum is 347, 347 mod 11 is 6 and 11 - 6 gives 5, so a final 6
  // fails. The e-mail of 60 + 1 + 13 + 4 = 78 characters keeps its local part under 64, so that it
  // is the total length that is refused.
  const std::vector<Case> cases = {
      {"52998224725", KORVEL_PIX_KEY_CPF, ""},
      {"529.982.247-25", KORVEL_PIX_KEY_CPF, "", "52998224725"},
      {"52998224726", KORVEL_PIX_KEY_CPF, "the CPF key \"52998224726\" fails"},
      {"11444777000161", KORVEL_PIX_KEY_CNPJ, ""},
      {"11.444.777/0001-61", KORVEL_PIX_KEY_CNPJ, "", "11444777000161"},
      {"12abc34501de35", KORVEL_PIX_KEY_CNPJ, "", "12ABC34501DE35"},
      {"11444777000162", KORVEL_PIX_KEY_CNPJ, "the CNPJ key \"11444777000162\" fails"},
      {"+5561912345678", KORVEL_PIX_KEY_PHONE, ""},
      {"+5511987654321", KORVEL_PIX_KEY_PHONE, ""},
      {"+5599912345678", KORVEL_PIX_KEY_PHONE, ""},
      // A phone key is a mobile number: an area code in use, 9 and 8 digits.
      {"+556132345678", KORVEL_PIX_KEY_PHONE, "has 10 digits after +55; a phone key is a mobile number"},
      {"+55619123456789", KORVEL_PIX_KEY_PHONE, "has 12 digits after +55"},
      {"+5561812345678", KORVEL_PIX_KEY_PHONE, "is no mobile number"},
      {"+5500912345678", KORVEL_PIX_KEY_PHONE, "has the area code 00, which no region has"},
      {"+5520912345678", KORVEL_PIX_KEY_PHONE, "has the area code 20"},
      {"+5523912345678", KORVEL_PIX_KEY_PHONE, "has the area code 23"},
      {"+5552912345678", KORVEL_PIX_KEY_PHONE, "has the area code 52"},
      {"+5590912345678", KORVEL_PIX_KEY_PHONE, "has the area code 90"},
      {"+15551234567", KORVEL_PIX_KEY_PHONE, "begins with +55"},
      {"+55 61 91234-5678", KORVEL_PIX_KEY_PHONE, "holds ' '"},
      {"fulano@example.com.br", KORVEL_PIX_KEY_EMAIL, ""},
      {"Fulano.Tal+pix@Example.COM", KORVEL_PIX_KEY_EMAIL, "", "fulano.tal+pix@example.com"},
      {"fulano@example", KORVEL_PIX_KEY_EMAIL, "has no dot"},
      {"ful ano@example.com", KORVEL_PIX_KEY_EMAIL, "holds ' '"},
      {"a@b@example.com", KORVEL_PIX_KEY_EMAIL, "more than one '@'"},
      {"fulano.@example.com", KORVEL_PIX_KEY_EMAIL, "a dot begins or ends"},
      {string(65, 'a') + "@example.com", KORVEL_PIX_KEY_EMAIL, "at most 64"},
      {string(60, 'a') + "@" + string(13, 'b') + ".com", KORVEL_PIX_KEY_EMAIL, "it has 78 characters"},
      {"123E4567-E12B-12D1-A456-426655440000", KORVEL_PIX_KEY_RANDOM, "", "123e4567-e12b-12d1-a456-426655440000"},
      {"123e4567-e12b-12d1-a456-42665544000g", KORVEL_PIX_KEY_RANDOM, "is no UUID"},
      {"123456789012", KORVEL_PIX_KEY_NONE, "is of no known kind"},
      {"hello", KORVEL_PIX_KEY_NONE, "is of no known kind"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // A new session for each case, so that the reason examined cannot be left over from the case
    // before.
    Session s;
    Req r;
    r.key = c.key;
    string payload;
    const int status = build(s, r, payload);
    if (c.in.empty()) {
      ASSERT_EQ(status, KORVEL_OK) << s.reason();
      auto p = read(s, payload);
      EXPECT_TRUE(p->valid) << problems(*p);
      EXPECT_EQ(p->key_kind, c.kind);
      // An empty written means the key must come back exactly as given; otherwise it is the
      // normalised form, without punctuation or in the payload's letter case.
      EXPECT_EQ(string(p->key), c.written.empty() ? c.key : c.written);
    } else {
      EXPECT_EQ(status, KORVEL_REFUSED);
      EXPECT_NE(s.reason().find("korvel_pix_build: "), string::npos);
      EXPECT_NE(s.reason().find(c.in), string::npos) << s.reason();
      // The same key in a payload read is named with its kind and fault.
      const string account = tlv("00", "br.gov.bcb.pix") + tlv("01", c.key);
      // The account must fit a two-digit length. The GUI field takes 18 characters and the key's
      // ID and length 4, so a key of 77 gives 99 and is still read, while the one of 78 gives 100
      // and ends its case here, after the build was checked.
      if (account.size() > 99) continue;
      // Sealed with its right code, so that the key's fault is not hidden behind a wrong check
      // code.
      auto p = read(s, sealed("000201" + tlv("26", account) + "520400005303986" "5802BR" +
                              tlv("59", "Fulano de Tal") + tlv("60", "BRASILIA") + "62070503***"));
      EXPECT_FALSE(p->valid);
      // The kind is reported for a faulty key too, as long as its shape tells it; a key of no
      // known shape reads as none.
      EXPECT_EQ(p->key_kind, c.kind);
      EXPECT_NE(problems(*p).find("field 26.01: "), string::npos) << problems(*p);
      // The same fragment is looked for as in the build's reason, so both directions have to word
      // the fault alike.
      EXPECT_NE(problems(*p).find(c.in), string::npos) << problems(*p);
    }
  }
}

TEST(Pix, BuildRefusesWhatNoPayloadHolds) {
  const string key = "52998224725";
  struct Case {
    Req r;
    string in;
  };
  // Starts from a request that would succeed and applies one change, so the refusal can be put
  // down to that change.
  auto with = [&](auto change) {
    Req r;
    r.key = key;
    change(r);
    return r;
  };
  // The lengths sit one past their limits. 24 letters and \xC6, which folds to "AE", make 26
  // characters from 25 bytes. For the description, the account needs 18 for the GUI, 4 + 11 for
  // the CPF and 4 + 63 for the text, which is 100.
  const std::vector<Case> cases = {
      {with([](Req& r) { r.key.clear(); }), "a key or a location is needed"},
      {with([](Req& r) { r.url = "pix.example.com/qr/v2/abc"; }), "not both"},
      {with([](Req& r) { r.name = ""; }), "the name is needed"},
      {with([](Req& r) { r.name = string(26, 'N'); }), "has 26 characters once folded; at most 25"},
      {with([](Req& r) { r.name = string(24, 'N') + "\xC6"; }), "has 26 characters once folded"},
      {with([](Req& r) { r.name = "Caf\x80"; }), "holds byte 0x80 at position 4"},
      {with([](Req& r) { r.name = "A\tB"; }), "holds byte 0x09 at position 2"},
      {with([](Req& r) { r.city = string(16, 'C'); }), "has 16 characters once folded; at most 15"},
      {with([](Req& r) { r.city = ""; }), "the city is needed"},
      {with([](Req& r) { r.amount = "1234.567"; }), "has 3 decimal places"},
      {with([](Req& r) { r.amount = "12."; }), "has 0 decimal places"},
      {with([](Req& r) { r.amount = "0.00"; }), "is not above zero"},
      {with([](Req& r) { r.amount = "-5.00"; }), "is not a decimal number"},
      {with([](Req& r) { r.amount = "1,234.56"; }), "is not a decimal number"},
      {with([](Req& r) { r.amount = ".50"; }), "is not a decimal number"},
      {with([](Req& r) { r.amount = "12345678901.50"; }), "has 14 characters; at most 13"},
      {with([](Req& r) { r.txid = "ABC-123"; }), "holds '-' at position 4"},
      {with([](Req& r) { r.txid = string(26, 'T'); }), "has 26 characters; 1 to 25"},
      {with([](Req& r) { r.description = string(63, 'd'); }), "would hold 100 characters; at most 99"},
      {with([](Req& r) { r.key.clear(); r.url = "https://pix.example.com/qr/1"; }), "without its scheme"},
      {with([](Req& r) { r.key.clear(); r.url = "pix.example.com/qr 1"; }), "holds ' '"},
  };
  for (const auto& c : cases) {
    Session s;
    string payload;
    EXPECT_EQ(build(s, c.r, payload), KORVEL_REFUSED) << c.in;
    EXPECT_NE(s.reason().find(c.in), string::npos) << s.reason();
  }
}

TEST(Pix, FieldsAtTheirLimitsFoldedOnceDynamicAndDescribed) {
  Session s;
  Req r;
  r.key = "fulano@example.com";
  // The bytes are single-byte Latin letters, 24 of them; \xC6 becomes two letters, which brings
  // the folded name to 25.
  r.name = "Jos\xE9 Concei\xE7\xE3o \xC6gir N\xBA 1";  // 25 once folded
  r.city = "S\xC3O JO\xC3O DO RE";                          // 15
  r.amount = "9999999999.99";                              // 13 characters
  r.txid = string(25, 'Z');
  r.description = "Pedido n\xBA 42";
  r.once = 1;
  string payload;
  ASSERT_EQ(build(s, r, payload), KORVEL_OK) << s.reason();
  // once adds field 01 with the value "12" straight after the format field. In kExample, built
  // without it, field 26 follows the format directly.
  EXPECT_EQ(payload.substr(0, 12), "000201010212");
  auto p = read(s, payload);
  EXPECT_TRUE(p->valid) << problems(*p);
  EXPECT_STREQ(p->name, "Jose Conceicao AEgir No 1");
  EXPECT_STREQ(p->city, "SAO JOAO DO RE");
  EXPECT_STREQ(p->description, "Pedido no 42");
  EXPECT_STREQ(p->amount, "9999999999.99");
  EXPECT_STREQ(p->txid, string(25, 'Z').c_str());
  EXPECT_EQ(p->once, 1);

  // The amount is written with two decimals and no leading zeros; a comma
  // for the decimal point is taken, written as a point.
  for (auto [given, written] : {std::pair{"10,5", "540510.50"}, {"10", "540510.00"}, {"007", "54047.00"},
                                {"0.5", "54040.50"}, {"0001234.5", "54071234.50"}, {"00.01", "54040.01"},
                                {"0000000000001", "54041.00"}}) {
    // Starts again from the defaults, so that the transaction id, description and once of the
    // request above do not carry over.
    r = Req{};
    r.key = "52998224725";
    r.amount = given;
    ASSERT_EQ(build(s, r, payload), KORVEL_OK) << given << ": " << s.reason();
    // Looking for the neighbours too pins the place and the end of the amount: it stands between
    // the currency and the country. "0001234.5" becomes 1234.50, 7 characters, hence
    // "54071234.50".
    EXPECT_NE(payload.find(string("52040000530398") + "6" + written + "5802BR"), string::npos) << given << ": " << payload;
    EXPECT_TRUE(read(s, payload)->valid) << given;
  }

  // A dynamic charge: the location in place of the key.
  r = Req{};
  // The key stays empty and is passed as null, since a request with both a key and a location is
  // refused.
  r.url = "pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25";
  ASSERT_EQ(build(s, r, payload), KORVEL_OK) << s.reason();
  p = read(s, payload);
  EXPECT_TRUE(p->valid) << problems(*p);
  EXPECT_EQ(p->dynamic, 1);
  EXPECT_EQ(p->key_kind, KORVEL_PIX_KEY_NONE);
  EXPECT_STREQ(p->url, r.url.c_str());
  // An amount the payload does not carry reads as an empty text, not as zero.
  EXPECT_STREQ(p->amount, "");

  // With a description too: it goes before the location, in rising order
  // of ID, so that the payload reads back valid.
  r.description = "CTACAR";
  ASSERT_EQ(build(s, r, payload), KORVEL_OK) << s.reason();
  // "0206" opens the 6 characters of the description and "2554" the 54 of the location. With the
  // 18 of the GUI the account holds 18 + 10 + 58 = 86 characters, within the 99 its length can
  // say.
  EXPECT_NE(payload.find("0206CTACAR2554pix.example.com"), string::npos) << payload;
  p = read(s, payload);
  EXPECT_TRUE(p->valid) << problems(*p);
  EXPECT_STREQ(p->description, "CTACAR");
}

TEST(Pix, ReadNamesEachProblem) {
  const string account = tlv("26", tlv("00", "br.gov.bcb.pix") + tlv("01", "52998224725"));
  // head and tail together make a valid body without an amount. The cases put a field between them
  // or swap a part out: tail.substr(6) drops "5802BR", and cutting 11 characters from the end
  // drops "62070503***".
  const string head = "000201" + account + "52040000" "5303986";
  const string tail = "5802BR" + tlv("59", "Fulano de Tal") + tlv("60", "BRASILIA") + "62070503***";
  struct Case {
    string payload;
    string in;  // a problem named
  };
  const string good = sealed(head + tail);
  string bad_crc = good;
  // Puts a different digit in the last place, still an upper-case hexadecimal one, so the code is
  // wrong in value and not in form.
  bad_crc.back() = bad_crc.back() == '0' ? '1' : '0';
  // Most bodies are sealed after the change, so their check code is right and the problem named
  // must come from the field itself. Where the length is at fault, the text shows both numbers:
  // "5913" before the 12 characters of "Fulano de Ta" is reported as 13 against 12.
  const std::vector<Case> cases = {
      {sealed(head + "5802BR" "5913Fulano de Ta" "6008BRASILIA" "62070503***"),
       "field 59 says 13 characters but 12 follow"},
      {sealed(head + "5802BR" "5911Fulano de Tal" "6008BRASILIA" "62070503***"),
       "field 59 says 11 characters but 13 follow"},
      {bad_crc, "the check code is " + good.substr(good.size() - 4) + ", the payload's is " +
                    bad_crc.substr(bad_crc.size() - 4)},
      {head + tail, "does not end in its check code"},
      {sealed(head + tail.substr(0, tail.size() - 11)), "field 62 (the additional data"},
      {sealed(head + "5802BR" + tlv("60", "BRASILIA") + "62070503***"), "field 59 (the name) is missing"},
      {sealed("000201" + account + "5303986" "5802BR" + tlv("59", "F") + tlv("60", "B") + "62070503***"),
       "field 52 (the merchant category) is missing"},
      {sealed(head + "5802BR" "5802BR" + tail.substr(6)), "field 58 appears twice"},
      {sealed("000202" + account + "52040000" "5303986" + tail), "field 00 (the format) holds \"02\""},
      {sealed("010212000201" + account + "52040000" "5303986" + tail), "begins with field 01"},
      {sealed("000201" "010213" + account + "52040000" "5303986" + tail), "field 01 holds \"13\""},
      {sealed("000201" + account + "52040000" "5303840" + tail), "field 53 (the currency) holds \"840\""},
      {sealed(head + tlv("54", "1234.567") + tail), "has 3 decimal places"},
      {sealed(head + "54071234,56" + tail), "is not a decimal number"},
      {sealed(head + "5802AR" + tail.substr(6)), "field 58 (the country) holds \"AR\""},
      {sealed(head + "5802BR" + tlv("59", string(26, 'N')) + tlv("60", "BRASILIA") + "62070503***"),
       "field 59 (the name) has 26 characters; 1 to 25"},
      {sealed(head + "5802BR" + tlv("59", "Jos\xE9") + tlv("60", "BRASILIA") + "62070503***"),
       "field 59 (the name) holds byte 0xE9 at position 4, which is not UTF-8"},
      {sealed(head + "5802BR" + "5903A\tB" + tlv("60", "BRASILIA") + "62070503***"),
       "field 59 (the name) holds a control character (byte 0x09) at position 2"},
      // A UTF-8 length counts characters: one counted in bytes is wrong.
      {sealed(head + "5802BR" + tlv("59", "F") + "6009BRAS\xC3\x8DLIA" + "62070503***"),
       "field 60 says 9 characters but 8 follow"},
      {sealed(head + "5802BR" + tlv("59", "F") + "6016" + "\xC3\x81\xC3\x89\xC3\x8D\xC3\x93\xC3\x9A\xC3\x80\xC3\x82\xC3\x8A"
              "\xC3\x94\xC3\x83\xC3\x95\xC3\x87\xC3\x9C\xC3\x91\xC3\x81\xC3\x89" "62070503***"),
       "field 60 (the city) has 16 characters; 1 to 15"},
      // 25 characters of four bytes each are more than the struct holds.
      {sealed(head + "5802BR" + "5925" + [] { string e; for (int i = 0; i < 25; ++i) e += "\xF0\x9F\x98\x80"; return e; }() +
              tlv("60", "B") + "62070503***"),
       "field 59 (the name) has 100 bytes; the reading holds 99"},
      {sealed(head + tail + tlv("64", tlv("00", "PT") + "0103Jo\xE3o")), "field 64.01 holds byte 0xE3 at position 3"},
      {sealed(head + tail + tlv("80", "ABCD")), "in field 80 at position 1, \"ABCD\" is no field"},
      {sealed(head + "5802BR" + tlv("59", "F") + tlv("60", "B") + "62140503***0503***"), "field 62.05 appears twice"},
      {sealed(head + "5802BR" + tlv("59", "F") + tlv("60", string(16, 'C')) + "62070503***"),
       "field 60 (the city) has 16 characters; 1 to 15"},
      {sealed(head + "5802BR" + tlv("59", "F") + tlv("60", "B") + "62080504A-12"),
       "field 62.05: the transaction id \"A-12\" holds '-'"},
      {sealed(head + "5802BR" + tlv("59", "F") + tlv("60", "B") + "62075003***"),
       "field 62 holds no transaction id"},
      {sealed("000201" + tlv("26", tlv("00", "com.example") + tlv("01", "52998224725")) +
              "52040000" "5303986" + tail),
       "does not begin with the GUI br.gov.bcb.pix"},
      {sealed("000201" + tlv("26", tlv("00", "br.gov.bcb.pix") + tlv("02", "desc")) + "52040000" "5303986" + tail),
       "holds neither a key (01) nor a location (25)"},
      {sealed("000201" + tlv("26", tlv("00", "br.gov.bcb.pix") + tlv("01", "529.982.247-25")) +
              "52040000" "5303986" + tail),
       "is written as \"52998224725\" in a payload"},
      {sealed("000201" + tlv("26", tlv("00", "br.gov.bcb.pix") + "0112" "52998224725") + "52040000" "5303986" + tail),
       "field 26.01 says 12 characters but 11 follow"},
      {good + "6304ABCD", "field 63 appears twice"},
      {good + "6304ABCD", "field 63 (the check code) is not the last field"},
      {"", "the payload is empty"},
      {sealed(string(600, '9')), "at most 512"},
      {"hello", "is no field"},
  };
  for (const auto& c : cases) {
    Session s;
    int status;
    auto p = read(s, c.payload, &status);
    EXPECT_EQ(status, KORVEL_REFUSED) << c.payload;
    // One fault may bring further problems with it, so the expected one has only to be among them.
    EXPECT_NE(problems(*p).find(c.in), string::npos) << c.payload << "\n  " << problems(*p);
    // rfind from position 0 can match only at the start, so this checks that the reason begins
    // with the function's name.
    EXPECT_EQ(s.reason().rfind("korvel_pix_read: ", 0), 0u);
  }
  Session s;
  // The unchanged base must read as valid; otherwise the cases above could fail for a reason they
  // all share.
  EXPECT_TRUE(read(s, good)->valid) << problems(*read(s, good));
}

// The forms real payloads take: the format first and the check code last,
// everything between in any order (nested fields too), the language
// template and the unreserved ones, and texts in UTF-8 whose lengths count
// characters.
TEST(Pix, EveryFieldOrderAndTemplateOfRealPayloadsReads) {
  const string gui = tlv("00", "br.gov.bcb.pix");
  const string account = tlv("26", gui + tlv("01", "52998224725"));
  // The lengths count characters on both levels: "João Antônio" is 12 characters in 14 bytes, "São
  // Paulo" 9 in 10, and the template around them says 35.
  const string language = tlv("64", tlv("00", "PT") + tlv("01", "Jo\xC3\xA3o Ant\xC3\xB4nio") + tlv("02", "S\xC3\xA3o Paulo"));
  const string recurring = tlv("80", gui + tlv("25", "pix.example.com/rec/v2/9d36b84f"));
  // name, city and extra have defaults, so a case that is only about the order of fields gives
  // just its title and payload.
  struct Case {
    string what, payload;
    string name = "Fulano de Tal", city = "BRASILIA";
    std::vector<std::pair<string, string>> extra = {};
  };
  const string fixed = "52040000" "5303986" "5802BR";
  const string who = tlv("59", "Fulano de Tal") + tlv("60", "BRASILIA");
  // extra lists the fields in the order of the payload, not of their IDs: in the third case 99
  // comes first and 80 before 64.
  const std::vector<Case> cases = {
      {"language template before 63", sealed("000201" + account + fixed + who + "62070503***" + language), "Fulano de Tal",
       "BRASILIA", {{"64.00", "PT"}, {"64.01", "Jo\xC3\xA3o Ant\xC3\xB4nio"}, {"64.02", "S\xC3\xA3o Paulo"}}},
      {"recurring charge's template 80", sealed("000201" + account + fixed + who + "62070503***" + recurring),
       "Fulano de Tal", "BRASILIA", {{"80.00", "br.gov.bcb.pix"}, {"80.25", "pix.example.com/rec/v2/9d36b84f"}}},
      {"both, and a template 99 first", sealed("000201" + tlv("99", tlv("00", "com.example")) + account + fixed + who +
                                               "62070503***" + recurring + language),
       "Fulano de Tal", "BRASILIA",
       {{"99.00", "com.example"}, {"80.00", "br.gov.bcb.pix"}, {"80.25", "pix.example.com/rec/v2/9d36b84f"},
        {"64.00", "PT"}, {"64.01", "Jo\xC3\xA3o Ant\xC3\xB4nio"}, {"64.02", "S\xC3\xA3o Paulo"}}},
      {"accented city, 8 characters in 9 bytes",
       sealed("000201" + account + fixed + tlv("59", "Fulano de Tal") + "6008BRAS\xC3\x8DLIA" "62070503***"),
       "Fulano de Tal", "BRAS\xC3\x8DLIA"},
      {"25 accented characters of a name", sealed("000201" + account + fixed + "5925" + [] {
         // Each letter takes two bytes, so 25 characters fill 50 bytes and the length still says
         // 25.
         string n; for (int i = 0; i < 25; ++i) n += "\xC3\x89"; return n; }() + tlv("60", "BRASILIA") + "62070503***"),
       [] { string n; for (int i = 0; i < 25; ++i) n += "\xC3\x89"; return n; }(), "BRASILIA"},
      {"fields out of order", sealed("000201" "5303986" "62070503***" + who + "5802BR" + account + "52040000")},
      {"the account's key after its description",
       sealed("000201" + tlv("26", gui + tlv("02", "Pedido 42") + tlv("01", "52998224725")) + fixed + who + "62070503***")},
      {"the additional data with more than the transaction id",
       sealed("000201" + account + fixed + who + tlv("62", tlv("50", tlv("00", "br.gov.bcb.brcode") + tlv("01", "1.0.0")) + "0503***"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    int status;
    auto p = read(s, c.payload, &status);
    EXPECT_EQ(status, KORVEL_OK) << problems(*p);
    // Each case carries the same key, wherever its account field stands.
    EXPECT_STREQ(p->key, "52998224725");
    EXPECT_EQ(p->name, c.name);
    EXPECT_EQ(p->city, c.city);
    // Stops the test when the count differs, since the loop below indexes the filled entries by
    // the expected count.
    ASSERT_EQ(p->extra_field_count, static_cast<int>(c.extra.size()));
    for (std::size_t i = 0; i < c.extra.size(); ++i) {
      // The ID is written as the template and the field inside it, joined by a dot, such as
      // "64.01".
      EXPECT_EQ(p->extra_fields[i].id, c.extra[i].first);
      EXPECT_EQ(p->extra_fields[i].value, c.extra[i].second);
    }
  }
  // The templates' fields beyond what the struct holds are a problem, not dropped unseen.
  string many;
  // IDs 80 to 96 make 17 templates with one field each, one more than the struct's 16 places.
  for (int id = 80; id <= 96; ++id) many += tlv(std::to_string(id), tlv("00", "x"));
  Session s;
  auto p = read(s, sealed("000201" + account + fixed + who + "62070503***" + many));
  EXPECT_EQ(p->extra_field_count, KORVEL_PIX_MAX_EXTRA);
  // The whole text is compared, so the overflow must be the sole problem: 80 to 95 fill the places
  // and 96 is the one named.
  EXPECT_EQ(problems(*p), "field 96.00 is past the 16 fields of templates the reading holds");
}

TEST(Pix, GuiReadInEitherCase) {
  Session s;
  // Drops "6304" and the code, because the change of case below alters the bytes and sealed() must
  // compute a new code.
  string upper = kExample.substr(0, kExample.size() - 8);
  // The replacement has the same 14 characters, so the lengths written in the payload stay right.
  upper.replace(upper.find("br.gov.bcb.pix"), 14, "BR.GOV.BCB.PIX");
  for (const string& payload : {kExample, sealed(upper)}) {
    auto p = read(s, payload);
    EXPECT_TRUE(p->valid) << problems(*p);
    EXPECT_STREQ(p->key, "123e4567-e12b-12d1-a456-426655440000");
    EXPECT_STREQ(p->amount, "1234.56");
  }
  // The check code itself is upper case, so that every changed character shows.
  string lower = kExample;
  // The value of the code is unchanged; only its letter case differs, and that alone must be
  // refused.
  lower.replace(lower.size() - 4, 4, "6ee5");
  EXPECT_STREQ(read(s, lower)->problems[0],
               "the check code 6ee5 is written in lower case; a payload writes it in 4 upper-case "
               "hexadecimal digits");
  // Another account before the PIX one: the PIX GUI is looked for in 26 to 51.
  const string other = tlv("26", tlv("00", "com.example.card") + tlv("01", "1234"));
  // The account in 26 has a field 01 of its own, "1234". The reading must pass it over and take
  // the key from the account whose GUI is the PIX one.
  const string pix = tlv("27", tlv("00", "br.gov.bcb.pix") + tlv("01", "52998224725"));
  auto p = read(s, sealed("000201" + other + pix + "52040000" "5303986" "5802BR" "5901F" "6001B" "62070503***"));
  EXPECT_TRUE(p->valid) << problems(*p);
  EXPECT_STREQ(p->key, "52998224725");
}

// Random valid requests read back to their fields, and every single changed
// character of their payloads is caught by the check code.
TEST(Pix, RandomPayloadsReadBackAndEveryChangedCharacterIsCaught) {
  // A fixed seed, so that a failing round comes back in the next run. The distributions are left
  // to the standard library, so another library may draw other payloads.
  std::mt19937 rng(20240522);
  // Draws a text of lo to hi characters, both included, from the alphabet, which must not be
  // empty.
  auto pick = [&](const string& alphabet, std::size_t lo, std::size_t hi) {
    string s(std::uniform_int_distribution<std::size_t>(lo, hi)(rng), ' ');
    for (char& c : s) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
    return s;
  };
  const string alnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const string hexd = "0123456789abcdef";
  // CPF keys come from a list because random digits would mostly fail their check digits. Rounds
  // 0, 4 and 8 pick entries 0, 1 and 2, so the whole list is used.
  const std::vector<string> cpfs = {"52998224725", "11144477735", "12345678909"};
  Session s;
  for (int round = 0; round < 200; ++round) {
    Req r;
    switch (round % 4) {
      case 0: r.key = cpfs[round % cpfs.size()]; break;
      // Area codes 11 to 19, then a 9 and eight digits: 11 digits after +55, the shape of a mobile
      // number.
      case 1: r.key = "+55" + pick("1", 1, 1) + pick("123456789", 1, 1) + "9" + pick("0123456789", 8, 8); break;
      case 2: r.key = pick(alnum, 1, 20) + "@" + pick("abcdefghij", 1, 10) + ".com.br"; break;
      default:
        r.key = pick(hexd, 8, 8) + "-" + pick(hexd, 4, 4) + "-" + pick(hexd, 4, 4) + "-" +
                pick(hexd, 4, 4) + "-" + pick(hexd, 12, 12);
    }
    // Blanks may fall at either end or fill the whole name, and must come back unchanged.
    r.name = pick(alnum + " .-", 1, 25);
    r.city = pick(alnum + " ", 1, 15);
    // The whole part runs from 1 to 100000 without leading zeros and has two decimals, so the
    // amount is never zero and is already in the form the payload writes; it can be compared as it
    // is.
    if (round % 3) r.amount = std::to_string(rng() % 100000 + 1) + "." + pick("0123456789", 2, 2);
    if (round % 5) r.txid = pick(alnum, 1, 25);
    // At most 20 characters, so the account fits even with the longest e-mail drawn here, 38
    // characters: 18 + 42 + 24 = 84 of 99.
    if (round % 7 == 0) r.description = pick(alnum + " ", 1, 20);
    r.once = round % 2;
    string payload;
    ASSERT_EQ(build(s, r, payload), KORVEL_OK) << s.reason();
    auto p = read(s, payload);
    ASSERT_TRUE(p->valid) << payload << "\n" << problems(*p);
    string key = r.key;
    // E-mail and random keys are written in lower case. CPF and phone keys hold no letters and are
    // left alone.
    if (round % 4 >= 2) std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(p->key, key);
    EXPECT_EQ(p->name, r.name);
    EXPECT_EQ(p->city, r.city);
    EXPECT_EQ(p->amount, r.amount);
    EXPECT_EQ(p->txid, r.txid.empty() ? "***" : r.txid);
    EXPECT_EQ(p->description, r.description);
    EXPECT_EQ(p->once, r.once);
    // The code covers everything before its own four digits, the "6304" included. It is computed
    // here by crc_of, independently of the library.
    EXPECT_EQ(crc_of(payload.substr(0, payload.size() - 4)), p->crc);

    for (std::size_t i = 0; i < payload.size(); ++i) {
      string changed = payload;
      // Moves the character 1 to 94 places round the 95 printable ones, so it always becomes a
      // different one: "0" is place 16, and 94 places on it wraps to 15, which is "/".
      changed[i] = static_cast<char>(' ' + (changed[i] - ' ' + 1 + rng() % 94) % 95);
      auto q = read(s, changed);
      // This does not rest on luck: a 16-bit CRC detects any change confined to 16 neighbouring
      // bits, and one character spans 8.
      ASSERT_FALSE(q->valid) << changed;
      // The last 8 characters are the check field itself. A change there can break its ID, its
      // length or the form of its digits, so the payload must still be invalid, but the mismatch
      // message is not demanded.
      if (i < payload.size() - 8)
        ASSERT_NE(problems(*q).find("the check code is "), string::npos) << changed << "\n" << problems(*q);
    }
  }
}

}  // namespace
