// The package's declarations as an ES module user meets them: each line
// marked as expecting an error must be one, or tsc fails.
import { load, functions, KorvelError, KorvelEnded, CodePageError, Status, type Korvel, type SlipResult, type BankSlipResult } from "korvel32";

const k: Korvel = await load({ printErr: () => {} });
const seven: string = k.WMOD10("123456789");
const extenso: string = k.EXTENSOMOEDA("12345", "real", "reais", "centavo", "centavos");
const slip: SlipResult = k.slipBuild({ bank: "001", dueDate: "15/08/2025", amount: "1.00", freeField: "0000001234567890123456789" });
const read: boolean = k.slipRead(slip.printedLine, "01/08/2025").valid;
const bank: BankSlipResult = k.slipBuildForBank({ bank: "341", wallet: "109", agency: "0057", account: "12345", ourNumber: "12345678" });
const ourNumber: string = k.slipReadForBank(bank.printedLine, { refDate: "01/08/2025" }).bankFields.ourNumber;
const inputs: string[] = k.banks()[0].layouts[0].inputs.map((i) => i.name);
const bytes: Uint8Array | null = k.callBytes("GETSTR", ["ABC", "1", "2"]).answer;
const cpf: string = k.cpfCheck("111.444.777-35").formatted;
const digits: string[] = k.map("PADLEFT", ["7", "12"], ["3", "3"]);
const refused: number = Status.REFUSED;
const names: string[] = functions.map((f) => f.name);
try {
  k.call("WMOD97", "12345");
} catch (e) {
  if (e instanceof KorvelError) console.log(e.function, e.status, e.statusName, e.reason, e.answer);
  else if (e instanceof CodePageError) console.log(e.index, e.character);
  else if (e instanceof KorvelEnded) console.log(e.exitCode);
}
// @ts-expect-error a number is no text
k.WMOD10(123456789);
// @ts-expect-error WMOD10 takes one argument
k.WMOD10("1", "2");
// @ts-expect-error the parts of a slip are an object
k.slipBuild("001", "9", "15/08/2025", "1.00", "0000001234567890123456789");
// @ts-expect-error a misspelt part
k.slipBuild({ bank: "001", due_date: "15/08/2025", freeField: "0000001234567890123456789" });
// @ts-expect-error the bank is a text
k.slipBuildForBank({ bank: 341 });
// @ts-expect-error no such reading option
k.slipReadForBank(bank.printedLine, { ref: "01/08/2025" });
// @ts-expect-error no such function
k.NOSUCHFUNCTION("1");
// @ts-expect-error map's items are texts
k.map("WMOD10", [123456789]);
// @ts-expect-error no such option
await load({ printError: () => {} });
console.log(seven, extenso, read, ourNumber, inputs, bytes, cpf, digits, refused, names.length);
