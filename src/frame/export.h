// Marks a definition as one of the library's exports. Everything else is
// hidden: the build uses hidden visibility by default and a version
// script that names the catalogue's functions only. Every exported
// definition's file includes korvel32.h, so the compiler holds each one
// to its public declaration.
#pragma once

#include "korvel32.h"

#define KORVEL_EXPORT extern "C" KORVEL32_API
