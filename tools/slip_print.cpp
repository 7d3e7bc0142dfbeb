/*
 * Draws a collection slip on one page: the payer's receipt, a cut line and the compensation form
 * with its barcode. A caller fills a PrintedSlip with read_printed_fields and hands it to
 * slip_page, which runs a Layout over it from top to bottom. Each drawing step takes the height
 * where it begins, and measurements are in hundredths of a millimetre. Text is one byte a
 * character in code page 1252, which the width estimate relies on. A field that does not fit, or a
 * code that cannot be built, does not stop the drawing: the first complaint is kept and makes the
 * whole call answer false.
 */
#include "slip_print.h"

#include <algorithm>
#include <array>

#include "codepage.h"
#include "qr.h"
#include "bars.h"
#include "slip/bank_table.h"

namespace korvel_tool {
namespace {

// ---- The names and words printed -----------------------------------------

struct BankName {
  std::string_view code, name;
  std::string_view digit;  // printed beside the code; "" where not known
};
// Each code must have three digits, since modulus11_digit reads exactly that many. The first entry
// with a matching code is the one used, by the name and the digit lookup alike.
constexpr BankName kBankNames[] = {
    {"001", "Banco do Brasil", "9"}, {"004", "Banco do Nordeste", "3"}, {"021", "Banestes", "3"},
    {"033", "Santander", "7"},       {"041", "Banrisul", "8"},          {"070", "BRB", "1"},
    {"077", "Banco Inter", "9"},     {"084", "Uniprime", ""},           {"085", "Ailos", ""},
    {"097", "CrediSIS", "3"},        {"104", "Caixa", "0"},             {"136", "Unicred", "8"},
    {"208", "BTG Pactual", ""},      {"237", "Bradesco", "2"},          {"260", "Nubank", ""},
    {"341", "Ita\xfa", "7"},         {"389", "Mercantil do Brasil", "1"}, {"399", "HSBC", "9"},
    {"422", "Safra", "7"},           {"745", "Citibank", "5"},          {"748", "Sicredi", "X"},
    {"756", "Sicoob", "0"},
};

// The digits are the modulus 11 of the code (weights 2, 3, 4 from the
// right, 11 minus the remainder, 11 giving 0 and 10 X), as each bank
// took it when its code was given, except Caixa's 0 for a 10.
constexpr char modulus11_digit(std::string_view code) {
  // For "341": 3*4 + 4*3 + 1*2 = 26, remainder 4, 11 - 4 = 7. For "748" the sum is 56, remainder
  // 1, giving 10 and so X; for "756" it is 55, remainder 0, giving 11 and so 0.
  const int d = 11 - ((code[0] - '0') * 4 + (code[1] - '0') * 3 + (code[2] - '0') * 2) % 11;
  return d == 10 ? 'X' : d == 11 ? '0' : static_cast<char>('0' + d);
}
// Blank digits are skipped because there is nothing to compare. Code 104 is let through by name:
// its sum is 12, remainder 1, which would give X where the table prints 0.
constexpr bool digits_follow_modulus11() {
  for (const BankName& b : kBankNames)
    if (!b.digit.empty() && b.digit[0] != modulus11_digit(b.code) && b.code != "104") return false;
  return true;
}
// A mistyped code or digit in the table stops the build here instead of reaching a printed slip. A
// new bank whose digit departs from the rule needs its own exception above.
static_assert(digits_follow_modulus11());

// A code outside the table still gets a heading: "999" gives "Banco 999".
std::string bank_name(std::string_view code) {
  for (const BankName& b : kBankNames)
    if (b.code == code) return std::string(b.name);
  return "Banco " + std::string(code);
}

constexpr std::string_view kDefaultPaymentPlace = "Pag\xe1vel em qualquer banco";
constexpr std::string_view kNoDueDate = "Contra apresenta\xe7\xe3o";

// The payer's baselines lie 540, 850 and 1160 below the top of a box 1300 high; a fourth would
// fall at 1470, outside it.
constexpr std::size_t kPayerLines = 3;
// The eighth baseline lies at 560 + 7 * 360 = 3080 in a box 3500 high. Raising this limit means
// changing the spacing in instructions() or the box's height too.
constexpr std::size_t kInstructionLines = 8;

// ---- Text widths -----------------------------------------------------------

// About how wide `bytes` print in the faces the renderers ask for (the
// sans-serif faces of Linux, which run wider than Arial): enough to refuse
// a text that would run out of its box before it is drawn cut off there.
long text_width(std::string_view bytes, const TextStyle& style) {
  // In a monospaced face every character counts as 0.61 of the size, bold or not.
  if (style.mono) return static_cast<long>(bytes.size()) * style.size * 61 / 100;
  // Widths are summed in thousandths of the type size and scaled once at the end, so that integer
  // division does not lose a little on each character. Ten digits at size 250 give 6400 * 250 /
  // 1000 = 1600, or 16 mm.
  long thousandths = 0;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    int w;
    if (std::string_view("iljI!.,:;'|").find(static_cast<char>(c)) != std::string_view::npos) w = 300;
    else if (c == ' ') w = 320;
    else if (c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')' || c == '-' || c == '/') w = 420;
    else if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '@' || c == '%') w = 1000;
    else if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE)) w = 760;
    else if (c >= '0' && c <= '9') w = 640;
    else w = 630;
    thousandths += w;
  }
  if (style.bold) thousandths = thousandths * 110 / 100;
  return thousandths * style.size / 1000;
}

