"""The sheet functions of the add-in's own, beside the library's table:
whole slips, CPF and CNPJ numbers, PIX payloads, a number as the
library's text, and the reason of a refused call. Each is (name, summary,
((argument, what it holds), ...)); the interface and the Function Wizard's
texts are generated from this list as from the table.
"""

SLIP_FIELDS = ("barcode", "typed_line", "printed_line", "font_text", "kind", "valid",
               "problems", "bank", "currency", "factor", "due_date", "amount", "free_field",
               "segment", "value_kind", "value", "company")
TAX_ID_FIELDS = ("formatted", "number", "valid", "check_digits")
PIX_FIELDS = ("key", "key_kind", "valid", "problems", "url", "description", "amount", "name",
              "city", "txid", "once", "dynamic", "crc", "crc_computed")

OWN = (
    ("SLIP", "A bank's collection slip from its parts; answers its printed typed line (or "
     "the field asked for). Parts that build no slip give an error (KORVEL.REASON says why).",
     (("bank", "the bank's 3 digits; a number gets back its leading zeros (1 is \"001\")"),
      ("currency", "the currency digit, 9 for the real"),
      ("due_date", "a date cell, or \"DD/MM/YYYY\" or \"YYYY-MM-DD\"; empty for none"),
      ("amount", "the amount in reais: a number or currency cell (its 2 decimals), or "
       "\"1234.56\"; empty or 0 for the payer to fill in"),
      ("free_field", "the bank's 25 digits, as text"),
      ("field", "what to answer: printed_line (the default), typed_line, barcode, font_text "
       "(the barcode in the pair font), factor, due_date, amount, ..."))),
    ("UTILITYSLIP", "A utility or tax slip (barcode \"8...\") from its parts; answers its "
     "printed typed line (or the field asked for).",
     (("segment", "the segment digit"),
      ("value_kind", "6 or 7 (modulus 10), 8 or 9 (modulus 11); 6 and 8 an amount in reais"),
      ("value", "the amount: a number or currency cell, or \"1234.56\""),
      ("company", "4 digits, or the CNPJ's first 8 in segment 6, as text"),
      ("free_field", "the digits that fill the barcode (25, or 21 in segment 6), as text"),
      ("field", "what to answer: printed_line (the default), typed_line, barcode, font_text, ..."))),
    ("SLIPREAD", "Reads and checks a slip's typed line (47 or 48 digits) or barcode (44); "
     "answers its barcode (or the field asked for). A slip that does not hold gives an error, "
     "except for the fields valid and problems.",
     (("text", "the typed line or barcode; dots, hyphens and blanks are skipped"),
      ("ref_date", "the date the due date is read near (a date cell or text); empty for today"),
      ("field", "barcode (the default), typed_line, printed_line, valid (TRUE or FALSE), "
       "problems, kind, bank, due_date, amount, free_field, ..."))),
    ("CPF", "Checks a CPF; answers it printed, 000.000.000-00 (or the field asked for). "
     "One that does not hold gives an error, except for the field valid.",
     (("number", "the CPF, printed or not; a number gets back its leading zeros"),
      ("field", "formatted (the default), number, valid (TRUE or FALSE), check_digits"))),
    ("CNPJ", "Checks a CNPJ; answers it printed, 00.000.000/0000-00 (or the field asked for). "
     "One that does not hold gives an error, except for the field valid.",
     (("number", "the CNPJ, printed or not (letters allowed); a number gets back its "
       "leading zeros"),
      ("field", "formatted (the default), number, valid (TRUE or FALSE), check_digits"))),
    ("CPFCOMPLETE", "The whole CPF from its first 9 digits, its check digits computed.",
     (("base", "the first 9 digits; a number gets back its leading zeros"),
      ("field", "number (the default), formatted, check_digits"))),
    ("CNPJCOMPLETE", "The whole CNPJ from its first 12 characters, its check digits computed.",
     (("base", "the first 12 characters; a number gets back its leading zeros"),
      ("field", "number (the default), formatted, check_digits"))),
    ("PIX", "A PIX payload (the \"copy and paste\" text of its QR code) from its fields.",
     (("key", "the receiver's key: CPF, CNPJ, a mobile phone as +55, its area code and 9 digits, e-mail or random key"),
      ("name", "the receiver's name (at most 25 characters once accents are removed)"),
      ("city", "the receiver's city (at most 15)"),
      ("amount", "a number or currency cell, or \"1234.56\"; empty for the payer to fill in"),
      ("txid", "at most 25 letters and digits; empty for none"),
      ("description", "empty for none"),
      ("once", "TRUE for a code for one payment"))),
    ("PIXREAD", "Reads and checks a PIX payload; answers its key (or the field asked for). "
     "One that does not hold gives an error, except for the fields valid and problems.",
     (("payload", "the pasted payload"),
      ("field", "key (the default), key_kind, valid, problems, amount, name, city, txid, "
       "description, url, ..."))),
    ("FIXEDPOINT", "A number as a text with \".\" as decimal point and that many decimals, "
     "whatever the document's language: 1234.5 with 2 is \"1234.50\". Numbers with a "
     "fraction reach the library's functions only this way.",
     (("number", "a number, currency or date cell"),
      ("decimals", "0 to 15; 2 when left out"))),
    ("REASON", "Why a call gives an error: the library's sentence for the same function and "
     "arguments (\"\" for a clean call). For a function that keeps state it is the reason "
     "its last such call in this document gave.",
     (("function", "the function's name, with or without KORVEL."),) +
     tuple((f"arg{i}", f"argument {i} of the call, as given to it") for i in range(1, 8))),
)
