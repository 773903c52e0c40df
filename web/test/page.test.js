// The page in headless Chromium, served from 127.0.0.1: setting up a
// position on the board, the verdicts, a proof game played through to its
// target, a batch file byte for byte against the native program, and the
// page opened from file://. Screenshots of each state, at a desktop's and
// a phone's width, go to test/screenshots/.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { Chess } = require('chess.js');
const { serve } = require('../tools/serve.js');

const web = path.resolve(__dirname, '..');
const program = process.env.WENDLE_PROGRAM || path.resolve(web, '..', 'build', 'wendle');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const shots = path.join(__dirname, 'screenshots');
const uniform = path.join(__dirname, 'uniform1k.fen');

let server;
let browser;
let base;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--allow-file-access-from-files'],
  });
});

after(async () => {
  await browser.close();
  server.close();
});

const widths = [
  { name: 'desktop', viewport: { width: 1280, height: 900 } },
  // Not emulated as a mobile device, which would reload the page and lose
  // its state: the layout follows the width alone.
  { name: 'phone', viewport: { width: 390, height: 844 } },
];

async function openPage(url = base) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  await page.setViewport(widths[0].viewport);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.firstVerdictMs);
  page.errors = errors;
  return page;
}

async function screenshots(page, name) {
  for (const width of widths) {
    await page.setViewport(width.viewport);
    await page.screenshot({ path: path.join(shots, `${name}-${width.name}.png`), fullPage: true });
  }
  await page.setViewport(widths[0].viewport);
}

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);
const value = (page, selector) => page.$eval(selector, (element) => element.value);

async function typeFen(page, fen) {
  await page.$eval('#fen', (element) => { element.value = ''; });
  await page.type('#fen', fen);
}

// What the program writes for a batch; its status is 1 when a line was not
// a FEN, which some inputs here hold on purpose.
function nativeBatch(args) {
  const run = spawnSync(program, ['--batch', ...args], { maxBuffer: 1 << 26 });
  assert.ok(run.status === 0 || run.status === 1, `${program}: status ${run.status}`);
  return run.stdout.toString('utf8');
}

function fourFields(fen) {
  return fen.trim().split(/\s+/).slice(0, 4).join(' ');
}

