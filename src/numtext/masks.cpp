// Edit masks: amounts and document numbers laid into masks such as
// "ZZZ.ZZ9,99", "***.**9,99", "$$$.$$9,99" and "9(3).9(3).9(3)-9(2)".
#include <cstddef>
#include <optional>
#include <string_view>

#include "frame/buffers.h"
#include "frame/export.h"
#include "frame/out.h"
#include "text/text.h"

namespace korvel {
namespace {

constexpr std::size_t kMaxMask = 255;       // characters of a mask
constexpr std::size_t kMaxValue = 255;      // characters of a value (orig_tmp)
constexpr std::size_t kMaxDigitSlots = 255; // digit positions of a mask

bool is_digit(char c) { return c >= '0' && c <= '9'; }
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

// One item of a mask: a position with its repeat count, or a literal.
struct Item {
  enum Kind { position, literal, end, error } kind;
  char c = 0;   // the position's type, or the literal
  int rep = 1;  // how many positions
};

// Reads a mask item by item. "^" makes the next character a literal (and
// at the very end of the mask ends it); "(n)" right after a position
// character repeats it n times, n being at most three digits.
class MaskReader {
 public:
  explicit MaskReader(std::string_view mask) : m_(mask) {}

  Item next() {
    if (i_ >= m_.size()) return {Item::end};
    char c = m_[i_++];
    if (c == '^') {
      if (i_ >= m_.size()) return {Item::end};
      return {Item::literal, m_[i_++]};
    }
    char type = position_type(c);
    if (!type) return {Item::literal, c};
    Item item{Item::position, type};
    if (i_ < m_.size() && m_[i_] == '(') {
      std::size_t close = m_.find(')', i_ + 1);
      if (close == std::string_view::npos) return {Item::error};
      std::string_view digits = m_.substr(i_ + 1, close - i_ - 1);
      if (digits.size() > 3) return {Item::error};
      if (!digits.empty()) item.rep = 0;
      for (char d : digits) {
        if (!is_digit(d)) return {Item::error};
        item.rep = item.rep * 10 + (d - '0');
      }
      i_ = close + 1;
    }
    return item;
  }

 private:
  std::string_view m_;
  std::size_t i_ = 0;
};

// The digit positions of a mask, or nullopt for a bad mask or one with
// more of them than a value can fill.
std::optional<std::size_t> digit_slots(std::string_view mask) {
  MaskReader reader(mask);
  std::size_t id = 0;
  for (Item item = reader.next(); item.kind != Item::end; item = reader.next()) {
    if (item.kind == Item::error) return std::nullopt;
    if (item.kind == Item::position && counts_as_digit(item.c)) id += static_cast<std::size_t>(item.rep);
  }
  if (id > kMaxDigitSlots) return std::nullopt;
  return id;
}

// The value as laid into the mask: an all-digit value (the empty one too)
// is cut or zero-filled on the left to the mask's digit positions; any
// other value is taken from its first character.
std::string_view lay_value(char (&orig_tmp)[256], std::string_view value, std::size_t id) {
  bool digits = value.find_first_not_of("0123456789") == std::string_view::npos;
  Out out(orig_tmp);
  if (digits && id != 0 && value.size() > id) value.remove_prefix(value.size() - id);
  if (digits && id != 0)
    for (std::size_t i = value.size(); i < id; ++i) out.put('0');
  out.append(value).finish();
  return {orig_tmp, out.size()};
}

// The mask applied to the value in `dest`, or false for the error answer.
bool apply_mask(Out& dest, const char* orig, const char* form) {
  if (bounded_len(form, kMaxMask + 1) > kMaxMask) return false;
  // Copied first: the mask or the value may be an earlier answer in destX.
  char mask_copy[kMaxMask + 1];
  std::string_view mask = answer(mask_copy, form);
  auto id = digit_slots(mask);
  if (!id) return false;
  char orig_tmp[256];
  std::string_view value = lay_value(orig_tmp, std::string_view(orig, bounded_len(orig, kMaxValue)), *id);

  bool anula_Z = false, anula_AST = false, anula_DOL = false;
  char tipo = 'Z';
  // No position has come yet: a literal before the first stands as it is.
  char tipo_ant = 0;
  std::size_t io = 0;
  auto show = [&](char c) {
    if (dest.size() == dest.capacity()) return false;
    dest.put(c);
    return true;
  };

  MaskReader reader(mask);
  for (Item item = reader.next(); item.kind != Item::end; item = reader.next()) {
    if (item.kind == Item::error) return false;
    if (item.kind == Item::literal) {
      char c = item.c;
      if (tipo_ant == 'Z' && !anula_Z) c = ' ';
      else if (tipo_ant == '*' && !anula_AST) c = '*';
      else if (tipo_ant == '$' && !anula_DOL) c = ' ';
      if (!show(c)) return false;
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
      if (!show(c)) return false;
    }
  }
  dest.finish();
  return true;
}

const char* error_answer() { return answer(Korvel32::bufcad, " "); }

// The formatted text at the mask's full width in destX, or null after
// the error answer.
const char* format_into_destX(const char* orig, const char* form) {
  char work[sizeof Korvel32::destX];
  Out dest(work);
  if (!apply_mask(dest, orig, form)) return nullptr;
  return answer(Korvel32::destX, std::string_view(work, dest.size()));
}

const char* mascaradir(const char* orig, const char* form) {
  const char* formatted = format_into_destX(orig, form);
  return formatted ? formatted : error_answer();
}

const char* mascara(const char* orig, const char* form) {
  const char* formatted = format_into_destX(orig, form);
  return formatted ? text::ltrim(formatted) : error_answer();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL MASCARA(const char* orig, const char* form) {
  return korvel::mascara(orig, form);
}
KORVEL_EXPORT const char* KORVEL32_CALL MASCARADIR(const char* orig, const char* form) {
  return korvel::mascaradir(orig, form);
}
