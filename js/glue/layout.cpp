// Where the fields of the slip and PIX families' structs lie, for the wrapper to
// read them from the module's memory: "name offset size" a line, each
// struct's total size first.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "korvel.h"

namespace {

void field(std::string& out, const char* name, std::size_t offset, std::size_t size) {
  out += name;
  out += ' ';
  out += std::to_string(offset);
  out += ' ';
  out += std::to_string(size);
  out += '\n';
}

}  // namespace

// Every struct of korvel.h with every member, as the build reads them from
// the header: a member added there is here without an edit.
extern "C" EMSCRIPTEN_KEEPALIVE const char* korvel_js_layout(void) {
  static const std::string layout = [] {
    std::string out;
<<<<<<< HEAD
    field(out, "korvel_slip", 0, sizeof(korvel_slip));
    KORVEL_FIELD(out, korvel_slip, kind);
    KORVEL_FIELD(out, korvel_slip, valid);
    KORVEL_FIELD(out, korvel_slip, barcode);
    KORVEL_FIELD(out, korvel_slip, typed_line);
    KORVEL_FIELD(out, korvel_slip, printed_line);
    KORVEL_FIELD(out, korvel_slip, font_text);
    KORVEL_FIELD(out, korvel_slip, bank);
    KORVEL_FIELD(out, korvel_slip, currency);
    KORVEL_FIELD(out, korvel_slip, factor);
    KORVEL_FIELD(out, korvel_slip, due_date);
    KORVEL_FIELD(out, korvel_slip, amount);
    KORVEL_FIELD(out, korvel_slip, free_field);
    KORVEL_FIELD(out, korvel_slip, segment);
    KORVEL_FIELD(out, korvel_slip, value_kind);
    KORVEL_FIELD(out, korvel_slip, value);
    KORVEL_FIELD(out, korvel_slip, company);
    KORVEL_FIELD(out, korvel_slip, problem_count);
    KORVEL_FIELD(out, korvel_slip, problems);
    field(out, "problem_size", 0, KORVEL_SLIP_PROBLEM_SIZE);
    field(out, "korvel_tax_id", 0, sizeof(korvel_tax_id));
    KORVEL_FIELD(out, korvel_tax_id, valid);
    KORVEL_FIELD(out, korvel_tax_id, number);
    KORVEL_FIELD(out, korvel_tax_id, formatted);
    KORVEL_FIELD(out, korvel_tax_id, check_digits);
    field(out, "korvel_pix_request", 0, sizeof(korvel_pix_request));
    KORVEL_FIELD(out, korvel_pix_request, key);
    KORVEL_FIELD(out, korvel_pix_request, url);
    KORVEL_FIELD(out, korvel_pix_request, name);
    KORVEL_FIELD(out, korvel_pix_request, city);
    KORVEL_FIELD(out, korvel_pix_request, amount);
    KORVEL_FIELD(out, korvel_pix_request, txid);
    KORVEL_FIELD(out, korvel_pix_request, description);
    KORVEL_FIELD(out, korvel_pix_request, once);
    field(out, "korvel_pix", 0, sizeof(korvel_pix));
    KORVEL_FIELD(out, korvel_pix, valid);
    KORVEL_FIELD(out, korvel_pix, once);
    KORVEL_FIELD(out, korvel_pix, dynamic);
    KORVEL_FIELD(out, korvel_pix, key_kind);
    KORVEL_FIELD(out, korvel_pix, key);
    KORVEL_FIELD(out, korvel_pix, url);
    KORVEL_FIELD(out, korvel_pix, description);
    KORVEL_FIELD(out, korvel_pix, amount);
    KORVEL_FIELD(out, korvel_pix, name);
    KORVEL_FIELD(out, korvel_pix, city);
    KORVEL_FIELD(out, korvel_pix, txid);
    KORVEL_FIELD(out, korvel_pix, crc);
    KORVEL_FIELD(out, korvel_pix, crc_computed);
    KORVEL_FIELD(out, korvel_pix, problem_count);
    KORVEL_FIELD(out, korvel_pix, problems);
    KORVEL_FIELD(out, korvel_pix, extra_field_count);
    KORVEL_FIELD(out, korvel_pix, extra_fields);
    field(out, "problem_size", 0, KORVEL_PIX_PROBLEM_SIZE);
    field(out, "korvel_pix_extra", 0, sizeof(korvel_pix_extra));
    KORVEL_FIELD(out, korvel_pix_extra, id);
    KORVEL_FIELD(out, korvel_pix_extra, value);
=======
#define KORVEL_STRUCT(TYPE) field(out, #TYPE, 0, sizeof(TYPE));
#define KORVEL_STRUCT_FIELD(TYPE, NAME)                                       \
  field(out, #NAME, offsetof(TYPE, NAME), sizeof(TYPE::NAME));                \
  if (std::string_view(#NAME) == "problems")                                  \
    field(out, "problem_size", 0, /* one problem's, under its struct */      \
          std::string_view(#TYPE) == "korvel_slip" ? KORVEL_SLIP_PROBLEM_SIZE : KORVEL_PIX_PROBLEM_SIZE);
#include "korvel/struct_fields.inc"
#undef KORVEL_STRUCT_FIELD
#undef KORVEL_STRUCT
>>>>>>> main
    return out;
  }();
  return layout.c_str();
}
