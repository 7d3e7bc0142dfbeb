// The PIX family's functions of the checked interface: the payload into
// the caller's buffer or the reading into the caller's struct, a status
// answered and the reason kept on the session.
#include <cstring>
#include <string>
#include <string_view>

#include "api/session_api.h"
#include "frame/out.h"
#include "pix/pix.h"

namespace {

// A null pointer counts as the empty text, so a caller leaves out an optional field of the request
// by leaving it null.
std::string_view text_of(const char* p) { return p ? std::string_view(p) : std::string_view(); }

// The session is optional: without one, the status is all the caller learns.
void say(korvel_session* s, const char* fn, std::string_view reason) {
  if (!s) return;
  s->reason.assign(fn);
  s->reason += ": ";
  s->reason += reason;
}

}  // namespace

// The payload is built whole in a local array first, so neither a refusal nor a short buffer
// leaves part of a payload with the caller. A refusal empties out and sets out_len to 0; a short
// buffer leaves out as it was.
KORVEL32_API int korvel_pix_build(korvel_session* s, const korvel_pix_request* request, char* out,
                                  size_t out_size, size_t* out_len) {
  constexpr const char* fn = "korvel_pix_build";
  if (!request) {
    say(s, fn, "no request (a null pointer)");
    return KORVEL_OUT_OF_BOUNDS;
  }
  const korvel::pix::Request r{text_of(request->key),    text_of(request->url),
                               text_of(request->name),   text_of(request->city),
                               text_of(request->amount), text_of(request->txid),
                               text_of(request->description), request->once != 0};
  char payload[KORVEL_PIX_PAYLOAD_SIZE];
  korvel::Out w(payload);
  std::string reason;
  if (!korvel::pix::build(r, w, reason)) {
    if (out && out_size) out[0] = '\0';
    if (out_len) *out_len = 0;
    say(s, fn, reason);
    return KORVEL_REFUSED;
  }
  // out_len counts the terminator here but not on success: 150 characters need a buffer of 151, so
  // it answers 151 now and 150 once they fit. A null out asks for the size this way.
  if (!out || out_size <= w.size()) {
    if (out_len) *out_len = w.size() + 1;
    say(s, fn, "the payload needs " + std::to_string(w.size() + 1) + " bytes, the buffer has " +
                   std::to_string(out ? out_size : 0));
    return KORVEL_OUTPUT_TOO_SMALL;
  }
  std::memcpy(out, payload, w.size());
  out[w.size()] = '\0';
  if (out_len) *out_len = w.size();
  if (s) s->reason.clear();
  return KORVEL_OK;
}

KORVEL32_API int korvel_pix_read(korvel_session* s, const char* payload, korvel_pix* out) {
  constexpr const char* fn = "korvel_pix_read";
  if (!out) {
    say(s, fn, "no struct to fill (a null pointer)");
    return KORVEL_OUT_OF_BOUNDS;
  }
  korvel::pix::read(text_of(payload), *out);
  if (out->valid) {
    if (s) s->reason.clear();
    return KORVEL_OK;
  }
  if (s) {
    s->reason.assign(fn);
    s->reason += ": ";
    // problem_count stops at KORVEL_PIX_MAX_PROBLEMS, so the reason may name fewer problems than
    // the payload has.
    for (int i = 0; i < out->problem_count; ++i) {
      if (i) s->reason += "; ";
      s->reason += out->problems[i];
    }
  }
  return KORVEL_REFUSED;
}
