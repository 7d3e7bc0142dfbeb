// Pages as PDF files, drawn with cairo where the command was built with
// it (not on Windows, nor without libcairo2-dev).
#pragma once

#include <string>

#include "page.h"

namespace korvel_tool {

// False when this build of the command writes no PDF.
bool pdf_available();

// Writes `page` to `path` as a one-page PDF of its size. False, with the
// reason in `error`, when it cannot.
bool write_pdf(const Page& page, const std::string& path, std::string& error);

}  // namespace korvel_tool
