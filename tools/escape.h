// Texts written for a reader, every byte of them visible: the one place
// that says how a byte is escaped, for each form the command writes.
//
// Quoted forms put the bytes in double quotes, with \" and \\ for those
// two, and write a byte they do not show as itself as an escape and two
// upper-case hex digits:
// - answers of batch mode: \t \n \r for those bytes, \xNN for every other
//   byte below 0x20, 0x7F and every byte from 0x80 up; plain ASCII, one
//   line per answer, "" the empty answer and the bare word NULL a null one;
// - texts shown in the help (code page 1252 or 850 bytes): \xNN for bytes
//   below 0x20, 0x7F and bytes without a character, the others in UTF-8;
// - JSON strings: \u00NN for every byte outside 0x20 to 0x7E, the code
//   point of the byte's value, so a reader gets the exact bytes back.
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

// The answer's quoted, escaped form, appended to `out`.
void append_escaped_answer(std::string& out, std::string_view answer);

// Code page 1252 (or with cp850, code page 850) bytes quoted as the help
// shows them, in UTF-8.
std::string shown_text(std::string_view bytes, bool cp850 = false);

// A JSON string of the bytes.
std::string json_text(std::string_view bytes);
void append_json_text(std::string& out, std::string_view bytes);

// A JSON string of UTF-8 text (a PIX payload's): its characters as
// themselves, controls and the bytes that are no UTF-8 as json_text
// writes them.
std::string json_utf8_text(std::string_view text);

// The text for an XML document's text or attribute: & < > " as entities.
std::string xml_text(std::string_view text);

// The bytes as two-digit upper-case hex numbers separated by blanks.
std::string hex_bytes(std::string_view bytes);

// Decodes one batch argument into library bytes. With convert_utf8 the
// literal text is UTF-8 to convert to code page 1252; otherwise it is
// taken byte for byte. False with a message in `error` for a bad escape,
// a NUL byte or text that does not convert.
bool decode_batch_argument(std::string_view field, bool convert_utf8, std::string& out,
                           std::string& error);

}  // namespace korvel_tool
