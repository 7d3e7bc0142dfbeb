// The control listings of a print run (module Imprel): one listing per
// batch of records, naming the input file, the time it was opened and the
// batch's print file, then a line per selected record.
#include <climits>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/platform_file.h"

namespace korvel {
namespace {

using services::Listing;

constexpr std::size_t kNameMax = 119;  // every name built from arqent
constexpr std::size_t kNomecedMax = 40;


// The running numbers as the listing handles them: int-sized, so no
// arithmetic on them can overflow.
long long int_range(const char* text) {
  long v = read_long(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN + 1) return INT_MIN + 1;
  return v;
}

// A listing line and its line end, reaching the file at once so that an
// abrupt end of the process loses nothing written.
void put_line(std::FILE* f, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fwrite("\r\n", 1, 2, f);
  std::fflush(f);
}

// Creates the listing and writes its header; false when it cannot.
bool open_listing(const char* arqent, const char* rel, const char* prn) {
  std::FILE* f = std::fopen(rel, "wb");  // line ends are written as CR LF
  if (!f) return false;
  std::time_t now = std::time(nullptr);
  std::tm t{};
  if (const std::tm* local = std::localtime(&now)) t = *local;
  char line[512];
  std::snprintf(line, sizeof line,
                "ARQUIVO DE ENTRADA   : %.*s      DATA: %02d/%02d/%02d  %02d:%02d:%02d",
                static_cast<int>(bounded_len(arqent, 400)), arqent, t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  put_line(f, line);
  std::snprintf(line, sizeof line, "ARQUIVO DE IMPRESSAO : %s", prn);
  put_line(f, line);
  put_line(f, "");
  put_line(f, "NUMERO       CAMPO DE CONTROLE");
  current().services.listing.fpsai = f;
  return true;
}

const char* imprel(const char* arqent, const char* var1, const char* contreg, const char* nlotes,
                   const char* treg) {
  Listing& s = current().services.listing;
  long long reg = int_range(contreg);
  long long n = int_range(nlotes);
  long long size_of_record = int_range(treg);
  bool batches = n > 0;

  if (s.flag1 == 1) {
    // The base name is arqent without its four-character ending; a name
    // that would not fit is not cut into some other file's name.
    std::size_t len = bounded_len(arqent, kNameMax + 5);
    if (len < 4) return answer(current().Imprel.ret, "");
    int base_len = static_cast<int>(len - 4);
    char rel[kNameMax + 1], prn[kNameMax + 1];
    int rel_len, prn_len;
    if (batches) {
      int lote = static_cast<int>((reg - 1) / n + 1);
      rel_len = std::snprintf(rel, sizeof rel, "%.*s%02d.rel", base_len, arqent, lote);
      prn_len = std::snprintf(prn, sizeof prn, "%.*s%02d.prn", base_len, arqent, lote);
    } else {
      rel_len = std::snprintf(rel, sizeof rel, "%.*s.rel", base_len, arqent);
      prn_len = std::snprintf(prn, sizeof prn, "%.*s.prn", base_len, arqent);
    }
    if (rel_len < 0 || prn_len < 0 || rel_len > static_cast<int>(kNameMax) ||
        prn_len > static_cast<int>(kNameMax))
      return answer(current().Imprel.ret, "");
    if (!open_listing(arqent, rel, prn)) return answer(current().Imprel.ret, "");
    s.flag1 = 0;
  }

  // The records of the run: unknown without the input file or with a
  // record length below 1, and then no record is the last of the file.
  long long nregs = -1;
  if (size_of_record >= 1)
    if (std::optional<std::uint64_t> bytes = platform::file_size(arqent))
      nregs = static_cast<long long>(*bytes / static_cast<std::uint64_t>(size_of_record));

  bool write = !batches || reg == 1 || (reg - 1) % n == 0 || reg % n == 0 || reg == nregs;
  if (write) {
    char line[16 + 6 + kNomecedMax + 1];
    std::snprintf(line, sizeof line, "%07d      %.*s", static_cast<int>(reg),
                  static_cast<int>(bounded_len(var1, kNomecedMax)), var1);
    put_line(s.fpsai, line);
  }
  if (batches && reg % n == 0) {
    s.flag1 = 1;
    std::fclose(s.fpsai);
    s.fpsai = nullptr;
  } else {
    s.flag1 = 0;
  }
  return answer(current().Imprel.ret, " ");
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL IMPREL(const char* arqent, const char* var1,
                                               const char* contreg, const char* nlotes,
                                               const char* treg) {
  return korvel::imprel(arqent, var1, contreg, nlotes, treg);
}
