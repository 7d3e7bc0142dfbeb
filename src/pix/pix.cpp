// PIX payloads in the merchant-presented layout: a run of fields, each a
// 2-digit ID, a 2-digit length and the value; two of them (the account,
// 26, and the additional data, 62) hold fields of their own. The last
// field, 63, carries the CRC of everything before its value.
#include "pix/pix.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/reason.h"
#include "pix/crc16.h"
#include "slip/tax_ids.h"

namespace korvel::pix {
namespace {

constexpr std::string_view kGui = "br.gov.bcb.pix";
constexpr std::size_t kMaxValue = 99;      // two digits of length

// ---- Text ------------------------------------------------------------------

bool digit(char c) { return c >= '0' && c <= '9'; }
// Plain ASCII ranges rather than the runtime's isalpha, whose answer depends on the locale: an
// accented letter of code page 1252 is no letter here.
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool hex(char c) { return digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// A byte of 0x80 or more fails whether char is signed (it is negative) or unsigned (it is above
// 0x7F).
bool printable(char c) { return c >= 0x20 && c < 0x7F; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Case is ignored for the ASCII letters alone; other bytes must be equal.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// A value as a reason quotes it: the frame's quoting, so every reason
// shows a text alike.
std::string shown(std::string_view v) {
  Reason r;
  r << korvel::quoted(v);
  return r.str();
}

std::string num(std::size_t n) { return std::to_string(n); }

std::string shown_byte(char c) {
  // Unsigned before the shift: with a signed char, a byte such as 0xE3 would be negative and index
  // outside h. It comes out as "byte 0xE3".
  const auto b = static_cast<unsigned char>(c);
  if (printable(c)) return std::string("'") + c + "'";
  constexpr char h[] = "0123456789ABCDEF";
  return std::string("byte 0x") + h[b >> 4] + h[b & 15];
}

// A payload is UTF-8, and its lengths count characters: a well-formed
// sequence is one character, any other byte one of its own (which the
// text checks then name).
std::size_t utf8_size(std::string_view t, std::size_t p) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(t[i]); };
  const unsigned c = b(p);
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned lo = 0x80, hi = 0xBF;  // the bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  if (t.size() - p < n || b(p + 1) < lo || b(p + 1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (b(p + i) < 0x80 || b(p + i) > 0xBF) return 0;
  return n;
}

std::size_t char_size(std::string_view t, std::size_t p) { return std::max<std::size_t>(utf8_size(t, p), 1); }

// The bytes of the first `chars` characters of `t` from `p` on, or npos
// when fewer follow.
std::size_t bytes_of(std::string_view t, std::size_t p, std::size_t chars) {
  std::size_t q = p;
  for (; chars > 0 && q < t.size(); --chars) q += char_size(t, q);
  return chars == 0 ? q - p : std::string_view::npos;
}

std::size_t chars_of(std::string_view t) {
  std::size_t n = 0;
  for (std::size_t q = 0; q < t.size(); q += char_size(t, q)) ++n;
  return n;
}

// What a byte of code page 1252 becomes in a name, a city or a
// description: itself for printable ASCII, its letters without accent for
// the accented ones, null for the bytes with no letter to stand for them.
constexpr std::array<const char*, 256> kFold = [] {
  std::array<const char*, 256> t{};
  constexpr const char* ascii[] = {
      " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
      "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
      "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
      "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
      "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~"};
  // The 95 printable characters, 0x20 to 0x7E, stand for themselves; the control bytes and 0x7F
  // stay null, which makes fold refuse them.
  for (int i = 0; i < 95; ++i) t[0x20 + i] = ascii[i];
  // 0xC0 to 0xFF: the Latin-1 letters; the two signs among them stay null.
  constexpr const char* latin[] = {
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "D", "N", "O", "O", "O", "O", "O", nullptr, "O", "U", "U", "U", "U", "Y", "TH", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y"};
  // The index is the byte less 0xC0: 0xE7, a c with cedilla, is entry 39, "c". Some entries have
  // two letters, so a folded text can be longer than the one given.
  for (int i = 0; i < 64; ++i) t[0xC0 + i] = latin[i];
  t[0x8A] = "S";   // S caron
  t[0x8C] = "OE";
  t[0x8E] = "Z";   // Z caron
  t[0x9A] = "s";
  t[0x9C] = "oe";
  t[0x9E] = "z";
  t[0x9F] = "Y";   // Y diaeresis
  t[0xAA] = "a";   // the ordinal indicators of "N\xBA" and "1\xAA"
  t[0xBA] = "o";
  return t;
}();

// `text` folded into `out`, `length` the whole folded length (which may
// exceed what `out` holds); false with the reason when a byte has no fold.
bool fold(std::string_view what, std::string_view text, Out& out, std::size_t& length,
          std::string& reason) {
  length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* f = kFold[static_cast<unsigned char>(text[i])];
    if (!f) {
      reason = "the " + std::string(what) + " holds " + shown_byte(text[i]) + " at position " +
               num(i + 1) + ", which no payload character stands for";
      return false;
    }
    // Counted apart from out, which holds no more than its array: the limits are tested against
    // this length, so a text that was cut in out is still refused with its true length.
    length += std::strlen(f);
    out.append(f);
  }
  return true;
}

// ---- Keys ------------------------------------------------------------------

bool email_char(char c) {
  // strchr also finds the terminator of its string, so without the test for 0 a null byte would
  // pass as an address character.
  return digit(c) || letter(c) || (c != 0 && std::strchr(".!#$%&'*+/=?^_`{|}~-", c) != nullptr);
}

// The address's first fault, or "".
std::string email_fault(std::string_view k) {
  // The caller has already found an '@' in k; the split into local part and domain relies on it.
  const std::size_t at = k.find('@');
  if (k.find('@', at + 1) != std::string_view::npos) return "it holds more than one '@'";
  const std::string_view local = k.substr(0, at), domain = k.substr(at + 1);
  if (local.empty()) return "nothing comes before the '@'";
  if (local.size() > 64) return "the part before the '@' has " + num(local.size()) + " characters; at most 64";
  for (std::size_t i = 0; i < local.size(); ++i)
    if (!email_char(local[i])) return "it holds " + shown_byte(local[i]) + " before the '@'";
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
    return "a dot begins or ends the part before the '@', or two dots meet";
  if (domain.empty()) return "nothing comes after the '@'";
  std::size_t labels = 0;
  for (std::size_t from = 0;; ++labels) {
    // The last part has no dot after it, so its end is the end of the domain. A domain that ends
    // in a dot leads to one more, empty part, which is refused.
    const std::size_t dot = std::min(domain.find('.', from), domain.size());
    const std::string_view label = domain.substr(from, dot - from);
    if (label.empty() || label.size() > 63) return "the domain " + shown(domain) + " has an empty or overlong part";
    for (char c : label)
      if (!digit(c) && !letter(c) && c != '-') return "the domain holds " + shown_byte(c);
    if (label.front() == '-' || label.back() == '-') return "a part of the domain begins or ends with '-'";
    if (dot == domain.size()) break;
    from = dot + 1;
  }
  // labels counts the dots passed, since the loop leaves before the step that follows the last
  // part: "a.b" gives 1, "localhost" gives 0.
  if (labels == 0) return "the domain " + shown(domain) + " has no dot";
  return "";
}

// Dashes at offsets 8, 13, 18 and 23, hexadecimal digits of either case elsewhere; the version
// digits inside the UUID are not looked at.
bool uuid_shaped(std::string_view k) {
  if (k.size() != 36) return false;
  for (std::size_t i = 0; i < 36; ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? k[i] != '-' : !hex(k[i])) return false;
  }
  return true;
}

// Area codes in use: a phone key is a mobile number, and no code ends in 0.
bool area_code(int dd) {
  static constexpr int kCodes[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 24, 27, 28,
                                   31, 32, 33, 34, 35, 37, 38, 41, 42, 43, 44, 45, 46, 47,
                                   48, 49, 51, 53, 54, 55, 61, 62, 63, 64, 65, 66, 67, 68,
                                   69, 71, 73, 74, 75, 77, 79, 81, 82, 83, 84, 85, 86, 87,
                                   88, 89, 91, 92, 93, 94, 95, 96, 97, 98, 99};
  for (int c : kCodes)
    if (c == dd) return true;
  return false;
}

// What keeps a "+..." key from being a mobile number, or "".
std::string phone_fault(std::string_view k) {
  for (std::size_t i = 1; i < k.size(); ++i)
    if (!digit(k[i])) return "holds " + shown_byte(k[i]) + "; a phone key is +55 and its digits alone";
  if (k.substr(1, 2) != "55") return "is not a Brazilian number: a phone key begins with +55";
  const std::size_t digits = k.size() - std::min<std::size_t>(k.size(), 3);
  if (digits != 11)
    return "has " + num(digits) + " digits after +55; a phone key is a mobile number, 11 digits "
           "(area code, 9 and 8 digits)";
  const int dd = (k[3] - '0') * 10 + (k[4] - '0');
  if (!area_code(dd)) return "has the area code " + std::string(k.substr(3, 2)) + ", which no region has";
  if (k[5] != '9') return "is no mobile number: after the area code a mobile number begins with 9";
  return "";
}

// Letters in lower case, as a payload writes e-mail and random keys.
void lower(std::string_view k, Out& out) {
  for (char c : k) out.put(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}

bool tax_char(char c) { return digit(c) || letter(c) || c == '.' || c == '/' || c == '-'; }

}  // namespace

KeyCheck check_key(std::string_view key, Out& normalised, std::string& reason) {
  KeyCheck r;
  // Quoted only for a reason: a key that holds costs no allocation.
  auto q = [&] { return shown(key); };
  if (key.empty()) {
    reason = "the key is empty";
    return r;
  }
  if (key.find('@') != std::string_view::npos) {
    r.kind = KORVEL_PIX_KEY_EMAIL;
    const std::string fault =
        key.size() > 77 ? "it has " + num(key.size()) + " characters; an e-mail key has at most 77"
                        : email_fault(key);
    if (!fault.empty()) {
      reason = "the e-mail key " + q() + " is no address: " + fault;
      return r;
    }
    lower(key, normalised);
    r.valid = true;
    return r;
  }
  if (key[0] == '+') {
    r.kind = KORVEL_PIX_KEY_PHONE;
    const std::string fault = phone_fault(key);
    if (!fault.empty()) {
      reason = "the phone key " + q() + " " + fault;
      return r;
    }
    normalised.append(key);
    r.valid = true;
    return r;
  }
  if (key.size() == 36 && key[8] == '-') {
    r.kind = KORVEL_PIX_KEY_RANDOM;
    if (!uuid_shaped(key)) {
      reason = "the random key " + q() + " is no UUID (8-4-4-4-12 hexadecimal digits)";
      return r;
    }
    lower(key, normalised);
    r.valid = true;
    return r;
  }
  std::size_t chars = 0, digits = 0;
  bool tax_like = true;
  for (char c : key) {
    tax_like = tax_like && tax_char(c);
    if (c != '.' && c != '/' && c != '-') ++chars, digits += digit(c);
  }
  if (tax_like && ((chars == 11 && digits == 11) || chars == 14)) {
    const bool cpf = chars == 11;
    r.kind = cpf ? KORVEL_PIX_KEY_CPF : KORVEL_PIX_KEY_CNPJ;
    const slip::TaxId id = cpf ? slip::check_cpf(key) : slip::check_cnpj(key);
    if (!id.valid) {
      reason = std::string("the ") + (cpf ? "CPF" : "CNPJ") + " key " + q() + " fails: " + id.reason;
      if (cpf) reason += " (a phone key is written +55 and its digits)";
      return r;
    }
    normalised.append(id.number);
    r.valid = true;
    return r;
  }
  reason = "the key " + q() +
           " is of no known kind: a CPF (11 digits), a CNPJ (14 characters), a phone number"
           " (+55, the area code and a mobile number of 9 digits), an e-mail address or a random key (a UUID)";
  return r;
}

namespace {

// ---- Building --------------------------------------------------------------

// The two digits of a length up to 99.
void put_field(Out& out, std::string_view id, std::size_t len) {
  // A length of 100 would write ":" as its first digit, so the callers must keep to 99. build does
  // so by its limits on the name, city, amount and transaction id and by its test of the account's
  // length.
  out.append(id).put(static_cast<char>('0' + len / 10)).put(static_cast<char>('0' + len % 10));
}

void field(Out& out, std::string_view id, std::string_view value) {
  put_field(out, id, value.size());
  out.append(value);
}

// An amount: digits, "." and 1 or 2 decimals (or "," when `building`).
// Building, the amount goes into `out` as a payload writes it: no leading
// zeros and exactly two decimals, at most 13 characters.
bool amount_fault(std::string_view a, Out& out, std::string& reason, bool building) {
  auto q = [&] { return shown(a); };
  std::size_t point = std::string_view::npos;
  bool nonzero = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = a[i];
    if ((c == '.' || (building && c == ',')) && point == std::string_view::npos && i > 0) {
      point = i;
    } else if (!digit(c)) {
      reason = "the amount " + q() + " is not a decimal number above zero (digits, then \".\" and at most "
               "2 decimals; no thousands separator)";
      return true;
    } else {
      nonzero = nonzero || c != '0';
    }
  }
  if (a.empty()) {
    reason = "the amount is empty";
    return true;
  }
  if (point != std::string_view::npos && (a.size() - point - 1 == 0 || a.size() - point - 1 > 2)) {
    reason = "the amount " + q() + " has " + num(a.size() - point - 1) + " decimal places; at most 2, and at least 1 after the point";
    return true;
  }
  std::string_view whole = a.substr(0, point), cents;
  if (point != std::string_view::npos) cents = a.substr(point + 1);
  if (building) {
    while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
  }
  const std::size_t written = building ? whole.size() + 3 : a.size();
  if (written > 13) {
    reason = "the amount " + q() + " has " + num(written) + " characters" +
             (building && written != a.size() ? " as a payload writes it" : "") + "; at most 13";
    return true;
  }
  if (!nonzero) {
    reason = "the amount " + q() + " is not above zero";
    return true;
  }
  if (building) {
    out.append(whole).put('.').append(cents);
    for (std::size_t i = cents.size(); i < 2; ++i) out.put('0');
  }
  return false;
}

bool txid_fault(std::string_view t, std::string& reason) {
  // The asterisks would fail the scan below, so the mark for "no transaction id" is let through
  // first. It is this exact text: "**" is refused.
  if (t == "***") return false;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!digit(t[i]) && !letter(t[i])) {
      reason = "the transaction id " + shown(t) + " holds " + shown_byte(t[i]) + " at position " + num(i + 1) +
               "; only letters and digits (or \"***\" for none)";
      return true;
    }
  if (t.empty() || t.size() > 25) {
    reason = "the transaction id " + shown(t) + " has " + num(t.size()) + " characters; 1 to 25";
    return true;
  }
  return false;
}

