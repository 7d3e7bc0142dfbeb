// The escaped forms of batch mode, and the hexadecimal view of answers.
//
// Answers: a null answer is the bare word NULL; any other answer is put
// in double quotes, with \\ \" \t \n \r for those bytes and \xNN (two
// upper-case hex digits) for every other byte below 0x20, 0x7F and every
// byte from 0x80 up. The result is plain ASCII, one line per answer, and
// "" is the empty answer.
//
// Batch arguments: literal text (UTF-8, converted to code page 1252
// unless raw) with the escapes \\ \" \t \n \r and \xNN standing for one
// byte each, taken as it is (not converted). \x00 is refused: an argument
// cannot hold a NUL.
#pragma once

#include <string>
#include <string_view>

namespace korvel_tool {

// NULL for a null answer, else the quoted, escaped form.
std::string escape_answer(const char* answer);

// The same, appended to `out`.
void append_escaped_answer(std::string& out, const char* answer);

// The bytes as two-digit upper-case hex numbers separated by blanks.
std::string hex_bytes(std::string_view bytes);

// Decodes one batch argument into library bytes. With convert_utf8 the
// literal text is UTF-8 to convert to code page 1252; otherwise it is
// taken byte for byte. False with a message in `error` for a bad escape,
// a NUL byte or text that does not convert.
bool decode_batch_argument(std::string_view field, bool convert_utf8, std::string& out,
                           std::string& error);

}  // namespace korvel_tool
