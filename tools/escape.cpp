/*
 * Turns answer bytes into printable text and batch text back into argument bytes. The answer side
 * walks a NUL-terminated string byte by byte. The argument side alternates between literal runs,
 * which may be converted from UTF-8, and escapes, whose bytes go straight to the output. The two
 * sides are not exact inverses: the decoder neither strips the outer quotes nor treats a bare NULL
 * specially.
 */
#include "escape.h"

#include <cstdio>

#include "codepage.h"

namespace korvel_tool {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_hex(std::string& out, unsigned char b) {
  // Two digits and the terminating NUL; the unsigned char parameter keeps the value within 0xFF,
  // so it fits.
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(b));
  out += buf;
}

// Appends a literal run of a batch argument, converted as asked.
bool append_literal(std::string_view run, bool convert_utf8, std::string& out,
                    std::string& error) {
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
  std::string out;
  append_escaped_answer(out, answer);
  return out;
}

void append_escaped_answer(std::string& out, const char* answer) {
  if (answer == nullptr) {
    out += "NULL";
    return;
  }
  out += '"';
  for (const char* p = answer; *p != '\0'; ++p) {
    auto b = static_cast<unsigned char>(*p);
    switch (b) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (b < 0x20 || b >= 0x7F) {
          // The decoder takes exactly two digits after \x, so a following character is never
          // absorbed: byte E7 then "a" gives \xE7a.
          out += "\\x";
          append_hex(out, b);
        } else {
          out += static_cast<char>(b);
        }
    }
  }
  out += '"';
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
  // With no backslash left, find gives npos, which is not below size(), and the loop ends.
  for (std::size_t i = field.find('\\'); i < field.size(); i = field.find('\\', i + 1)) {
    // The run is flushed before the escape is decoded, which keeps byte order and keeps the
    // escape's byte out of the UTF-8 conversion.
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
    // Stops on the escape's last character, since the loop searches from i + 1. For a\x41b, i goes
    // from 1 to 4 and the next run starts at 5.
    i += used - 1;
    run_start = i + 1;
  }
  return append_literal(field.substr(run_start), convert_utf8, out, error);
}

}  // namespace korvel_tool
