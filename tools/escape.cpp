/*
 * Turns bytes into readable text and batch arguments back into bytes. The quoted forms share one
 * template, append_quoted, and differ only in the Quoting constant that the public functions pick
 * for it. XML text and hex dumps have small loops of their own. Decoding runs the other way: text
 * between escapes goes through append_literal, while each escape adds its byte directly. No state
 * is kept between calls.
 */
#include "escape.h"

#include "codepage.h"
#include "frame/numbers.h"

namespace korvel_tool {
namespace {

// Answers -1 for a character that is no hex digit, so a caller must test the sign before combining
// two digits.
int hex_value(char c) {
  if (korvel::is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char kHex[] = "0123456789ABCDEF";

void append_hex(std::string& out, unsigned char b) {
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

// What a quoted form does with the bytes it does not show as themselves.
enum class High { escaped, cp1252, cp850 };  // bytes from 0x80
struct Quoting {
  std::string_view escape;  // before the two hex digits
  bool named_controls;      // \t \n \r for those bytes
  High high;
};

constexpr Quoting kAnswer{"\\x", true, High::escaped};
constexpr Quoting kShown1252{"\\x", false, High::cp1252};
constexpr Quoting kShown850{"\\x", false, High::cp850};
constexpr Quoting kJson{"\\u00", false, High::escaped};

// The one quoting loop; each form is a constant of it, folded where it
// is instantiated (batch answers go through it by the million).
bool shown_as_itself(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

template <const Quoting& q>
void append_quoted(std::string& out, std::string_view bytes) {
  out += '"';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A run of bytes shown as themselves goes in at once.
    std::size_t end = i;
    while (end < bytes.size() && shown_as_itself(bytes[end])) ++end;
    if (end > i) {
      out.append(bytes.data() + i, end - i);
      i = end;
      // The run may have reached the end, and then there is no byte left to read at i.
      if (i == bytes.size()) break;
    }
    const char ch = bytes[i];
    // Where char is signed, a byte such as 0xE9 would be negative, fail the tests against 0x80 and
    // give append_hex a wrong index.
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (q.named_controls && (ch == '\t' || ch == '\n' || ch == '\r')) {
      out += '\\';
      out += ch == '\t' ? 't' : ch == '\n' ? 'n' : 'r';
    } else if (b >= 0x20 && b < 0x7F) {
      out += ch;
    } else if (b >= 0x80 && q.high == High::cp850) {
      out += cp850_to_utf8(std::string_view(&ch, 1));
    } else if (b >= 0x80 && q.high == High::cp1252 && cp1252_to_unicode(b) != kNoMapping) {
      out += cp1252_to_utf8(std::string_view(&ch, 1));
    } else {
      out += q.escape;
      append_hex(out, b);
    }
  }
  out += '"';
}

// Appends a literal run of a batch argument, converted as asked.
bool append_literal(std::string_view run, bool convert_utf8, std::string& out,
                    std::string& error) {
  // Tested before the two ways part, so raw and converted text refuse a NUL alike.
  if (run.find('\0') != std::string_view::npos) {
    error = "NUL byte in an argument";
    return false;
  }
  if (!convert_utf8) {
    out += run;
    return true;
  }
  return utf8_to_cp1252(run, out, error);
}

}  // namespace

std::string escape_answer(const char* answer) {
  // A string_view cannot be made from a null pointer. The bare word also stays distinct from an
  // answer whose text is NULL, which comes out in quotes.
  if (answer == nullptr) return "NULL";
  std::string out;
  append_escaped_answer(out, answer);
  return out;
}

void append_escaped_answer(std::string& out, std::string_view answer) { append_quoted<kAnswer>(out, answer); }

std::string shown_text(std::string_view bytes, bool cp850) {
  std::string out;
  if (cp850) append_quoted<kShown850>(out, bytes);
  else append_quoted<kShown1252>(out, bytes);
  return out;
}

std::string json_text(std::string_view bytes) {
  std::string out;
  append_quoted<kJson>(out, bytes);
  return out;
}

std::string json_utf8_text(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_char_length(text, i);
    if (n > 1) {
      out += text.substr(i, n);
    } else {
      std::string one;
      append_quoted<kJson>(one, text.substr(i, 1));
      out.append(one, 1, one.size() - 2);
    }
    // A length of 0 or 1 still moves on by one byte, so the loop always ends.
    i += n > 1 ? n : 1;
  }
  return out + "\"";
}

void append_json_text(std::string& out, std::string_view bytes) { append_quoted<kJson>(out, bytes); }

std::string xml_text(std::string_view text) {
  std::string out;
  // The apostrophe is left alone, so an attribute holding this text must be delimited by double
  // quotes.
  for (char c : text) {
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

std::string hex_bytes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (!out.empty()) out += ' ';
    append_hex(out, static_cast<unsigned char>(c));
  }
  return out;
}

bool decode_batch_argument(std::string_view field, bool convert_utf8, std::string& out,
                           std::string& error) {
  out.clear();
  std::size_t run_start = 0;
  // When no backslash is left, find gives npos, which is above every size and ends the loop.
  for (std::size_t i = field.find('\\'); i < field.size(); i = field.find('\\', i + 1)) {
    // Converting run by run cannot split a character, since a backslash byte never occurs inside a
    // multi-byte UTF-8 sequence.
    if (!append_literal(field.substr(run_start, i - run_start), convert_utf8, out, error))
      return false;
    if (i + 1 == field.size()) {
      error = "lone backslash at the end of an argument";
      return false;
    }
    char e = field[i + 1];
    std::size_t used = 2;
    switch (e) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // A digit missing at the end of the field counts as a bad one, and the field is not read
        // past its end.
        int hi = i + 2 < field.size() ? hex_value(field[i + 2]) : -1;
        int lo = i + 3 < field.size() ? hex_value(field[i + 3]) : -1;
        if (hi < 0 || lo < 0) {
          error = "\\x needs two hex digits";
          return false;
        }
        if (hi == 0 && lo == 0) {
          error = "\\x00: an argument cannot hold a NUL";
          return false;
        }
        out += static_cast<char>(hi * 16 + lo);
        used = 4;
        break;
      }
      default: {
        error = std::string("unknown escape \\") + e;
        return false;
      }
    }
    // Leaves i on the escape's last character. In a\x41b the backslash is at 1 and used is 4, so i
    // becomes 4 and the next run starts at 5, the b. This also keeps the second backslash of a
    // pair from opening a new escape.
    i += used - 1;
    run_start = i + 1;
  }
  return append_literal(field.substr(run_start), convert_utf8, out, error);
}

}  // namespace korvel_tool
