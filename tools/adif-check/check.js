#!/usr/bin/env node
// Reads an ADI file with tcadif, a strict ADIF parser that checks every
// field it knows against ADIF's types and enumerations and that every
// record has CALL, QSO_DATE, TIME_ON, BAND or FREQ and MODE. Prints every
// field, application fields included, one a line:
//   H<TAB>NAME<TAB>value      a header field
//   R<n><TAB>NAME<TAB>value   a field of record n (from 1)
// with backslash, CR and LF in values written as \\, \r and \n. Exits 1,
// saying why on stderr, when the file is not such ADIF.
'use strict';

const fs = require('fs');
const { ADIF, Field } = require('tcadif');

function fail(why) {
  process.stderr.write(`adif-check: ${why}\n`);
  process.exit(1);
}

const file = process.argv[2];
if (!file) fail('usage: check.js FILE.adi');

// latin1 keeps one character per byte, so the parser's lengths are bytes.
const text = fs.readFileSync(file).toString('latin1');
for (let i = 0; i < text.length; i++) {
  if (text.charCodeAt(i) > 126 || (text.charCodeAt(i) < 32 && text[i] !== '\r' && text[i] !== '\n')) {
    fail(`byte ${text.charCodeAt(i)} at offset ${i} is not printable ASCII`);
  }
}

let strict;
try {
  strict = ADIF.parse(text).toObject();
} catch (e) {
  fail(`strict parse: ${e.message} ${JSON.stringify(e)}`);
}

// Every field as written, application fields included, which the strict
// reader leaves out of its objects.
const blocks = [];
let fields = [];
let rest = text;
for (;;) {
  const field = Field.parse(rest);
  if (field === null) break;
  rest = rest.slice(field.bytesConsumed);
  if (field.fieldName === 'EOH' || field.fieldName === 'EOR') {
    blocks.push({ end: field.fieldName, fields });
    fields = [];
  } else {
    fields.push([field.fieldName, field.data]);
  }
}
if (fields.length > 0 || rest.trim() !== '') fail(`text after the last record: ${JSON.stringify(rest.slice(0, 80))}`);
if (blocks.length === 0 || blocks[0].end !== 'EOH') fail('no header ending in <EOH>');
const records = blocks.slice(1);
if (records.some(b => b.end !== 'EOR')) fail('a second <EOH>');
if (records.length !== strict.qsos.length) fail(`${records.length} records read, ${strict.qsos.length} accepted`);

// What the strict reader kept must be what was written (it upper-cases
// enumerations such as MODE and BAND).
records.forEach((record, i) => {
  const raw = Object.fromEntries(record.fields);
  for (const [name, value] of Object.entries(strict.qsos[i])) {
    if (String(raw[name]).toUpperCase() !== String(value).toUpperCase()) {
      fail(`record ${i + 1}: ${name} read as ${JSON.stringify(value)}, written as ${JSON.stringify(raw[name])}`);
    }
  }
});

const escape = s => s.replace(/\\/g, '\\\\').replace(/\r/g, '\\r').replace(/\n/g, '\\n');
const out = [];
for (const [name, value] of blocks[0].fields) out.push(`H\t${name}\t${escape(value)}`);
records.forEach((record, i) => {
  for (const [name, value] of record.fields) out.push(`R${i + 1}\t${name}\t${escape(value)}`);
});
process.stdout.write(out.join('\n') + (out.length ? '\n' : ''));