test('a position set up by clicks and drags is the FEN in the box', async () => {
  const page = await openPage();
  await page.click('#clear-board');
  assert.equal(await value(page, '#fen'), '8/8/8/8/8/8/8/8 w - - 0 1');
  // Each step and the FEN it leaves.
  const steps = [
    { tool: 'K', squares: ['e1'], fen: '8/8/8/8/8/8/8/4K3 w - - 0 1' },
    { tool: 'k', squares: ['e8'], fen: '4k3/8/8/8/8/8/8/4K3 w - - 0 1' },
    { tool: 'R', squares: ['a1', 'h1'], fen: '4k3/8/8/8/8/8/8/R3K2R w - - 0 1' },
    { tool: 'P', squares: ['d5'], fen: '4k3/8/8/3P4/8/8/8/R3K2R w - - 0 1' },
    { tool: 'p', squares: ['e5', 'c7'], fen: '4k3/2p5/8/3Pp3/8/8/8/R3K2R w - - 0 1' },
    // The same man again on its square takes it off.
    { tool: 'p', squares: ['c7'], fen: '4k3/8/8/3Pp3/8/8/8/R3K2R w - - 0 1' },
    { tool: 'erase', squares: ['h1'], fen: '4k3/8/8/3Pp3/8/8/8/R3K3 w - - 0 1' },
  ];
  for (const step of steps) {
    await page.click(`.tool[data-tool="${step.tool}"]`);
    for (const square of step.squares) {
      await page.click(`.square[data-square="${square}"]`);
    }
    assert.equal(await value(page, '#fen'), step.fen, `after ${step.tool} on ${step.squares}`);
  }
  await page.click('input[name=castling][value=Q]');
  await page.select('#en-passant', 'e6');
  assert.equal(await value(page, '#fen'), '4k3/8/8/3Pp3/8/8/8/R3K3 w Q e6 0 1');
  // Black to move: no en-passant square is left for white's capture.
  await page.click('input[name=side][value=b]');
  assert.equal(await value(page, '#fen'), '4k3/8/8/3Pp3/8/8/8/R3K3 b Q - 0 1');
  await page.click('input[name=side][value=w]');

  // A drag moves a man; a drag off the board removes it.
  const centre = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const drag = async (from, to) => {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 4 });
    await page.mouse.move(to.x, to.y, { steps: 4 });
    await page.mouse.up();
  };
  await drag(await centre('[data-square="a1"]'), await centre('[data-square="a4"]'));
  assert.equal(await value(page, '#fen'), '4k3/8/8/3Pp3/R7/8/8/4K3 w Q - 0 1');
  const board = await (await page.$('#board')).boundingBox();
  await drag(await centre('[data-square="a4"]'), { x: board.x + board.width + 60, y: board.y + 10 });
  assert.equal(await value(page, '#fen'), '4k3/8/8/3Pp3/8/8/8/4K3 w Q - 0 1');
  // From the palette onto the board.
  await drag(await centre('.tool[data-tool="N"]'), await centre('[data-square="g1"]'));
  assert.equal(await value(page, '#fen'), '4k3/8/8/3Pp3/8/8/8/4K1N1 w Q - 0 1');
  // The rights the controls show follow the FEN box too.
  await typeFen(page, 'r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1');
  assert.equal(await page.$eval('[data-square="a8"]', (element) => element.getAttribute('aria-label')), 'a8, black rook');
  const checked = await page.$$eval('input[name=castling]', (boxes) => boxes.filter((box) => box.checked).map((box) => box.value).join(''));
  assert.equal(checked, 'Kq');
  assert.equal(await page.$eval('input[name=side][value=b]', (radio) => radio.checked), true);
  await screenshots(page, 'set-up');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Verdicts as the page states them, with the words of their reasons.
const verdictCases = [
  {
    name: 'impossible',
    fen: 'rnbqkbnr/pppppppp/8/8/8/P7/P1PPPPPP/RNBQKBNR w KQkq - 0 1',
    verdict: 'impossible',
    reason: 'pawn-captures: white pawns need at least 1 capture, but black has no man missing',
    figure: ['Pawn captures, at least', '1', '0'],
  },
  {
    name: 'possible',
    fen: '8/8/8/8/8/P7/P7/K6k w - - 0 1',
    verdict: 'possible',
    capture: '21. white pawn b takes a dark-squared bishop on a;  a: PP  b: -',
    figure: ["Opponent's men missing", '15', '13'],
  },
  {
    name: 'five-reasons',
    fen: 'KK1k4/8/8/8/8/8/PPPPPPPP/QQp5 w Q e6 0 1',
    verdict: 'impossible',
    reason: 'kings: white has 2 kings, black has 1; each side has exactly one',
    figure: ['Men', '12', '2'],
  },
  {
    name: 'not-a-position',
    fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1',
    verdict: 'error',
    reason: 'FEN placement field: 7 ranks, not 8',
  },
];