bool url_fault(std::string_view u, std::string& reason) {
  auto q = [&] { return shown(u); };
  if (same_letters(u.substr(0, 8), "https://") || same_letters(u.substr(0, 7), "http://")) {
    reason = "the location " + q() + " is written without its scheme (drop the https://)";
    return true;
  }
  for (std::size_t i = 0; i < u.size(); ++i)
    if (!printable(u[i]) || u[i] == ' ') {
      reason = "the location " + q() + " holds " + shown_byte(u[i]) + " at position " + num(i + 1);
      return true;
    }
  // An empty location fails here too, having no slash.
  if (u.find('/') == std::string_view::npos || u.find('.') == std::string_view::npos) {
    reason = "the location " + q() + " is no address of a charge (host and path)";
    return true;
  }
  return false;
}

// A folded text of 1 to `most` characters into `out`.
bool text_field(std::string_view what, std::string_view text, std::size_t most, Out& out,
                std::string& reason) {
  // fold sets the length before anything else, so it has a value on each path that reads it.
  std::size_t length;
  if (!fold(what, text, out, length, reason)) return false;
  if (length == 0) {
    reason = "the " + std::string(what) + " is needed";
    return false;
  }
  if (length > most) {
    reason = "the " + std::string(what) + " " + shown(text) + " has " + num(length) +
             " characters once folded; at most " + num(most);
    return false;
  }
  return true;
}

}  // namespace

