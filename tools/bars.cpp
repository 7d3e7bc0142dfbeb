/*
 * Turns the text answered by a barcode function into bar widths, using a table that pairs function
 * names with symbology decoders. has_picture and bars_of search the same table, so they agree on
 * which names can be drawn. The check digit comes in as a callback, which library_check_digit
 * builds on a session.
 */
#include "bars.h"

#include <cstdio>

#include "bars/decode.h"
#include "session.h"

namespace korvel_tool {

namespace bars {

std::string byte_name(unsigned char b) {
  char t[8];
  std::snprintf(t, sizeof t, "0x%02X", b);
  return t;
}

void append_widths(Bars& bars, std::string_view pattern, bool guard) {
  // Characters must be digits, as each is taken as a width. Both vectors grow together, so one
  // index means the same element in each.
  for (char c : pattern) {
    bars.widths.push_back(c - '0');
    bars.guard.push_back(guard);
  }
}

}  // namespace bars

namespace {

using namespace bars;

struct Picture {
  std::string_view name;
  bool (*draw)(std::string_view, Bars&, std::string&, const CheckDigit&);
};

// The lambdas drop the check digit argument for decoders that take none, giving all entries one
// signature.
constexpr Picture kPictures[] = {
    {"COD128A", [](std::string_view a, Bars& b, std::string& e, const CheckDigit&) { return code128(a, Layout::A, b, e); }},
    {"BAR128B", [](std::string_view a, Bars& b, std::string& e, const CheckDigit&) { return code128(a, Layout::T, b, e); }},
    {"BARC128TT", [](std::string_view a, Bars& b, std::string& e, const CheckDigit&) { return code128(a, Layout::T, b, e); }},
    {"BARC128XER", [](std::string_view a, Bars& b, std::string& e, const CheckDigit&) { return code128(a, Layout::X, b, e); }},
    {"I2OF5", [](std::string_view a, Bars& b, std::string& e, const CheckDigit&) { return itf_pairs(a, bc::tab2, b, e); }},
    {"I2OF5C", [](std::string_view a, Bars& b, std::string& e, const CheckDigit&) { return itf_pairs(a, bc::tab2c, b, e); }},
    {"CODEWN", [](std::string_view a, Bars& b, std::string& e, const CheckDigit&) { return itf_letters(a, b, e); }},
    {"EAN8", ean8},
    {"EAN13", ean13},
    {"CODBAR", upca},
};

const Picture* picture(std::string_view name) {
  for (const auto& p : kPictures)
    if (p.name == name) return &p;
  return nullptr;
}


}  // namespace

CheckDigit library_check_digit(Session& session) {
  // Holds the session by reference, so it must outlive the returned function. Any failed call
  // yields '\0', which raises no warning.
  return [&session](std::string_view digits) {
    const Reply& r = session.call("WMOD10D13", {std::string(digits)});
    return r.kind == Reply::Kind::answered && r.status == KORVEL_OK && r.bytes.size() == 1 ? r.bytes[0] : '\0';
  };
}

bool has_picture(std::string_view name) { return picture(name) != nullptr; }

bool bars_of(std::string_view name, std::string_view answer, Bars& bars, std::string& error,
             const CheckDigit& check) {
  bars = Bars{};
  const Picture* p = picture(name);
  if (!p) {
    error = std::string(name) + " draws no barcode";
    return false;
  }
  if (!p->draw(answer, bars, error, check)) {
    // A refused text leaves no half-drawn bars behind.
    bars = Bars{};
    return false;
  }
  return true;
}

}  // namespace korvel_tool
