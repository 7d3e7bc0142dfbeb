// The result buffers, grouped by the module that owns them. A function
// writes its whole answer into one of them and returns it. Each session
// has its own set (a session is a Buffers, so that the buffers of the
// session of the call read current().Korvel32.bufcad), zeroed when it is
// made. Several modules own arrays of the same name: the module's member
// keeps them apart, and functions must use the one their module owns.
// Arrays of 32 bytes or more are aligned as the compiler aligns such
// arrays of static storage, so that clearing and copying them costs what
// it did when they were.
#pragma once

#include <cstddef>

namespace korvel {

struct Buffers {
  struct CommfuncBuffers {
    char mod10resp[2];
    char mod11resp[2];
    char dvm11resp[2];
    char dvmresp[2];
    char rstr[19];
    alignas(32) char bufstr[512];
  } Commfunc;

  struct frfuncBuffers {
    alignas(32) char buffresp[257];
    alignas(32) char mod97resp[34];
    alignas(32) char cabbuff[257];
    char s8nbuff[9];
    alignas(32) char rtbuff[257];
    char moisbuff[17];
  } frfunc;

  struct ImprelBuffers {
    char ret[2];
  } Imprel;

  struct PrintK32Buffers {
    alignas(32) char bufcad[256];
    alignas(32) char cadsai[512];
    alignas(32) char destino[256];
    char s_aux[2];
    alignas(32) char bufstr[140];
  } PrintK32;

  struct Korvel32Buffers {
    char cdg[10];
    alignas(32) char buffstr[512];
    alignas(32) char bufcad[512];
    alignas(32) char bufcad2[512];
    alignas(32) char bstring[101];
    char bra11resp[2];
    char valorresp[15];
    char mod11resp[2];
    alignas(32) char psaida[100];
    char resp[2];
    alignas(32) char destX[512];
    alignas(32) char bufstr[512];
    char respcesp[27];
    alignas(32) char respp[2048];
    alignas(32) char retorno[1024];
    char presp[3];
    char mod10resp[2];
    alignas(32) char strlkp[100];
    char tfld[2];
    char slog[2];
    char zind[12];
    char dig[2];
    alignas(32) char bcoderesp[100];
  } Korvel32;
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
