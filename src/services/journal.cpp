// The two traces a print run leaves beside its data file: the audit file
// of fixed records (GRAVAUDIT) and the page journal (GRAVAJRN).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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


// Whether the audit file's name still leads to the file opened for the
// run: a record written after the file was removed or replaced would go
// where nobody reads it. The reason reported when it does not.
bool still_the_audit_file(const Audit& a) {
  if (!a.id) return true;  // the system could not tell who the file was
  int error = 0;
  std::optional<platform::FileId> now = platform::file_id(a.path.c_str(), error);
  const char* change = nullptr;
  if (!now && (error == ENOENT || error == ENOTDIR)) change = "removed";
  else if (!now) {
    report_system(failed("cannot find the audit file", a.name, error) + "; the record is not written");
    return false;
  } else if (*now != *a.id) {
    change = "replaced";
  }
  if (!change) return true;
  report_system("the audit file " + quoted(a.name) + " was " + change +
                " after it was opened; the record is not written");
  return false;
}

const char* gravaudit(const char* cad, const char* tam, const char* nomearq) {
  Audit& a = current().services.audit;
  if (!a.file) {
    long l = read_long(tam);
    std::size_t len = bounded_len(nomearq, kNameMax + 1);
    // No record length, or a name that cannot take "aud" for its last
    // three characters: nothing is opened, and the next call tries again.
    if (l < 1 || len < 3 || len > kNameMax) return nullptr;
    char name[kNameMax + 1];
    std::memcpy(name, nomearq, len - 3);
    std::memcpy(name + len - 3, "aud", 4);
    // Every run starts a file of its own: an earlier run's is removed, and
    // a link under the name is never followed.
    platform::Opened o = platform::create_fresh(name, "w+b");
    if (!o.file) {
      services::report_not_opened(o, "the audit file", "cannot create the audit file", name);
      return nullptr;
    }
    a.file = o.file;
    a.records_end = 0;
    std::memcpy(a.name, name, sizeof name);
    a.id = platform::file_id(o.file);
    a.path = platform::absolute_name(name);
    a.line_length = l > kAuditLineMax ? kAuditLineMax : l;
    a.record_length = a.line_length + 2;
  } else if (!still_the_audit_file(a)) {
    return nullptr;
  }
  char record[kAuditLineMax + 2] = {};
  std::size_t l = static_cast<std::size_t>(a.line_length);
  std::size_t n = bounded_len(cad, l);
  std::memcpy(record, cad, n);
  if (n == l) std::memcpy(record + l, "\r\n", 2);
  std::size_t size = static_cast<std::size_t>(a.record_length);
  // Written straight through, so the record is on its way to the disk
  // when the call answers; one that does not go in whole is a failure.
  if (!write_record(a.file, std::string_view(record, size), a.records_end, "the audit file", a.name))
    return nullptr;
  a.records_end += size;
  return services::blank();
}

// ---- GRAVAJRN ----


// The page text, padded as PADLEFT pads it, copied out of bufcad before the next call.
void padded(Out& line, const char* page) {
  line.append(text::padleft(page, "4"));
}

// Opens the journal for the line of this call, never through a link
// under its name. Starting over removes the journal and creates it again,
// but only a journal: whatever else has the name (a directory) is left
// alone. Otherwise the line is appended to the journal of that name this
// run wrote last, and to no other file put in its place since; a journal
// that is missing is created again. Null, the reason reported, when it
// cannot be.
std::FILE* open_journal(Journal& j, const char* name) {
  platform::Opened o;
  bool created = true;
  if (j.last_page <= j.first_page) {
    o = platform::create_fresh(name, "a+b");
    if (!o.file && !o.error && o.kind != platform::FileKind::link) {
      report_system("the journal " + quoted(name) + " is " + platform::kind_name(o.kind) +
                    ", not a regular file; it is not removed");
      return nullptr;
    }
    if (!o.file) {
      services::report_not_opened(o, "the journal", "cannot start the journal over", name);
      return nullptr;
    }
  } else {
    platform::Appending a = platform::open_to_append(name, "a+b");
    o = a.opened;
    created = a.created;
    if (!o.file) {
      services::report_not_opened(o, "the journal", "cannot open the journal", name);
      return nullptr;
    }
  }
  std::optional<platform::FileId> id = platform::file_id(o.file);
  std::string path = platform::absolute_name(name);
  if (!created && j.id && path == j.path && id != j.id) {
    std::fclose(o.file);
    report_system("the journal " + quoted(name) + " was replaced since this run last wrote it; refused");
    return nullptr;
  }
  j.id = id;
  j.path = std::move(path);
  return o.file;
}

const char* gravajrn(const char* chave, const char* pag_logica, const char* nomearq,
                     const char* pagenum) {
  Journal& j = current().services.journal;
  long p = read_long(pagenum);
  if (!j.started) {
    j.first_page = j.last_page = p;
    j.started = true;
  } else {
    j.last_page = p;
  }
  if (j.left_open) {
    std::fclose(j.left_open);
    j.left_open = nullptr;
  }
  std::size_t name_len = bounded_len(nomearq, kNameMax + 1);
  std::size_t key_len = bounded_len(chave, kKeyMax + 1);
  // A name that would not fit, cut, could name some other file, and a
  // cut key would be a wrong line: refused before anything is touched.
  if (name_len + 4 > kNameMax || key_len > kKeyMax) return nullptr;
  char name[kNameMax + 1];
  Out(name).append(std::string_view(nomearq, name_len)).append(".JRN").finish();

  std::FILE* f = open_journal(j, name);
  if (!f) return nullptr;
  j.left_open = f;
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
  j.left_open = nullptr;
  if (std::fclose(f) != 0) {
    report_system(failed("cannot close the journal", name, errno));
    return nullptr;
  }
  return services::blank();
}

}  // namespace

bool services::audit_open() { return current().services.audit.file != nullptr; }

}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL GRAVAUDIT(const char* cad, const char* tam,
                                                  const char* nomearq) {
  return korvel::gravaudit(cad, tam, nomearq);
}
KORVEL_EXPORT const char* KORVEL32_CALL GRAVAJRN(const char* chave, const char* pag_logica,
                                                 const char* nomearq, const char* pagenum) {
  return korvel::gravajrn(chave, pag_logica, nomearq, pagenum);
}
