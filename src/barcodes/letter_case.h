// The letter case of names, for the families that print them.
#pragma once

namespace korvel {

// MAIMIN's work: each word with a capital initial, the particles "Da",
// "De", "Do", "Das" and "Dos" lowered, in the Korvel32 module's bufcad (at
// most 511 characters). Answers the text in bufcad.
const char* maimin(const char* cad);

}  // namespace korvel
