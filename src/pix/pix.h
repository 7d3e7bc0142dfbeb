// PIX payloads: built from their fields and read back with every check.
// string_view in; the built text through the bounded writer, a read into
// the checked interface's struct.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/out.h"
#include "korvel.h"

namespace korvel::pix {

// The layout's own bound on a payload, in characters.
constexpr std::size_t kMaxPayload = 512;

struct Request {
  std::string_view key, url, name, city, amount, txid, description;
  bool once = false;
};

// The whole payload into `out`; false, with the reason and nothing
// meaningful in `out`, when a field cannot go into a payload.
bool build(const Request& r, Out& out, std::string& reason);

// Reads and checks `payload`, filling `out` whole.
void read(std::string_view payload, korvel_pix& out);

// A key's kind (KORVEL_PIX_KEY_*), and whether it holds: `reason` says
// why not. `normalised` gets the key as a payload writes it (a CPF or
// CNPJ without its punctuation, letters upper case); its capacity must
// be at least the key's length.
struct KeyCheck {
  int kind = KORVEL_PIX_KEY_NONE;
  bool valid = false;
};
KeyCheck check_key(std::string_view key, Out& normalised, std::string& reason);

}  // namespace korvel::pix
