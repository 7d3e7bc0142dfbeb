// Building a PIX payload beside its check code alone: the build checks
// the key, folds the name and city, checks the amount, writes the fields
// and then runs the CRC over them, so it should cost at most a few times
// the CRC over the payload's bytes. The build is called through the
// library loaded by name; the CRC is the library's own table-driven one.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>

#include "compare.h"
#include "korvel.h"
#include "pix/crc16.h"

namespace {

using SessionNew = korvel_session* (*)();
using SessionFree = void (*)(korvel_session*);
using PixBuild = int (*)(korvel_session*, const korvel_pix_request*, char*, size_t, size_t*);

const std::string kPayload =
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000530398654071234.56"
    "5802BR5913Fulano de Tal6008BRASILIA62070503***63046EE5";

void build(benchmark::State& state, korvel_pix_request q) {
  auto fn = reinterpret_cast<PixBuild>(dlsym(korvel_bench::library(), "korvel_pix_build"));
  auto make = reinterpret_cast<SessionNew>(dlsym(korvel_bench::library(), "korvel_session_new"));
  auto release = reinterpret_cast<SessionFree>(dlsym(korvel_bench::library(), "korvel_session_free"));
  if (!fn || !make || !release) {
    state.SkipWithError("korvel_pix_build is not exported");
    return;
  }
  korvel_session* s = make();
  char out[KORVEL_PIX_PAYLOAD_SIZE];
  size_t len = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, &q, out, sizeof out, &len));
    benchmark::ClobberMemory();
  }
  release(s);
  if (len == 0) state.SkipWithError("the payload was refused");
}

void crc(benchmark::State& state) {
  // Over the bytes the check code covers: all but its 4 digits.
  const std::string_view bytes(kPayload.data(), kPayload.size() - 4);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(korvel::pix::crc16(bytes));
  }
}

const bool registered = [] {
  const std::string base = "CRC-16 of the example payload (" + std::to_string(kPayload.size() - 4) + " bytes)";
  const std::string random_key = "korvel_pix_build (the example: random key)";
  const std::string cpf_key = "korvel_pix_build (CPF key, accented name, txid)";
  benchmark::RegisterBenchmark(base.c_str(), crc)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(random_key.c_str(), build,
                               korvel_pix_request{"123e4567-e12b-12d1-a456-426655440000", nullptr,
                                                  "Fulano de Tal", "BRASILIA", "1234.56", nullptr,
                                                  nullptr, 0})
      ->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(cpf_key.c_str(), build,
                               korvel_pix_request{"529.982.247-25", nullptr, "Jos\xE9 da Concei\xE7\xE3o",
                                                  "S\xC3O PAULO", "150.00", "PEDIDO42", nullptr, 1})
      ->Unit(benchmark::kNanosecond);
  korvel_bench::extra_ratio_rows().push_back({random_key, base});
  korvel_bench::extra_ratio_rows().push_back({cpf_key, base});
  return true;
}();

}  // namespace
