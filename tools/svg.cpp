/*
 * Draws barcodes as SVG from the texts that barcode fonts print. bars_of finds a decoder by name,
 * which turns the bytes back into digits or symbol values and fills a Bars with alternating bar
 * and space widths, a bar first; a wrong check digit only sets a warning. svg_picture makes
 * rectangles of those widths, at a size that size_problem should have passed. Slips go another
 * way: slip_drawing makes a Drawing straight from 44 digits, side_by_side can join two, and
 * svg_document wraps the result. The widths and guard vectors run in parallel and must grow
 * together.
 */
#include "svg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <optional>

#include "barcodes/fonts.h"
#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel_tool {
namespace {

namespace bc = korvel::barcodes;

// Bytes from 0x80 up are negative where char is signed, and the range tests and table searches
// would then miss them.
unsigned char u(char c) { return static_cast<unsigned char>(c); }

std::string hex(unsigned char b) {
  char t[8];
  std::snprintf(t, sizeof t, "0x%02X", b);
  return t;
}

// Pushes to both vectors for each width, which keeps them in step. A pattern holds single digits:
// "212222" adds a bar of 2, a space of 1, a bar of 2 and so on.
void append_widths(Bars& bars, std::string_view pattern, bool guard = false) {
  for (char c : pattern) {
    bars.widths.push_back(c - '0');
    bars.guard.push_back(guard);
  }
}

// ---- Code 128 ----------------------------------------------------------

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
  // Run at compile time, so a mistyped pattern stops the build. "212222" sums to 11 and its bars,
  // at places 0, 2 and 4, to 6. The stop "2331112" sums to 13 with bars of 2 + 3 + 1 + 2 = 8.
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

// In layout A the position of a byte decides how it is read; in T and X a byte has one meaning
// anywhere, given by value_t and value_x.
enum class Layout { A, T, X };

// The symbol value that a byte draws in a layout, or nullopt. Layout A
// prints data characters as themselves and its check character by
// dv103_asc, so the check byte is read by its own rule.
std::optional<int> value_t(unsigned char b) {
  // 0x21 gives 0 and 0x7D gives 92.
  if (b >= 0x21 && b <= 0x7D) return b - 33;
  if (b == 0xD0 || b == 0xD1) return b - 0xD0 + 93;  // the data characters of 93 and 94
  // Gives 93 to 106, so the values 93 and 94 have two bytes each in this layout.
  if (b >= 0xDD && b <= 0xEA) return b - 128;
  return std::nullopt;
}

// 0x21 to 0x7F give 1 to 95 and 0xA1 to 0xAB give 96 to 106. Zero has a byte of its own, and a
// plain space is refused.
std::optional<int> value_x(unsigned char b) {
  if (b == 0xAD) return 0;
  if (b >= 0x21 && b <= 0x7F) return b - 32;
  if (b >= 0xA1 && b <= 0xAB) return b - 65;
  return std::nullopt;
}

// The place in the table is the value; the first match counts.
std::optional<int> check_value_a(unsigned char b) {
  for (std::size_t v = 0; v < bc::dv103_asc.size(); ++v)
    if (bc::dv103_asc[v] == b) return static_cast<int>(v);
  return std::nullopt;
}

// The data that the symbol values stand for, as the scanner reads it.
std::string code128_caption(const std::vector<int>& values) {
  // code128 has already made sure that the first value is a start character, so what is neither
  // start A nor start B is start C.
  enum { A, B, C } set = values[0] == bc::kStartA ? A : values[0] == bc::kStartB ? B : C;
  std::string text;
  // In set A the values 64 to 95 arrive as the codes 0 to 31: value 77 is code 13, a carriage
  // return, and shows as a dot.
  auto character = [&](int c) {
    if (c < 0x20 || c == 0x7F) text += "\xC2\xB7";  // a control character: a middle dot
    else text += static_cast<char>(c);
  };
  // Skips the start character and leaves out the last two values, the check and the stop.
  for (std::size_t i = 1; i + 2 < values.size(); ++i) {
    const int v = values[i];
    // Tested first, because in set C every value below 100 is a pair of digits: 7 prints "07". The
    // set tests further down matter too: the code B value means FNC4 when already in set B, as the
    // code A value does in set A, and both must then print nothing.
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

// Translates every byte into a symbol value, then checks the order start, data, check, stop, and
// only then adds widths. A wrong check character does not stop the drawing; it leaves a warning.
bool code128(std::string_view answer, Layout layout, Bars& bars, std::string& error) {
  // A start, a check and a stop character are the least that a symbol has; the indexes counted
  // from the end rely on this.
  if (answer.size() < 3) {
    error = "too short for a Code 128 symbol";
    return false;
  }
  std::vector<int> values;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const unsigned char b = u(answer[i]);
    std::optional<int> v;
    // The tests by position must come before the data range: the check byte is looked up in its
    // own table and would otherwise be taken for data. Data bytes 0x20 to 0x5F give 0 to 63.
    if (layout == Layout::A) {
      if (i == 0) v = b == u(bc::kStartLayoutA) ? std::optional<int>(bc::kStartA) : std::nullopt;
      else if (i + 1 == answer.size()) v = b == u(bc::kStopLayoutA) ? std::optional<int>(bc::kStop) : std::nullopt;
      else if (i + 2 == answer.size()) v = check_value_a(b);
      else if (b >= 0x20 && b <= 0x5F) v = b - 32;
    } else {
      v = layout == Layout::T ? value_t(b) : value_x(b);
    }
    if (!v) {
      error = "byte " + hex(b) + " at " + std::to_string(i + 1) + " is no symbol of the font";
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
  // The start value counts once and the data value at place i counts i times. Start B (104)
  // followed by "A" (33) gives 104 + 33 = 137, and 137 % 103 = 34 is the check value.
  long sum = values[0];
  for (std::size_t i = 1; i + 2 < values.size(); ++i) {
    // Values above FNC1 are the starts and the stop, which may not stand among the data.
    if (values[i] > bc::kFnc1) {
      error = "a start or stop character inside the symbol, at " + std::to_string(i + 1);
      return false;
    }
    sum += static_cast<long>(values[i]) * static_cast<long>(i);
  }
  const int check = values[values.size() - 2];
  // A start or stop value in this place means that the check character is missing, which is an
  // error and not just a mismatch.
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

// ---- Interleaved 2 of 5 ------------------------------------------------

constexpr int kNarrow = 1;
// A digit has two wide and three narrow elements, so it takes 2 * 3 + 3 = 9 modules and a pair
// takes 18.
constexpr int kWide = 3;

// This symbology has no longer guard bars; the false entry only keeps the two vectors in step.
void push_width(Bars& bars, int w) {
  bars.widths.push_back(w);
  bars.guard.push_back(false);
}

// Must come before the pairs: the four narrow elements make an even count, so each pair begins
// with a bar.
void itf_frame_start(Bars& bars) {
  bars.symbology = "Interleaved 2 of 5";
  for (int k = 0; k < 4; ++k) push_width(bars, kNarrow);
  bars.quiet_left = bars.quiet_right = 10;
}
// A wide bar, a narrow space and a narrow bar. Pairs add ten elements each, so the first width
// here falls on a bar.
void itf_frame_stop(Bars& bars) {
  for (int w : {kWide, kNarrow, kNarrow}) push_width(bars, w);
}

// The first digit gives the five bars and the second the five spaces between them. For 1 (10001)
// and 2 (01001) the widths are 3 1, 1 3, 1 1, 1 1, 3 3. Both digits index tab25 unchecked, so they
// must be 0 to 9.
void itf_pair(Bars& bars, int first, int second) {
  for (std::size_t k = 0; k < 5; ++k) {
    push_width(bars, bc::tab25[first][k] == '1' ? kWide : kNarrow);
    push_width(bars, bc::tab25[second][k] == '1' ? kWide : kNarrow);
  }
  bars.caption += static_cast<char>('0' + first);
  bars.caption += static_cast<char>('0' + second);
}

// Each byte between the frame characters stands for two digits, and its place in `table` is their
// number: place 7 is the pair 0 and 7.
bool itf_pairs(std::string_view answer, const bc::PairTable& table, Bars& bars, std::string& error) {
  // The length comes first, since front() and back() need a character and the start and stop must
  // be two separate ones.
  if (answer.size() < 2 || answer.front() != bc::kPairStart || answer.back() != bc::kPairStop) {
    error = "the text is not framed by the start and stop characters";
    return false;
  }
  itf_frame_start(bars);
  for (std::size_t i = 1; i + 1 < answer.size(); ++i) {
    const unsigned char b = u(answer[i]);
    int pair = -1;
    for (std::size_t v = 0; v < table.size(); ++v)
      if (table[v] == b) pair = static_cast<int>(v);
    if (pair < 0) {
      // The font's error byte gets a message of its own, as it points to wrong input and not to a
      // foreign byte.
      error = b == u(bc::kPairError)
                  ? "an error pair (a character that is not a digit) at " + std::to_string(i + 1)
                  : "byte " + hex(b) + " at " + std::to_string(i + 1) + " is no pair of the font";
      return false;
    }
    itf_pair(bars, pair / 10, pair % 10);
  }
  itf_frame_stop(bars);
  return true;
}

// The digit whose 2 of 5 pattern is `p`, or -1.
int digit_of_pattern(const std::string& p) {
  // Patterns without exactly two wide elements match no digit and also give -1.
  for (std::size_t d = 0; d < 10; ++d)
    if (bc::tab25[d] == p) return static_cast<int>(d);
  return -1;
}

// Each letter is a bar and the space after it: n is narrow for both, w has a wide bar, N a wide
// space and W both wide. Five letters make two digits: "wNnnW" gives bars 10001 and spaces 01001,
// the digits 1 and 2.
bool itf_letters(std::string_view answer, Bars& bars, std::string& error) {
  if (answer.size() < 2 || answer.front() != '<' || answer.back() != '>') {
    error = "the letters are not framed by < and >";
    return false;
  }
  const std::string_view letters = answer.substr(1, answer.size() - 2);
  if (letters.size() % 5 != 0) {
    error = "the letters do not make whole pairs of five";
    return false;
  }
  itf_frame_start(bars);
  for (std::size_t g = 0; g < letters.size(); g += 5) {
    std::string bar, space;
    for (std::size_t k = 0; k < 5; ++k) {
      const char c = letters[g + k];
      if (c != 'n' && c != 'N' && c != 'w' && c != 'W') {
        // g + k counts from 0 behind the "<", so adding 2 gives the place in the whole text
        // counted from 1.
        error = "byte " + hex(u(c)) + " at " + std::to_string(g + k + 2) + " is no letter of the font";
        return false;
      }
      bar += c == 'w' || c == 'W' ? '1' : '0';
      space += c == 'N' || c == 'W' ? '1' : '0';
    }
    const int first = digit_of_pattern(bar), second = digit_of_pattern(space);
    if (first < 0 || second < 0) {
      error = "letters " + std::to_string(g + 2) + " to " + std::to_string(g + 6) +
              " are no pair of 2 of 5 patterns";
      return false;
    }
    itf_pair(bars, first, second);
  }
  itf_frame_stop(bars);
  return true;
}

// ---- EAN and UPC -------------------------------------------------------

// Set A widths, space first; set C has the same widths bar first, and set
// B is set A's widths reversed.
constexpr std::array<std::string_view, 10> kSetA = {"3211", "2221", "2122", "1411", "1132",
                                                    "1231", "1114", "1312", "1213", "3112"};

// Digit 1 is "2221" in sets A and C and "1222" in set B. Sets A and C need no distinction here:
// three guard elements make a left digit start on a space, and the five of the centre make a right
// digit start on a bar.
void ean_digit(Bars& bars, int d, char set) {
  std::string w(kSetA[static_cast<std::size_t>(d)]);
  if (set == 'B') w = std::string(w.rbegin(), w.rend());
  append_widths(bars, w);
}

// Bar, space, bar. The centre pattern has the same narrow widths but begins and ends with a space,
// because of where it falls.
constexpr std::string_view kGuard = "111";
constexpr std::string_view kCentre = "11111";

// `digits` leaves out the check digit. The weights run 3, 1, 3 from the right: 1234567 gives 21 +
// 6 + 15 + 4 + 9 + 2 + 3 = 60 and the check digit 0. The last % 10 turns a result of 10 into 0.
int ean_check(const std::vector<int>& digits) {
  int sum = 0;
  for (std::size_t k = 1; k <= digits.size(); ++k) sum += digits[digits.size() - k] * (k % 2 ? 3 : 1);
  return (10 - sum % 10) % 10;
}

// Left digits with their sets, the centre guard, right digits, the guards.
// UPC-A's outer digits have bars as long as the guards'.
void ean_bars(Bars& bars, const std::vector<int>& left, std::string_view sets,
              const std::vector<int>& right, bool long_outer_digits = false) {
  // `sets` needs one letter for each left digit, as it is indexed without a check.
  append_widths(bars, kGuard, true);
  for (std::size_t k = 0; k < left.size(); ++k) {
    ean_digit(bars, left[k], sets[k]);
    // The digit's four widths have just been added, so the last four guard entries are its own.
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
  // The centres lie 7 modules apart: from module 3 on they are 6.5, 13.5, 20.5 and so on.
  for (std::size_t k = 0; k < count; ++k)
    bars.labels.push_back({std::string(1, static_cast<char>('0' + digits[first + k])), from + 7.0 * static_cast<double>(k) + 3.5});
}

std::string digits_text(const std::vector<int>& digits) {
  std::string s;
  for (int d : digits) s += static_cast<char>('0' + d);
  return s;
}

// `all` ends with the check digit and must not be empty.
void check_warning(Bars& bars, const std::vector<int>& all) {
  std::vector<int> data(all.begin(), all.end() - 1);
  if (ean_check(data) != all.back())
    bars.warning = "the check digit does not match the data: scanners will refuse it";
}

// The text holds the printed first digit, a guard, six left digits, the centre, six right digits
// and a guard. In each table the place of a character is its digit.
bool ean13(std::string_view answer, Bars& bars, std::string& error) {
  if (answer.size() != 16 || answer[1] != bc::kEan13Guard || answer[8] != bc::kEan13Centre ||
      answer[15] != bc::kEan13Guard) {
    error = "not an EAN-13 font text (16 characters with guards)";
    return false;
  }
  const std::size_t first = bc::tab_numinic.find(answer[0]);
  if (first == std::string_view::npos) {
    error = "the first character is no first digit of the font";
    return false;
  }
  std::vector<int> all = {static_cast<int>(first)}, left, right;
  std::string sets;
  for (std::size_t i = 2; i < 8; ++i) {
    // A left character tells both its digit and its set, by the table in which it is found; table
    // A goes first.
    std::size_t a = bc::tab_numesq_tabelaA.find(answer[i]), b = bc::tab_numesq_tabelaB.find(answer[i]);
    if (a == std::string_view::npos && b == std::string_view::npos) {
      error = "character " + std::to_string(i + 1) + " is no left-half digit";
      return false;
    }
    left.push_back(static_cast<int>(a != std::string_view::npos ? a : b));
    sets += a != std::string_view::npos ? 'A' : 'B';
  }
  // The first digit has no bars of its own. Scanners derive it from the order of sets A and B in
  // the left half, which is AAAAAA for 0, so another order would scan as another number.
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
  // Labels count from the first bar. The left half starts behind 3 guard modules, the right one at
  // 3 + 6 * 7 + 5 = 50.
  label_digits(bars, all, 1, 6, 3);
  label_digits(bars, all, 7, 6, 50);
  check_warning(bars, all);
  return true;
}

// The guards stand at places 0, 5 and 10, with four digits in each half.
bool ean8(std::string_view answer, Bars& bars, std::string& error) {
  if (answer.size() != 11 || answer[0] != bc::kEan8Guard || answer[5] != bc::kEan8Centre ||
      answer[10] != bc::kEan8Guard) {
    error = "not an EAN-8 font text (11 characters with guards)";
    return false;
  }
  std::vector<int> left, right;
  for (std::size_t i = 1; i < 10; ++i) {
    if (i == 5) continue;
    // The right half uses the same digits moved up by a fixed shift, so a digit from the wrong
    // half falls outside 0 to 9 and is refused.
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
  ean_bars(bars, left, "AAAA", right);
  bars.quiet_left = bars.quiet_right = 7;
  bars.caption = digits_text(all);
  label_digits(bars, all, 0, 4, 3);
  // The right half starts at 3 + 4 * 7 + 5 = 36.
  label_digits(bars, all, 4, 4, 36);
  check_warning(bars, all);
  return true;
}

// The text is the printed first digit, the same digit as bars, five left digits, the centre, five
// right digits, the check digit and the end. Each group has its own base byte in the font.
bool upca(std::string_view answer, Bars& bars, std::string& error) {
  const bc::UpcaFont* font = nullptr;
  // The first byte chooses the font: each one has ten bytes in a row for the printed first digit.
  for (const auto& f : bc::upca_fonts)
    if (!answer.empty() && u(answer[0]) >= f.first && u(answer[0]) <= f.first + 9) font = &f;
  if (answer.size() != bc::kUpcaLength || !font) {
    error = "not a UPC-A font text (15 bytes of type 10 or 11)";
    return false;
  }
  std::vector<int> all;
  auto digit = [&](std::size_t i, unsigned char base) {
    const int d = u(answer[i]) - base;
    if (d < 0 || d > 9) {
      error = "byte " + hex(u(answer[i])) + " at " + std::to_string(i + 1) + " is no digit there";
      return false;
    }
    all.push_back(d);
    return true;
  };
  // `ok` stops the loops at the first bad byte, so the error names that one and `all` holds twelve
  // digits whenever the code goes on.
  bool ok = digit(1, font->digit1);
  for (std::size_t i = 2; ok && i < 7; ++i) ok = digit(i, font->left);
  for (std::size_t i = 8; ok && i < 13; ++i) ok = digit(i, font->right);
  ok = ok && digit(13, font->check);
  if (!ok) return false;
  if (answer[7] != font->centre || answer[14] != font->end) {
    error = "the guards are not where the font has them";
    return false;
  }
  // The first digit is in the text twice, as print and as bars; a difference would show people one
  // number and scanners another.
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
  // The first digit takes modules 3 to 9, so the next five start at 10. The right half starts at
  // 50, and its sixth digit is labelled outside, past the 95 modules of the symbol.
  label_digits(bars, all, 1, 5, 10);
  label_digits(bars, all, 6, 5, 50);
  bars.labels.push_back({bars.caption.substr(11, 1), 95 + 4.5});
  check_warning(bars, all);
  return true;
}

// `draw` expects an empty Bars, fills it and answers true, or puts the reason in the error text
// and answers false.
struct Picture {
  std::string_view name;
  bool (*draw)(std::string_view, Bars&, std::string&);
};

// Names are matched exactly, case included. Fonts that share a layout differ only in their entry
// here, so a new name for a known layout needs no new decoder.
constexpr Picture kPictures[] = {
    {"COD128A", [](std::string_view a, Bars& b, std::string& e) { return code128(a, Layout::A, b, e); }},
    {"BAR128B", [](std::string_view a, Bars& b, std::string& e) { return code128(a, Layout::T, b, e); }},
    {"BARC128TT", [](std::string_view a, Bars& b, std::string& e) { return code128(a, Layout::T, b, e); }},
    {"BARC128XER", [](std::string_view a, Bars& b, std::string& e) { return code128(a, Layout::X, b, e); }},
    {"I2OF5", [](std::string_view a, Bars& b, std::string& e) { return itf_pairs(a, bc::tab2, b, e); }},
    {"I2OF5C", [](std::string_view a, Bars& b, std::string& e) { return itf_pairs(a, bc::tab2c, b, e); }},
    {"CODEWN", itf_letters},
    {"EAN8", ean8},
    {"EAN13", ean13},
    {"CODBAR", upca},
};

const Picture* picture(std::string_view name) {
  for (const auto& p : kPictures)
    if (p.name == name) return &p;
  return nullptr;
}

// Looks at each character once, so the "&" of an entity just written is not escaped again.
// Apostrophes may pass because attributes here are in double quotes.
std::string xml_escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

bool has_picture(std::string_view name) { return picture(name) != nullptr; }

// Empties `bars` at the start and again on failure, so a decoder that stops halfway leaves no
// partial widths behind.
bool bars_of(std::string_view name, std::string_view answer, Bars& bars, std::string& error) {
  bars = Bars{};
  const Picture* p = picture(name);
  if (!p) {
    error = std::string(name) + " draws no barcode";
    return false;
  }
  if (!p->draw(answer, bars, error)) {
    bars = Bars{};
    return false;
  }
  return true;
}

namespace {

// A length for the picture: up to three decimals, through the frame's
// writer (no locale, and no floating-point to_chars, which WebAssembly's
// libc++ lacks).
std::string num(double v) {
  char t[64];
  korvel::Out out(t);
  korvel::write_fixed(out, v, 3).finish();
  std::string s(t);
  // Zeros go only when there is a point, or 100 would become 1. So 13.050 becomes 13.05 and 8.000
  // becomes 8.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

bool is_ean_upc(const std::string& symbology) { return symbology.rfind("EAN", 0) == 0 || symbology == "UPC-A"; }

}  // namespace

// The three numbers are the usual module, the least module and the bar height, all in millimetres.
SizeRule size_rule(const std::string& symbology) {
  // EAN and UPC at their nominal size, as far down as 80% of it; the
  // others as printed on slips and labels, down to 0.19 mm.
  if (symbology == "EAN-8") return {0.33, 0.264, 18.23};
  // EAN-8 has to be tested before this line, since is_ean_upc is true for it as well.
  if (is_ean_upc(symbology)) return {0.33, 0.264, 22.85};
  if (symbology == "Interleaved 2 of 5") return {0.25, 0.19, 13};
  return {0.25, 0.19, 10};
}

// Zero for the module or the height means the size from size_rule and is not checked; a negative
// quiet zone means the symbol's own.
std::string size_problem(const Bars& bars, const PrintSize& size) {
  const SizeRule rule = size_rule(bars.symbology);
  // Written as a negated range so that NaN, for which every comparison is false, is refused too.
  if (size.module_mm != 0 && !(size.module_mm >= rule.min_module_mm && size.module_mm <= 10))
    return "a module of " + num(size.module_mm) + " mm: " + bars.symbology + " takes " +
           num(rule.min_module_mm) + " to 10 mm";
  if (size.height_mm != 0 && !(size.height_mm >= 1 && size.height_mm <= 1000))
    return "a height of " + num(size.height_mm) + " mm: 1 to 1000 mm";
  if (size.quiet > 1000) return "a quiet zone of " + std::to_string(size.quiet) + " modules: at most 1000";
  return "";
}

// Expects a size that size_problem accepted. The viewBox counts modules and only the width and
// height are in millimetres, so the bars stay on whole numbers at any print size.
std::string svg_picture(const Bars& bars, const PrintSize& size) {
  const SizeRule rule = size_rule(bars.symbology);
  const double module = size.module_mm > 0 ? size.module_mm : rule.module_mm;
  // Turns millimetres into modules: 22.85 / 0.33 is about 69.2.
  const double bar_height = (size.height_mm > 0 ? size.height_mm : rule.height_mm) / module;
  const int quiet_left = size.quiet >= 0 ? size.quiet : bars.quiet_left;
  const int quiet_right = size.quiet >= 0 ? size.quiet : bars.quiet_right;
  // Everything below is in modules; the picture's size is in millimetres.
  const double font = is_ean_upc(bars.symbology) ? 8 : 7;
  // Labels are set for EAN and UPC only, so the other symbologies get bars of one length.
  const double guard_extra = bars.labels.empty() ? 0 : 5;
  const double margin = 2;
  int bar_modules = 0;
  for (int w : bars.widths) bar_modules += w;
  // An EAN-13 has 11 + 95 + 7 = 113 modules, which at 0.33 mm is 37.29 mm.
  const double width = quiet_left + bar_modules + quiet_right;
  // The text's baseline: the digits just under the ordinary bars, the
  // guards reaching down beside them to about their middle.
  const double baseline = margin + bar_height + 1 + font * 0.75;
  const double height = baseline + font * 0.3 + margin;
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width * module) + "mm\" height=\"" +
       num(height * module) + "mm\" viewBox=\"0 0 " + num(width) + " " + num(height) + "\">\n";
  s += "<title>" + xml_escaped(bars.symbology + ": " + bars.caption) + "</title>\n";
  s += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  s += "<g fill=\"#000\" shape-rendering=\"crispEdges\">\n";
  int x = quiet_left;
  for (std::size_t i = 0; i < bars.widths.size(); ++i) {
    // Even places are bars and odd ones spaces; a space only moves x on.
    if (i % 2 == 0) {
      const bool guard = i < bars.guard.size() && bars.guard[i];
      s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + num(margin) + "\" width=\"" +
           std::to_string(bars.widths[i]) + "\" height=\"" + num(bar_height + (guard ? guard_extra : 0)) +
           "\"/>\n";
    }
    x += bars.widths[i];
  }
  s += "</g>\n";
  s += "<g font-family=\"monospace\" font-size=\"" + num(font) + "\" text-anchor=\"middle\">\n";
  if (bars.labels.empty()) {
    s += "<text x=\"" + num(width / 2) + "\" y=\"" + num(baseline) + "\">" +
         xml_escaped(bars.caption) + "</text>\n";
  } else {
    // Label centres count from the first bar, so the quiet zone is added: -5.5 with a zone of 11
    // lands at 5.5.
    for (const Label& l : bars.labels)
      s += "<text x=\"" + num(quiet_left + l.centre) + "\" y=\"" + num(baseline) + "\">" + xml_escaped(l.text) +
           "</text>\n";
  }
  s += "</g>\n</svg>\n";
  return s;
}

namespace {

// Hundredths of a millimetre as SVG writes a length: "103", "13.05".
std::string hundredths(long v) {
  // 1305 gives "13.05": the ".0" keeps 5 hundredths from reading as 5 tenths. 10300 gives "103"
  // without a point. Meant for lengths of zero or more.
  const long cents = v % 100;
  return std::to_string(v / 100) + (cents ? (cents < 10 ? ".0" : ".") + std::to_string(cents) : "");
}

}  // namespace

// Builds the bars from the digits themselves, with no font text in between. It does not test the
// slip's check digits.
bool slip_drawing(std::string_view barcode, std::string_view printed_line, Drawing& d,
                  std::string& error) {
  bool digits = barcode.size() == 44;
  for (char c : barcode) digits = digits && c >= '0' && c <= '9';
  if (!digits) {
    error = "a slip's barcode is 44 digits";
    return false;
  }
  Bars bars;
  itf_frame_start(bars);
  // Safe from running past the end because 44 is even; the digit test above also keeps the tab25
  // indexes in range.
  for (std::size_t i = 0; i < barcode.size(); i += 2) itf_pair(bars, barcode[i] - '0', barcode[i + 1] - '0');
  itf_frame_stop(bars);
  // Drawn in narrow-bar modules: 10 of quiet zone on each side, bars of 54
  // modules (13 mm) under a band of 22 for the typed line; the whole is
  // scaled to 103 mm wide.
  constexpr int kBarHeight = 54, kBand = 22, kFont = 12, kWidthMm = 103;
  // 22 pairs of 18 modules, 4 for the start and 5 for the stop make 405, and 425 with both quiet
  // zones.
  int modules = bars.quiet_left + bars.quiet_right;
  for (int w : bars.widths) modules += w;
  const int height = kBand + kBarHeight;
  d.width = kWidthMm * 100;
  // Adding half the divisor rounds to the nearest: (76 * 10300 + 212) / 425 = 1842, so the picture
  // is 18.42 mm high and keeps its proportions.
  d.height = (height * kWidthMm * 100 + modules / 2) / modules;
  d.view_box = "0 0 " + std::to_string(modules) + " " + std::to_string(height);
  d.title = std::string(printed_line);
  // The baseline lies 6 modules above the bars, which leaves room for descenders inside the band.
  d.body = "<text x=\"" + std::to_string(modules / 2) + "\" y=\"" + std::to_string(kBand - 6) +
           "\" font-family=\"monospace\" font-size=\"" + std::to_string(kFont) +
           "\" text-anchor=\"middle\">" + xml_escaped(std::string(printed_line)) + "</text>\n";
  d.body += "<g fill=\"#000\" shape-rendering=\"crispEdges\">\n";
  int x = bars.quiet_left;
  for (std::size_t i = 0; i < bars.widths.size(); ++i) {
    if (i % 2 == 0)
      d.body += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(kBand) + "\" width=\"" +
                std::to_string(bars.widths[i]) + "\" height=\"" + std::to_string(kBarHeight) + "\"/>\n";
    x += bars.widths[i];
  }
  d.body += "</g>\n";
  return true;
}

// The title is escaped here, but the body goes in as it is, so whoever fills a Drawing must escape
// the text in it.
std::string svg_document(const Drawing& d) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + hundredths(d.width) +
         "mm\" height=\"" + hundredths(d.height) + "mm\" viewBox=\"" + d.view_box + "\">\n";
  svg += "<title>" + xml_escaped(d.title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  return svg + d.body + "</svg>\n";
}

// `gap` is in hundredths of a millimetre, like the widths and heights. The joint viewBox equals
// the size, so one unit is one hundredth.
Drawing side_by_side(const Drawing& left, const Drawing& right, long gap) {
  Drawing d;
  d.width = left.width + gap + right.width;
  d.height = std::max(left.height, right.height);
  d.view_box = "0 0 " + std::to_string(d.width) + " " + std::to_string(d.height);
  d.title = left.title + " | " + right.title;
  auto place = [&](const Drawing& part, long x) {
    // The nested svg keeps the part's own viewBox, so its body stays in its own modules and is
    // scaled to size. The lower part is centred: heights of 1842 and 1650 put it 96 down.
    d.body += "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string((d.height - part.height) / 2) +
              "\" width=\"" + std::to_string(part.width) + "\" height=\"" + std::to_string(part.height) +
              "\" viewBox=\"" + part.view_box + "\">\n" + part.body + "</svg>\n";
  };
  place(left, 0);
  place(right, left.width + gap);
  return d;
}

// `svg` is written only on success.
bool slip_svg(std::string_view barcode, std::string_view printed_line, std::string& svg,
              std::string& error) {
  Drawing d;
  if (!slip_drawing(barcode, printed_line, d, error)) return false;
  svg = svg_document(d);
  return true;
}

// The barcode and the size are checked before the file is opened, so a refusal leaves an existing
// file as it was.
bool write_svg(const std::string& path, std::string_view name, std::string_view answer,
               std::string& error, std::string& warning, const PrintSize& size) {
  Bars bars;
  if (!bars_of(name, answer, bars, error)) return false;
  // The assignment also leaves `error` empty when the size is right.
  if (error = size_problem(bars, size); !error.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << svg_picture(bars, size);
  // Closed before the test so that a failure to write the last buffered data is noticed.
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  // Set only once the picture is written; an empty text means that the check digit or character
  // matched or that the symbology's decoder tests none.
  warning = bars.warning;
  return true;
}

}  // namespace korvel_tool
