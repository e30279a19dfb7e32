// Moves the test server's clock on by SECONDS (and runs its scheduled jobs),
// as if a day had passed between two turns. Prints the server's answer.
//   node lapse-clock.js URL CA_FILE AUTH SECONDS
'use strict';
const fs = require('node:fs');
const { io } = require('socket.io-client');

const [url, caFile, auth, seconds] = process.argv.slice(2);
const socket = io(url, { transports: ['websocket'], reconnection: false, timeout: 5000, ca: fs.readFileSync(caFile) });
const fail = (why) => { console.error(`lapse-clock: ${why}`); process.exit(1); };
const timer = setTimeout(() => fail('no answer within 8 s'), 8000);
socket.once('connect_error', (err) => fail(`cannot connect: ${err.message}`));
socket.once('connect', () => {
  socket.once('response', (answer) => {
    clearTimeout(timer);
    socket.close();
    const a = typeof answer === 'string' ? JSON.parse(answer) : answer;
    if (a.failed) fail(`refused: ${JSON.stringify(a)}`);
    console.log(JSON.stringify(a));
  });
  socket.emit('message', JSON.stringify({ action: 'testAdvanceClock', seconds: String(seconds), auth }));
});
