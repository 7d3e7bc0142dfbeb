// The result buffers, grouped by the module that owns them. A function
// writes its whole answer into one of them and returns it. Each session
// has its own set (a session is a Buffers, so that the buffers of the
// session of the call read current().Korvel32.bufcad), zeroed when it is
// made. The table of buffers (src/frame/buffers.tsv) is their one
// description: the build writes the members from it. Several modules own
// arrays of the same name: the module's member keeps them apart, and
// functions must use the one their module owns. Arrays of 32 bytes or
// more are aligned as the compiler aligns such arrays of static storage,
// so that clearing and copying them costs what it did when they were.
#pragma once

#include <cstddef>

namespace korvel {

// One member per module of src/frame/buffers.tsv, each a struct of that
// module's buffers in the table's order.
struct Buffers {
#include "korvel/buffer_structs.inc"
};

// A buffer named in a constant table: where it lies in a set of buffers
// and its size; get() (frame/session.h) is that buffer of the session of
// the call in progress.
struct BufferRef {
  std::size_t offset;
  std::size_t size;
  inline char* get() const;
};

}  // namespace korvel

// The BufferRef of Module's buffer name, e.g. KORVEL_BUFFER_REF(Korvel32, bufcad).
#define KORVEL_BUFFER_REF(MODULE, NAME)                                      \
  ::korvel::BufferRef {                                                      \
    __builtin_offsetof(::korvel::Buffers, MODULE.NAME),                      \
        sizeof(decltype(::korvel::Buffers::MODULE)::NAME)                    \
  }
