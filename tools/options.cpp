/*
 * Sorts a command's arguments into flags, value options and plain words, in one pass that ends at
 * the first fault with a complaint. What was read before the fault stays in the Options. A
 * command's own flags and options come in through OptionRules, and its flags are tried before
 * anything is taken for a word.
 */
#include "options.h"

#include "output.h"

namespace korvel_tool {

bool parse_options(const std::vector<std::string>& args, std::size_t from,
                   std::initializer_list<const char*> with_value, const OptionRules& rules, Options& o) {
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      o.json = true;
      continue;
    }
    bool flag = false;
    for (const Flag& f : rules.flags)
      if (a == f.name) flag = *f.set = true;
    if (flag) continue;
    // Flags were matched above, so "-h" can be one; otherwise "-", "--" and "-x" all stay words.
    if (a.size() <= 2 || a.rfind("--", 0) != 0) {
      o.words.push_back(a);
      continue;
    }
    bool own = false;
    for (const char* w : rules.own) own = own || a == w;
    bool known = a == "--svg" || own;
    for (const char* w : with_value) known = known || a == w;
    if (!known) {
      std::string why = "unknown option " + a;
      if (rules.usage) {
        why += '\n';
        why += rules.usage;
      }
      complain(why);
      return false;
    }
    if (i + 1 >= args.size()) {
      complain(a + " needs a value");
      return false;
    }
    // The next argument is the value whatever it looks like, even with leading dashes; moving i
    // keeps it from being read again as an option.
    const std::string& v = args[++i];
    if (a == "--svg") {
      // Empty, it would read as no picture asked for and draw nothing.
      if (v.empty()) {
        complain("--svg needs a file name, not an empty word");
        return false;
      }
      o.svg = v;
    } else if (own) {
      if (!rules.take(a, v)) return false;
    } else {
      if (rules.once_each && o.value(a)) {
        complain(a + " is given twice");
        return false;
      }
      o.values.emplace_back(a, v);
    }
  }
  return true;
}

}  // namespace korvel_tool
