// Builds what the page needs: the WebAssembly module with emscripten
// (build-wasm/ at the top of the tree) and its script wrapped as
// wendle-module.js beside the page. With --with-program, for the tests,
// also the native program they compare the page's batch output with
// (build/wendle), unless WENDLE_PROGRAM names one.
//   node tools/build.js [--with-program]
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const web = path.resolve(__dirname, '..');
const root = path.resolve(web, '..');
const jobs = process.env.WENDLE_BUILD_JOBS || '4';

function run(command, args, extraEnv = {}) {
  console.log(`build: ${command} ${args.join(' ')}`);
  execFileSync(command, args, {
    cwd: root,
    stdio: ['ignore', 'inherit', 'inherit'],
    env: { ...process.env, ...extraEnv },
  });
}

// Debian's emscripten finds its acorn among the system's Node modules.
const emscriptenEnv = { NODE_PATH: '/usr/share/nodejs' };
const wasmBuild = path.join(root, 'build-wasm');
if (!fs.existsSync(path.join(wasmBuild, 'CMakeCache.txt'))) {
  run('emcmake', ['cmake', '-S', '.', '-B', 'build-wasm', '-DWENDLE_WASM=ON',
    '-DBUILD_TESTING=OFF', '-DCMAKE_BUILD_TYPE=Release'], emscriptenEnv);
}
run('cmake', ['--build', 'build-wasm', '-j', jobs], emscriptenEnv);

// The module's script as a string: the page evaluates it, and makes its
// worker from it, which a page opened from file:// could not do by URL.
const script = fs.readFileSync(path.join(wasmBuild, 'web', 'wendle.js'), 'utf8');
const wrapped = '// Made by tools/build.js from the WebAssembly build: do not edit.\n' +
  `var wendleModuleSource = ${JSON.stringify(script)};\n`;
const target = path.join(web, 'wendle-module.js');
if (!fs.existsSync(target) || fs.readFileSync(target, 'utf8') !== wrapped) {
  fs.writeFileSync(target, wrapped);
}

if (process.argv.includes('--with-program') && !process.env.WENDLE_PROGRAM) {
  if (!fs.existsSync(path.join(root, 'build', 'CMakeCache.txt'))) {
    run('cmake', ['-S', '.', '-B', 'build', '-DCMAKE_BUILD_TYPE=Release']);
  }
  run('cmake', ['--build', 'build', '-j', jobs, '--target', 'wendle']);
}