// Checks everything first and writes afterwards, so a refusal leaves out as it was. out must come
// in empty, because the check code is computed over all it holds. With every field at its limit
// the payload has 242 characters.
bool build(const Request& r, Out& out, std::string& reason) {
  if (!r.key.empty() && !r.url.empty()) {
    reason = "give a key (a static code) or a location (a dynamic charge), not both";
    return false;
  }
  if (r.key.empty() && r.url.empty()) {
    reason = "a key or a location is needed";
    return false;
  }
  // Every work array one longer than its field's longest value, so a
  // longer text shows its length in the reason.
  char key_buf[kMaxValue + 2], name_buf[kMaxValue + 2], city_buf[kMaxValue + 2];
  // An amount has at most 13 characters, so 16 bytes are enough for it.
  char desc_buf[kMaxValue + 2], amount_buf[16];
  Out key(key_buf), name(name_buf), city(city_buf), desc(desc_buf), amount(amount_buf);
  std::string_view account;  // the key or the location
  if (!r.key.empty()) {
    // Keeps the normalised key within key_buf and an overlong key out of the reason, which would
    // otherwise quote it.
    if (r.key.size() > kMaxValue) {
      reason = "the key has " + num(r.key.size()) + " characters; no key kind has so many";
      return false;
    }
    if (!check_key(r.key, key, reason).valid) return false;
    account = std::string_view(key.data(), key.size());
  } else {
    if (url_fault(r.url, reason)) return false;
    account = r.url;
  }
  if (!text_field("name", r.name, 25, name, reason)) return false;
  if (!text_field("city", r.city, 15, city, reason)) return false;
  // The amount and the transaction id are optional: an empty amount leaves field 54 out, and an
  // empty id is written as "***".
  if (!r.amount.empty() && amount_fault(r.amount, amount, reason, true)) return false;
  if (!r.txid.empty() && txid_fault(r.txid, reason)) return false;
  std::size_t desc_length;
  if (!fold("description", r.description, desc, desc_length, reason)) return false;
  // A field's length stands before its value, so the account's is worked out ahead: two heads of
  // 4, the 14 characters of the GUI and the key or location, then 4 more and the description if
  // there is one. A random key of 36 makes 58 and leaves 37 for a description; an e-mail key of 77
  // makes 99 and leaves room for none.
  const std::size_t inner = 4 + kGui.size() + 4 + account.size() + (desc_length ? 4 + desc_length : 0);
  if (inner > kMaxValue) {
    reason = "the account field (26: GUI, " + std::string(r.key.empty() ? "location" : "key") +
             (desc.size() ? " and description" : "") + ") would hold " + num(inner) + " characters; at most 99";
    return false;
  }

  // Field 00, length 02, value 01. The fixed fields below are written in the same way, head and
  // value in one literal, so a changed value needs its length changed with it.
  out.append("000201");
  // Field 01 with the value 12 marks a code for one payment. Without it the field is left out,
  // which the reader takes as reusable.
  if (r.once) out.append("010212");
  put_field(out, "26", inner);
  field(out, "00", kGui);
  // Fields in rising order of ID, as most readers expect them: a charge's
  // location (25) comes after the description (02), a key (01) before it.
  if (!r.key.empty()) field(out, "01", account);
  if (desc.size()) field(out, "02", {desc.data(), desc.size()});
  if (r.key.empty()) field(out, "25", account);
  // Two whole fields: 52 with the 4 digits 0000 and 53 with the 3 digits 986, the currency the
  // reader asks for.
  out.append("52040000" "5303986");
  if (amount.size()) field(out, "54", {amount.data(), amount.size()});
  out.append("5802BR");
  field(out, "59", {name.data(), name.size()});
  field(out, "60", {city.data(), city.size()});
  const std::string_view txid = r.txid.empty() ? std::string_view("***") : r.txid;
  // Field 62 holds field 05 alone, so its length is that field's head and value: "***" gives
  // "62070503***".
  put_field(out, "62", 4 + txid.size());
  field(out, "05", txid);
  // The check code covers the ID and length of its own field, so these go in before it is
  // computed; appending them later would give a code that readers refuse.
  out.append("6304");
  char code[4];
  crc_hex(crc16({out.data(), out.size()}), code);
  out.append({code, 4});
  return true;
}