// Rounds to the nearest whole millimetre, a half going up: 1649 gives "16 mm" and 1650 gives "17
// mm".
std::string mm(long hundredths) { return std::to_string((hundredths + 50) / 100) + " mm"; }

// ---- Values as the slip prints them ---------------------------------------

// "1234.56" as "1.234,56".
std::string printed_amount(std::string_view amount) {
  // Without a point, find answers npos: the whole text is then taken as the integer part and no
  // comma is added.
  const std::size_t dot = amount.find('.');
  const std::string_view whole = amount.substr(0, dot);
  std::string s;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A separator goes in wherever the digits still to come are a multiple of three, but not
    // before the first. In "1234" that is at i = 1, with three left, giving "1.234".
    if (i > 0 && (whole.size() - i) % 3 == 0) s += '.';
    s += whole[i];
  }
  if (dot != std::string_view::npos) {
    s += ',';
    s += amount.substr(dot + 1);
  }
  return s;
}

// "2026-03-15" as "15/03/2026".
std::string printed_date(std::string_view iso) {
  // Text that is not ten characters long is passed through unchanged; one of ten is cut by
  // position alone, without checking that it holds a date.
  if (iso.size() != 10) return std::string(iso);
  return std::string(iso.substr(8, 2)) + "/" + std::string(iso.substr(5, 2)) + "/" + std::string(iso.substr(0, 4));
}

// ---- The layout ------------------------------------------------------------

// Millimetres in hundredths.
constexpr long kLeft = (kSlipPageWidth - kFormWidth) / 2;
constexpr long kReceiptTop = 1500;
constexpr long kHeader = 900;       // bank, code and typed line
constexpr long kRow = 700;          // one row of boxes
constexpr long kInstructions = 3500;
constexpr long kPayerBox = 1300;
constexpr long kRightColumn = 4500;  // the form's column of dates and amounts
constexpr long kBarHeight = 1300;
// The quiet zone is 20 * kNarrowBar = 500, so a change of the narrow bar's width calls for a
// change here.
constexpr long kBarsLeft = 500;      // 20 narrow bars of quiet zone before the first
constexpr long kThick = 50, kThin = 20;
constexpr long kPad = 100;           // between a box's side and its text

constexpr TextStyle kLabel{160};
constexpr TextStyle kValue{270};
constexpr TextStyle kLine{250};

// Holds references to the slip and the page, so both must outlive it. It serves one drawing:
// error_ is not cleared between calls of draw.
class Layout {
 public:
  Layout(const PrintedSlip& slip, Page& page) : s_(slip), page_(page) {}

