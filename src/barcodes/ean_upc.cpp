// EAN-8, EAN-13 and UPC-A font texts, and the UPC check digit (the
// check-digit family computes the digits).
#include <string_view>

#include "barcodes/barcodes.h"
#include "barcodes/fonts.h"
#include "checkdigits/weighted.h"
#include "frame/atoi.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel::barcodes {
namespace {


// A check digit, also left in bufcad, where the check-digit functions answer.
char mod10_left_in_bufcad(char check) {
  Out(current().Korvel32.bufcad).put(check).finish();
  return check;
}

const char* ean8(const char* origem, const char* pttam) {
  const std::size_t asked = static_cast<std::size_t>(Atoi(pttam));
  const std::string_view data = arg_view(origem, asked);
  const char check = mod10_left_in_bufcad(checkdigits::ean_digit(data));
  // The n characters, then the check digit; nothing beyond.
  auto work = [&](std::size_t i) { return i < data.size() ? data[i] : i == data.size() ? check : '\0'; };
  Out out(current().Korvel32.bufstr);
  out.put(kEan8Guard);
  for (std::size_t i = 0; i < 4; ++i) out.put(work(i));
  out.put(kEan8Centre);
  for (std::size_t i = 4; i < 8; ++i) out.put(static_cast<char>(work(i) + kEan8RightShift));
  return out.put(kEan8Guard).finish();
}

const char* ean13(const char* cad) {
  Out out(current().Korvel32.bufcad2);
  out.clear();
  const std::string_view digits = arg_view(cad, 14);
  if (digits.size() != 12 && digits.size() != 13) return blank();
  for (char c : digits)
    if (!is_digit(c)) return blank();
  auto d = [&](std::size_t k) { return static_cast<std::size_t>(digits[k] - '0'); };
  const std::string_view sets = posi_ean[d(0)];
  out.put(tab_numinic[d(0)]).put(kEan13Guard);
  for (std::size_t k = 1; k <= 6; ++k)
    out.put(sets[k - 1] == 'A' ? tab_numesq_tabelaA[d(k)] : tab_numesq_tabelaB[d(k)]);
  out.put(kEan13Centre);
  for (std::size_t k = 7; k <= 11; ++k) out.put(tab_numdir[d(k)]);
  // Twelve digits get their check digit, also left in bufcad as the
  // check-digit functions leave it; a thirteenth is printed as given, not
  // verified.
  const char check = digits.size() == 13 ? digits[12] : mod10_left_in_bufcad(checkdigits::upc_digit(digits));
  return out.put(tab_numdir[static_cast<std::size_t>(check - '0')]).put(kEan13Guard).finish();
}

const char* modupc(const char* cad) {
  const std::string_view digits = arg_view(cad, kMaxModupc);
  return Out(current().Korvel32.mod10resp).put(checkdigits::upc_digit(digits)).finish();
}

// The 15 bytes of a UPC-A symbol of the first 11 characters of orig, or
// false when one of them is not a digit. The check digit weighs exactly
// the 11 digits printed.
bool cod_upca(std::string_view orig, const UpcaFont& font, Out& dest) {
  if (orig.size() < 11) return false;
  for (std::size_t k = 0; k < 11; ++k)
    if (!is_digit(orig[k])) return false;
  auto put = [&](unsigned char base, char c) { dest.put(static_cast<char>(base + (c - '0'))); };
  put(font.first, orig[0]);
  put(font.digit1, orig[0]);
  for (std::size_t k = 1; k < 6; ++k) put(font.left, orig[k]);
  dest.put(font.centre);
  for (std::size_t k = 6; k < 11; ++k) put(font.right, orig[k]);
  put(font.check, checkdigits::upc_digit(orig.substr(0, 11)));
  dest.put(font.end);
  return true;
}

bool cod_upca_10(std::string_view orig, Out& dest) { return cod_upca(orig, upca_fonts[0], dest); }
bool cod_upca_11(std::string_view orig, Out& dest) { return cod_upca(orig, upca_fonts[1], dest); }
static_assert(upca_fonts[0].type == 10 && upca_fonts[1].type == 11);

const char* codbar(const char* cad, const char* opt) {
  const long type = read_long(opt);
  const std::string_view orig = arg_view(cad, 11);
  Out out(current().Korvel32.bcoderesp);
  if ((type == 10 && cod_upca_10(orig, out)) || (type == 11 && cod_upca_11(orig, out)))
    return out.finish();
  return answer(current().Korvel32.bcoderesp, "  ");
}

}  // namespace
}  // namespace korvel::barcodes

namespace bc = korvel::barcodes;

KORVEL_EXPORT const char* KORVEL32_CALL EAN8(const char* origem, const char* pttam) {
  return bc::ean8(origem, pttam);
}
KORVEL_EXPORT const char* KORVEL32_CALL EAN13(const char* cad) { return bc::ean13(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL MODUPC(const char* cad) { return bc::modupc(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL CODBAR(const char* cad, const char* opt) {
  return bc::codbar(cad, opt);
}