// ---- Reading ---------------------------------------------------------------

namespace {

// The value is a view into the payload being read, so a Field must not outlive that text.
struct Field {
  int id = -1;
  std::size_t at = 0;  // where the ID begins
  std::string_view value;
};

// Two digits give 100 different IDs, so fields in rising order cannot pass this; split stops here
// when repeated ones do.
constexpr std::size_t kMaxFields = 100;

struct Fields {
  std::array<Field, kMaxFields> list;
  std::size_t count = 0;
  // Answers the first field with the ID. A second one has already been reported by split, as a
  // repeat or as out of order.
  const Field* find(int id) const {
    for (std::size_t i = 0; i < count; ++i)
      if (list[i].id == id) return &list[i];
    return nullptr;
  }
};

// The IDs met in one run of fields: each may come once.
using Seen = std::array<bool, 100>;

// The templates read as nested fields besides the account and the
// additional data: the language template and the unreserved ones.
bool template_id(int id) { return id == 64 || (id >= 80 && id <= 99); }

class Reader {
 public:
  explicit Reader(korvel_pix& out) : out_(out) {}

  // valid is cleared even when the list is full, so a problem that finds no room still makes the
  // payload refused.
  void problem(const std::string& text) {
    out_.valid = 0;
    if (out_.problem_count < KORVEL_PIX_MAX_PROBLEMS)
      Out(out_.problems[out_.problem_count++]).append(text).finish();
  }

