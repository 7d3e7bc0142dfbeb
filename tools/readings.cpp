/*
 * Turns the structs a reading fills into plain lines or JSON. Constant tables of Field entries say
 * where each member lies, how to read it and when to show it, and the generic functions walk them.
 * JSON follows the table's order, while plain lines are sorted by rank. A slip's JSON is written
 * straight into the caller's string through JsonMembers; bank slips and PIX payloads go through
 * JsonObject. What no table can describe, such as problems, candidates, bank fields and extra
 * fields, is added by the function of each struct.
 */
#include "readings.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "json.h"

namespace korvel_tool {
namespace {

// How a member is read and shown.
enum class Kind {
  text,    // a NUL-terminated text; JSON null when empty
  utf8,    // a text, UTF-8 as a payload has it, not code page 1252
  flag,    // an int, 0 or 1; JSON true or false
  choice,  // an int naming one of `words`; JSON null for "" or a value past them
};

using Words = std::span<const std::string_view>;

// One field of a struct S: its JSON member and its plain line, either
// left out where its name is "".
template <typename S>
struct Field {
  std::string_view key;    // JSON member
  std::string_view label;  // plain line
  // Nothing checks that the member fits `kind`: it must be a NUL-terminated char array for text
  // and utf8, an int for flag and choice.
  std::size_t at;          // offsetof the member
  Kind kind = Kind::text;
  Words words = {};        // choice: the JSON word of each value
  // plain_value indexes this without a bounds check, so a labelled flag needs two words here and a
  // labelled choice at least one, unless `plain` makes the line.
  Words shown = {};        // flag: the plain words of 0 and 1; choice: of each value
  // JSON ignores it. Equal ranks keep the table's order.
  int rank = 0;            // the plain lines' order
  bool (*json_when)(const S&) = nullptr;   // shown only when true; null: always
  bool (*plain_when)(const S&) = nullptr;
  std::string_view none = {};              // plain: what an empty text shows
  std::string (*plain)(const S&) = nullptr;  // plain: a line the member alone does not make
};

// Finds the member by adding its offset to the struct's address, so one table entry serves any S
// value. The pointer is into `s` and lasts no longer than it does.
template <typename S>
const char* text_of(const S& s, const Field<S>& f) {
  return reinterpret_cast<const char*>(&s) + f.at;
}

// The address is known only as bytes; memcpy reads the int out of them without breaking the
// aliasing rules.
template <typename S>
int int_of(const S& s, const Field<S>& f) {
  int v;
  std::memcpy(&v, text_of(s, f), sizeof v);
  return v;
}

// A negative value, or one past the table, gives an empty word instead of reading outside it;
// json_value then writes null.
std::string_view word(Words words, int v) {
  return v >= 0 && static_cast<std::size_t>(v) < words.size() ? words[static_cast<std::size_t>(v)]
                                                               : std::string_view();
}

// Gives the finished JSON text of the value, quotes included where it has them, ready for
// JsonObject::add.
template <typename S>
std::string json_value(const S& s, const Field<S>& f) {
  switch (f.kind) {
    case Kind::text: return json_or_null(text_of(s, f));
    case Kind::utf8: return *text_of(s, f) ? json_utf8_text(text_of(s, f)) : "null";
    case Kind::flag: return json_bool(int_of(s, f) != 0);
    case Kind::choice: return json_or_null(word(f.words, int_of(s, f)));
  }
  return "null";
}

// A `plain` function goes before everything else, so the field's kind then matters to the JSON
// alone.
template <typename S>
std::string plain_value(const S& s, const Field<S>& f) {
  if (f.plain) return f.plain(s);
  switch (f.kind) {
    case Kind::text:
    case Kind::utf8: {
      const char* t = text_of(s, f);
      // Without a `none` text an empty member still gets its line, with nothing after the label.
      if (!t[0] && !f.none.empty()) return std::string(f.none);
      return f.kind == Kind::utf8 ? utf8_or_cp1252(t) : std::string(t);
    }
    // The comparison makes the index 0 or 1 whatever the int holds: a flag of 2 shows the second
    // word.
    case Kind::flag: return std::string(f.shown[int_of(s, f) != 0]);
    case Kind::choice: {
      const int v = int_of(s, f);
      // A value with no word falls back to the first one, so a slip kind outside the table shows
      // as "not read", where the JSON has null.
      return std::string(word(f.shown, v).empty() ? f.shown[0] : word(f.shown, v));
    }
  }
  return {};
}

// The fields a struct is printed from, its plain lines `width` wide.
template <typename S>
struct Description {
  std::span<const Field<S>> fields;
  std::size_t width;
};

// Adds to an object the caller has begun, so members put in before (a line number, a payload) stay
// in front and others can follow.
template <typename S>
JsonObject& add_fields(const S& s, const Description<S>& d, JsonObject& j) {
  for (const Field<S>& f : d.fields)
    if (!f.key.empty() && (!f.json_when || f.json_when(s))) j.add(f.key, json_value(s, f));
  return j;
}

template <typename S>
std::string json_of(const S& s, const Description<S>& d, JsonObject j = {}) {
  add_fields(s, d, j);
  std::vector<std::string> problems;
  for (int i = 0; i < s.problem_count; ++i) problems.push_back(json_text(s.problems[i]));
  return j.add("problems", json_list(problems)).str();
}

// Pads the label to the column where values start: "bank" at width 14 gets ten spaces. resize also
// cuts a longer label to `width`, and one of exactly that length touches its value, so a new label
// should be shorter than the Description's width.
std::string labelled(std::string_view label, std::string_view value, std::size_t width) {
  std::string l(label);
  l.resize(width, ' ');
  return l.append(value).append("\n");
}

// With `more`, lines of its own go before the problems.
template <typename S>
std::string plain_of(const S& s, const Description<S>& d, const std::string& more = {}) {
  std::vector<const Field<S>*> lines;
  for (const Field<S>& f : d.fields)
    if (!f.label.empty()) lines.push_back(&f);
  // Sorts pointers, as the table itself is constant; being stable, it leaves fields of equal rank
  // as the table has them.
  std::stable_sort(lines.begin(), lines.end(), [](auto* a, auto* b) { return a->rank < b->rank; });
  std::string t;
  for (const Field<S>* f : lines)
    if (!f->plain_when || f->plain_when(s)) t += labelled(f->label, plain_value(s, *f), d.width);
  t += more;
  for (int i = 0; i < s.problem_count; ++i) t += labelled("problem", s.problems[i], d.width);
  return t;
}

constexpr std::string_view kValidWords[] = {"no", "yes"};

// ---- korvel_slip ---------------------------------------------------------

constexpr std::string_view kSlipKinds[] = {"", "collection", "utility"};
// Indexed by the struct's `kind`, like kSlipKinds above, so both must keep the order of the
// KORVEL_SLIP_ constants.
constexpr std::string_view kSlipKindsShown[] = {"not read", "collection slip", "utility slip"};

// These three are the tables' conditions: a field's json_when and plain_when point to them.
bool collection(const korvel_slip& s) { return s.kind == KORVEL_SLIP_COLLECTION; }
bool utility(const korvel_slip& s) { return s.kind == KORVEL_SLIP_UTILITY; }
bool slip_read(const korvel_slip& s) { return s.kind != KORVEL_SLIP_NONE; }

// Joins two members on one line, which is why "factor" has no label of its own in the table: with
// no date and a factor of 0000 the line reads "none (factor 0000)".
std::string due_with_factor(const korvel_slip& s) {
  return (s.due_date[0] ? std::string(s.due_date) : std::string("none")) + " (factor " + s.factor + ")";
}

using SlipField = Field<korvel_slip>;
// Rows are in JSON order and the last number is the plain rank, so "valid" ends the table's
// members yet prints second. Fields of a collection slip are hidden from the plain lines of other
// kinds but keep their JSON member; those of a utility slip are left out of both.
constexpr SlipField kSlipFields[] = {
    {"kind", "kind", offsetof(korvel_slip, kind), Kind::choice, kSlipKinds, kSlipKindsShown, 0},
    {"bank", "bank", offsetof(korvel_slip, bank), Kind::text, {}, {}, 2, nullptr, collection},
    {"currency", "currency", offsetof(korvel_slip, currency), Kind::text, {}, {}, 3, nullptr, collection},
    {"factor", "", offsetof(korvel_slip, factor)},
    {"due_date", "due date", offsetof(korvel_slip, due_date), Kind::text, {}, {}, 4, nullptr, collection, {},
     due_with_factor},
    {"amount", "amount", offsetof(korvel_slip, amount), Kind::text, {}, {}, 9, nullptr, slip_read, "none"},
    {"free_field", "free field", offsetof(korvel_slip, free_field), Kind::text, {}, {}, 10, nullptr, slip_read},
    {"segment", "segment", offsetof(korvel_slip, segment), Kind::text, {}, {}, 5, utility, utility},
    {"value_kind", "value kind", offsetof(korvel_slip, value_kind), Kind::text, {}, {}, 6, utility, utility},
    {"value", "value", offsetof(korvel_slip, value), Kind::text, {}, {}, 7, utility, utility},
    {"company", "company", offsetof(korvel_slip, company), Kind::text, {}, {}, 8, utility, utility},
    {"barcode", "barcode", offsetof(korvel_slip, barcode), Kind::text, {}, {}, 11, nullptr, slip_read},
    {"typed_line", "typed line", offsetof(korvel_slip, typed_line), Kind::text, {}, {}, 12, nullptr, slip_read},
    {"printed_line", "printed", offsetof(korvel_slip, printed_line), Kind::text, {}, {}, 13, nullptr, slip_read},
    {"valid", "valid", offsetof(korvel_slip, valid), Kind::flag, {}, kValidWords, 1},
};
// The width must exceed the longest label, here "printed line"'s neighbour "typed line" with 10
// characters, and serves the bank's own lines too.
constexpr Description<korvel_slip> kSlip{kSlipFields, 14};

// ---- korvel_pix ----------------------------------------------------------

constexpr std::string_view kKeyKinds[] = {"", "cpf", "cnpj", "phone", "email", "random"};
constexpr std::string_view kUseWords[] = {"reusable", "one payment"};

// Exactly one of dynamic and fixed_key holds, so the plain lines show either the location or the
// key, while the JSON has both members.
bool dynamic(const korvel_pix& p) { return p.dynamic != 0; }
bool fixed_key(const korvel_pix& p) { return p.dynamic == 0; }
bool described(const korvel_pix& p) { return p.description[0] != '\0'; }

// Leaves the brackets out when key_kind has no word, as 0 does; a key_kind of 4 adds " (email)".
std::string key_with_kind(const korvel_pix& p) {
  if (!p.key[0]) return "none";
  const std::string_view kind = word(kKeyKinds, p.key_kind);
  return std::string(p.key) + (kind.empty() ? "" : " (" + std::string(kind) + ")");
}

// The computed code appears only when it differs from the one carried. strcmp compares letter case
// too, so 1d3d and 1D3D count as different.
std::string check_code(const korvel_pix& p) {
  if (!p.crc[0]) return "none";
  return std::string(p.crc) +
         (std::strcmp(p.crc, p.crc_computed) == 0 ? "" : " (its bytes give " + std::string(p.crc_computed) + ")");
}

using PixField = Field<korvel_pix>;
// "dynamic", "key_kind" and "crc_computed" have no label, being for the JSON; the plain lines show
// the last two inside the key's and the check code's line, and tell the first by printing a
// location or a key.
constexpr PixField kPixFields[] = {
    {"valid", "valid", offsetof(korvel_pix, valid), Kind::flag, {}, kValidWords, 0},
    {"dynamic", "", offsetof(korvel_pix, dynamic), Kind::flag},
    {"once", "use", offsetof(korvel_pix, once), Kind::flag, {}, kUseWords, 8},
    {"key", "key", offsetof(korvel_pix, key), Kind::text, {}, {}, 2, nullptr, fixed_key, {}, key_with_kind},
    {"key_kind", "", offsetof(korvel_pix, key_kind), Kind::choice, kKeyKinds},
    {"url", "location", offsetof(korvel_pix, url), Kind::text, {}, {}, 1, nullptr, dynamic},
    {"amount", "amount", offsetof(korvel_pix, amount), Kind::text, {}, {}, 3, nullptr, nullptr,
     "none (the payer types it)"},
    {"name", "name", offsetof(korvel_pix, name), Kind::utf8, {}, {}, 4},
    {"city", "city", offsetof(korvel_pix, city), Kind::utf8, {}, {}, 5},
    {"txid", "txid", offsetof(korvel_pix, txid), Kind::text, {}, {}, 6},
    {"description", "description", offsetof(korvel_pix, description), Kind::utf8, {}, {}, 7, nullptr, described},
    {"crc", "check code", offsetof(korvel_pix, crc), Kind::text, {}, {}, 9, nullptr, nullptr, {}, check_code},
    {"crc_computed", "", offsetof(korvel_pix, crc_computed)},
};
constexpr Description<korvel_pix> kPix{kPixFields, 13};

// Holds the count within 0 and KORVEL_PIX_MAX_EXTRA before it bounds a loop over extra_fields; the
// plain and the JSON form both use it, so they list the same fields.
int pix_extra_count(const korvel_pix& p) { return std::clamp(p.extra_field_count, 0, KORVEL_PIX_MAX_EXTRA); }

// ---- korvel_bank_slip -----------------------------------------------------

// our_number is "our-number" in the plain lines, as its option is named.
std::string label_of(std::string_view name) {
  std::string l(name);
  for (char& c : l) c = c == '_' ? '-' : c;
  return l;
}

// Splits the text at each ", " into JSON texts: "A, B" gives "A" and "B", and an empty text gives
// no entry. With no comma left, find answers npos, substr takes all that remains, and the loop
// ends.
std::vector<std::string> layouts_of(const korvel_bank_slip& b) {
  std::vector<std::string> out;
  for (std::string_view rest = b.layouts; !rest.empty();) {
    const std::size_t comma = rest.find(", ");
    out.push_back(json_text(rest.substr(0, comma)));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
  }
  return out;
}


// An object's members written straight into its text, a member a line as
// JsonObject writes them or all on one line (a run writes one a slip, by
// the hundred thousand).
class JsonMembers {
 public:
  // Writes the opening brace at once and keeps a reference to `out`, which must outlive this
  // object. Nothing closes the brace until end() is called.
  JsonMembers(std::string& out, bool one_line) : out_(out), one_line_(one_line) { out_ += one_line ? "{" : "{\n"; }
  // Starts the member `key` (plain ASCII, as every key here is); its
  // value follows.
  std::string& key(std::string_view key) {
    // The separator goes before each member but the first, so no comma is left hanging when end()
    // comes. In one-line form two members read {"a": 1, "b": 2}.
    if (n_++) out_.append(one_line_ ? ", \"" : ",\n  \"");
    else out_.append(one_line_ ? "\"" : "  \"");
    return out_.append(key).append("\": ");
  }
  // `this->` is needed because the parameter `key` hides the method of that name.
  void text_or_null(std::string_view key, const char* t) {
    if (t[0]) append_json_text(this->key(key), t);
    else this->key(key) += "null";
  }
  // The texts, as an array on one line.
  template <class Texts>
  void list(std::string_view key, const Texts& texts) {
    // Empty texts are skipped, so `first` rather than a position decides on the comma: "", "A",
    // "B" gives ["A", "B"].
    std::string& o = this->key(key) += '[';
    bool first = true;
    for (const char* t : texts) {
      if (!t[0]) continue;
      if (!first) o += ", ";
      append_json_text(o, t);
      first = false;
    }
    o += ']';
  }
  // Only the form with a member a line ends in a line end; after the one-line form the caller
  // writes its own.
  void end() { out_ += one_line_ ? "}" : "\n}\n"; }

