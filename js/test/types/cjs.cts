// The same from CommonJS.
import korvel = require("korvel32");

korvel.load().then((k) => {
  const seven: string = k.WMOD10("123456789");
  try {
    k.WMOD97("12345");
  } catch (e) {
    if (e instanceof korvel.KorvelError && e.status === korvel.Status.REFUSED) console.log(e.reason);
  }
  // @ts-expect-error a number is no text
  k.MINMAI(1);
  console.log(seven, korvel.functions.length);
});