  // With the present sizes the receipt runs from 1500 to 5300, the cut line lies at 5900 and the
  // form begins at 6500. Each part starts from where the one before ended, so a taller receipt
  // pushes the rest down.
  bool draw(std::string& error) {
    const long receipt_end = receipt(kReceiptTop);
    const long cut = receipt_end + 600;
    page_.line(1000, cut, kSlipPageWidth - 1000, cut, kThin, true);
    page_.text(kLeft + kFormWidth, cut - 120, "Corte na linha pontilhada", {140, false, false, Anchor::end});
    form(cut + 600);
    error = error_;
    return error_.empty();
  }

 private:
  // A field's text, refused (once, the first) when it cannot fit `room`.
  bool fits(std::string_view field, std::string_view text, long room, const TextStyle& style) {
    // Callers ignore the answer and draw the text anyway; what refuses the slip is error_, which
    // draw reads at the end. Keeping only the first complaint names the topmost field that failed.
    const long w = text_width(text, style);
    if (w <= room) return true;
    if (error_.empty())
      error_ = std::string(field) + " is too long for its box on the slip: about " + mm(w) +
               " of text, room for " + mm(room);
    return false;
  }

  // A box of a row: its label at the top, its value below, both kept
  // inside it; `field` names the option of the value in a refusal.
  void cell(long x, long y, long w, long h, std::string_view label, std::string_view field, const std::string& value,
            bool right = false, bool bold = false) {
    const Area clip{x, y, w, h};
    page_.text(x + kPad * 8 / 10, y + 200, std::string(label), kLabel, clip);
    // An empty value leaves the label alone in its box, which is how the boxes to be filled in by
    // hand or by the bank are made.
    if (value.empty()) return;
    TextStyle style = kValue;
    style.bold = bold;
    style.anchor = right ? Anchor::end : Anchor::start;
    // The room is the box less the padding on both sides: a right column cell 4500 wide takes 4300
    // of text.
    fits(field, value, w - 2 * kPad, style);
    page_.text(right ? x + w - kPad : x + kPad, y + 580, value, style, clip);
  }

  void vertical(long x, long y, long h) { page_.line(x, y, x, y + h, kThin); }
  void rule(long y, long stroke = kThin) { page_.line(kLeft, y, kLeft + kFormWidth, y, stroke); }

  // Bank name, code and digit between thick bars, the typed line: the
  // head of both parts.
  void header(long y) {
    // A name given by the caller wins over the table's. Either one is reported as --bank-name when
    // too long, since that option is the way to replace it.
    std::string name = s_.bank_name.empty() ? bank_name(s_.slip.bank) : s_.bank_name;
    TextStyle style{380, true};
    // The name is shrunk in steps of 10 from 380 down to 240 at the least before it is refused.
    const long room = 4000 - 2 * kPad;
    while (style.size > 240 && text_width(name, style) > room) style.size -= 10;
    fits("--bank-name", name, room, style);
    page_.text(kLeft + kPad, y + 650, name, style, {kLeft, y, 4000, kHeader});
    page_.line(kLeft + 4000, y + 150, kLeft + 4000, y + kHeader, kThick);
    page_.line(kLeft + 6000, y + 150, kLeft + 6000, y + kHeader, kThick);
    // An option set to "" differs from one not set: the first prints the code alone, the second
    // looks the digit up. The hyphen is dropped whenever the digit comes out empty.
    const std::string digit = s_.bank_digit ? *s_.bank_digit : bank_code_digit(s_.slip.bank);
    page_.text(kLeft + 5000, y + 720, std::string(s_.slip.bank) + (digit.empty() ? "" : "-" + digit),
               {480, true, false, Anchor::middle});
    page_.text(kLeft + kFormWidth, y + 680, s_.slip.printed_line, {330, true, true, Anchor::end});
    rule(y + kHeader, kThick);
  }

