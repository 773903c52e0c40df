// The page: the board and its set-up controls kept in step with the FEN
// box, the analysis of every position set up (on the page's thread: it
// takes milliseconds), and the proof-game search and batch runs in
// workers, each stopped by ending its worker.
'use strict';

(() => {
  const glyphs = { k: '\u265A', q: '\u265B', r: '\u265C', b: '\u265D', n: '\u265E', p: '\u265F' };
  const names = { k: 'king', q: 'queen', r: 'rook', b: 'bishop', n: 'knight', p: 'pawn' };
  const $ = (id) => document.getElementById(id);
  // The bits of a request's flags (src/web/web_entry.hpp).
  const flags = { json: 1, explain: 2, prove: 4 };

  const state = {
    position: wendlePosition.fromFen(wendlePosition.startFen),
    tool: 'inspect',
    inspected: -1, // the square of the pawn whose origins are marked
    analysis: null, // {json, sections} of the position set up
    game: null, // {fen, movetext, plies: [{fen, san}]}
    ply: 0,
    viewingGame: false,
  };

  // The module's script, evaluated here and again in each worker.
  const moduleFactory = () => new Function(`${wendleModuleSource}\nreturn createWendle;`)();
  let wendle = null;

  function manText(man) {
    if (man === '') {
      return 'empty';
    }
    const white = man === man.toUpperCase();
    return `${white ? 'white' : 'black'} ${names[man.toLowerCase()]}`;
  }

  function glyphOf(man) {
    // The text presentation selector keeps the pawn from turning into an
    // emoji where a font offers one.
    return `${glyphs[man.toLowerCase()]}\uFE0E`;
  }

  // --- the board -------------------------------------------------------

  const board = $('board');
  const squares = [];
  for (let index = 0; index < 64; index += 1) {
    const square = document.createElement('button');
    square.type = 'button';
    const file = index % 8;
    const rank = Math.floor(index / 8);
    square.className = `square ${(file + rank) % 2 === 0 ? 'light' : 'dark'}`;
    square.dataset.square = wendlePosition.squareName(index);
    square.dataset.index = String(index);
    square.setAttribute('role', 'gridcell');
    if (file === 0) {
      square.dataset.rank = String(8 - rank);
    }
    if (rank === 7) {
      square.dataset.file = 'abcdefgh'[file];
    }
    board.appendChild(square);
    squares.push(square);
  }

  const palette = $('palette');
  const tools = [
    { id: 'inspect', label: 'Inspect: click a pawn to mark its origins', text: 'Inspect' },
    ...'KQRBNP'.split('').map((man) => ({ id: man, label: `Place a ${manText(man)}`, text: glyphOf(man), man })),
    ...'kqrbnp'.split('').map((man) => ({ id: man, label: `Place a ${manText(man)}`, text: glyphOf(man), man })),
    { id: 'erase', label: 'Remove men', text: 'Remove' },
  ];
  for (const tool of tools) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = `tool ${tool.man ? (tool.man === tool.man.toUpperCase() ? 'white-man' : 'black-man') : 'word'}`;
    button.dataset.tool = tool.id;
    button.setAttribute('aria-label', tool.label);
    button.title = tool.label;
    button.textContent = tool.text;
    palette.appendChild(button);
  }

  function shownPosition() {
    return state.viewingGame ? wendlePosition.fromFen(state.game.plies[state.ply].fen) : state.position;
  }

  // The squares a pawn may have started on: its origin files on its
  // side's second rank, as the analysis gives them.
  function originSquares() {
    if (state.viewingGame || state.inspected < 0 || !state.analysis || !state.analysis.json.white) {
      return new Set();
    }
    const man = state.position.board[state.inspected];
    const side = man === 'P' ? 'white' : 'black';
    const files = state.analysis.json[side].origins[wendlePosition.squareName(state.inspected)] || '';
    return new Set(files.split('').map((file) => file + (side === 'white' ? '2' : '7')));
  }

  function movedSquares() {
    if (!state.viewingGame || state.ply === 0) {
      return new Set();
    }
    const before = wendlePosition.fromFen(state.game.plies[state.ply - 1].fen).board;
    const after = wendlePosition.fromFen(state.game.plies[state.ply].fen).board;
    const moved = new Set();
    for (let index = 0; index < 64; index += 1) {
      if (before[index] !== after[index]) {
        moved.add(index);
      }
    }
    return moved;
  }

  function renderBoard() {
    const shown = shownPosition();
    const origins = originSquares();
    const moved = movedSquares();
    squares.forEach((square, index) => {
      const man = shown.board[index];
      square.textContent = man === '' ? '' : glyphOf(man);
      square.classList.toggle('white-man', man !== '' && man === man.toUpperCase());
      square.classList.toggle('black-man', man !== '' && man !== man.toUpperCase());
      square.classList.toggle('origin', origins.has(square.dataset.square));
      square.classList.toggle('inspected', !state.viewingGame && index === state.inspected);
      square.classList.toggle('moved', moved.has(index));
      square.setAttribute('aria-label', `${square.dataset.square}, ${manText(man)}`);
    });
    board.classList.toggle('viewing-game', state.viewingGame);
    $('game-banner').hidden = !state.viewingGame;
    for (const button of palette.children) {
      button.setAttribute('aria-pressed', String(button.dataset.tool === state.tool));
    }
  }

  // --- set-up controls and the FEN box ----------------------------------

  function renderControls(fromFenBox) {
    const position = state.position;
    for (const radio of document.querySelectorAll('input[name=side]')) {
      radio.checked = radio.value === position.side;
    }
    for (const box of document.querySelectorAll('input[name=castling]')) {
      box.checked = position.castling.includes(box.value);
    }
    const select = $('en-passant');
    const choices = wendlePosition.enPassantChoices(position);
    if (position.enPassant !== '-' && !choices.includes(position.enPassant)) {
      choices.push(position.enPassant);
    }
    select.replaceChildren(...['-', ...choices].map((value) => {
      const option = document.createElement('option');
      option.value = value;
      option.textContent = value === '-' ? 'none' : value;
      return option;
    }));
    select.value = position.enPassant;
    if (!fromFenBox) {
      $('fen').value = wendlePosition.toFen(position);
      $('fen').classList.remove('invalid');
      $('fen-message').textContent = '';
    }
  }

  // A change to the position set up: the board, the controls, the FEN box
  // (unless the change came from it) and the analysis follow.
  function changed(fromFenBox = false) {
    const choices = wendlePosition.enPassantChoices(state.position);
    if (state.position.enPassant !== '-' && !choices.includes(state.position.enPassant) && !fromFenBox) {
      state.position.enPassant = '-';
    }
    const man = state.position.board[state.inspected];
    if (man !== 'P' && man !== 'p') {
      state.inspected = -1;
    }
    if (state.game && state.game.fen !== wendlePosition.toFen(state.position)) {
      clearGame();
    }
    if (proveWorker && !$('prove-stop').disabled) {
      stopProof('Stopped: the position changed.');
    }
    renderControls(fromFenBox);
    analyse(fromFenBox ? $('fen').value : wendlePosition.toFen(state.position));
    renderBoard();
  }

  function leaveGame() {
    if (state.viewingGame) {
      state.viewingGame = false;
      renderBoard();
    }
  }

  function edit(index, man) {
    leaveGame();
    state.position.board[index] = man;
    changed();
  }

  function clickSquare(index) {
    leaveGame();
    const man = state.position.board[index];
    if (state.tool === 'inspect') {
      state.inspected = (man === 'P' || man === 'p') && state.inspected !== index ? index : -1;
      renderBoard();
      if (state.inspected >= 0) {
        $('origins-box').open = true;
      }
      return;
    }
    if (state.tool === 'erase') {
      edit(index, '');
      return;
    }
    edit(index, man === state.tool ? '' : state.tool);
  }

  // Clicks and drags, by pointer events, which mice, pens and touch all
  // give; a press that does not move is a click.
  let drag = null;
  const ghost = document.createElement('div');
  ghost.className = 'ghost';
  ghost.hidden = true;
  document.body.appendChild(ghost);

  function startDrag(event, source, man) {
    if (event.button !== 0) {
      return;
    }
    drag = { source, man, x: event.clientX, y: event.clientY, moved: false };
  }

  board.addEventListener('pointerdown', (event) => {
    const square = event.target.closest('.square');
    if (square) {
      const index = Number(square.dataset.index);
      startDrag(event, { square: index }, state.viewingGame ? '' : state.position.board[index]);
    }
  });
  palette.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('.tool');
    if (button) {
      const tool = tools.find((entry) => entry.id === button.dataset.tool);
      startDrag(event, { tool: tool.id }, tool.man || '');
    }
  });
  window.addEventListener('pointermove', (event) => {
    if (!drag) {
      return;
    }
    if (!drag.moved && Math.hypot(event.clientX - drag.x, event.clientY - drag.y) > 5 && drag.man !== '') {
      drag.moved = true;
      ghost.textContent = glyphOf(drag.man);
      ghost.className = `ghost ${drag.man === drag.man.toUpperCase() ? 'white-man' : 'black-man'}`;
      ghost.style.fontSize = getComputedStyle(squares[0]).fontSize;
      ghost.hidden = false;
    }
    if (drag.moved) {
      ghost.style.left = `${event.clientX}px`;
      ghost.style.top = `${event.clientY}px`;
      event.preventDefault();
    }
  });
  window.addEventListener('pointerup', (event) => {
    if (!drag) {
      return;
    }
    const { source, man, moved } = drag;
    drag = null;
    ghost.hidden = true;
    if (!moved) {
      if (source.square !== undefined && event.target.closest('.square')) {
        clickSquare(source.square);
      } else if (source.tool !== undefined) {
        state.tool = source.tool;
        renderBoard();
      }
      return;
    }
    const under = document.elementFromPoint(event.clientX, event.clientY);
    const target = under ? under.closest('.square') : null;
    leaveGame();
    if (source.square !== undefined) {
      state.position.board[source.square] = '';
    }
    if (target) {
      state.position.board[Number(target.dataset.index)] = man;
    }
    changed();
  });
  // Keyboard presses of the buttons (a pointer's click was handled above).
  board.addEventListener('click', (event) => {
    const square = event.target.closest('.square');
    if (square && event.detail === 0) {
      clickSquare(Number(square.dataset.index));
    }
  });
  palette.addEventListener('click', (event) => {
    const button = event.target.closest('.tool');
    if (button && event.detail === 0) {
      state.tool = button.dataset.tool;
      renderBoard();
    }
  });

  for (const radio of document.querySelectorAll('input[name=side]')) {
    radio.addEventListener('change', () => {
      leaveGame();
      state.position.side = radio.value;
      state.position.enPassant = '-';
      changed();
    });
  }
  for (const box of document.querySelectorAll('input[name=castling]')) {
    box.addEventListener('change', () => {
      leaveGame();
      const rights = new Set(state.position.castling.split(''));
      if (box.checked) {
        rights.add(box.value);
      } else {
        rights.delete(box.value);
      }
      state.position.castling = 'KQkq'.split('').filter((right) => rights.has(right)).join('');
      changed();
    });
  }
  $('en-passant').addEventListener('change', (event) => {
    leaveGame();
    state.position.enPassant = event.target.value;
    changed();
  });
  $('start-position').addEventListener('click', () => {
    leaveGame();
    state.position = wendlePosition.fromFen(wendlePosition.startFen);
    changed();
  });
  $('clear-board').addEventListener('click', () => {
    leaveGame();
    state.position = wendlePosition.empty();
    changed();
  });
  $('fen').addEventListener('input', (event) => {
    leaveGame();
    const read = wendlePosition.fromFen(event.target.value);
    if (read) {
      state.position = read;
    }
    changed(true);
  });
  $('leave-game').addEventListener('click', leaveGame);

  // --- the analysis ----------------------------------------------------

  // The text report's parts, split at its blank lines: the verdict and its
  // reasons first, then one part a heading ("capture sequence", ...).
  function reportSections(text) {
    const parts = text.split('\n\n').map((part) => part.split('\n').filter((line) => line !== ''));
    const sections = { verdict: parts[0] || [] };
    for (const part of parts.slice(1)) {
      if (part.length > 0) {
        sections[part[0].replace(/ \(.*\)$/, '').replace(/:.*$/, '')] = part.slice(1);
      }
    }
    return sections;
  }

  function listInto(id, lines) {
    $(id).replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line.trim();
      return item;
    }));
  }

  const figureRows = [
    ['pawns', 'Pawns'],
    ['men', 'Men'],
    ['opponent_missing', "Opponent's men missing"],
    ['pawn_captures', 'Pawn captures, at least'],
    ['promotions', 'Promotions, at least'],
  ];

  function verdictOf(json) {
    if (state.game && state.game.legal) {
      return ['legal', 'Legal: the proof game below reaches it'];
    }
    if (json.impossible) {
      return ['impossible', 'Impossible'];
    }
    if (json.undecided && json.undecided.length > 0) {
      return ['undecided', 'Possible? Not decided'];
    }
    return ['possible', 'Possible: no contradiction found'];
  }

  function renderAnalysis() {
    const { json, sections, error } = state.analysis;
    const verdict = $('verdict');
    const box = document.querySelector('.verdict-panel');
    const short = $('verdict-short');
    if (error) {
      short.textContent = 'Not a position';
      short.dataset.verdict = 'error';
      verdict.textContent = 'Not a position';
      verdict.dataset.verdict = 'error';
      box.dataset.verdict = 'error';
      listInto('reasons', [error]);
      $('figures').hidden = true;
      for (const id of ['origins-box', 'captures-box', 'blocked-box', 'last-moves-box']) {
        $(id).hidden = true;
      }
      return;
    }
    const [kind, words] = verdictOf(json);
    short.textContent = `Verdict: ${words}`;
    short.dataset.verdict = kind;
    verdict.textContent = words;
    verdict.dataset.verdict = kind;
    box.dataset.verdict = kind;
    // The reasons in the report's words, with their figures.
    listInto('reasons', sections.verdict.slice(1).map((line) => line.replace(/^undecided: /, 'not decided: ')));
    const body = $('figures').tBodies[0];
    body.replaceChildren(...figureRows.map(([key, label]) => {
      const row = document.createElement('tr');
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = label;
      row.appendChild(head);
      for (const side of ['white', 'black']) {
        const cell = document.createElement('td');
        cell.textContent = String(json[side][key]);
        row.appendChild(cell);
      }
      return row;
    }));
    $('figures').hidden = false;
    const origins = [];
    for (const [side, letter] of [['white', 'P'], ['black', 'p']]) {
      for (const [square, files] of Object.entries(json[side].origins)) {
        origins.push(`${letter}${square}: from ${files.split('').join(', ')}`);
      }
    }
    listInto('origins', origins);
    $('origins-box').hidden = origins.length === 0;
    const captures = sections['capture sequence'] || [];
    listInto('captures', captures);
    $('captures-box').hidden = captures.length === 0;
    const blocked = sections['blocked squares'] || [];
    $('blocked').textContent = blocked.join(' ').trim();
    $('blocked-box').hidden = blocked.length === 0;
    const lastMoves = sections['last moves'] || [];
    listInto('last-moves', lastMoves);
    $('last-moves-box').hidden = lastMoves.length === 0;
  }

  function analyse(fen) {
    if (!wendle) {
      return;
    }
    const json = JSON.parse(wendle.report(fen, flags.json, '', ''));
    if (json.error) {
      state.analysis = { error: json.error };
      $('fen').classList.add('invalid');
      $('fen-message').textContent = json.error;
    } else {
      state.analysis = { json, sections: reportSections(wendle.report(fen, flags.explain, '', '')) };
      $('fen').classList.remove('invalid');
      $('fen-message').textContent = '';
    }
    renderAnalysis();
    $('prove').disabled = Boolean(json.error);
  }

  // --- workers ---------------------------------------------------------

  function makeWorker(onMessage) {
    const source = `${wendleModuleSource}\n(${wendleWorkerMain.toString()})(self, createWendle);\n`;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    const worker = new Worker(url);
    URL.revokeObjectURL(url);
    worker.onmessage = (event) => onMessage(event.data);
    return worker;
  }

  function seconds(since) {
    return `${((Date.now() - since) / 1000).toFixed(1)} s`;
  }

  // --- the proof game --------------------------------------------------

  let proveWorker = null;
  let proveTimer = 0;
  let proveStarted = 0;

  function clearGame() {
    state.game = null;
    state.viewingGame = false;
    $('game').hidden = true;
    $('prove-status').textContent = '';
  }

  function proveBusy(busy) {
    $('prove').disabled = busy;
    $('prove-stop').disabled = !busy;
    $('prove-progress').hidden = !busy;
    clearInterval(proveTimer);
    if (busy) {
      proveTimer = setInterval(() => {
        $('prove-status').textContent = `Searching… ${seconds(proveStarted)}`;
      }, 200);
    }
  }

  function proved(message, fen) {
    proveBusy(false);
    const lines = message.text.split('\n');
    const line = lines.find((entry) => entry.startsWith('proof game: '));
    const took = `${message.seconds.toFixed(1)} s`;
    if (message.text.startsWith('error: ')) {
      $('prove-status').textContent = message.text.slice(7).trim();
      return;
    }
    if (!line) {
      $('prove-status').textContent = 'The position is impossible: no game reaches it.';
      return;
    }
    const movetext = line.slice('proof game: '.length);
    if (movetext.startsWith('none found')) {
      $('prove-status').textContent = `No proof game: ${movetext.slice('none found: '.length)} (${took}).`;
      return;
    }
    const plies = wendle.gamePositions(movetext).split('\n').filter((entry) => entry !== '').map((entry) => {
      const [positionFen, san] = entry.split('\t');
      return { fen: positionFen, san };
    });
    state.game = { fen, movetext, plies, legal: true };
    state.ply = plies.length - 1;
    state.viewingGame = true;
    $('game').hidden = false;
    $('movetext').value = movetext;
    const count = plies.length - 1;
    $('prove-status').textContent = `Legal: a game of ${count} ${count === 1 ? 'ply' : 'plies'} reaches it (found in ${took}).`;
    renderAnalysis();
    renderGame();
  }

  function renderGame() {
    const { plies } = state.game;
    const last = plies.length - 1;
    const ply = state.ply;
    let text = `Start position (ply 0 of ${last})`;
    if (ply > 0) {
      const number = Math.ceil(ply / 2);
      const move = ply % 2 === 1 ? `${number}. ${plies[ply].san}` : `${number}… ${plies[ply].san}`;
      text = `Ply ${ply} of ${last}: ${move}`;
    }
    $('game-ply').textContent = text;
    $('game-banner-text').textContent = `Proof game: ${text}`;
    $('game-fen').value = plies[ply].fen;
    $('game-first').disabled = ply === 0;
    $('game-back').disabled = ply === 0;
    $('game-forward').disabled = ply === last;
    $('game-last').disabled = ply === last;
    renderBoard();
  }

  function step(to) {
    if (!state.game) {
      return;
    }
    state.ply = Math.max(0, Math.min(state.game.plies.length - 1, to));
    state.viewingGame = true;
    renderGame();
  }

  $('game-first').addEventListener('click', () => step(0));
  $('game-back').addEventListener('click', () => step(state.ply - 1));
  $('game-forward').addEventListener('click', () => step(state.ply + 1));
  $('game-last').addEventListener('click', () => step(Infinity));
  for (const button of document.querySelectorAll('.banner-steps [data-step]')) {
    button.addEventListener('click', () => step(state.ply + (button.dataset.step === 'forward' ? 1 : -1)));
  }
  $('copy-movetext').addEventListener('click', () => {
    const text = $('movetext').value;
    const done = () => { $('prove-status').textContent = 'Movetext copied.'; };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(done, () => { $('movetext').select(); });
    } else {
      $('movetext').select();
      document.execCommand('copy');
      done();
    }
  });

  $('prove').addEventListener('click', () => {
    const fen = wendlePosition.toFen(state.position);
    clearGame();
    if (!proveWorker) {
      proveWorker = makeWorker((message) => {
        if (message.type === 'proved') {
          proved(message, fen);
        }
      });
    }
    proveStarted = Date.now();
    proveBusy(true);
    $('prove-status').textContent = 'Searching…';
    proveWorker.postMessage({ type: 'prove', fen: $('fen').value, flags: flags.prove, limit: $('proof-limit').value.trim() });
  });
  function stopProof(words) {
    if (proveWorker) {
      proveWorker.terminate();
      proveWorker = null;
    }
    proveBusy(false);
    $('prove-status').textContent = words;
  }
  $('prove-stop').addEventListener('click', () => stopProof(`Stopped after ${seconds(proveStarted)}.`));

  // --- batch -----------------------------------------------------------

  let batchFile = null;
  let batchWorker = null;
  let batchStarted = 0;
  let batchUrl = '';

  function chooseFile(file) {
    if (!file) {
      return;
    }
    file.arrayBuffer().then((bytes) => {
      batchFile = { name: file.name, bytes };
      $('batch-file-name').textContent = `${file.name}: ${bytes.byteLength.toLocaleString('en')} bytes`;
      $('batch-run').disabled = false;
      $('batch-status').textContent = '';
    });
  }

  $('batch-file').addEventListener('change', (event) => chooseFile(event.target.files[0]));
  const dropZone = $('drop-zone');
  dropZone.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('over');
  });
  dropZone.addEventListener('dragleave', () => dropZone.classList.remove('over'));
  dropZone.addEventListener('drop', (event) => {
    event.preventDefault();
    dropZone.classList.remove('over');
    chooseFile(event.dataTransfer.files[0]);
  });

  function batchBusy(busy) {
    $('batch-run').disabled = busy || !batchFile;
    $('batch-stop').disabled = !busy;
  }

  function batchMessage(message) {
    if (message.type === 'batch-progress') {
      $('batch-progress').value = message.total > 0 ? message.bytes / message.total : 1;
      $('batch-status').textContent = `${message.lines.toLocaleString('en')} lines written, ${seconds(batchStarted)}`;
    } else if (message.type === 'batch-error') {
      batchBusy(false);
      $('batch-status').textContent = message.message;
    } else if (message.type === 'batch-done') {
      batchBusy(false);
      $('batch-progress').value = 1;
      const json = $('batch-format').value === 'json';
      const blob = new Blob([message.text], { type: json ? 'application/x-ndjson' : 'text/tab-separated-values' });
      if (batchUrl) {
        URL.revokeObjectURL(batchUrl);
      }
      batchUrl = URL.createObjectURL(blob);
      const link = $('batch-download');
      link.href = batchUrl;
      link.download = `${batchFile.name.replace(/\.[^.]*$/, '')}.wendle.${json ? 'jsonl' : 'tsv'}`;
      link.textContent = `Download ${link.download}`;
      link.hidden = false;
      const lines = message.text.split('\n').length - 1;
      $('batch-status').textContent = `Done: ${lines.toLocaleString('en')} lines in ${message.seconds.toFixed(1)} s.`;
    }
  }

  $('batch-run').addEventListener('click', () => {
    if (!batchFile) {
      return;
    }
    if (!batchWorker) {
      batchWorker = makeWorker(batchMessage);
    }
    batchStarted = Date.now();
    $('batch-download').hidden = true;
    $('batch-progress').value = 0;
    $('batch-status').textContent = 'Starting…';
    batchBusy(true);
    batchWorker.postMessage({
      type: 'batch',
      bytes: batchFile.bytes.slice(0),
      flags: ($('batch-format').value === 'json' ? flags.json : 0) | ($('batch-prove').checked ? flags.prove : 0),
      limit: $('batch-prove').checked ? $('proof-limit').value.trim() : '',
      // Lines a part: few enough that progress moves every few tenths of a
      // second with proof games, enough that a plain run is not slowed.
      partLines: $('batch-prove').checked ? 1 : 200,
    });
  });
  $('batch-stop').addEventListener('click', () => {
    if (batchWorker) {
      batchWorker.terminate();
      batchWorker = null;
    }
    batchBusy(false);
    $('batch-status').textContent = `Stopped after ${seconds(batchStarted)}.`;
  });

  // --- start -----------------------------------------------------------

  const fromHash = decodeURIComponent(location.hash.replace(/^#fen=/, ''));
  if (location.hash.startsWith('#fen=') && wendlePosition.fromFen(fromHash)) {
    state.position = wendlePosition.fromFen(fromHash);
  }
  renderControls(false);
  renderBoard();
  moduleFactory()().then((module) => {
    wendle = {
      report: module.cwrap('wendle_report', 'string', ['string', 'number', 'string', 'string']),
      gamePositions: module.cwrap('wendle_game_positions', 'string', ['string']),
    };
    changed();
    document.body.dataset.firstVerdictMs = String(Math.round(performance.now()));
  });
})();
