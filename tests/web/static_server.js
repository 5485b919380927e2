// A static server for the site's tests: the files of one folder over
// http://127.0.0.1 on a free port (a secure context, as service workers need), with
// the types a browser needs (the WebAssembly's for streaming compilation, the
// manifest's) and ETags, so that what has not changed costs no transfer. It can be
// stopped mid-test, as a network that goes away, and serve another folder, as a new
// version of the site.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves `root` until stop(); `bytes` counts the bodies sent, `requests` the paths asked.
async function serve(root) {
  const served = { root, bytes: 0, requests: [] };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    served.requests.push(name);
    const file = path.join(served.root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(served.root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    const tag = '"' + crypto.createHash('sha256').update(body).digest('hex').slice(0, 16) + '"';
    const headers = { 'content-type': Types[path.extname(file)] || 'application/octet-stream', etag: tag,
                      'cache-control': 'no-cache' };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    served.bytes += body.length;
    response.writeHead(200, headers).end(body);
  });
  const sockets = new Set();
  server.on('connection', socket => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  await new Promise((resolve, reject) => { server.on('error', reject); server.listen(0, '127.0.0.1', resolve); });
  served.url = `http://127.0.0.1:${server.address().port}/`;
  // Closes the port and every connection kept alive: the next request finds nothing.
  served.stop = () => new Promise(resolve => {
    server.close(() => resolve());
    for (const socket of sockets) socket.destroy();
  });
  return served;
}

module.exports = { serve };
