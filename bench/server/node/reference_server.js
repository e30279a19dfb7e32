// The reference Node Socket.IO server, WebSocket only, answering every
// "message" with its request object as "response" (the same work as
// verdano-echo-server). Usage: node reference_server.js PORT
'use strict';
const { Server } = require('socket.io');
const port = Number(process.argv[2] || 0);
const io = new Server(port, { transports: ['websocket'], perMessageDeflate: false });
io.on('connection', (socket) => {
  socket.on('message', (form) => {
    socket.emit('response', typeof form === 'string' ? JSON.parse(form) : form);
  });
});
io.httpServer.on('listening', () => console.error(`listening on port ${io.httpServer.address().port}`));
