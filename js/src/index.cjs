"use strict";
// korvel32 from CommonJS. The package is an ES module and load() is
// asynchronous anyway, so load() takes the module in on its first call;
// the statuses, the error classes and the table of functions are here at
// once, the very classes the instance throws (errors.js shares them).
const { Status, KorvelError, KorvelEnded, CodePageError } = require("./errors.cjs");
const { functions } = require("./functions.cjs");

exports.load = (options) => import("./index.js").then((m) => m.load(options));
Object.assign(exports, { Status, KorvelError, KorvelEnded, CodePageError, functions });
