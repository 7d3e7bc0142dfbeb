// Where the fields of the slip family's structs lie, for the wrapper to
// read them from the module's memory: "name offset size" a line, each
// struct's total size first.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "korvel.h"

namespace {

// The name goes out as it stands, so it must hold no blank or line end, or the line no longer
// splits into three parts.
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
#define KORVEL_STRUCT(TYPE) field(out, #TYPE, 0, sizeof(TYPE));
#define KORVEL_STRUCT_FIELD(TYPE, NAME)                                       \
  field(out, #NAME, offsetof(TYPE, NAME), sizeof(TYPE::NAME));                \
  if (std::string_view(#NAME) == "problems")                                  \
    field(out, "problem_size", 0, /* one problem's, under its struct */      \
          std::string_view(#TYPE) == "korvel_slip" ? KORVEL_SLIP_PROBLEM_SIZE : KORVEL_PIX_PROBLEM_SIZE);
#include "korvel/struct_fields.inc"
#undef KORVEL_STRUCT_FIELD
#undef KORVEL_STRUCT
    return out;
  }();
  return layout.c_str();
}
