// What a call can end in: the statuses of the checked interface and the
// package's errors. The build writes this file out as errors.cjs too, for
// require("korvel32"). In Node the ES module and the CommonJS entry are
// two module graphs, loaded in either order or both; the classes are made
// once per process and kept under a registered symbol, so that
// `e instanceof KorvelError` holds whichever entry the caller took it from.

const key = Symbol.for("korvel32.errors.v1");

function make() {
  // The statuses of a call, as the checked interface numbers them.
  const Status = Object.freeze({
    OK: 0,
    NO_SUCH_FUNCTION: 1,
    WRONG_ARG_COUNT: 2,
    REFUSED: 3,
    OUT_OF_BOUNDS: 4,
    OUTPUT_TOO_SMALL: 5,
    NULL_ANSWER: 6,
    SYSTEM_FAILURE: 7,
    SESSION_BUSY: 8,
  });

  // A call whose answer cannot be trusted: `status` (a Status number),
  // `statusName` ("refused", ...), `reason` (one sentence naming the
  // function, the argument and the rule), and `answer`, what the function
  // answered all the same (null when it answered no text).
  class KorvelError extends Error {
    constructor(name, status, statusName, reason, answer) {
      super(reason ? `${statusName}: ${reason}` : `${name}: ${statusName}`);
      this.name = "KorvelError";
      this.function = name;
      this.status = status;
      this.statusName = statusName;
      this.reason = reason;
      this.answer = answer;
    }
  }

  // The instance ended: the library called exit() (a sequence break that
  // the message box cancelled ends the run, as it ends a host's process)
  // or the WebAssembly code trapped. Every later call throws it again.
  class KorvelEnded extends Error {
    constructor(message, exitCode, cause) {
      super(message, cause ? { cause } : undefined);
      this.name = "KorvelEnded";
      this.exitCode = exitCode;
    }
  }

  // A text the call cannot carry, refused before the call: a character
  // without a code page 1252 byte, or a NUL. The message names the
  // function and the argument; `index` is where in the text, `character`
  // the character itself.
  class CodePageError extends TypeError {
    constructor(message, index, character) {
      super(message);
      this.name = "CodePageError";
      this.index = index;
      this.character = character;
    }
  }

  return Object.freeze({ Status, KorvelError, KorvelEnded, CodePageError });
}

const shared = globalThis[key] || (globalThis[key] = make());
export const { Status, KorvelError, KorvelEnded, CodePageError } = shared;
