// The PIX family's functions of the checked interface: the payload into
// the caller's buffer or the reading into the caller's struct, a status
// answered and the reason kept on the session.
#include <cstring>
#include <string>
#include <string_view>

#include "api/entry.h"
#include "frame/out.h"
#include "pix/pix.h"

using korvel::api::Entry;
using korvel::api::enter;
using korvel::api::text_of;

// Both functions do their work in a lambda run through enter, and answer through the Entry it
// hands them. Building is all or nothing: a refused request gives one reason and no payload.
// Reading goes on past faults where it can, so the struct may hold both the fields found and the
// problems met.
KORVEL32_API int korvel_pix_build(korvel_session* s, const korvel_pix_request* request, char* out,
                                  size_t out_size, size_t* out_len) {
  return enter(s, "korvel_pix_build", [&](Entry& e) {
    if (!request) return e.fail(KORVEL_OUT_OF_BOUNDS, "no request (a null pointer)");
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
      return e.fail(KORVEL_REFUSED, reason);
    }
    // Equal sizes are too small because size() leaves out the closing null: 120 bytes of payload
    // need a buffer of 121. Here out_len gets that full need, on success the length without the
    // null.
    if (!out || out_size <= w.size()) {
      if (out_len) *out_len = w.size() + 1;
      return e.fail(KORVEL_OUTPUT_TOO_SMALL, "the payload needs " + std::to_string(w.size() + 1) +
                                                 " bytes, the buffer has " +
                                                 std::to_string(out ? out_size : 0));
    }
    std::memcpy(out, payload, w.size());
    out[w.size()] = '\0';
    if (out_len) *out_len = w.size();
    return e.ok();
  });
}

KORVEL32_API int korvel_pix_read(korvel_session* s, const char* payload, korvel_pix* out) {
  return enter(s, "korvel_pix_read", [&](Entry& e) {
    if (!out) return e.no_struct();
    // The struct is zeroed before it is filled, so nothing of an earlier reading survives.
    korvel::pix::read(text_of(payload), *out);
    return e.problems(*out);
  });
}
