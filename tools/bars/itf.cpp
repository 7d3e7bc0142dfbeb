// Interleaved 2 of 5: the pair fonts' bytes and CODEWN's letters.
#include "bars/decode.h"

namespace korvel_tool::bars {
namespace {

// Turns two encoded forms of Interleaved 2 of 5 text back into bar and space widths, and draws
// plain digits the same way. Each route appends a start frame, ten widths per digit pair and a
// stop frame to one Bars. The decoding routes stop at the first bad input with a message in error,
// and Bars keeps the widths pushed before it.
constexpr int kNarrow = 1;
constexpr int kWide = 3;

void push_width(Bars& bars, int w) {
  // Both vectors grow together, so each width has its guard flag at the same index.
  bars.widths.push_back(w);
  bars.guard.push_back(false);
}

void itf_frame_start(Bars& bars) {
  bars.symbology = "Interleaved 2 of 5";
  for (int k = 0; k < 4; ++k) push_width(bars, kNarrow);
  bars.quiet_left = bars.quiet_right = 10;
}
void itf_frame_stop(Bars& bars) {
  // Start and pairs add even counts, so these three fall as bar, space, bar and the symbol ends on
  // a bar.
  for (int w : {kWide, kNarrow, kNarrow}) push_width(bars, w);
}

// The first digit sets the five bars and the second the five spaces between them. Both index tab25
// unchecked, so they must be 0 to 9.
void itf_pair(Bars& bars, int first, int second) {
  for (std::size_t k = 0; k < 5; ++k) {
    push_width(bars, bc::tab25[first][k] == '1' ? kWide : kNarrow);
    push_width(bars, bc::tab25[second][k] == '1' ? kWide : kNarrow);
  }
  bars.caption += static_cast<char>('0' + first);
  bars.caption += static_cast<char>('0' + second);
}

}  // namespace

bool itf_pairs(std::string_view answer, const bc::PairTable& table, Bars& bars, std::string& error) {
  if (answer.size() < 2 || answer.front() != bc::kPairStart || answer.back() != bc::kPairStop) {
    error = "the text is not framed by the start and stop characters";
    return false;
  }
  itf_frame_start(bars);
  for (std::size_t i = 1; i + 1 < answer.size(); ++i) {
    const unsigned char b = u(answer[i]);
    int pair = -1;
    // With no break, the last match wins if a byte appears twice in the table.
    for (std::size_t v = 0; v < table.size(); ++v)
      if (table[v] == b) pair = static_cast<int>(v);
    if (pair < 0) {
      error = b == u(bc::kPairError)
                  ? "an error pair (a character that is not a digit) at " + std::to_string(i + 1)
                  : "byte " + byte_name(b) + " at " + std::to_string(i + 1) + " is no pair of the font";
      return false;
    }
    // The table index is the pair's value: 7 gives digits 0 and 7.
    itf_pair(bars, pair / 10, pair % 10);
  }
  itf_frame_stop(bars);
  return true;
}

namespace {

// The digit whose 2 of 5 pattern is `p`, or -1.
int digit_of_pattern(const std::string& p) {
  for (std::size_t d = 0; d < 10; ++d)
    if (bc::tab25[d] == p) return static_cast<int>(d);
  return -1;
}

}  // namespace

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
        error = "byte " + byte_name(u(c)) + " at " + std::to_string(g + k + 2) + " is no letter of the font";
        return false;
      }
      // One letter holds a bar and the space after it: w widens the bar, N the space, W both, n
      // neither.
      bar += c == 'w' || c == 'W' ? '1' : '0';
      space += c == 'N' || c == 'W' ? '1' : '0';
    }
    const int first = digit_of_pattern(bar), second = digit_of_pattern(space);
    if (first < 0 || second < 0) {
      // Positions count from 1 and include the opening <, so the group at g = 5 is letters 7 to
      // 11.
      error = "letters " + std::to_string(g + 2) + " to " + std::to_string(g + 6) +
              " are no pair of 2 of 5 patterns";
      return false;
    }
    itf_pair(bars, first, second);
  }
  itf_frame_stop(bars);
  return true;
}


}  // namespace korvel_tool::bars

namespace korvel_tool {

void itf_digit_bars(std::string_view digits, Bars& bars) {
  // Starts afresh, where the decoding routes append to what they are given.
  bars = Bars{};
  bars::itf_frame_start(bars);
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) bars::itf_pair(bars, digits[i] - '0', digits[i + 1] - '0');
  bars::itf_frame_stop(bars);
}

}  // namespace korvel_tool
