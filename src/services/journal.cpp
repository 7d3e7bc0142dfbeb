// The two traces a print run leaves beside its data file: the audit file
// of fixed records (GRAVAUDIT) and the page journal (GRAVAJRN).
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "services/service_util.h"

namespace korvel {
namespace {

using services::Audit;
using services::Journal;

constexpr std::size_t kNameMax = 127;  // a file name built from nomearq
constexpr long kAuditLineMax = 250;
constexpr std::size_t kKeyMax = 248;

// ---- GRAVAUDIT ----


const char* gravaudit(const char* cad, const char* tam, const char* nomearq) {
  Audit& a = current().services.audit;
  if (!a.fp_aud) {
    long l = read_long(tam);
    std::size_t len = bounded_len(nomearq, kNameMax + 1);
    // No record length, or a name that cannot take "aud" for its last
    // three characters: nothing is opened, and the next call tries again.
    if (l < 1 || len < 3 || len > kNameMax) return nullptr;
    char name[kNameMax + 1];
    std::memcpy(name, nomearq, len - 3);
    std::memcpy(name + len - 3, "aud", 4);
    std::FILE* f = std::fopen(name, "w+b");
    if (!f) return nullptr;
    a.fp_aud = f;
    a.tamlinha = l > kAuditLineMax ? kAuditLineMax : l;
    a.tamaud = a.tamlinha + 2;
  }
  char record[kAuditLineMax + 2] = {};
  std::size_t l = static_cast<std::size_t>(a.tamlinha);
  std::size_t n = bounded_len(cad, l);
  std::memcpy(record, cad, n);
  if (n == l) std::memcpy(record + l, "\r\n", 2);
  std::size_t size = static_cast<std::size_t>(a.tamaud);
  // A record that did not reach the file, in full, is a failure.
  bool written = std::fwrite(record, 1, size, a.fp_aud) == size;
  bool flushed = std::fflush(a.fp_aud) == 0;
  return written && flushed ? services::blank() : nullptr;
}

// ---- GRAVAJRN ----


// The page text of PADLEFT, copied out of bufcad before the next call.
void padded(Out& line, const char* page) {
  line.append(PADLEFT(page, "4"));
}

const char* gravajrn(const char* chave, const char* pag_logica, const char* nomearq,
                     const char* pagenum) {
  Journal& j = current().services.journal;
  long p = read_long(pagenum);
  if (!j.flag_primpag) {
    j.pag1 = j.pag2 = p;
    j.flag_primpag = 1;
  } else {
    j.pag2 = p;
  }
  if (j.fp_jrn) {
    std::fclose(j.fp_jrn);
    j.fp_jrn = nullptr;
  }
  std::size_t name_len = bounded_len(nomearq, kNameMax + 1);
  std::size_t key_len = bounded_len(chave, kKeyMax + 1);
  // A name that would not fit, cut, could name some other file, and a
  // cut key would be a wrong line: refused before anything is touched.
  if (name_len + 4 > kNameMax || key_len > kKeyMax) return nullptr;
  char name[kNameMax + 1];
  Out(name).append(std::string_view(nomearq, name_len)).append(".JRN").finish();

  if (j.pag2 <= j.pag1) std::remove(name);
  std::FILE* f = std::fopen(name, "a+b");
  if (!f) return nullptr;
  j.fp_jrn = f;

  // The key, ";", the page, ";", the page divided by 4, each page padded
  // with zeros to four characters.
  char text[kKeyMax + 2 * 512 + 8];
  Out line(text);
  line.append(std::string_view(chave, key_len)).put(';');
  padded(line, pag_logica);
  line.put(';');
  char quarter[24];
  padded(line, Out(quarter).append_decimal(read_long(pag_logica) / 4).finish());
  line.append("\r\n");
  if (std::fwrite(line.data(), 1, line.size(), f) != line.size()) return nullptr;
  j.fp_jrn = nullptr;
  return std::fclose(f) == 0 ? services::blank() : nullptr;
}

}  // namespace

bool services::audit_open() { return current().services.audit.fp_aud != nullptr; }

}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL GRAVAUDIT(const char* cad, const char* tam,
                                                  const char* nomearq) {
  return korvel::gravaudit(cad, tam, nomearq);
}
KORVEL_EXPORT const char* KORVEL32_CALL GRAVAJRN(const char* chave, const char* pag_logica,
                                                 const char* nomearq, const char* pagenum) {
  return korvel::gravajrn(chave, pag_logica, nomearq, pagenum);
}
