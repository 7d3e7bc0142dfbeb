// The barcode texts beside libzint encoding the same data in the same
// symbology. What each side does for one barcode: the library checks the
// data, chooses the code sets (Code 128), computes the check character or
// digit and writes the font text that a barcode font draws; libzint checks
// the data, chooses the sets, computes the check and builds the symbol's
// bar matrix (module rows ready to draw). Both are what a host needs to
// print one barcode, by a font or by drawing.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <string>

#include "compare.h"

namespace {

struct ZintCase {
  const char* ours_name;
  const char* label;  // as in bench.cpp's table
  int symbology;
  const char* zint_name;
  std::string data;
};

void encode(benchmark::State& state, const ZintCase& c) {
  zint_symbol* symbol = ZBarcode_Create();
  const auto* data = reinterpret_cast<const unsigned char*>(c.data.data());
  const int length = static_cast<int>(c.data.size());
  for (auto _ : state) {
    ZBarcode_Clear(symbol);
    symbol->symbology = c.symbology;
    const int error = ZBarcode_Encode(symbol, data, length);
    if (error >= ZINT_ERROR) {
      state.SkipWithError(symbol->errtxt);
      break;
    }
    benchmark::DoNotOptimize(symbol->encoded_data);
  }
  ZBarcode_Delete(symbol);
}

const bool registered = [] {
  static const std::string slip = "00191138700001234560000002345678000001234517";
  static const ZintCase cases[] = {
      {"BARC128TT", "\"AB12345678cd\"", BARCODE_CODE128, "Code 128", "AB12345678cd"},
      {"BARC128TT", "44-digit slip barcode", BARCODE_CODE128, "Code 128", slip},
      {"I2OF5", "44 digits", BARCODE_C25INTER, "ITF", slip},
      {"EAN13", "12 digits", BARCODE_EANX, "EAN-13", "590123412345"},
  };
  for (const ZintCase& c : cases) {
    const std::string theirs = std::string("libzint ") + c.zint_name + " (" + c.label + ")";
    benchmark::RegisterBenchmark(theirs.c_str(), encode, c)->Unit(benchmark::kNanosecond);
    korvel_bench::comparisons().push_back({std::string(c.ours_name) + " (" + c.label + ")", theirs});
  }
  return true;
}();

}  // namespace
