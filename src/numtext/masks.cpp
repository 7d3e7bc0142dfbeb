// Edit masks: amounts and document numbers laid into masks such as
// "ZZZ.ZZ9,99", "***.**9,99", "$$$.$$9,99" and "9(3).9(3).9(3)-9(2)".
#include <cstddef>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "numtext/numtext.h"
#include "text/text.h"

namespace korvel {
namespace {

constexpr std::size_t kMaxMask = 255;        // characters of a mask
constexpr std::size_t kMaxValue = 255;       // characters of a value (orig_tmp)
constexpr std::size_t kMaxDigitSlots = 255;  // digit positions of a mask

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A position character upper-cased, or 0 for a literal.
char position_type(char c) {
  switch (c) {
    case '9': case '*': case '$': case 'Z': case 'A': case 'X': return c;
    case 'z': case 'a': case 'x': return static_cast<char>(c - 32);
    default: return 0;
  }
}

bool counts_as_digit(char tipo) { return tipo == '9' || tipo == 'Z' || tipo == '*' || tipo == '$'; }

// One item of a mask: a position with its repeat count (rep >= 0), or a
// literal (rep < 0).
struct Item {
  char c;  // the position's type, or the literal
  int rep;
};

// A mask read item by item, all of it before anything is written, so a
// bad mask is refused whole and the mask may even be an earlier answer.
struct Mask {
  Item items[kMaxMask];
  std::size_t count = 0;
  std::size_t id = 0;     // digit positions
  std::size_t width = 0;  // characters of the formatted text
};

using numtext::MaskFault;

// "^" makes the next character a literal; at the very end of the mask that
// is the terminator, a literal that shows only where the literal rule
// replaces it. "(n)" right after a position character repeats it n times,
// n being at most three digits. Tells what is wrong with a bad mask or one
// beyond the bounds of the value and the answer.
MaskFault read_mask(std::string_view m, Mask& out) {
  for (std::size_t i = 0; i < m.size();) {
    char c = m[i++];
    if (c == '^') {
      // The end escaped adds at most one character, and none after a "9":
      // it is left out of the width, so a mask that fitted still does
      // (the writer cuts what would not fit).
      if (i < m.size()) ++out.width;
      out.items[out.count++] = {i < m.size() ? m[i++] : '\0', -1};
      continue;
    }
    char type = position_type(c);
    if (!type) {
      out.items[out.count++] = {c, -1};
      ++out.width;
      continue;
    }
    int rep = 1;
    if (i < m.size() && m[i] == '(') {
      std::size_t close = m.find(')', i + 1);
      std::size_t end = close == std::string_view::npos ? m.size() : close;
      // The count's characters are read in order: the first wrong one decides.
      for (std::size_t k = i + 1; k < end && k <= i + 3; ++k)
        if (!is_digit(m[k])) return MaskFault::count_not_digits;
      if (close == std::string_view::npos) return MaskFault::count_not_closed;
      if (close - i - 1 > 3) return MaskFault::count_too_long;
      if (close > i + 1) rep = 0;
      for (char d : m.substr(i + 1, close - i - 1)) rep = rep * 10 + (d - '0');
      i = close + 1;
    }
    out.items[out.count++] = {type, rep};
    out.width += static_cast<std::size_t>(rep);
    if (counts_as_digit(type)) out.id += static_cast<std::size_t>(rep);
  }
  if (out.id > kMaxDigitSlots) return MaskFault::too_many_digit_positions;
  if (out.width >= sizeof current().Korvel32.destX) return MaskFault::too_wide;
  return MaskFault::none;
}

// The value as laid into the mask: an all-digit value (the empty one too)
// is cut or zero-filled on the left to the mask's digit positions; any
// other value is taken from its first character.
std::string_view lay_value(char (&orig_tmp)[kMaxValue + 1], std::string_view value, std::size_t id) {
  bool digits = true;
  for (char c : value) digits = digits && is_digit(c);
  Out out(orig_tmp);
  if (digits && id != 0) {
    if (value.size() > id) value.remove_prefix(value.size() - id);
    for (std::size_t i = value.size(); i < id; ++i) out.put('0');
  }
  out.append(value).finish();
  return {orig_tmp, out.size()};
}

// The formatted text at the mask's full width in destX, or null for the
// error answer.
const char* format_into_destX(const char* orig, const char* form) {
  std::size_t tam = bounded_len(form, kMaxMask + 1);
  if (tam > kMaxMask) return nullptr;
  Mask mask;
  if (read_mask(std::string_view(form, tam), mask) != MaskFault::none) return nullptr;
  char orig_tmp[kMaxValue + 1];
  std::string_view value = lay_value(orig_tmp, std::string_view(orig, bounded_len(orig, kMaxValue)), mask.id);

  bool anula_Z = false, anula_AST = false, anula_DOL = false;
  char tipo = 'Z';
  // No position has come yet: a literal before the first stands as it is.
  char tipo_ant = 0;
  std::size_t io = 0;
  // The width was checked against destX while the mask was read.
  Out dest(current().Korvel32.destX);
  for (std::size_t n = 0; n < mask.count; ++n) {
    const Item& item = mask.items[n];
    if (item.rep < 0) {
      char c = item.c;
      if (tipo_ant == 'Z' && !anula_Z) c = ' ';
      else if (tipo_ant == '*' && !anula_AST) c = '*';
      else if (tipo_ant == '$' && !anula_DOL) c = ' ';
      if (c != '\0') dest.put(c);
      continue;
    }
    tipo_ant = tipo;
    tipo = item.c;
    if (item.rep > 1) tipo_ant = tipo;
    for (int r = 0; r < item.rep; ++r) {
      if ((tipo == 'Z' && anula_Z) || (tipo == '*' && anula_AST) || (tipo == '$' && anula_DOL))
        tipo = '9';
      // A position past the end of the value shows as for a blank.
      char v = io < value.size() ? value[io] : ' ';
      ++io;
      bool significant = v >= '1' && v <= '9';
      char c = ' ';
      switch (tipo) {
        case '9':
          if (is_digit(v)) c = v;
          anula_Z = anula_AST = anula_DOL = true;
          break;
        case 'Z':
          if (significant) c = v, anula_Z = true;
          break;
        case '*':
          c = '*';
          if (significant) c = v, anula_AST = true;
          break;
        case '$':
          if (significant) {
            c = v;
            anula_DOL = true;
            // The currency sign floats to just before the first significant digit.
            if (dest.size() > 0) dest.data()[dest.size() - 1] = '$';
          }
          break;
        case 'A':
          if (is_letter(v)) c = v;
          break;
        default:  // 'X'
          c = v;
          break;
      }
      dest.put(c);
    }
  }
  return dest.finish();
}

const char* error_answer() { return answer(current().Korvel32.bufcad, " "); }

const char* mascaradir(const char* orig, const char* form) {
  const char* formatted = format_into_destX(orig, form);
  return formatted ? formatted : error_answer();
}

const char* mascara(const char* orig, const char* form) {
  const char* formatted = format_into_destX(orig, form);
  return formatted ? text::ltrim(formatted) : error_answer();
}

}  // namespace

namespace numtext {

MaskShape mask_shape(std::string_view form) {
  MaskShape shape;
  if (form.size() > kMaxMask) {
    shape.fault = MaskFault::too_long;
    return shape;
  }
  Mask mask;
  shape.fault = read_mask(form, mask);
  shape.digit_positions = mask.id;
  shape.width = mask.width;
  return shape;
}

}  // namespace numtext
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL MASCARA(const char* orig, const char* form) {
  return korvel::mascara(orig, form);
}
KORVEL_EXPORT const char* KORVEL32_CALL MASCARADIR(const char* orig, const char* form) {
  return korvel::mascaradir(orig, form);
}