  // The ID and length at `p` of `t`, when both are 2 digits.
  static bool head(std::string_view t, std::size_t p, int& id, std::size_t& len) {
    // The subtraction is unsigned: p must not lie beyond the end of t, or it would wrap to a huge
    // number and the reads would leave the text.
    if (t.size() - p < 4 || !digit(t[p]) || !digit(t[p + 1]) || !digit(t[p + 2]) || !digit(t[p + 3]))
      return false;
    id = (t[p] - '0') * 10 + (t[p + 1] - '0');
    len = static_cast<std::size_t>((t[p + 2] - '0') * 10 + (t[p + 3] - '0'));
    return true;
  }

  // The lengths, in characters, that split `t` whole into fields with the
  // fewest declared lengths set right; among those, the one with the most
  // fields (a wrong length swallows its neighbours, rarely splits them),
  // then the least change. Found from the end: each position's best split
  // of the rest. False when no choice of lengths splits it.
  static bool best_lengths(std::string_view t, std::vector<std::size_t>& lengths) {
    constexpr std::int64_t kNone = INT64_MAX, kSetRight = 1000000000, kField = 100000;
    const std::size_t n = t.size();
    std::vector<std::int64_t> cost(n + 1, kNone);
    std::vector<std::uint8_t> choice(n + 1, 0);
    cost[n] = 0;
    for (std::size_t p = n; p-- > 0;) {
      int id;
      std::size_t len;
      if (!head(t, p, id, len)) continue;
      std::size_t q = p + 4;
      for (std::size_t chars = 0; chars <= kMaxValue; ++chars) {
        if (chars > 0) {
          if (q >= n) break;
          q += char_size(t, q);
        }
        if (cost[q] == kNone) continue;
        const auto change = static_cast<std::int64_t>(chars > len ? chars - len : len - chars);
        const std::int64_t c = cost[q] - kField + (change ? kSetRight + change : 0);
        if (c < cost[p]) cost[p] = c, choice[p] = static_cast<std::uint8_t>(chars);
      }
    }
    if (cost[0] == kNone) return false;
    lengths.clear();
    for (std::size_t p = 0; p < n;) {
      lengths.push_back(choice[p]);
      p += 4 + bytes_of(t, p + 4, choice[p]);
    }
    return true;
  }

