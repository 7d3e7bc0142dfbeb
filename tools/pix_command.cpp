#include "pix_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "codepage.h"
#include "frame/numbers.h"
#include "korvel.h"
#include "options.h"
#include "output.h"
#include "pix/pix.h"
#include "qr.h"
#include "readings.h"
#include "session.h"

namespace korvel_tool {
namespace {

constexpr int kValid = 0, kInvalid = 1, kUsage = 2;
constexpr long kDefaultModule = 50;  // 0.5 mm

const char* const kPixUsage =
    "usage: korvel [--lib PATH] pix build --key KEY --name NAME --city CITY [--amount 1234.56]\n"
    "                               [--txid ID] [--description TEXT] [--once] [--json]\n"
    "                               [--svg FILE [--module MM]]\n"
    "       korvel [--lib PATH] pix build --url LOCATION --name NAME --city CITY ...\n"
    "       korvel [--lib PATH] pix read PAYLOAD|- [--json] [--svg FILE [--module MM]]\n"
    "Exit status: 0 valid, 1 invalid, 2 usage error.\n";

using Build = int (*)(korvel_session*, const korvel_pix_request*, char*, size_t, size_t*);
using Read = int (*)(korvel_session*, const char*, korvel_pix*);

// The checked session the commands need, or null with the complaint made.
std::optional<Session> open_session(const Library& lib, std::string& missing) {
  std::optional<Session> s = Session::checked(lib, false, missing);
  if (!s) no_function(lib, missing, "PIX functions");
  return s;
}

struct Parsed : Options {
  bool once = false;
  long module = kDefaultModule;
};

// A module size in millimetres ("0.5", "1", "0.35") as hundredths, from
// 0.1 to 5 mm.
bool module_size(const std::string& text, long& out) {
  long whole = 0, cents = 0;
  std::size_t i = 0, decimals = 0;
  for (; i < text.size() && korvel::is_digit(text[i]) && i < 3; ++i) whole = whole * 10 + (text[i] - '0');
  if (i == 0) return false;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && korvel::is_digit(text[i]) && decimals < 2; ++i, ++decimals)
      cents = cents * 10 + (text[i] - '0');
    if (decimals == 0) return false;
    if (decimals == 1) cents *= 10;
  }
  out = whole * 100 + cents;
  return i == text.size() && out >= 10 && out <= 500;
}

bool parse(const std::vector<std::string>& args, std::size_t from,
           std::initializer_list<const char*> with_value, Parsed& p) {
  bool module_given = false;
  OptionRules rules;
  if (with_value.size() > 0) rules.flags = {{"--once", &p.once}};
  rules.own = {"--module"};
  rules.take = [&](const std::string&, const std::string& v) {
    if (!module_size(v, p.module)) {
      complain("--module takes the module's size in millimetres, 0.1 to 5 (\"0.5\"), not \"" + v + "\"");
      return false;
    }
    module_given = true;
    return true;
  };
  rules.usage = kPixUsage;
  rules.once_each = true;
  if (!parse_options(args, from, with_value, rules, p)) return false;
  if (module_given && p.svg.empty()) {
    complain("--module sizes the --svg picture; give --svg FILE too");
    return false;
  }
  return true;
}

// `pix read -` reads no more than the longest payload and room for the
// blanks and line ends around it: more is refused once that much has
// come, so a stream without end (or a file sent by mistake) is never
// kept or waited on. A NUL byte would cut the text short, so it is
// refused too. False with the complaint made and the command's status.
constexpr std::size_t kStdinLimit = 2 * korvel::pix::kMaxPayload;

bool read_stdin_payload(std::string& text, int& status) {
  char buf[kStdinLimit + 1];
  std::size_t n = 0;
  while (n < sizeof buf) {
    const std::size_t got = std::fread(buf + n, 1, sizeof buf - n, stdin);
    if (got == 0) break;
    n += got;
  }
  if (std::ferror(stdin)) {
    complain(std::string("cannot read standard input: ") + std::strerror(errno));
    status = kInvalid;
    return false;
  }
  status = kUsage;
  if (const void* nul = std::memchr(buf, '\0', n)) {
    complain("standard input has a NUL byte at byte " +
             std::to_string(static_cast<const char*>(nul) - buf + 1) + "; a payload is text");
    return false;
  }
  if (n > kStdinLimit) {
    complain("standard input holds more than " + std::to_string(kStdinLimit) +
             " bytes; a payload has at most " + std::to_string(korvel::pix::kMaxPayload) + " characters");
    return false;
  }
  text.assign(buf, n);
  return true;
}

bool write_file(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) complain("no picture: cannot write " + file);
  return static_cast<bool>(out);
}

// The picture of a valid payload; false with the complaint made.
bool write_qr(const std::string& payload, long module, const std::string& file) {
  Drawing d;
  std::string error;
  if (!qr_drawing(payload, module, d, error)) {
    complain("no picture: " + error + " (the payload is printed all the same)");
    return false;
  }
  return write_file(file, svg_document(d));
}