  // A first byte of zero means the slip carries no date, or below no amount. A missing date prints
  // fixed words, while a missing amount leaves its box blank.
  std::string due() const { return s_.slip.due_date[0] ? printed_date(s_.slip.due_date) : std::string(kNoDueDate); }
  std::string amount() const { return s_.slip.amount[0] ? printed_amount(s_.slip.amount) : std::string(); }
  // A currency code other than "9", the real, leaves the box blank.
  std::string currency() const { return std::string_view(s_.slip.currency) == "9" ? "R$" : ""; }

  // Answers the height where the receipt ends, from which draw places the cut line.
  long receipt(long top) {
    page_.begin("payer-receipt");
    header(top);
    long y = top + kHeader;
    const long a = 9500, b = 13500;  // the receipt's columns
    cell(kLeft, y, a, kRow, "Benefici\xe1rio", "--beneficiary", s_.beneficiary);
    // The literal is split after \xf3 because a hexadecimal escape takes in every hex digit that
    // follows, and the d of the next piece is one. The same holds for the other split words here.
    cell(kLeft + a, y, b - a, kRow, "Ag\xeancia/C\xf3" "digo do Benefici\xe1rio", "--beneficiary-code",
         s_.beneficiary_code, true);
    cell(kLeft + b, y, kFormWidth - b, kRow, "Vencimento", "the due date", due(), true, true);
    vertical(kLeft + a, y, kRow);
    vertical(kLeft + b, y, kRow);
    // Moves y down to the next row and draws the line there, so everything belonging to a row must
    // be drawn before this call.
    rule(y += kRow);
    // The receipt has room for one payer line, so only the first is printed here; payer() prints
    // them all on the form.
    cell(kLeft, y, a, kRow, "Pagador", "--payer", s_.payer.empty() ? std::string() : s_.payer[0]);
    cell(kLeft + a, y, b - a, kRow, "Nosso n\xfamero", "--our-number", s_.our_number, true);
    cell(kLeft + b, y, kFormWidth - b, kRow, "(=) Valor do documento", "the amount", amount(), true, true);
    vertical(kLeft + a, y, kRow);
    vertical(kLeft + b, y, kRow);
    rule(y += kRow);
    cell(kLeft, y, 3000, kRow, "Data do documento", "--document-date", s_.document_date);
    cell(kLeft + 3000, y, a - 3000, kRow, "N\xba do documento", "--document-number", s_.document_number);
    cell(kLeft + a, y, 2000, kRow, "Esp\xe9" "cie", "the currency", currency());
    cell(kLeft + a + 2000, y, b - a - 2000, kRow, "Quantidade", "", "");
    cell(kLeft + b, y, kFormWidth - b, kRow, "(=) Valor cobrado", "", "");
    for (long x : {3000L, a, a + 2000, b}) vertical(kLeft + x, y, kRow);
    rule(y += kRow);
    page_.text(kLeft + kPad, y + 450, "Recibo do Pagador", {260, true});
    page_.text(kLeft + kFormWidth, y + 250, "Autentica\xe7\xe3o mec\xe2nica", {kLabel.size, false, false, Anchor::end});
    page_.end();
    return y + 800;
  }