 private:
  std::string& out_;
  bool one_line_;
  int n_ = 0;
};

// A slip's JSON: its fields, its problems, and the mends its search found.
void append_slip_json(std::string& out, const korvel_slip& s, long line, bool one_line) {
  JsonMembers j(out, one_line);
  if (line) j.key("line") += std::to_string(line);
  for (const SlipField& f : kSlip.fields) {
    if (f.key.empty() || (f.json_when && !f.json_when(s))) continue;
    // Gives the same values as json_value but appends them in place, without a string for each
    // one; a new Kind has to be handled in both.
    switch (f.kind) {
      case Kind::text:
      case Kind::utf8: j.text_or_null(f.key, text_of(s, f)); break;  // a slip has no UTF-8 text
      case Kind::flag: j.key(f.key) += int_of(s, f) != 0 ? "true" : "false"; break;
      case Kind::choice: {
        const std::string_view w = word(f.words, int_of(s, f));
        if (w.empty()) j.key(f.key) += "null";
        else append_json_text(j.key(f.key), w);
      }
    }
  }
  // The count is clamped before it is used as an index, so a negative or too large one cannot lead
  // the loop past KORVEL_SLIP_MAX_PROBLEMS.
  const int problems = std::clamp(s.problem_count, 0, KORVEL_SLIP_MAX_PROBLEMS);
  std::vector<const char*> listed;
  for (int i = 0; i < problems; ++i) listed.push_back(s.problems[i]);
  j.list("problems", listed);
  // This is the count the struct gives, not the number of texts listed below, so the two may
  // differ.
  j.key("candidate_count") += std::to_string(s.candidate_count);
  j.text_or_null("suggestion", s.suggestion);
  listed.clear();
  // Takes every row of the array, used or not, and leaves it to list() to drop the empty ones.
  for (const char* c : s.candidates) listed.push_back(c);
  j.list("candidates", listed);
  j.text_or_null("mend", s.mend);
  j.end();
}

// The lines of the mends a reading's search found, after its problems.
std::string mend_lines(const korvel_slip& s) {
  std::string t;
  if (s.mend[0]) t += labelled("mend", s.mend, kSlip.width);
  for (const char* c : s.candidates)
    if (c[0]) t += labelled("candidate", c, kSlip.width);
  return t;
}

}  // namespace

// Puts the parts in their fixed order: line number, fields by rank, problems, mends.
std::string slip_plain(const korvel_slip& s, long line) {
  std::string t = line ? labelled("line", std::to_string(line), kSlip.width) : std::string();
  return t + plain_of(s, kSlip) + mend_lines(s);
}
std::string slip_json(const korvel_slip& s) {
  std::string out;
  append_slip_json(out, s, 0, false);
  return out;
}

void append_slip_json_line(std::string& out, const korvel_slip& s, long line) { append_slip_json(out, s, line, true); }

std::string bank_slip_plain(const korvel_bank_slip& b) {
  std::string t;
  const std::size_t width = kSlip.width;
  // Layout and bank fields are shown for collection slips alone; for another kind `t` stays empty
  // and the output is that of slip_plain without a line number.
  if (b.slip.kind == KORVEL_SLIP_COLLECTION) {
    // A known layout is named; otherwise the possible ones are listed with the option that settles
    // it. With neither there is no layout line.
    if (b.layout[0])
      t += labelled("layout", b.layout, width);
    else if (b.layouts[0])
      t += labelled("layout", "cannot tell: " + std::string(b.layouts) + " (give --layout)", width);
    if (b.our_number[0]) t += labelled("our number", b.our_number, width);
    if (b.beneficiary[0]) t += labelled("beneficiary", b.beneficiary, width);
    for (int i = 0; i < b.field_count; ++i) t += labelled(label_of(b.fields[i].name), b.fields[i].value, width);
  }
  // `t` goes in as plain_of's `more`, which places the bank's lines after the slip's fields and
  // before its problems.
  return plain_of(b.slip, kSlip, t) + mend_lines(b.slip);
}

// Begins and ends with the members slip_json writes and puts the bank's between them, for a
// collection slip. The two functions build their text separately, so a member added to one has to
// be added to the other.
std::string bank_slip_json(const korvel_bank_slip& b) {
  JsonObject j;
  add_fields(b.slip, kSlip, j);
  if (b.slip.kind == KORVEL_SLIP_COLLECTION) {
    j.add("layout", json_or_null(b.layout));
    j.add("layouts", json_list(layouts_of(b)));
    std::string fields = "{";
    for (int i = 0; i < b.field_count; ++i)
      fields += std::string(i ? ", " : "") + json_text(b.fields[i].name) + ": " + json_text(b.fields[i].value);
    // The object is closed only if the layout is known; without one the text begun is dropped and
    // the member is null, which differs from {}, a known layout without fields.
    j.add("bank_fields", b.layout[0] ? fields + "}" : std::string("null"));
    j.add("our_number", json_or_null(b.our_number));
    j.add("beneficiary", json_or_null(b.beneficiary));
  }
  std::vector<std::string> problems;
  for (int i = 0; i < b.slip.problem_count; ++i) problems.push_back(json_text(b.slip.problems[i]));
  j.add("problems", json_list(problems));
  std::vector<std::string> listed;
  for (const char* c : b.slip.candidates)
    if (c[0]) listed.push_back(json_text(c));
  return j.add("candidate_count", std::to_string(b.slip.candidate_count))
      .add("suggestion", json_or_null(b.slip.suggestion))
      .add("candidates", json_list(listed))
      .add("mend", json_or_null(b.slip.mend))
      .str();
}


std::string pix_plain(const korvel_pix& p, long line) {
  // The extra fields become lines such as "field 64.01" and go in as plain_of's `more`, after the
  // ranked fields and before the problems.
  std::string extra;
  for (int i = 0; i < pix_extra_count(p); ++i)
    extra += labelled("field " + std::string(p.extra_fields[i].id), utf8_or_cp1252(p.extra_fields[i].value),
                      kPix.width);
  return (line ? labelled("line", std::to_string(line), kPix.width) : std::string()) + plain_of(p, kPix, extra);
}

std::string pix_json(const korvel_pix& p, const std::string* payload, long line, bool one_line) {
  JsonObject j;
  // Members come out in the order they are added, so the line and the payload must go in before
  // add_fields.
  if (line) j.add("line", std::to_string(line));
  if (payload) j.add("payload", json_text(*payload));
  add_fields(p, kPix, j);
  // The templates' fields: [{"id": "64.01", "value": ...}, ...].
  std::vector<std::string> extra;
  // Each field is an object written on one line, so the list stays compact even when the outer
  // object has a member a line.
  for (int i = 0; i < pix_extra_count(p); ++i) {
    std::string one;
    JsonObject()
        .add("id", json_text(p.extra_fields[i].id))
        .add("value", json_utf8_text(p.extra_fields[i].value))
        .append_line(one);
    extra.push_back(std::move(one));
  }
  j.add("extra_fields", json_list(extra));
  std::vector<std::string> problems;
  for (int i = 0; i < p.problem_count; ++i) problems.push_back(json_text(p.problems[i]));
  j.add("problems", json_list(problems));
  if (!one_line) return j.str();
  // The one-line form gets its line end here, unlike append_slip_json_line, which leaves it to its
  // caller.
  std::string out;
  j.append_line(out);
  return out + "\n";
}

}  // namespace korvel_tool