test('the verdicts of an impossible and a possible position, with reasons', async () => {
  const page = await openPage();
  for (const entry of verdictCases) {
    await typeFen(page, entry.fen);
    await page.waitForFunction((kind) => document.querySelector('#verdict').dataset.verdict === kind, {}, entry.verdict);
    const reasons = await page.$$eval('#reasons li', (items) => items.map((item) => item.textContent));
    if (entry.reason) {
      assert.ok(reasons.includes(entry.reason), `${entry.name}: ${reasons}`);
    }
    if (entry.capture) {
      const steps = await page.$$eval('#captures li', (items) => items.map((item) => item.textContent));
      assert.ok(steps.includes(entry.capture), `${entry.name}: ${steps}`);
    }
    if (entry.figure) {
      const rows = await page.$$eval('#figures tbody tr', (trs) => trs.map((tr) => Array.from(tr.children, (cell) => cell.textContent)));
      assert.ok(rows.some((row) => row.join('|') === entry.figure.join('|')), `${entry.name}: ${JSON.stringify(rows)}`);
    }
    await screenshots(page, `verdict-${entry.name}`);
  }
  // A pawn's origins marked on the board: Pa3 came from b2 by a capture.
  await typeFen(page, '8/8/8/8/8/P7/P7/K6k w - - 0 1');
  await page.click('.tool[data-tool="inspect"]');
  await page.click('[data-square="a3"]');
  const marked = await page.$$eval('.square.origin', (squares) => squares.map((square) => square.dataset.square));
  assert.deepEqual(marked, ['b2']);
  await screenshots(page, 'pawn-origins');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a proof game is found in the worker and played through to the target', async () => {
  const target = 'b3r3/q1K3k1/1nn1BNP1/rNR4n/6B1/1BQpP1Q1/qq1Pb2N/4N2r w - - 0 1';
  const page = await openPage(`${base}#fen=${encodeURIComponent(target)}`);
  await page.click('#prove');
  await page.waitForFunction(() => !document.querySelector('#game').hidden, { timeout: 120000 });
  assert.equal(await page.$eval('#verdict', (element) => element.dataset.verdict), 'legal');
  const movetext = await value(page, '#movetext');
  // chess.js replays the movetext on its own and ends on the target.
  const replay = new Chess();
  for (const word of movetext.split(/\s+/).filter((entry) => !/^\d+\.$/.test(entry))) {
    replay.move(word);
  }
  assert.equal(fourFields(replay.fen()), fourFields(target));
  const plies = replay.history().length;

  await page.click('#game-first');
  assert.equal(await value(page, '#game-fen'), 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1');
  await page.click('#game-forward');
  await page.click('#game-forward');
  await page.click('#game-back');
  assert.match(await text(page, '#game-ply'), new RegExp(`^Ply 1 of ${plies}: 1\\. `));
  await screenshots(page, 'proof-game-start');
  let steps = 1;
  while (!(await page.$eval('#game-forward', (button) => button.disabled))) {
    await page.click('#game-forward');
    steps += 1;
    // Every position shown is the one chess.js reaches after as many plies.
    if (steps % 25 === 0) {
      const check = new Chess();
      replay.history().slice(0, steps).forEach((san) => check.move(san));
      assert.equal(fourFields(await value(page, '#game-fen')), fourFields(check.fen()), `ply ${steps}`);
    }
  }
  assert.equal(steps, plies);
  const shown = await value(page, '#game-fen');
  assert.equal(fourFields(shown), fourFields(target));
  const board = await page.$$eval('.square', (squares) => squares.map((square) => square.getAttribute('aria-label')));
  const targetBoard = await page.evaluate((fen) => {
    const position = wendlePosition.fromFen(fen);
    return position.board.map((man, index) => wendlePosition.squareName(index) + man);
  }, target);
  assert.equal(board.length, 64);
  assert.equal(targetBoard.filter((entry) => entry.length > 2).length,
    board.filter((label) => !label.endsWith('empty')).length);
  await screenshots(page, 'proof-game-end');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the search stops at the stop button, the page responsive meanwhile', async () => {
  // A position the search does not settle within seconds.
  const page = await openPage(`${base}#fen=${encodeURIComponent('r1bqkbnr/pppppppp/n7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 1 2')}`);
  await page.$eval('#proof-limit', (element) => { element.value = '1000000000000'; });
  await page.click('#prove');
  await page.waitForFunction(() => /Searching… [1-9]/.test(document.querySelector('#prove-status').textContent), { timeout: 10000 });
  // The page's own work goes on while the worker searches: its timer
  // moves the status on, and a section opens at a click.
  const before = await text(page, '#prove-status');
  await page.click('#last-moves-box summary');
  assert.equal(await page.$eval('#last-moves-box', (box) => box.open), true);
  await page.waitForFunction((shown) => document.querySelector('#prove-status').textContent !== shown, { timeout: 2000 }, before);
  await screenshots(page, 'proof-searching');
  await page.click('#prove-stop');
  assert.match(await text(page, '#prove-status'), /^Stopped after /);
  assert.equal(await page.$eval('#prove', (button) => button.disabled), false);
  assert.equal(await page.$eval('#prove-progress', (bar) => bar.hidden), true);
  // A change to the position stops a search for the one it no longer is.
  await page.click('#prove');
  await page.click('.tool[data-tool="P"]');
  await page.click('[data-square="e4"]');
  assert.match(await text(page, '#prove-status'), /^Stopped: the position changed/);
  assert.equal(await page.$eval('#prove-stop', (button) => button.disabled), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The batch box's output is the native program's, byte for byte.
const batchCases = [
  { format: 'tsv', options: [] },
  { format: 'json', options: ['--format=json'] },
];

test('a 1,000-line batch gives the bytes the command line writes', async () => {
  const page = await openPage();
  const input = await page.$('#batch-file');
  await input.uploadFile(uniform);
  await page.waitForFunction(() => !document.querySelector('#batch-run').disabled);
  for (const entry of batchCases) {
    const expected = nativeBatch([...entry.options, uniform]);
    await page.select('#batch-format', entry.format);
    await page.click('#batch-run');
    await page.waitForFunction(() => /^Done/.test(document.querySelector('#batch-status').textContent), { timeout: 120000 });
    const got = await page.$eval('#batch-download', (link) => fetch(link.href).then((response) => response.text()));
    assert.equal(got.length, expected.length, entry.format);
    assert.ok(got === expected, `${entry.format}: the page's output differs from wendle --batch`);
    assert.equal(await page.$eval('#batch-progress', (bar) => bar.value), 1);
    assert.equal(await page.$eval('#batch-download', (link) => link.download), `uniform1k.wendle.${entry.format === 'json' ? 'jsonl' : 'tsv'}`);
    await screenshots(page, `batch-${entry.format}`);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a batch with proof games takes the limit given, as --prove --proof-limit does', async () => {
  // A game found, an impossible line, one the limit stops, an error line.
  const lines = [
    'rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3',
    'rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w',
    '4k3/8/8/8/8/8/8/4K3 w - -',
    '8/8',
  ];
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'wendle-page-')), 'proofs.fen');
  fs.writeFileSync(file, `${lines.join('\n')}\n`);
  const page = await openPage();
  await (await page.$('#batch-file')).uploadFile(file);
  await page.waitForFunction(() => !document.querySelector('#batch-run').disabled);
  await page.$eval('#proof-limit', (element) => { element.value = '3000'; });
  await page.click('#batch-prove');
  for (const entry of batchCases) {
    const expected = nativeBatch([...entry.options, '--prove', '--proof-limit=3000', file]);
    await page.select('#batch-format', entry.format);
    await page.click('#batch-run');
    await page.waitForFunction(() => /^Done/.test(document.querySelector('#batch-status').textContent), { timeout: 60000 });
    const got = await page.$eval('#batch-download', (link) => fetch(link.href).then((response) => response.text()));
    assert.equal(got, expected, entry.format);
  }
  fs.rmSync(path.dirname(file), { recursive: true });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the page works opened from file://, its worker too', async () => {
  const page = await openPage(`file://${path.join(web, 'index.html')}#fen=${encodeURIComponent('rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3')}`);
  assert.equal(await page.$eval('#verdict', (element) => element.dataset.verdict), 'possible');
  await page.click('#prove');
  await page.waitForFunction(() => !document.querySelector('#game').hidden, { timeout: 60000 });
  assert.equal(await value(page, '#movetext'), '1. f3 e5 2. g4 Qh4#');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the first verdict comes within a second of loading', async () => {
  const page = await openPage();
  const took = Number(await page.evaluate(() => document.body.dataset.firstVerdictMs));
  console.log(`# first verdict ${took} ms after the page's start`);
  assert.ok(took < 1000, `${took} ms`);
  await page.close();
});