  void form(long top) {
    page_.begin("compensation-form");
    header(top);
    long y = top + kHeader;
    const long c = kFormWidth - kRightColumn;  // where the right column begins
    // Captures y by reference and so draws at whatever row is current; it must be called before y
    // moves on.
    auto right_cell = [&](std::string_view label, std::string_view field, const std::string& value, bool bold) {
      cell(kLeft + c, y, kRightColumn, kRow, label, field, value, true, bold);
      vertical(kLeft + c, y, kRow);
    };
    cell(kLeft, y, c, kRow, "Local de pagamento", "--payment-place",
         s_.payment_place.empty() ? std::string(kDefaultPaymentPlace) : s_.payment_place);
    right_cell("Vencimento", "the due date", due(), true);
    rule(y += kRow);
    cell(kLeft, y, c, kRow, "Benefici\xe1rio", "--beneficiary", s_.beneficiary);
    right_cell("Ag\xeancia/C\xf3" "digo do Benefici\xe1rio", "--beneficiary-code", s_.beneficiary_code, false);
    rule(y += kRow);
    // The widths of a row must add up to c, here 12500: 2500 + 3500 + 2000 + 1500 = 9500, and the
    // last box takes the remaining 3000.
    row(y, {{2500, "Data do documento", "--document-date", s_.document_date},
            {3500, "N\xba do documento", "--document-number", s_.document_number},
            {2000, "Esp\xe9" "cie doc.", "", ""},
            {1500, "Aceite", "", ""},
            {c - 9500, "Data do processamento", "", ""}});
    right_cell("Nosso n\xfamero", "--our-number", s_.our_number, false);
    rule(y += kRow);
    row(y, {{2500, "Uso do banco", "", ""},
            {2000, "Carteira", "--wallet", s_.wallet},
            {1500, "Esp\xe9" "cie", "the currency", currency()},
            {3500, "Quantidade", "", ""},
            {c - 9500, "Valor", "", ""}});
    right_cell("(=) Valor do documento", "the amount", amount(), true);
    rule(y += kRow);
    // Leaves y as it is: the instructions share their height with the five boxes to their right,
    // and the loop below is what moves y past both.
    instructions(y, c);
    constexpr std::array<std::string_view, 5> kAdjustments = {
        "(-) Desconto / Abatimento", "(-) Outras dedu\xe7\xf5" "es", "(+) Mora / Multa",
        "(+) Outros acr\xe9" "scimos", "(=) Valor cobrado"};
    // Five rows of 700 make 3500, which is kInstructions. Adding or removing an adjustment without
    // changing that height would part the two sides of the form.
    for (std::size_t k = 0; k < kAdjustments.size(); ++k, y += kRow) {
      right_cell(kAdjustments[k], "", "", false);
      // The lines between adjustments span the right column only, so they do not cross the
      // instructions. The last row gets none, as the full rule after the loop closes it.
      if (k + 1 < kAdjustments.size()) page_.line(kLeft + c, y + kRow, kLeft + kFormWidth, y + kRow, kThin);
    }
    rule(y);
    payer(y, c);
    rule(y += kPayerBox);
    page_.text(kLeft + kFormWidth, y + 250, "Autentica\xe7\xe3o mec\xe2nica - Ficha de Compensa\xe7\xe3o",
               {170, true, false, Anchor::end});
    barcode(y + 400);
    page_.end();
  }

  struct RowCell {
    long w;
    std::string_view label, field;
    std::string value;
  };
  void row(long y, std::initializer_list<RowCell> cells) {
    long x = kLeft;
    for (const RowCell& k : cells) {
      cell(x, y, k.w, kRow, k.label, k.field, k.value);
      // The first box has no line at its left, so the form stays open on its outer side.
      if (x != kLeft) vertical(x, y, kRow);
      x += k.w;
    }
  }

  void instructions(long y, long c) {
    long room = c;  // the text's, less the QR code's when there is one
    // The QR code is placed first because its left edge sets how wide an instruction may be. When
    // it fails, the edge answered is that of the whole box.
    if (!s_.pix.empty()) room = qr_code(y, c) - kLeft;
    const Area clip{kLeft, y, room, kInstructions};
    page_.text(kLeft + kPad * 8 / 10, y + 200, "Instru\xe7\xf5" "es (texto de responsabilidade do benefici\xe1rio)",
               kLabel, clip);
    long baseline = y + 560;
    for (const std::string& line : s_.instructions) {
      fits("--instructions", line, room - 2 * kPad, kLine);
      page_.text(kLeft + kPad, baseline, line, kLine, clip);
      baseline += 360;
    }
  }

