// Batch mode through the WebAssembly module under Node, as the page's
// worker runs it: node tools/batch.js [--format=json] [--prove] FILE
// writes to standard output what wendle --batch writes for FILE. For the
// bench (bench/wasm_uniform.sh) and for trying the module without a
// browser; the module is build-wasm/web/wendle.js, or WENDLE_MODULE.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const flags = { json: 1, prove: 4 }; // src/web/web_entry.hpp
const args = process.argv.slice(2);
const file = args.filter((arg) => !arg.startsWith('--'))[0];
if (!file) {
  console.error('usage: node tools/batch.js [--format=json] [--prove] FILE');
  process.exit(255);
}
const modulePath = process.env.WENDLE_MODULE ||
  path.resolve(__dirname, '..', '..', 'build-wasm', 'web', 'wendle.js');
const createWendle = require(modulePath);

createWendle().then((module) => {
  const open = module.cwrap('wendle_batch_open', 'number', ['string', 'number', 'string', 'string']);
  const next = module.cwrap('wendle_batch_next', 'string', ['number']);
  const message = module.cwrap('wendle_batch_message', 'string', []);
  module.FS.writeFile('/input', fs.readFileSync(file));
  const asked = (args.includes('--format=json') ? flags.json : 0) | (args.includes('--prove') ? flags.prove : 0);
  if (open('/input', asked, '', '') !== 0) {
    console.error(`batch.js: ${message()}`);
    process.exit(255);
  }
  const out = fs.openSync('/dev/stdout', 'w');
  for (;;) {
    const part = next(1000);
    if (part === '') {
      break;
    }
    fs.writeSync(out, part);
  }
});
