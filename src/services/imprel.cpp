// The control listings of a print run (module Imprel): one listing per
// batch of records, naming the input file, the time it was opened and the
// batch's print file, then a line per selected record.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/platform_file.h"
#include "frame/platform_time.h"
#include "frame/verdict.h"
#include "services/service_util.h"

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

// Listing lines with their line ends, written straight through in one
// piece so that an abrupt end of the process loses nothing written. Lines
// that do not go in whole are cut off again: the listing holds whole
// lines only, and the next line, once there is room, starts a line of
// its own. False when they are not in the listing, the reason reported.
bool put_lines(Listing& s, std::string_view text) {
  int error = platform::write_all(s.file, text.data(), text.size());
  if (error == 0) {
    s.lines_end += text.size();
    return true;
  }
  std::string reason = services::failed("cannot write to the listing", s.name, error);
  if (int cut = platform::cut_back(s.file, s.lines_end))
    reason += std::string("; cutting it back to its last whole line failed too: ") +
              std::strerror(cut);
  services::report_system(reason);
  return false;
}

void add_line(std::string& text, std::string_view line) {
  text.append(line);
  text.append("\r\n");
}

// Creates the listing and writes its header; false when it cannot. A
// listing of an earlier run is removed and a link under its name refused,
// never written through. A listing whose header cannot be written is no
// listing: it is closed, left empty, and the next call creates it again.
bool open_listing(Listing& s, const char* arqent, const char* rel, const char* prn) {
  // Binary: the line ends are written as CR LF.
  platform::Opened o = platform::create_fresh(rel, "wb");
  if (!o.file) {
    services::report_not_opened(o, "the listing", "cannot create the listing", rel);
    return false;
  }
  std::FILE* f = o.file;
  std::time_t now = std::time(nullptr);
  std::tm t{};
  // The runtime's localtime shares one answer among all threads.
  if (!platform::local_time(now, t)) t = std::tm{};
  char line[512];
  std::string header;
  std::snprintf(line, sizeof line,
                "ARQUIVO DE ENTRADA   : %.*s      DATA: %02d/%02d/%02d  %02d:%02d:%02d",
                static_cast<int>(bounded_len(arqent, 400)), arqent, t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  add_line(header, line);
  std::snprintf(line, sizeof line, "ARQUIVO DE IMPRESSAO : %s", prn);
  add_line(header, line);
  add_line(header, "");
  add_line(header, "NUMERO       CAMPO DE CONTROLE");
  s.file = f;
  s.lines_end = 0;
  std::snprintf(s.name, sizeof s.name, "%s", rel);
  if (!put_lines(s, header)) {
    std::fclose(f);
    s.file = nullptr;
    return false;
  }
  return true;
}

const char* imprel(const char* arqent, const char* var1, const char* contreg, const char* nlotes,
                   const char* treg) {
  Listing& s = current().services.listing;
  long long reg = int_range(contreg);
  long long n = int_range(nlotes);
  long long size_of_record = int_range(treg);
  bool batches = n > 0;

  if (s.listing_due) {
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
    if (!open_listing(s, arqent, rel, prn)) return answer(current().Imprel.ret, "");
    s.listing_due = false;
  }

  // The records of the run: unknown without the input file or with a
  // record length below 1, and then no record is the last of the file.
  long long nregs = -1;
  if (size_of_record >= 1)
    if (std::optional<std::uint64_t> bytes = platform::file_size(arqent))
      nregs = static_cast<long long>(*bytes / static_cast<std::uint64_t>(size_of_record));

  bool write = !batches || reg == 1 || (reg - 1) % n == 0 || reg % n == 0 || reg == nregs;
  // A record line that did not reach the listing is a lost line of the
  // print run: the call answers as a listing that cannot be made does.
  bool written = true;
  if (write) {
    char line[16 + 6 + kNomecedMax + 3];
    int len = std::snprintf(line, sizeof line, "%07d      %.*s\r\n", static_cast<int>(reg),
                            static_cast<int>(bounded_len(var1, kNomecedMax)), var1);
    written = put_lines(s, std::string_view(line, static_cast<std::size_t>(len)));
  }
  if (batches && reg % n == 0) {
    s.listing_due = true;
    std::fclose(s.file);
    s.file = nullptr;
  } else {
    s.listing_due = false;
  }
  return answer(current().Imprel.ret, written ? " " : "");
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL IMPREL(const char* arqent, const char* var1,
                                               const char* contreg, const char* nlotes,
                                               const char* treg) {
  return korvel::imprel(arqent, var1, contreg, nlotes, treg);
}