  // The hybrid slip's QR code at the right of the instructions, as large
  // as their box allows up to 0.5 mm a module; answers its left edge.
  long qr_code(long y, long c) {
    int side = 0;
    std::vector<bool> dark;
    std::string why;
    if (!qr_modules(s_.pix, side, dark, why)) {
      // The group is opened only after both refusals, so an early return leaves no begin without
      // its end.
      if (error_.empty()) error_ = "no QR code: " + why;
      return kLeft + c;
    }
    const long room = kInstructions - 200;
    // Whole hundredths keep the modules equal in size. A side of 66 or less gets the full 50, a
    // side of 77 gets 3300 / 77 = 42, and 132 is the last to reach 25; a side of 133 would get 24
    // and is refused.
    const long module = std::min(50L, room / side);
    if (module < 25) {
      if (error_.empty())
        error_ = "the PIX payload's QR code (" + std::to_string(side) +
                 " modules with its quiet zone) is too large for the slip's box: modules under 0.25 mm";
      return kLeft + c;
    }
    const long size = module * side;
    // Set against the right padding and centred in height: a side of 53 at 50 a module is 2650
    // wide, so it begins 425 below the top of the box.
    const long x0 = kLeft + c - kPad - size, y0 = y + (kInstructions - size) / 2;
    page_.begin("pix-qr");
    for (int r = 0; r < side; ++r)
      for (int k = 0; k < side;) {
        if (!dark[static_cast<std::size_t>(r * side + k)]) {
          ++k;
          continue;
        }
        // Neighbouring dark modules in a row become one box, which keeps the drawing smaller and
        // leaves no hairline gaps between them when it is rendered. The run's end becomes the next
        // k, which is why the loop has no step of its own.
        int end = k;
        while (end < side && dark[static_cast<std::size_t>(r * side + end)]) ++end;
        page_.box({x0 + k * module, y0 + r * module, (end - k) * module, module});
        k = end;
      }
    page_.end();
    return x0;
  }

  void payer(long y, long c) {
    page_.text(kLeft + kPad * 8 / 10, y + 200, "Pagador", kLabel);
    const Area clip{kLeft, y, c, kPayerBox};
    long baseline = y + 540;
    for (const std::string& line : s_.payer) {
      fits("--payer", line, c - 2 * kPad, kLine);
      page_.text(kLeft + kPad, baseline, line, kLine, clip);
      baseline += 310;
    }
    vertical(kLeft + c, y, kPayerBox);
    page_.text(kLeft + c + kPad * 8 / 10, y + 200, "Sacador/Avalista", kLabel);
  }

  // The 44 digits from the pair font's text that built them, a narrow bar
  // 0.25 mm, a wide one 0.75, the bars 13 mm high.
  void barcode(long y) {
    Bars bars;
    std::string why;
    if (!bars_of("I2OF5", s_.slip.font_text, bars, why)) {
      if (error_.empty()) error_ = "no barcode: " + why;
      return;
    }
    page_.begin("barcode");
    long x = kLeft + kBarsLeft;
    // Widths alternate between bar and space, starting with a bar, so only even positions are
    // drawn while x moves on for both. A width of 3 gives 75, or 0.75 mm.
    for (std::size_t i = 0; i < bars.widths.size(); ++i) {
      const long w = bars.widths[i] * kNarrowBar;
      if (i % 2 == 0) page_.box({x, y, w, kBarHeight});
      x += w;
    }
    page_.end();
  }

  const PrintedSlip& s_;
  Page& page_;
  // The first complaint met while drawing; empty means the page is good to use.
  std::string error_;
};

}  // namespace

bool is_print_option(std::string_view name) {
  for (const PrintOption& o : kPrintOptions)
    if (name == o.name) return true;
  return false;
}

// A bank may have several layouts, and one that takes the input is enough. The answer views a
// string literal, so it stays valid after the call.
std::string_view print_option_input(std::string_view bank, std::string_view option) {
  // --beneficiary prints the beneficiary's name; the code a bank numbers
  // its beneficiary by is the code of the box.
  const std::string_view input = option == "--our-number"         ? "our_number"
                                 : option == "--wallet"           ? "wallet"
                                 : option == "--beneficiary-code" ? "beneficiary"
                                                                  : "";
  if (input.empty()) return "";
  for (const korvel::slip::banks::Layout& l : korvel::slip::banks::layout_list()) {
    if (l.bank != bank) continue;
    for (const auto& in : l.inputs)
      if (in.name == input) return input;
  }
  return "";
}

