// Prepares a verdano-server for the poll benchmark: N hosts each open a game
// with a first turn from the replay tool, and the device "bench-device" (the
// load generator's) joins every one, so that a poll of game i is a real poll
// of a seated player. LANES connections do this side by side.
//   node setup.js PORT N REPLAY_JSON [LANES]
'use strict';
const fs = require('node:fs');
const { io } = require('socket.io-client');

const [port, count, replayFile, lanes = '8'] = process.argv.slice(2);
const game = JSON.parse(fs.readFileSync(replayFile, 'utf8'));

function connect() {
  const socket = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false });
  return new Promise((resolve, reject) => { socket.once('connect', () => resolve(socket)); socket.once('connect_error', reject); });
}
function send(socket, device, fields) {
  const form = { ...fields, deviceUniqueIdentifier: device, language: 'en', version: '1.0.0' };
  return new Promise((resolve) => { socket.once('response', resolve); socket.emit('message', JSON.stringify(form)); });
}

(async () => {
  const first = await connect();
  await send(first, 'bench-device', { action: 'setPlayerName', playerName: 'Bench', newPlayer: 'true' });
  first.close();
  let next = 0, joined = 0;
  // Each lane opens a game before it joins one, so a waiting game is always
  // there for every join under way (not necessarily the lane's own).
  const lane = async () => {
    const socket = await connect();
    for (let i = next++; i < Number(count); i = next++) {
      const host = `bench-host-${i}`;
      await send(socket, host, { action: 'setPlayerName', playerName: `Host${i}`, newPlayer: 'true' });
      const opened = await send(socket, host, { ...game.turns[0].form, game_id: '0' });
      if (opened.failed) throw new Error(JSON.stringify(opened));
      const j = await send(socket, 'bench-device', { action: 'joinOrLoadGame', gameRulesType: game.rulesType });
      if (j.game_id) joined++;
    }
    socket.close();
  };
  await Promise.all(Array.from({ length: Math.max(1, Number(lanes)) }, lane));
  console.log(`games joined: ${joined}`);
  if (joined !== Number(count)) throw new Error(`only ${joined} of ${count} games joined`);
})().catch((e) => { console.error(e); process.exit(1); });
