// The two traces a print run leaves beside its data file: the audit file
// of fixed records (GRAVAUDIT) and the page journal (GRAVAJRN).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/platform_file.h"
#include "frame/verdict.h"
#include "services/service_util.h"
#include "text/text.h"

namespace korvel {
namespace {

using services::kNameMax;
using services::Audit;
using services::Journal;

using services::failed;
using services::quoted;
using services::report_system;

// Writes one record whole or not at all: a record cut short by a full
// disk is cut off again, so that the file stays a sequence of whole
// records and the next record, once there is room, lands in step.
// `whole` is the file's size before the record. False when the record is
// not in the file, the reason reported.
bool write_record(std::FILE* f, std::string_view record, std::uint64_t whole,
                  std::string_view what, const char* name) {
  int error = platform::write_all(f, record.data(), record.size());
  if (error == 0) return true;
  std::string reason = failed("cannot write a record to " + std::string(what), name, error);
  if (int cut = platform::cut_back(f, whole))
    reason += std::string("; cutting it back to its last whole record failed too: ") +
              std::strerror(cut);
  report_system(reason);
  return false;
}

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
    if (!f) {
      report_system(failed("cannot create the audit file", name, errno));
      return nullptr;
    }
    a.fp_aud = f;
    a.whole = 0;
    std::memcpy(a.name, name, sizeof name);
    a.tamlinha = l > kAuditLineMax ? kAuditLineMax : l;
    a.tamaud = a.tamlinha + 2;
  }
  char record[kAuditLineMax + 2] = {};
  std::size_t l = static_cast<std::size_t>(a.tamlinha);
  std::size_t n = bounded_len(cad, l);
  std::memcpy(record, cad, n);
  if (n == l) std::memcpy(record + l, "\r\n", 2);
  std::size_t size = static_cast<std::size_t>(a.tamaud);
  // Written straight through, so the record is on its way to the disk
  // when the call answers; one that does not go in whole is a failure.
  if (!write_record(a.fp_aud, std::string_view(record, size), a.whole, "the audit file", a.name))
    return nullptr;
  a.whole += size;
  return services::blank();
}

// ---- GRAVAJRN ----


// The page text, padded as PADLEFT pads it, copied out of bufcad before the next call.
void padded(Out& line, const char* page) {
  line.append(text::padleft(page, "4"));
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

  // Starting over removes the journal, but only a journal: whatever else
  // has that name (a directory) is left alone and the call fails.
  if (j.pag2 <= j.pag1) {
    int error = 0;
    platform::FileKind kind = platform::kind_of(name, error);
    if (kind != platform::FileKind::missing && kind != platform::FileKind::regular) {
      report_system("the journal " + quoted(name) + " is " + platform::kind_name(kind) +
                    ", not a regular file; it is not removed");
      return nullptr;
    }
    if (kind == platform::FileKind::regular && std::remove(name) != 0 && errno != ENOENT) {
      report_system(failed("cannot remove the journal to start it over", name, errno));
      return nullptr;
    }
  }
  std::FILE* f = std::fopen(name, "a+b");
  if (!f) {
    report_system(failed("cannot open the journal", name, errno));
    return nullptr;
  }
  j.fp_jrn = f;
  std::optional<platform::FileStamp> before = platform::file_stamp(f);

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
  if (!write_record(f, std::string_view(line.data(), line.size()), before ? before->size : 0,
                    "the journal", name))
    return nullptr;
  j.fp_jrn = nullptr;
  if (std::fclose(f) != 0) {
    report_system(failed("cannot close the journal", name, errno));
    return nullptr;
  }
  return services::blank();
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