bool read_printed_fields(const Options& options, PrintedSlip& out, std::string& error) {
  std::vector<std::string> seen;
  for (const auto& [name, value] : options.values) {
    const PrintOption* option = nullptr;
    for (const PrintOption& o : kPrintOptions)
      if (name == o.name) option = &o;
    // Options outside kPrintOptions are passed over without complaint, as they belong to other
    // parts of the command.
    if (!option) continue;
    if (!option->repeat) {
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
        error = name + " is given twice";
        return false;
      }
      seen.push_back(name);
    }
    std::string bytes;
    if (name == "--pix") {
      bytes = value;  // the payload goes to the QR code as it is
    } else if (!utf8_to_cp1252(value, bytes, error)) {
      error = name + ": " + error;
      return false;
    }
    // Runs on the converted bytes, and on the PIX payload too. It also catches line breaks, which
    // would put more lines in a box than the count below sees.
    for (char c : bytes)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        error = name + " holds a control character; give each line of a field as an option of its own";
        return false;
      }
    if (name == "--beneficiary") out.beneficiary = bytes;
    else if (name == "--beneficiary-code") out.beneficiary_code = bytes;
    else if (name == "--our-number") out.our_number = bytes;
    else if (name == "--document-number") out.document_number = bytes;
    else if (name == "--document-date") out.document_date = bytes;
    else if (name == "--payment-place") out.payment_place = bytes;
    else if (name == "--wallet") out.wallet = bytes;
    else if (name == "--bank-name") out.bank_name = bytes;
    else if (name == "--pix") out.pix = bytes;
    else if (name == "--payer") out.payer.push_back(bytes);
    else if (name == "--instructions") out.instructions.push_back(bytes);
    else if (name == "--bank-digit") {
      const bool digit = bytes.size() == 1 && ((bytes[0] >= '0' && bytes[0] <= '9') || bytes[0] == 'X');
      if (!digit && !bytes.empty()) {
        error = "--bank-digit takes one digit or X (or \"\" for the code alone), not \"" + value + "\"";
        return false;
      }
      // Stored even when empty, because an empty digit that is set makes header() print the code
      // alone instead of looking the digit up.
      out.bank_digit = bytes;
    }
  }
  // Counted after the loop so the message can give the full number of lines typed. If both fields
  // have too many, the payer is the one named.
  if (out.payer.size() > kPayerLines || out.instructions.size() > kInstructionLines) {
    const bool payer = out.payer.size() > kPayerLines;
    error = std::string(payer ? "--payer" : "--instructions") + " is given " +
            std::to_string(payer ? out.payer.size() : out.instructions.size()) + " times; the slip has room for " +
            std::to_string(payer ? kPayerLines : kInstructionLines) + " lines";
    return false;
  }
  return true;
}

// An unlisted bank and a listed one with a blank digit both give "", and the caller cannot tell
// them apart.
std::string bank_code_digit(std::string_view bank) {
  for (const BankName& b : kBankNames)
    if (b.code == bank) return std::string(b.digit);
  return "";
}

// A slip of another kind leaves the page untouched. Past that check the page is replaced and drawn
// on even when a field is refused, so the page counts only if the answer is true.
bool slip_page(const PrintedSlip& slip, Page& page, std::string& error) {
  if (slip.slip.kind != KORVEL_SLIP_COLLECTION) {
    error = "only a collection slip prints as a bank slip";
    return false;
  }
  page = Page(kSlipPageWidth, kSlipPageHeight, "Boleto " + std::string(slip.slip.printed_line));
  return Layout(slip, page).draw(error);
}

}  // namespace korvel_tool
