// The page's worker: the proof-game search and batch runs, away from the
// page's thread so that it stays responsive. The page makes the worker from
// this function's source and the module's (wendle-module.js), since a page
// opened from file:// may not start a worker from a file; stopping is the
// page ending the worker and making a new one.
'use strict';

function wendleWorkerMain(scope, createWendle) {
  const ready = createWendle().then((module) => ({
    module,
    report: module.cwrap('wendle_report', 'string', ['string', 'number', 'string', 'string']),
    batchOpen: module.cwrap('wendle_batch_open', 'number', ['string', 'number', 'string', 'string']),
    batchNext: module.cwrap('wendle_batch_next', 'string', ['number']),
    batchMessage: module.cwrap('wendle_batch_message', 'string', []),
    batchBytesRead: module.cwrap('wendle_batch_bytes_read', 'number', []),
    batchClose: module.cwrap('wendle_batch_close', null, []),
  }));

  // The text report: its "proof game:" line gives the game, or why none
  // was found, in the command line's words.
  function prove(wendle, request) {
    const started = Date.now();
    const text = wendle.report(request.fen, request.flags, '', request.limit);
    scope.postMessage({ type: 'proved', text, seconds: (Date.now() - started) / 1000 });
  }

  function batch(wendle, request) {
    const started = Date.now();
    const path = '/input';
    wendle.module.FS.writeFile(path, new Uint8Array(request.bytes));
    const opened = wendle.batchOpen(path, request.flags, '', request.limit);
    if (opened !== 0) {
      scope.postMessage({ type: 'batch-error', message: wendle.batchMessage() });
      return;
    }
    const partLines = request.partLines;
    const parts = [];
    let lines = 0;
    for (;;) {
      const part = wendle.batchNext(partLines);
      if (part === '') {
        break;
      }
      parts.push(part);
      lines += part.split('\n').length - 1;
      scope.postMessage({ type: 'batch-progress', bytes: wendle.batchBytesRead(),
        total: request.bytes.byteLength, lines });
    }
    wendle.batchClose();
    wendle.module.FS.unlink(path);
    scope.postMessage({ type: 'batch-done', text: parts.join(''),
      seconds: (Date.now() - started) / 1000 });
  }

  scope.onmessage = (event) => {
    const request = event.data;
    ready.then((wendle) => {
      if (request.type === 'prove') {
        prove(wendle, request);
      } else if (request.type === 'batch') {
        batch(wendle, request);
      }
    });
  };
  ready.then(() => scope.postMessage({ type: 'ready' }));
}
