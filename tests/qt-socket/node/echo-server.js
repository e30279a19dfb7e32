// The reference Socket.IO server on a free loopback port, answering every
// "message" with a "response" that carries the request back. A request may ask
// the server to leave: {"action":"leave"} ends the session (the client is told
// and should stay away), {"action":"drop"} cuts the transport (the client
// should come back). Prints "port N" once listening.
//   node echo-server.js [pingIntervalMs pingTimeoutMs]
'use strict';
const { createServer } = require('node:http');
const { Server } = require('socket.io');

const pingInterval = Number(process.argv[2] || 25000);
const pingTimeout = Number(process.argv[3] || 20000);

const http = createServer();
const io = new Server(http, { transports: ['websocket'], pingInterval, pingTimeout });

io.on('connection', (socket) => {
  socket.on('message', (text) => {
    let request;
    try {
      request = typeof text === 'string' ? JSON.parse(text) : text;
    } catch {
      request = { unreadable: String(text) };
    }
    if (request && request.action === 'leave') {
      socket.disconnect(true);
      return;
    }
    if (request && request.action === 'drop') {
      socket.conn.close();
      return;
    }
    socket.emit('response', { echo: request, sid: socket.id });
  });
});

http.listen(0, '127.0.0.1', () => {
  process.stdout.write(`port ${http.address().port}\n`);
});
process.on('SIGTERM', () => { io.close(); http.close(() => process.exit(0)); });
