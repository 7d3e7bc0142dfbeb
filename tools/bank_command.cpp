/*
 * Carries bank slip requests from the command line to the library and prints the bank tables as
 * help. An option and a table input are two spellings of one name, turned into each other by
 * option_of and key_of. bank_build and bank_read look up their library function in the session
 * first: false means it was not found, while the library's own verdict travels in status.
 * bank_help works from the tables alone and needs no session.
 */
#include "bank_command.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "slip/bank_table.h"

namespace korvel_tool {
namespace {

namespace bt = korvel::slip::banks;

using BankBuild = int (*)(korvel_session*, const char* const*, const char* const*, size_t, korvel_bank_slip*);
using BankRead = int (*)(korvel_session*, const char*, const char*, const char*, korvel_bank_slip*);

// our_number is --our-number on the command line.
std::string option_of(std::string_view name) {
  std::string o = "--";
  for (char c : name) o += c == '_' ? '-' : c;
  return o;
}

std::string key_of(std::string_view option) {
  // Drops the first two characters unchecked, so a shorter option makes substr throw. This undoes
  // option_of as long as the table name holds no dash of its own.
  std::string k;
  for (char c : option.substr(2)) k += c == '-' ? '_' : c;
  return k;
}

}  // namespace

const std::vector<const char*>& bank_options() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n{"--layout"};
    for (const bt::Layout& l : bt::layout_list())
      for (const bt::Input& in : l.inputs) {
        // An input without a name would turn into a bare "--".
        if (in.name.empty()) continue;
        const std::string o = option_of(in.name);
        // Layouts can share an input name; the search keeps its first appearance, so each option
        // is listed once and in table order.
        bool known = false;
        for (const auto& k : n) known = known || k == o;
        if (!known) n.push_back(o);
      }
    return n;
  }();
  // These pointers lead into the strings of names, which is static too and is not changed once
  // built. It has to be declared before this, and a later push_back to it could leave them
  // dangling.
  static const std::vector<const char*> pointers = [] {
    std::vector<const char*> p;
    for (const auto& n : names) p.push_back(n.c_str());
    return p;
  }();
  return pointers;
}

// Only the absence of --free decides; whether --bank or any input was given is not looked at here.
bool is_bank_build(const Options& p) { return !p.value("--free"); }

bool bank_build(const Session& session, const Options& p, korvel_bank_slip& out, int& status,
                std::string& missing) {
  auto fn = session.function<BankBuild>("korvel_bank_slip_build", missing);
  if (!fn) return false;
  // All keys are stored before the first c_str is taken, because a growing vector moves its
  // strings and would invalidate pointers already handed out.
  std::vector<std::string> keys;
  std::vector<const char*> k, v;
  for (const auto& [option, value] : p.values)
    if (option != "--pix") keys.push_back(key_of(option));
  // Counts only the options kept, so it stays put on --pix. Both loops must skip the same options
  // in the same order, or keys would pair with the wrong values.
  std::size_t i = 0;
  for (const auto& [option, value] : p.values) {
    if (option == "--pix") continue;
    k.push_back(keys[i++].c_str());
    v.push_back(value.c_str());
  }
  // The arrays borrow their text from keys and p.values, which both outlive the call. The return
  // is true even when status reports a failure, so the caller has to test both.
  status = fn(session.handle(), k.data(), v.data(), k.size(), &out);
  return true;
}

bool bank_read(const Session& session, const std::string& text, const std::string* ref,
               const std::string* layout, korvel_bank_slip& out, int& status, std::string& missing) {
  auto fn = session.function<BankRead>("korvel_bank_slip_read", missing);
  if (!fn) return false;
  // A missing ref or layout reaches the library as a null pointer, not as an empty string.
  status = fn(session.handle(), text.c_str(), ref ? ref->c_str() : nullptr, layout ? layout->c_str() : nullptr,
              &out);
  return true;
}

