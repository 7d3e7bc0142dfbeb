// EAN-13, EAN-8 and UPC-A: the fonts' digits by half and set, the guards,
// and the digits printed under the bars.
#include "bars/decode.h"

#include <algorithm>
#include <array>
#include <vector>

namespace korvel_tool::bars {
namespace {

// Set A widths, space first; set C has the same widths bar first, and set
// B is set A's widths reversed.
constexpr std::array<std::string_view, 10> kSetA = {"3211", "2221", "2122", "1411", "1132",
                                                    "1231", "1114", "1312", "1213", "3112"};

// Sets A and C share widths here: whether a digit opens with a bar or a space follows from its
// position in the symbol, not from this function. Digit 0 is 3211 in A and C, and 1123 in B.
void ean_digit(Bars& bars, int d, char set) {
  std::string w(kSetA[static_cast<std::size_t>(d)]);
  if (set == 'B') w = std::string(w.rbegin(), w.rend());
  append_widths(bars, w);
}

constexpr std::string_view kGuard = "111";
constexpr std::string_view kCentre = "11111";

// Left digits with their sets, the centre guard, right digits, the guards.
// UPC-A's outer digits have bars as long as the guards'.
void ean_bars(Bars& bars, const std::vector<int>& left, std::string_view sets,
              const std::vector<int>& right, bool long_outer_digits = false) {
  // Three guard elements and four per digit make the left half start and end on a space, so the
  // five-element centre opens with a space and the right half with a bar.
  append_widths(bars, kGuard, true);
  // sets needs one letter for each left digit. The four guard flags at the end belong to the digit
  // just appended, which is why the fill follows ean_digit.
  for (std::size_t k = 0; k < left.size(); ++k) {
    ean_digit(bars, left[k], sets[k]);
    if (long_outer_digits && k == 0) std::fill(bars.guard.end() - 4, bars.guard.end(), true);
  }
  append_widths(bars, kCentre, true);
  for (std::size_t k = 0; k < right.size(); ++k) {
    ean_digit(bars, right[k], 'C');
    if (long_outer_digits && k + 1 == right.size()) std::fill(bars.guard.end() - 4, bars.guard.end(), true);
  }
  append_widths(bars, kGuard, true);
}

// Digits centred under their 7 modules each, from the module `from` on.
void label_digits(Bars& bars, const std::vector<int>& digits, std::size_t first, std::size_t count,
                  double from) {
  // first picks the starting digit while k sets the place: from module 3, the third digit is
  // centred on 3 + 14 + 3.5 = 20.5.
  for (std::size_t k = 0; k < count; ++k)
    bars.labels.push_back({std::string(1, static_cast<char>('0' + digits[first + k])), from + 7.0 * static_cast<double>(k) + 3.5});
}

std::string digits_text(const std::vector<int>& digits) {
  std::string s;
  for (int d : digits) s += static_cast<char>('0' + d);
  return s;
}

// The last digit of the caption against the check digit of the others.
void check_warning(Bars& bars, const CheckDigit& check) {
  // A mismatch only warns and the bars stay. '\0' from the callback means no verdict, so it must
  // not count as a mismatch.
  if (!check || bars.caption.empty()) return;
  const char should = check(std::string_view(bars.caption).substr(0, bars.caption.size() - 1));
  if (should != '\0' && should != bars.caption.back())
    bars.warning = "the check digit does not match the data: scanners will refuse it";
}

}  // namespace

bool ean13(std::string_view answer, Bars& bars, std::string& error, const CheckDigit& check) {
  // The length is tested first, so the indexed reads stay inside the text. The digits sit at 2 to
  // 7 and 9 to 14, around the centre guard at 8.
  if (answer.size() != 16 || answer[1] != bc::kEan13Guard || answer[8] != bc::kEan13Centre ||
      answer[15] != bc::kEan13Guard) {
    error = "not an EAN-13 font text (16 characters with guards)";
    return false;
  }
  // A character's position in the font table is the digit it stands for; the half tables below
  // work the same way.
  const std::size_t first = bc::tab_numinic.find(answer[0]);
  if (first == std::string_view::npos) {
    error = "the first character is no first digit of the font";
    return false;
  }
  // The first digit goes into all but not into left, since it gets no bars of its own.
  std::vector<int> all = {static_cast<int>(first)}, left, right;
  std::string sets;
  for (std::size_t i = 2; i < 8; ++i) {
    std::size_t a = bc::tab_numesq_tabelaA.find(answer[i]), b = bc::tab_numesq_tabelaB.find(answer[i]);
    if (a == std::string_view::npos && b == std::string_view::npos) {
      error = "character " + std::to_string(i + 1) + " is no left-half digit";
      return false;
    }
    // Both lines make the same choice, table A before B, so the digit and its set letter cannot
    // disagree.
    left.push_back(static_cast<int>(a != std::string_view::npos ? a : b));
    sets += a != std::string_view::npos ? 'A' : 'B';
  }
  // The scanner learns the first digit only from the pattern of sets, so a text whose printed
  // digit differs from it would scan as another number.
  if (sets != bc::posi_ean[first]) {
    error = "the sets of the left half do not stand for the first digit " + std::to_string(first);
    return false;
  }
  for (std::size_t i = 9; i < 15; ++i) {
    const std::size_t c = bc::tab_numdir.find(answer[i]);
    if (c == std::string_view::npos) {
      error = "character " + std::to_string(i + 1) + " is no right-half digit";
      return false;
    }
    right.push_back(static_cast<int>(c));
  }
  all.insert(all.end(), left.begin(), left.end());
  all.insert(all.end(), right.begin(), right.end());
  bars.symbology = "EAN-13";
  ean_bars(bars, left, sets, right);
  bars.quiet_left = 11;
  bars.quiet_right = 7;
  bars.caption = digits_text(all);
  // The first digit stands in the left quiet zone, the others under their halves.
  bars.labels.push_back({bars.caption.substr(0, 1), -5.5});
  label_digits(bars, all, 1, 6, 3);
  // Module 50 is 3 for the guard, 42 for six digits and 5 for the centre.
  label_digits(bars, all, 7, 6, 50);
  check_warning(bars, check);
  return true;
}

bool ean8(std::string_view answer, Bars& bars, std::string& error, const CheckDigit& check) {
  if (answer.size() != 11 || answer[0] != bc::kEan8Guard || answer[5] != bc::kEan8Centre ||
      answer[10] != bc::kEan8Guard) {
    error = "not an EAN-8 font text (11 characters with guards)";
    return false;
  }
  std::vector<int> left, right;
  for (std::size_t i = 1; i < 10; ++i) {
    if (i == 5) continue;
    // Right-half digits lie a fixed shift above the plain ones. The subtraction is done in int, so
    // a byte below the base turns negative and is refused.
    const int base = i < 5 ? '0' : '0' + bc::kEan8RightShift;
    const int d = u(answer[i]) - base;
    if (d < 0 || d > 9) {
      error = "character " + std::to_string(i + 1) + " is no digit of the font";
      return false;
    }
    (i < 5 ? left : right).push_back(d);
  }
  std::vector<int> all(left);
  all.insert(all.end(), right.begin(), right.end());
  bars.symbology = "EAN-8";
  // The left half is all set A, as there is no further digit to carry in the sets.
  ean_bars(bars, left, "AAAA", right);
  bars.quiet_left = bars.quiet_right = 7;
  bars.caption = digits_text(all);
  label_digits(bars, all, 0, 4, 3);
  // Module 36 is 3 + 4 * 7 + 5, the start of the right half.
  label_digits(bars, all, 4, 4, 36);
  check_warning(bars, check);
  return true;
}

bool upca(std::string_view answer, Bars& bars, std::string& error, const CheckDigit& check) {
  // The first byte alone selects the font: it must fall within the ten codes from first on. Null
  // means no font matched.
  const bc::UpcaFont* font = nullptr;
  for (const auto& f : bc::upca_fonts)
    if (!answer.empty() && u(answer[0]) >= f.first && u(answer[0]) <= f.first + 9) font = &f;
  if (answer.size() != bc::kUpcaLength || !font) {
    error = "not a UPC-A font text (15 bytes of type 10 or 11)";
    return false;
  }
  std::vector<int> all;
  // Decodes byte i against the base of its zone and appends the digit, so the calls must run in
  // symbol order.
  auto digit = [&](std::size_t i, unsigned char base) {
    const int d = u(answer[i]) - base;
    if (d < 0 || d > 9) {
      error = "byte " + byte_name(u(answer[i])) + " at " + std::to_string(i + 1) + " is no digit there";
      return false;
    }
    all.push_back(d);
    return true;
  };
  // ok stops the run at the first bad byte, so error names that one. A full run leaves twelve
  // digits: one, five, five and the check digit.
  bool ok = digit(1, font->digit1);
  for (std::size_t i = 2; ok && i < 7; ++i) ok = digit(i, font->left);
  for (std::size_t i = 8; ok && i < 13; ++i) ok = digit(i, font->right);
  ok = ok && digit(13, font->check);
  if (!ok) return false;
  if (answer[7] != font->centre || answer[14] != font->end) {
    error = "the guards are not where the font has them";
    return false;
  }
  // Byte 0 is the digit printed beside the bars and byte 1 the one drawn as bars; both must show
  // the same value.
  if (u(answer[0]) - font->first != all[0]) {
    error = "the first digit printed is not the symbol's first digit";
    return false;
  }
  bars.symbology = "UPC-A";
  ean_bars(bars, std::vector<int>(all.begin(), all.begin() + 6), "AAAAAA",
           std::vector<int>(all.begin() + 6, all.end()), true);
  bars.quiet_left = bars.quiet_right = 9;
  bars.caption = digits_text(all);
  // The number system and check digits stand outside the guards, the ten
  // others under the halves between the long outer bars.
  bars.labels.push_back({bars.caption.substr(0, 1), -4.5});
  // Starts at 10, past the guard's 3 modules and the 7 of the long first digit.
  label_digits(bars, all, 1, 5, 10);
  label_digits(bars, all, 6, 5, 50);
  // The whole symbol is 3 + 42 + 5 + 42 + 3 = 95 modules wide, so this label falls in the right
  // quiet zone.
  bars.labels.push_back({bars.caption.substr(11, 1), 95 + 4.5});
  check_warning(bars, check);
  return true;
}


}  // namespace korvel_tool::bars