// The reading (or with `payload` the payload built, plain), and the
// picture of `picture` when --svg asks for one.
int report(const korvel_pix& p, int status, const Parsed& parsed, const std::string* payload,
           const std::string& picture) {
  std::string text;
  if (parsed.json) text = pix_json(p, payload);
  else text = payload ? *payload + "\n" : pix_plain(p);
  write_stdout(text, payload ? "the payload" : "the reading");
  flush_stdout(payload ? "the payload" : "the reading");
  if (!parsed.svg.empty()) {
    if (status != KORVEL_OK) {
      complain("no picture of an invalid payload");
      return kInvalid;
    }
    if (!write_qr(picture, parsed.module, parsed.svg)) return kInvalid;
  }
  return status == KORVEL_OK ? kValid : kInvalid;
}

int pix_build(const Library& lib, const Parsed& p) {
  if (!p.words.empty()) {
    complain("pix build takes options only, not \"" + p.words[0] + "\"\n" + kPixUsage);
    return kUsage;
  }
  for (const char* needed : {"--name", "--city"})
    if (!p.value(needed)) {
      complain("pix build needs " + std::string(needed) + "\n" + kPixUsage);
      return kUsage;
    }
  if (!p.value("--key") && !p.value("--url")) {
    complain("pix build needs --key (a static code) or --url (a dynamic charge)\n" + std::string(kPixUsage));
    return kUsage;
  }
  std::string missing;
  std::optional<Session> session = open_session(lib, missing);
  if (!session) return kInvalid;
  auto build = session->function<Build>("korvel_pix_build", missing);
  auto read = session->function<Read>("korvel_pix_read", missing);
  if (!build || !read) return no_function(lib, missing, "PIX functions");
  auto arg = [&](const char* name) -> const char* {
    const std::string* v = p.value(name);
    return v ? v->c_str() : nullptr;
  };
  // Names and cities arrive in UTF-8; the library reads code page 1252.
  std::string name, city, description;
  for (auto [option, text] : {std::pair{"--name", &name}, {"--city", &city}, {"--description", &description}}) {
    std::string error;
    const std::string* v = p.value(option);
    if (v && !utf8_to_cp1252(*v, *text, error)) {
      complain(std::string(option) + ": " + error);
      return kUsage;
    }
  }
  korvel_pix_request q{arg("--key"),  arg("--url"),  name.c_str(),        city.c_str(),
                       arg("--amount"), arg("--txid"), description.c_str(), p.once ? 1 : 0};
  char out[KORVEL_PIX_PAYLOAD_SIZE];
  size_t len = 0;
  const int status = build(session->handle(), &q, out, sizeof out, &len);
  if (status != KORVEL_OK) {
    complain(session->reason());
    return kUsage;
  }
  const std::string payload(out, len);
  auto r = std::make_unique<korvel_pix>();
  const int read_status = read(session->handle(), payload.c_str(), r.get());
  return report(*r, read_status, p, &payload, payload);
}

int pix_read(const Library& lib, const Parsed& p) {
  if (p.words.empty() || !p.values.empty() || p.once) {
    complain(std::string(p.words.empty() ? "pix read needs a payload (or - for standard input)"
                                         : "pix read takes a payload, --json, --svg and --module only") +
             "\n" + kPixUsage);
    return kUsage;
  }
  std::string missing;
  std::optional<Session> session = open_session(lib, missing);
  if (!session) return kInvalid;
  auto read = session->function<Read>("korvel_pix_read", missing);
  if (!read) return no_function(lib, missing, "PIX functions");
  std::string text;
  if (p.words.size() == 1 && p.words[0] == "-") {
    if (int status; !read_stdin_payload(text, status)) return status;
  } else {
    // A payload pasted without quotes arrives as several words.
    for (const auto& w : p.words) text += (text.empty() ? "" : " ") + w;
  }
  auto r = std::make_unique<korvel_pix>();
  const int status = read(session->handle(), text.c_str(), r.get());
  // The picture of the payload as read, without the blanks around it.
  const std::size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
  const std::string picture = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
  return report(*r, status, p, nullptr, picture);
}

}  // namespace

bool is_pix_command(std::string_view word) { return word == "pix"; }

int run_pix_command(const Library& lib, const std::vector<std::string>& words,
                    const std::string& svg_file) {
  Parsed p;
  p.svg = svg_file;
  const std::string sub = words.size() > 1 ? words[1] : "";
  if (sub == "build") {
    if (!parse(words, 2, {"--key", "--url", "--name", "--city", "--amount", "--txid", "--description"}, p))
      return kUsage;
    return pix_build(lib, p);
  }
  if (sub == "read") {
    if (!parse(words, 2, {}, p)) return kUsage;
    return pix_read(lib, p);
  }
  complain("pix takes build or read" + (sub.empty() ? std::string() : ", not " + sub) + "\n" + kPixUsage);
  return kUsage;
}

bool pix_drawing(const Library& lib, const std::string& payload, Drawing& d) {
  std::string missing;
  std::optional<Session> session = open_session(lib, missing);
  if (!session) return false;
  auto read = session->function<Read>("korvel_pix_read", missing);
  if (!read) return no_function(lib, missing, "PIX functions") == 0;
  auto r = std::make_unique<korvel_pix>();
  if (read(session->handle(), payload.c_str(), r.get()) != KORVEL_OK) {
    complain("--pix: " + session->reason());
    return false;
  }
  std::string error;
  if (!qr_drawing(payload, kDefaultModule, d, error)) {
    complain("no QR code: " + error);
    return false;
  }
  return true;
}

}  // namespace korvel_tool