  // Does `t` split whole into fields of the lengths they declare?
  static bool splits_as_declared(std::string_view t) {
    for (std::size_t p = 0; p < t.size();) {
      int id;
      std::size_t len;
      if (!head(t, p, id, len)) return false;
      const std::size_t bytes = bytes_of(t, p + 4, len);
      if (bytes == std::string_view::npos) return false;
      p += 4 + bytes;
    }
    return true;
  }

  // Splits `t` into its fields. `name` prefixes nested IDs ("26." or "").
  // Lengths count characters. When the declared lengths do not split `t`
  // whole, the fewest that must be set right to split it are named, each
  // with the length its value really has; when none can, the fields are
  // read as declared up to the first that is no field.
  void split(std::string_view t, const std::string& name, Fields& f) {
    std::vector<std::size_t> lengths;
    const bool repaired = !splits_as_declared(t) && best_lengths(t, lengths);
    std::size_t p = 0, k = 0;
    Seen seen{};
    while (p < t.size() && f.count < kMaxFields) {
      int id;
      std::size_t len;
      if (!head(t, p, id, len)) {
        problem(where(name, p) + shown(t.substr(p, 4)) + " is no field (2 digits of ID, 2 of length)");
        return;
      }
      const std::string label = "field " + name + two(id);
      std::size_t bytes = bytes_of(t, p + 4, len);
      if (repaired && lengths[k] != len) {
        problem(label + " says " + num(len) + " characters but " + num(lengths[k]) + " follow");
        bytes = bytes_of(t, p + 4, lengths[k]);
      } else if (bytes == std::string_view::npos) {
        problem(label + " says " + num(len) + " characters but " + num(chars_of(t.substr(p + 4))) + " follow");
        bytes = t.size() - p - 4;
      }
      ++k;
      f.list[f.count++] = {id, p, t.substr(p + 4, bytes)};
      if (seen[id]) problem(label + " appears twice");
      seen[id] = true;
      p += 4 + bytes;
    }
  }

  static std::string two(int id) {
    return std::string{static_cast<char>('0' + id / 10), static_cast<char>('0' + id % 10)};
  }
  // Positions count from 1, and for a nested field from the start of the value that holds it. The
  // name comes as "26.", so its dot is cut off.
  static std::string where(const std::string& name, std::size_t p) {
    return name.empty() ? "at position " + num(p + 1) + ", "
                        : "in field " + name.substr(0, name.size() - 1) + " at position " + num(p + 1) + ", ";
  }

  // A value into its array. A text too long for the array is cut after
  // its last whole character, and said to be.
  template <std::size_t N>
  void set(char (&dst)[N], std::string_view v, const std::string& label = "") {
    std::size_t keep = v.size();
    if (keep >= N) {
      keep = 0;
      for (std::size_t q = 0; q < v.size() && q + char_size(v, q) < N; q += char_size(v, q)) keep = q + char_size(v, q);
      problem(label + " has " + num(v.size()) + " bytes; the reading holds " + num(N - 1));
    }
    Out(dst).append(v.substr(0, keep)).finish();
  }

  // The first fault of a text in a payload: a byte that is not UTF-8, or
  // a control character; "" when it has none.
  static std::string text_fault(std::string_view v) {
    std::size_t position = 1;
    for (std::size_t q = 0; q < v.size(); q += char_size(v, q), ++position) {
      const std::size_t n = utf8_size(v, q);
      const auto c = static_cast<unsigned char>(v[q]);
      if (n == 0)
        return " holds " + shown_byte(v[q]) + " at position " + num(position) +
               ", which is not UTF-8 (a payload's text is UTF-8)";
      const bool control = n == 1 ? !printable(v[q]) : c == 0xC2 && static_cast<unsigned char>(v[q + 1]) < 0xA0;
      if (control)
        return " holds a control character (" + shown_byte(v[q]) + (n == 2 ? " " + shown_byte(v[q + 1]) : "") +
               ") at position " + num(position);
    }
    return "";
  }

