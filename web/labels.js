// Argument names in words, for the forms' labels: "due_date" is "Due
// date", "value2" is "Value 2"; the names that words alone would not
// make clear are spelled out.
const SPELLED = {
  currency_one: "Currency (singular)",
  currency_many: "Currency (plural)",
  cent_one: "Cent (singular)",
  cent_many: "Cents (plural)",
  hhmm: "Time (HHMM)",
  fnc1: "FNC1",
  micr_field: "MICR field",
  zip_code: "ZIP code",
  state_code: "State code",
  from_char: "From character",
  to_char: "To character",
  col1_mode: "Column 1 mode",
  col1_value: "Column 1 value",
  col2_mode: "Column 2 mode",
  col2_value: "Column 2 value",
  form_in: "Form in",
  form_out: "Form out",
  filename: "File name",
  data_file: "Data file",
  input_file: "Input file",
};

export function label(name) {
  if (SPELLED[name]) return SPELLED[name];
  const words = name
    .replace(/([a-z])([A-Z])/g, "$1 $2")
    .replace(/([A-Za-z])(\d)/g, "$1 $2")
    .split(/[_\s]+/).filter(Boolean).map((w) => w.toLowerCase());
  if (!words.length) return name;
  words[0] = words[0][0].toUpperCase() + words[0].slice(1);
  return words.join(" ");
}
