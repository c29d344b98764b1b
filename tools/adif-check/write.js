#!/usr/bin/env node
// Writes an ADI file with tcadif, an ADIF library that shares nothing with
// QSOPAD, for the import's tests: the file another logging program would
// hand over. It checks every field against ADIF's types and enumerations
// and writes them in its own order, with data-type indicators.
//   write.js RECORDS.json OUT.adi [crlf]
// RECORDS.json is an array of records, each an object of ADIF field names
// and values. Line ends are LF, or CR LF with `crlf`. Exits 1, saying why
// on stderr, when a record is not such ADIF.
'use strict';

const fs = require('fs');
const { ADIF } = require('tcadif');

function fail(why) {
  process.stderr.write(`adif-write: ${why}\n`);
  process.exit(1);
}

const [input, output, eol] = process.argv.slice(2);
if (!input || !output) fail('usage: write.js RECORDS.json OUT.adi [crlf]');

const qsos = JSON.parse(fs.readFileSync(input, 'utf8'));
const delim = eol === 'crlf' ? '\r\n' : '\n';
let text;
try {
  text = new ADIF({ header: { ADIF_VER: '3.1.4' }, qsos }).stringify({
    fieldDelim: delim,
    recordDelim: delim + delim,
    programName: 'adif-write',
  });
} catch (e) {
  fail(`${e.message} ${JSON.stringify(e)}`);
}
// latin1 writes one byte per character, so the lengths it counted are bytes.
fs.writeFileSync(output, text, 'latin1');