  // A name or city: 1 to `most` characters.
  void text(const Field* f, int id, const char* what, std::size_t most, char (&dst)[KORVEL_PIX_FIELD_SIZE]) {
    if (!f) return missing(id, std::string("the ") + what);
    const std::string label = "field " + two(id) + " (the " + what + ")";
    set(dst, f->value, label);
    const std::size_t chars = chars_of(f->value);
    if (chars == 0 || chars > most) problem(label + " has " + num(chars) + " characters; 1 to " + num(most));
    if (const std::string fault = text_fault(f->value); !fault.empty()) problem(label + fault);
  }

  void missing(int id, const std::string& what) {
    problem("field " + two(id) + " (" + what + ") is missing");
  }

  void exact(const Field* f, int id, const char* what, std::string_view want) {
    if (!f) return missing(id, what);
    if (f->value != want) problem("field " + two(id) + " (" + what + ") holds " + shown(f->value) + ", not \"" + std::string(want) + "\"");
  }

  void account(const Fields& top) {
    // The PIX account is the merchant account field (26 to 51) whose GUI
    // is the PIX one, written in either case in circulation.
    const Field* acc = nullptr;
    Fields sub;
    for (std::size_t i = 0; i < top.count && !acc; ++i) {
      const Field& f = top.list[i];
      if (f.id < 26 || f.id > 51) continue;
      int id;
      std::size_t len;
      if (head(f.value, 0, id, len) && id == 0 && len <= f.value.size() - 4 &&
          same_letters(f.value.substr(4, len), kGui))
        acc = &f;
    }
    if (!acc) {
      const Field* f26 = top.find(26);
      problem(f26 ? "field 26 (the account) does not begin with the GUI br.gov.bcb.pix (its field 00)"
                  : "field 26 (the account, GUI br.gov.bcb.pix and key) is missing");
      return;
    }
    const std::string name = two(acc->id) + ".";
    split(acc->value, name, sub);
    const Field* key = sub.find(1);
    const Field* url = sub.find(25);
    if (const Field* d = sub.find(2)) {
      const std::string label = "field " + name + "02 (the description)";
      set(out_.description, d->value, label);
      if (const std::string fault = text_fault(d->value); !fault.empty()) problem(label + fault);
    }
    if (key && url) problem("field " + name + "01 (a key) and field " + name + "25 (a location) are both given");
    if (!key && !url) problem("field " + two(acc->id) + " (the account) holds neither a key (01) nor a location (25)");
    if (url) {
      out_.dynamic = 1;
      set(out_.url, url->value);
      std::string why;
      if (url->value.empty() || url_fault(url->value, why)) problem("field " + name + "25: " + (why.empty() ? "the location is empty" : why));
    }
    if (key) {
      set(out_.key, key->value);
      char norm[kMaxValue + 1];
      Out n(norm);
      std::string why;
      const KeyCheck k = check_key(key->value, n, why);
      out_.key_kind = k.kind;
      const std::string_view written(n.data(), n.size());
      // A payload may carry an e-mail or random key in either case.
      const bool cased = k.kind == KORVEL_PIX_KEY_EMAIL || k.kind == KORVEL_PIX_KEY_RANDOM;
      if (!k.valid) {
        problem("field " + name + "01: " + why);
      } else if (cased ? !same_letters(written, key->value) : written != key->value) {
        problem("field " + name + "01: the key " + shown(key->value) + " is written as " + shown(written) +
                " in a payload");
      }
    }
  }

  void additional(const Fields& top) {
    const Field* f = top.find(62);
    if (!f) return missing(62, "the additional data, with the transaction id");
    Fields sub;
    // The field's own value is split as the payload was, so wrong lengths and order inside it are
    // reported with "62." before the ID.
    split(f->value, "62.", sub);
    const Field* t = sub.find(5);
    if (!t) return problem("field 62 holds no transaction id (its field 05; \"***\" when there is none)");
    set(out_.txid, t->value);
    std::string why;
    if (txid_fault(t->value, why)) problem("field 62.05: " + why);
  }

