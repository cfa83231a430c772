// A proxy on the loopback address that refuses everything and counts what
// reached it: Chromium started with it as its proxy shows any request made by
// the page or its workers that would have left the computer.
import { createServer } from 'node:http';

export function startCountingProxy() {
  const seen = [];
  const server = createServer((request, response) => {
    seen.push(request.url);
    response.writeHead(403);
    response.end();
  });
  server.on('connect', (request, socket) => {
    seen.push(request.url);
    socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      port: server.address().port,
      seen: () => [...seen],
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}
