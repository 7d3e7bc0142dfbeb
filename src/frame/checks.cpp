// The checks of the frame family's functions, in name order. The four
// functions that do no work answer " " by design: nothing to check.
#include <string>

#include "frame/catalogue.h"
#include "frame/checks.h"
#include "frame/reason.h"

namespace korvel {
namespace {

// Shorter than the 512-byte buffer the name is upper-cased in.
constexpr std::size_t kNameMax = 511;

void numparam_before(const Args& a, Verdict& v) {
  if (a[0].size() > kNameMax)
    v.outside("the name has " + reasons::count(a[0].size()) + "; at most " +
              std::to_string(kNameMax) + " are upper-cased in the answer's buffer");
}

// The answer "0" is also HORA's count, so the name tells the two apart.
// Upper case as NUMPARAM raises it: catalogue names are plain letters
// and digits, which the argument may already hold raised.
void numparam_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer || std::string_view(answer) != "0") return;
  const std::string_view name = a[0];
  char upper[16];
  if (name.size() < sizeof upper) {
    for (std::size_t i = 0; i < name.size(); ++i)
      upper[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 0x20) : name[i];
    if (find_in_catalogue(std::string_view(upper, name.size()))) return;
  }
  v.refused("the name " + reasons::in_quotes(name) +
            " is not in the catalogue; the answer \"0\" stands for a missing name");
}

constexpr CheckRow rows[] = {
    {"NUMPARAM", {numparam_before, numparam_after}, "the name is at most 511 characters",
     "a name not in the catalogue: the answer is \"0\""},
};

}  // namespace

std::span<const CheckRow> frame_checks() { return rows; }

}  // namespace korvel
