"use strict";
// korvel32 from CommonJS: the package is an ES module, and load() is
// asynchronous anyway, so it takes the module in on the first call. The
// errors it throws are told by their name ("KorvelError") and status.
exports.load = (options) => import("./index.js").then((m) => m.load(options));