namespace {

std::string weights_text(const bt::Digit& d) {
  std::string t = "weights ";
  for (std::size_t i = 0; i < d.pass.weights.len; ++i) {
    if (i) t += ',';
    t += std::to_string(d.pass.weights.w[i]);
  }
  t += d.pass.dir == korvel::checkdigits::Direction::right ? " from the right" : " from the left";
  if (d.pass.product == korvel::checkdigits::Product::digit_sum) t += ", products' digits summed";
  return t;
}

std::string mapping_text(const korvel::checkdigits::Mapping& m) {
  using korvel::checkdigits::Map;
  // The special remainders are spelled out because 11 minus 0 or 1 gives 11 or 10, which do not
  // fit one digit. For tens, a sum of 47 gives 3 and a sum of 50 gives 0.
  switch (m.kind) {
    case Map::tens: return "10 minus the sum's last digit (10 gives 0)";
    case Map::elevens:
      return std::string("11 minus the remainder by 11; remainder 0 gives 0, remainder 1 gives ") + m.sub10;
    case Map::remainder: return std::string("the remainder by 11; 10 gives ") + m.sub10;
    case Map::remainder_swaps: return "11 minus the remainder by 11; remainder 0 gives 1, remainder 1 gives 0";
    default: return "";
  }
}

std::string digit_text(const bt::Digit& d) {
  switch (d.rule) {
    case bt::Rule::control:
      return "two digits: modulus 10, then modulus 11 with weights 2-7 from the right over the digits and the "
             "first (the first raised by 1 while the remainder is 1; D2 = 11 minus the remainder, 0 for 0)";
    case bt::Rule::sum: return "over the decimal sum of the parts, " + weights_text(d) + "; " + mapping_text(d.map);
    case bt::Rule::pass: return weights_text(d) + "; " + mapping_text(d.map);
  }
  return "";
}

std::string input_text(const bt::Input& in) {
  std::string t;
  switch (in.fit) {
    case bt::Fit::pad: t = "at most " + std::to_string(in.width) + " digits, zeros in front"; break;
    case bt::Fit::exact: t = std::to_string(in.width) + (in.width == 1 ? " digit" : " digits"); break;
    // Here longest limits what may be typed and width what is kept: 10 and 8 read "at most 10
    // digits; the last 8 are used".
    case bt::Fit::last:
      t = "at most " + std::to_string(in.longest) + " digits; the last " + std::to_string(in.width) + " are used";
      break;
    // A dash in a word is printed as it stands, unlike in the digit lists below, where it marks a
    // range.
    case bt::Fit::word: {
      t = "one of ";
      for (char c : in.allowed) t += c == '|' ? std::string(", ") : std::string(1, c);
      break;
    }
  }
  if (in.fit != bt::Fit::word && !in.allowed.empty()) {
    // A leading '!' negates the whole list, not just its first entry: "!1-3|7" becomes "; not 1 to
    // 3, 7".
    std::string a(in.allowed);
    bool negated = a[0] == '!';
    if (negated) a.erase(0, 1);
    std::string shown;
    for (char c : a) shown += c == '|' ? std::string(", ") : c == '-' ? std::string(" to ") : std::string(1, c);
    t += negated ? "; not " + shown : "; " + shown;
  }
  if (in.optional)
    t += in.fallback.empty() ? "; optional" : "; optional, else " + std::string(in.fallback);
  if (in.selects) t += "; picks the layout";
  if (!in.about.empty()) t += " (" + std::string(in.about) + ")";
  return t;
}

std::string layout_help(const bt::Layout& l) {
  std::string t = "layout " + std::string(l.name) + ": " + std::string(l.phrase);
  if (l.legacy) t += " (retired: built only with --layout " + std::string(l.name) + ")";
  if (l.less_certain) t += " (less certain: not confirmed by a second source)";
  t += "\n  inputs\n";
  for (const bt::Input& in : l.inputs) {
    if (in.name.empty()) continue;
    std::string o = option_of(in.name);
    // Pads to a column of 22, or adds one space to a longer name so that it never runs into its
    // description: --our-number has 12 characters and gets 10 spaces.
    o.resize(o.size() < 22 ? 22 : o.size() + 1, ' ');
    t += "    " + o + input_text(in) + "\n";
  }
  t += "  free field   " + std::string(l.free) + "\n";
  for (const bt::Digit& d : l.digits) {
    if (d.name.empty()) continue;
    t += "  " + std::string(d.name) + " = " + std::string(d.about) + ": over " + std::string(d.over) + ", " +
         digit_text(d) + "\n";
  }
  t += "  our number   " + std::string(l.our_number) + "\n";
  t += "  beneficiary  " + std::string(l.beneficiary) + "\n";
  if (!l.note.empty()) t += "  note         " + std::string(l.note) + "\n";
  return t;
}

}  // namespace

// Without codes this lists the banks with their layout names; with codes it prints each bank's
// layouts in full, in the order asked.
std::string bank_help(const std::vector<std::string>& codes) {
  if (codes.empty()) {
    std::string t =
        "Banks whose slips build from account data (korvel help bank CODE shows one):\n\n";
    for (const bt::Bank& b : bt::bank_list()) {
      std::string name(b.name);
      name.resize(name.size() < 26 ? 26 : name.size() + 1, ' ');
      std::string layouts;
      for (const bt::Layout& l : bt::layouts_of(b.code)) {
        if (!layouts.empty()) layouts += ", ";
        layouts.append(l.name).append(l.less_certain ? "*" : "");
      }
      t += "  " + std::string(b.code) + "  " + name + layouts + "\n";
    }
    t += "\n* less certain: the rules come from one library, or are retired, and no bank\n"
         "  document confirms them.\n";
    t += "\nkorvel slip build --bank CODE --INPUT VALUE ... [--layout NAME] [--due DD/MM/YYYY]\n"
         "                  [--amount 1234.56] [--json]\n"
         "korvel slip read LINE_OR_BARCODE [--layout NAME] [--ref DD/MM/YYYY] [--json]\n"
         "\n"
         "A template's {name} is an input, a check digit or a value of the slip: due_julian\n"
         "(day of the year and the year's last digit), due_ddmmyy, amount_given (1 when the\n"
         "slip has an amount), free (the free field so far); {name:F+N} is N characters\n"
         "from F. Inputs given shorter are padded with zeros in front. In C (korvel.h):\n"
         "korvel_bank_slip_build and korvel_bank_slip_read fill a korvel_bank_slip.\n";
    return t;
  }
  std::string t;
  for (const std::string& code : codes) {
    const bt::Bank* b = bt::bank_of(code);
    // One unknown code discards the text already gathered for the codes before it. Help for known
    // codes is never empty, so "" is unambiguous to the caller.
    if (!b) return "";
    if (!t.empty()) t += '\n';
    t.append("Bank ").append(b->code).append(" ").append(b->name).append("\n");
    if (!b->chooser.empty())
      t.append("The layout is picked by --")
          .append(option_of(b->chooser).substr(2))
          .append(": ")
          .append(b->choice)
          .append("; or named by --layout.\n");
    for (const bt::Layout& l : bt::layouts_of(b->code)) t.append("\n").append(layout_help(l));
  }
  return t;
}

}  // namespace korvel_tool
