// The library's result buffers and who writes them, so that the help can
// say which functions share the buffer a function answers in.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace korvel_tool {

struct BufferUse {
  std::string_view module;   // owning module
  std::string_view name;     // buffer
  int bytes;
  std::string_view writers;  // "NAME, NAME (through routine), ..."
};

struct BufferWriter {
  std::string_view name;  // the exported function
  std::string_view how;   // "" when it writes the buffer itself, else "through routine"
};

std::span<const BufferUse> buffer_table();

std::vector<BufferWriter> writers_of(const BufferUse& b);

// The buffer a row's buffer field names ("bufcad (Korvel32)"), or null
// for a constant answer or a field that names no known buffer.
const BufferUse* answer_buffer(std::string_view field);

}  // namespace korvel_tool
