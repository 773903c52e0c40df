// A static server of the page on 127.0.0.1, for trying it and for the
// browser tests: node tools/serve.js [PORT] (0, the default for the tests,
// takes any free port). Serves the files under web/ and nothing else.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const web = path.resolve(__dirname, '..');
const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.fen': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

function serve(port = 0) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const wanted = decodeURIComponent(url.pathname);
    const file = path.resolve(web, '.' + (wanted.endsWith('/') ? wanted + 'index.html' : wanted));
    // Nothing outside web/, and not the packages' folder.
    if (!file.startsWith(web + path.sep) || file.includes(`${path.sep}node_modules${path.sep}`)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'content-type': 'text/plain' }).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'content-type': types[path.extname(file)] || 'application/octet-stream',
        'cache-control': 'no-store',
      });
      response.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const port = Number(process.argv[2] || 8033);
  serve(port).then((server) => {
    console.log(`Wendle's page: http://127.0.0.1:${server.address().port}/`);
  });
}
