/*
 * Tests the ground the library's functions stand on: the session's answer buffers, the Atoi
 * reader, the catalogue and the calendar's day count. The buffers are read during static
 * initialisation and reported later by a test, because calls leave their answers in the session.
 * The catalogue is first held against functions.tsv, then serves as the source of names and counts
 * for the NUMPARAM look-ups. NUMPARAM also writes to its argument, so those tests keep the
 * argument in a variable where they need to read it after the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "frame/atoi.h"
#include "frame/session.h"
#include "frame/catalogue.h"
#include "frame/civil_days.h"
#include "support.h"

using korvel_test::answer;
using korvel_test::Arg;

namespace {

// Taking the array by reference lets N be deduced, so the whole buffer is examined and not just
// the text up to its first zero byte.
template <std::size_t N>
bool all_zero(const char (&buf)[N]) {
  return std::all_of(buf, buf + N, [](char c) { return c == 0; });
}

// Taken before main, so before any test has called the library.
const bool buffers_zero_at_load = [] {
  using namespace korvel;
  // One nonzero byte in any listed buffer makes the result false. A new buffer is covered only
  // once it is added to this chain.
  return all_zero(current().Commfunc.mod10resp) && all_zero(current().Commfunc.mod11resp) &&
         all_zero(current().Commfunc.dvm11resp) && all_zero(current().Commfunc.dvmresp) &&
         all_zero(current().Commfunc.rstr) && all_zero(current().Commfunc.bufstr) &&
         all_zero(current().frfunc.buffresp) && all_zero(current().frfunc.mod97resp) &&
         all_zero(current().frfunc.cabbuff) && all_zero(current().frfunc.s8nbuff) && all_zero(current().frfunc.rtbuff) &&
         all_zero(current().frfunc.moisbuff) && all_zero(current().Imprel.ret) && all_zero(current().PrintK32.bufcad) &&
         all_zero(current().PrintK32.cadsai) && all_zero(current().PrintK32.destino) &&
         all_zero(current().PrintK32.s_aux) && all_zero(current().PrintK32.bufstr) && all_zero(current().Korvel32.cdg) &&
         all_zero(current().Korvel32.buffstr) && all_zero(current().Korvel32.bufcad) &&
         all_zero(current().Korvel32.bufcad2) && all_zero(current().Korvel32.bstring) &&
         all_zero(current().Korvel32.bra11resp) && all_zero(current().Korvel32.valorresp) &&
         all_zero(current().Korvel32.mod11resp) && all_zero(current().Korvel32.psaida) &&
         all_zero(current().Korvel32.resp) && all_zero(current().Korvel32.destX) && all_zero(current().Korvel32.bufstr) &&
         all_zero(current().Korvel32.respcesp) && all_zero(current().Korvel32.respp) &&
         all_zero(current().Korvel32.retorno) && all_zero(current().Korvel32.presp) &&
         all_zero(current().Korvel32.mod10resp) && all_zero(current().Korvel32.strlkp) &&
         all_zero(current().Korvel32.tfld) && all_zero(current().Korvel32.slog) && all_zero(current().Korvel32.zind) &&
         all_zero(current().Korvel32.dig) && all_zero(current().Korvel32.bcoderesp);
}();

// Reports the value saved before main; reading the buffers here would make the result depend on
// which tests had already run.
TEST(Frame, BuffersReadEmptyAtLoad) { EXPECT_TRUE(buffers_zero_at_load); }

TEST(Frame, Atoi) {
  struct Case {
    const char* text;
    int value;
  };
  // The answers show that only the first five characters count: "123456" gives 12345 and "12345x"
  // passes because its x is sixth, while the x of "1234x" falls within the five and makes the
  // answer 0. Signs, blanks and bytes above 0x7F are not digits, so they give 0 as well.
  const Case cases[] = {{"", 0},          {"7", 7},        {"99999", 99999}, {"00012", 12},
                        {"123456", 12345}, {"12a", 0},      {"1234x", 0},     {"12345x", 12345},
                        {"+5", 0},         {" 5", 0},       {"-3", 0},        {"\xB9", 0}};
  for (const Case& c : cases) EXPECT_EQ(korvel::Atoi(Arg(c.text)), c.value) << c.text;
}

TEST(Frame, FunctionsThatDoNoWorkAnswerOneBlank) {
  // The empty text, plain text and high bytes must all give the same blank, which shows that the
  // arguments have no influence.
  for (const char* a : {"", "anything", "\xFF\x01"}) {
    EXPECT_EQ(answer(WSTAT(a)), " ");
    EXPECT_EQ(answer(WAFF(a, a, a)), " ");
    EXPECT_EQ(answer(UNESAISIE(a, a, a, a)), " ");
    EXPECT_EQ(answer(WAVERT(a, a, a, a)), " ");
  }
}

// The rows of src/frame/functions.tsv as the file has them: name and count.
std::map<std::string, int> table_rows() {
  std::ifstream in(std::string(KORVEL_SOURCE_DIR) + "/src/frame/functions.tsv");
  std::map<std::string, int> rows;
  for (std::string line; std::getline(in, line);) {
    // Blank lines and lines starting with # are not rows.
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    // The count is read as the single digit after the first tab, so "NAME", a tab and "3" give 3;
    // a count of two digits would be misread. The emplace fails on a repeated name, which reports
    // the duplicate row.
    EXPECT_TRUE(rows.emplace(line.substr(0, tab), line[tab + 1] - '0').second) << line;
  }
  return rows;
}

TEST(Catalogue, HoldsEveryFunctionOfTheTableOnceWithItsCount) {
  auto cat = korvel::catalogue();
  const std::map<std::string, int> rows = table_rows();
  ASSERT_FALSE(rows.empty());
  // Equal sizes, a row found for each entry and strictly rising names together prove a one-to-one
  // match, so neither side can hold a name the other lacks.
  ASSERT_EQ(cat.size(), rows.size());
  for (std::size_t i = 0; i < cat.size(); ++i) {
    ASSERT_GE(cat[i].count, 0);
    ASSERT_LE(cat[i].count, 5);
    auto row = rows.find(std::string(cat[i].name));
    ASSERT_NE(row, rows.end()) << cat[i].name;
    EXPECT_EQ(cat[i].count, row->second) << cat[i].name;
    EXPECT_LE(cat[i].name.size(), 12u) << cat[i].name;
    // Strict order rules out duplicates and also fixes the catalogue as sorted by name.
    if (i > 0) EXPECT_LT(cat[i - 1].name, cat[i].name) << "names must be unique";
  }
}

TEST(Catalogue, NumparamAnswersTheCountAndUpperCasesItsArgument) {
  struct Case {
    const char* name;
    const char* count;
    const char* name_after;
  };
  // "0" stands both for a function without arguments, such as HORA, and for a name not found, such
  // as "WMOD1" or "WMOD10 ", whose trailing blank is not trimmed. The argument is upper-cased in
  // either case.
  const Case cases[] = {
      {"wmod10", "1", "WMOD10"},          {"hora", "0", "HORA"},
      {"Hora", "0", "HORA"},              {"EXTENSOMOEDA", "5", "EXTENSOMOEDA"},
      {"digpre", "4", "DIGPRE"},          {"changechar", "3", "CHANGECHAR"},
      {"gfatvenc2", "2", "GFATVENC2"},    {"EAN13", "1", "EAN13"},
      {"BARC128XER", "1", "BARC128XER"},  {"SUR8NUM", "1", "SUR8NUM"},
      {"WDVMAIIP", "1", "WDVMAIIP"},      {"COD128A", "2", "COD128A"},
      {"CONTACAR", "2", "CONTACAR"},      {"CODEWN", "1", "CODEWN"},
      {"CONVW2X", "1", "CONVW2X"},        {"", "0", ""},
      {"WMOD10 ", "0", "WMOD10 "},        {"WMOD1", "0", "WMOD1"},
      {"NUMPARAM", "1", "NUMPARAM"},      {"anchbot", "5", "ANCHBOT"},
      {"\xE7od128a", "0", "\xC7OD128A"},  // accented letters come back upper-cased too
  };
  for (const Case& c : cases) {
    Arg name(c.name);
    EXPECT_EQ(answer(NUMPARAM(name)), c.count) << c.name;
    EXPECT_EQ(name.str(), c.name_after) << c.name;
  }
}

TEST(Catalogue, NumparamAnswersEveryCatalogueName) {
  for (const auto& e : korvel::catalogue()) {
    std::string lower(e.name);
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(answer(NUMPARAM(Arg(lower))), std::to_string(e.count)) << e.name;
  }
}

// The look-up goes by a table of hashes: a name one letter longer or
// shorter than a catalogue name finds only an entry of exactly its own
// name, however the slots collide.
TEST(Catalogue, NumparamFindsNoNeighbourOfAName) {
  std::map<std::string, int> counts;
  for (const auto& e : korvel::catalogue()) counts[std::string(e.name)] = e.count;
  // A neighbour may itself be a catalogue name, so the expected answer comes from the map and is
  // not simply "0".
  auto expected = [&counts](const std::string& name) {
    auto it = counts.find(name);
    return std::to_string(it == counts.end() ? 0 : it->second);
  };
  // WMOD10, for example, is tried as WMOD10X, WMOD100, WMOD1, MOD10 and XWMOD10.
  for (const auto& [name, count] : counts)
    for (const std::string& near : {name + "X", name + "0", name.substr(0, name.size() - 1),
                                    name.substr(1), "X" + name})
      EXPECT_EQ(answer(NUMPARAM(Arg(near))), expected(near)) << near;
  EXPECT_EQ(answer(NUMPARAM(Arg("ABCDEFGHIJKLMNO"))), "0");   // as long as a name may be
  EXPECT_EQ(answer(NUMPARAM(Arg("ABCDEFGHIJKLMNOP"))), "0");  // one longer
}

TEST(Catalogue, LongNamesAreRefusedWithoutOverrun) {
  Arg name(std::string(5000, 'w'));
  EXPECT_EQ(answer(NUMPARAM(name)), "0");
  EXPECT_EQ(name.str(), std::string(5000, 'W')) << "upper-cased in place, length kept";
  // Past what bufcad holds as well, accented letters included.
  Arg accented(std::string(600, 'w') + "\xE7\xE4w");
  EXPECT_EQ(answer(NUMPARAM(accented)), "0");
  // \xE7 becomes \xC7 but \xE4 stays as it is, so upper-casing does not reach every accented
  // letter.
  EXPECT_EQ(accented.str(), std::string(600, 'W') + "\xC7\xE4W");
}

TEST(Catalogue, NumparamSharesBufcadWithMinmai) {
  Arg text("abc");
  // The pointer is kept without copying its text: after NUMPARAM writes its count to the shared
  // buffer, the same pointer reads "1". A host that needs the first answer must copy it before
  // such a call.
  const char* held = MINMAI(text);
  EXPECT_EQ(answer(held), "ABC");
  NUMPARAM(Arg("wmod10"));
  EXPECT_EQ(answer(held), "1");
}

}  // namespace

// The calendar's day count both ways: every day read back as itself,
// across the short road's range, its edges and past them.
TEST(CivilDays, EveryDayReadsBackAsItself) {
  namespace p = korvel::platform;
  // The range tests are needed beside the round trip, which could also succeed with a month or day
  // outside the calendar if both conversions agreed on it.
  auto holds = [](long long z) {
    const p::Civil c = p::civil_from_days(z);
    return c.m >= 1 && c.m <= 12 && c.d >= 1 && c.d <= 31 && p::days_from_civil(c.y, c.m, c.d) == z;
  };
  for (long long z = -800000; z <= 800000; ++z)  // years 0 to 4160, day by day
    ASSERT_TRUE(holds(z)) << z;
  // The step shares no factor with the 146097 days of the 400-year Gregorian cycle, so successive
  // samples fall at different points of that cycle.
  for (long long z = p::kFastCivilFirst - 1000; z <= p::kFastCivilLast + 1000; z += 999983)
    ASSERT_TRUE(holds(z)) << z;
  // Covers each day within 1000 of both limits, where the choice of calculation changes.
  for (long long edge : {p::kFastCivilFirst, p::kFastCivilLast})
    for (long long z = edge - 1000; z <= edge + 1000; ++z) ASSERT_TRUE(holds(z)) << z;
  // A round trip would still hold if both directions were shifted alike, so known dates anchor
  // them: day 0 lies in 1970, and 29 February 2000 must come back as 2000 * 10000 + 2 * 100 + 29,
  // not as 1 March.
  EXPECT_EQ(p::civil_from_days(0).y, 1970);
  const p::Civil leap = p::civil_from_days(p::days_from_civil(2000, 2, 29));
  EXPECT_EQ(leap.y * 10000 + leap.m * 100 + leap.d, 20000229);
}
