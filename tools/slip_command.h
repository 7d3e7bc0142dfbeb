// korvel slip, korvel cpf and korvel cnpj: bank slips, utility slips and
// the CPF and CNPJ numbers through the checked interface's functions,
// found by name in the loaded library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library.h"

namespace korvel_tool {

// True for the words that start these commands.
bool is_slip_command(std::string_view word);

// Runs `korvel WORD ARGS...` (WORD one of slip, cpf, cnpj); `svg_file` is
// a --svg given before the word. Answers the exit status: 0 valid, 1
// invalid, 2 usage error.
int run_slip_command(const Library& lib, const std::vector<std::string>& words,
                     const std::string& svg_file);

// For a picture of 44 digits drawn by I2OF5: the warning that they are a
// slip's barcode whose check digit fails, or "" (also when the library
// lacks the slip functions).
std::string slip_barcode_warning(const Library& lib, std::string_view digits);

}  // namespace korvel_tool
