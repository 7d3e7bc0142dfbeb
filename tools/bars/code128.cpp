// Code 128 (ISO/IEC 15417): a font text's symbol values, its check
// character and the data the scanner reads.
#include "bars/decode.h"

#include <array>
#include <optional>
#include <vector>

namespace korvel_tool::bars {
namespace {

// Bar and space widths of each symbol value (ISO/IEC 15417); the stop has seven.
constexpr std::array<std::string_view, 107> kCode128Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Every symbol is 11 modules wide (the stop 13) with an even bar total.
constexpr bool code128_patterns_sound() {
  for (std::size_t v = 0; v < kCode128Patterns.size(); ++v) {
    int sum = 0, bars = 0;
    for (std::size_t k = 0; k < kCode128Patterns[v].size(); ++k) {
      const int w = kCode128Patterns[v][k] - '0';
      sum += w;
      if (k % 2 == 0) bars += w;
    }
    if (sum != (v == 106 ? 13 : 11) || bars % 2 != 0) return false;
  }
  return true;
}
static_assert(code128_patterns_sound());

// The symbol value that a byte draws in a layout, or nullopt. Layout A
// prints data characters as themselves and its check character by
// dv103_asc, so the check byte is read by its own rule.
std::optional<int> value_t(unsigned char b) {
  if (b >= 0x21 && b <= 0x7D) return b - 33;
  if (b == 0xD0 || b == 0xD1) return b - 0xD0 + 93;  // the data characters of 93 and 94
  if (b >= 0xDD && b <= 0xEA) return b - 128;
  return std::nullopt;
}

std::optional<int> value_x(unsigned char b) {
  if (b == 0xAD) return 0;
  if (b >= 0x21 && b <= 0x7F) return b - 32;
  if (b >= 0xA1 && b <= 0xAB) return b - 65;
  return std::nullopt;
}

std::optional<int> check_value_a(unsigned char b) {
  for (std::size_t v = 0; v < bc::dv103_asc.size(); ++v)
    if (bc::dv103_asc[v] == b) return static_cast<int>(v);
  return std::nullopt;
}

// The data that the symbol values stand for, as the scanner reads it.
std::string code128_caption(const std::vector<int>& values) {
  enum { A, B, C } set = values[0] == bc::kStartA ? A : values[0] == bc::kStartB ? B : C;
  std::string text;
  auto character = [&](int c) {
    if (c < 0x20 || c == 0x7F) text += "\xC2\xB7";  // a control character: a middle dot
    else text += static_cast<char>(c);
  };
  for (std::size_t i = 1; i + 2 < values.size(); ++i) {
    const int v = values[i];
    if (set == C && v < 100) text += std::to_string(v / 10) + std::to_string(v % 10);
    else if (v == bc::kCodeC) set = C;
    else if (v == bc::kCodeB && set != B) set = B;
    else if (v == bc::kCodeA && set != A) set = A;
    else if (v >= 96) continue;  // FNC1 to FNC4 and SHIFT print nothing
    else if (set == A) character(v < 64 ? v + 32 : v - 64);
    else character(v + 32);
  }
  return text;
}

}  // namespace

bool code128(std::string_view answer, Layout layout, Bars& bars, std::string& error) {
  if (answer.size() < 3) {
    error = "too short for a Code 128 symbol";
    return false;
  }
  std::vector<int> values;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const unsigned char b = u(answer[i]);
    std::optional<int> v;
    if (layout == Layout::A) {
      if (i == 0) v = b == u(bc::kStartLayoutA) ? std::optional<int>(bc::kStartA) : std::nullopt;
      else if (i + 1 == answer.size()) v = b == u(bc::kStopLayoutA) ? std::optional<int>(bc::kStop) : std::nullopt;
      else if (i + 2 == answer.size()) v = check_value_a(b);
      else if (b >= 0x20 && b <= 0x5F) v = b - 32;
    } else {
      v = layout == Layout::T ? value_t(b) : value_x(b);
    }
    if (!v) {
      error = "byte " + byte_name(b) + " at " + std::to_string(i + 1) + " is no symbol of the font";
      return false;
    }
    values.push_back(*v);
  }
  if (values.front() < bc::kStartA || values.front() > bc::kStartC) {
    error = "the text does not begin with a start character";
    return false;
  }
  if (values.back() != bc::kStop) {
    error = "the text does not end with the stop character";
    return false;
  }
  long sum = values[0];
  for (std::size_t i = 1; i + 2 < values.size(); ++i) {
    if (values[i] > bc::kFnc1) {
      error = "a start or stop character inside the symbol, at " + std::to_string(i + 1);
      return false;
    }
    sum += static_cast<long>(values[i]) * static_cast<long>(i);
  }
  const int check = values[values.size() - 2];
  if (check > bc::kFnc1) {
    error = "no check character before the stop";
    return false;
  }
  if (sum % 103 != check)
    bars.warning = "the check character does not match the data: scanners will refuse it";
  bars.symbology = "Code 128";
  for (int v : values) append_widths(bars, kCode128Patterns[static_cast<std::size_t>(v)]);
  bars.quiet_left = bars.quiet_right = 10;
  bars.caption = code128_caption(values);
  return true;
}


}  // namespace korvel_tool::bars