  // The language template (64) and the unreserved ones (80 to 99), each
  // field within them kept as "64.01" and its value.
  void templates(const Fields& top) {
    for (std::size_t i = 0; i < top.count; ++i) {
      const Field& t = top.list[i];
      if (!template_id(t.id)) continue;
      const std::string name = two(t.id) + ".";
      Fields sub;
      split(t.value, name, sub);
      for (std::size_t j = 0; j < sub.count; ++j) {
        const std::string label = "field " + name + two(sub.list[j].id);
        if (out_.extra_field_count == KORVEL_PIX_MAX_EXTRA) {
          problem(label + " is past the " + num(KORVEL_PIX_MAX_EXTRA) + " fields of templates the reading holds");
          return;
        }
        korvel_pix_extra& e = out_.extra_fields[out_.extra_field_count++];
        Out(e.id).append(name).append(two(sub.list[j].id)).finish();
        set(e.value, sub.list[j].value, label);
        if (const std::string fault = text_fault(sub.list[j].value); !fault.empty()) problem(label + fault);
      }
    }
  }

  void read(std::string_view p) {
    const std::size_t n = p.size();
    if (const std::size_t chars = chars_of(p); chars > kMaxPayload) {
      problem("the payload has " + num(chars) + " characters; at most " + num(kMaxPayload));
      return;
    }
    // The check code stands at the end whatever the fields say.
    if (n >= 8 && p.substr(n - 8, 4) == "6304") {
      set(out_.crc, p.substr(n - 4));
      char code[4];
      crc_hex(crc16(p.substr(0, n - 4)), code);
      set(out_.crc_computed, {code, 4});
      bool same = true, exact = true;
      for (int i = 0; i < 4; ++i) {
        same = same && hex(p[n - 4 + i]) && upper(p[n - 4 + i]) == code[i];
        exact = exact && p[n - 4 + i] == code[i];
      }
      if (same && !exact) {
        problem("the check code " + std::string(p.substr(n - 4)) +
                " is written in lower case; a payload writes it in 4 upper-case hexadecimal digits");
      } else if (!same) {
        const std::string_view given = p.substr(n - 4);
        bool plain = true;
        for (char c : given) plain = plain && printable(c) && c != '"' && c != '\\';
        problem("the check code is " + std::string(code, 4) + ", the payload's is " +
                (plain ? std::string(given) : shown(given)));
      }
    } else {
      problem("the payload does not end in its check code (6304 and 4 hexadecimal digits)");
    }
    // The format comes first and the check code last; the fields between
    // may come in any order, each once.
    Fields top;
    split(p, "", top);
    if (top.count == 0) return;
    if (top.list[0].id != 0) problem("the payload begins with field " + two(top.list[0].id) + ", not field 00 (the format)");
    exact(top.find(0), 0, "the format", "01");
    if (const Field* f = top.find(1)) {
      if (f->value == "12") out_.once = 1;
      else if (f->value != "11")
        problem("field 01 holds " + shown(f->value) + ", not \"11\" (reusable) or \"12\" (one payment)");
    }
    account(top);
    if (const Field* f = top.find(52); !f) {
      missing(52, "the merchant category");
    } else if (f->value.size() != 4 || !digit(f->value[0]) || !digit(f->value[1]) || !digit(f->value[2]) || !digit(f->value[3])) {
      problem("field 52 (the merchant category) holds " + shown(f->value) + ", not 4 digits");
    }
    exact(top.find(53), 53, "the currency", "986");
    if (const Field* f = top.find(54)) {
      set(out_.amount, f->value);
      char buf[16];
      Out a(buf);
      std::string why;
      if (amount_fault(f->value, a, why, false)) problem("field 54: " + why);
    }
    exact(top.find(58), 58, "the country", "BR");
    text(top.find(59), 59, "name", 25, out_.name);
    text(top.find(60), 60, "city", 15, out_.city);
    additional(top);
    templates(top);
    const Field* last = &top.list[top.count - 1];
    if (const Field* crc = top.find(63); !crc) {
      missing(63, "the check code");
    } else if (crc != last) {
      problem("field 63 (the check code) is not the last field");
    } else if (crc->value.size() != 4) {
      problem("field 63 (the check code) has " + num(crc->value.size()) + " characters, not 4");
    }
  }

 private:
  korvel_pix& out_;
};

// Line ends and blanks tend to come along with a copied payload. They are trimmed at both ends,
// since one left at the end would shift the check code out of its place.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void read(std::string_view payload, korvel_pix& out) {
  // Whatever the struct held from an earlier reading goes: each text is empty until set, and the
  // counts and flags are 0.
  std::memset(&out, 0, sizeof out);
  // Valid until a problem is reported; Reader::problem clears it and nothing sets it again.
  out.valid = 1;
  while (!payload.empty() && blank(payload.front())) payload.remove_prefix(1);
  while (!payload.empty() && blank(payload.back())) payload.remove_suffix(1);
  Reader r(out);
  if (payload.empty()) {
    r.problem("the payload is empty");
    return;
  }
  r.read(payload);
}

}  // namespace korvel::pix
