// The page's side of the browser build: loading bar, save folder, lock, sound and automation.
// Runs inside the module, before the game's code.
Module.canvas = document.getElementById('canvas');

Module.showFailure = function (text) {
  document.getElementById('loading').style.display = 'flex';
  document.getElementById('bar').style.display = 'none';
  document.getElementById('status').style.display = 'none';
  const failure = document.getElementById('failure');
  failure.textContent = text;
  failure.style.display = 'block';
};

// Emscripten reports the download of the game's data as "... (loaded/total)".
Module.setStatus = function (text) {
  const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
  if (match) document.getElementById('fill').style.width = (100 * match[1] / match[2]) + '%';
  if (text) document.getElementById('status').textContent = text.replace(/\s*\(.*\)$/, '');
};

Module.gameStarted = function () {
  document.getElementById('loading').style.display = 'none';
  Module.started = true;
  const ctx = Module.SDL2 && Module.SDL2.audioContext;
  if (ctx && ctx.state !== 'running') document.getElementById('sound').style.display = 'block';
};

// Sound may start only after the player's first click or key (the browser's rule).
function resumeSound() {
  const ctx = Module.SDL2 && Module.SDL2.audioContext;
  if (ctx && ctx.state !== 'running') ctx.resume();
  document.getElementById('sound').style.display = 'none';
}
for (const type of ['pointerdown', 'keydown', 'touchstart'])
  window.addEventListener(type, resumeSound, { capture: true });

// ---- The save folder ------------------------------------------------------------------------
// /save lives in IndexedDB. Only the tab holding the lock writes it back; a second tab on the
// same save plays from what was saved, without writing.
Module.saveLocked = true;
let syncing = false, syncAgain = false;
Module.syncSave = function (force) {
  if (!Module.saveLocked) return true;
  if (syncing) {
    if (force) syncAgain = true;
    return false;
  }
  syncing = true;
  FS.syncfs(false, function (error) {
    syncing = false;
    if (error) console.error('The save could not be written to IndexedDB: ' + error);
    Module.lastSync = Date.now();
    if (syncAgain) {
      syncAgain = false;
      Module.syncSave(true);
    }
  });
  return true;
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save-folder');
  FS.syncfs(true, function (error) {
    if (error) console.error('The save could not be read from IndexedDB: ' + error);
    removeRunDependency('save-folder');
  });
  if (navigator.locks) {
    addRunDependency('save-lock');
    navigator.locks.request('storekeeper-save', { ifAvailable: true }, function (lock) {
      Module.saveLocked = !!lock;
      if (!lock) document.getElementById('readonly').style.display = 'block';
      removeRunDependency('save-lock');
      if (lock) return new Promise(function () {}); // held while the page lives
    });
  }
});

// ---- Automation -------------------------------------------------------------------------------
// Module.drive(command) sends one command of the automation protocol (a JSON text or an object)
// and gives a Promise of its answer (the parsed JSON object).
let nextCommand = 0;
const waiting = new Map();
Module.drive = function (command) {
  const text = typeof command === 'string' ? command : JSON.stringify(command);
  return new Promise(function (resolve) {
    const id = ++nextCommand;
    waiting.set(id, resolve);
    const bytes = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(bytes);
    stringToUTF8(text, buffer, bytes);
    _storekeeper_drive(id, buffer);
    _free(buffer);
  });
};
Module.driveAnswered = function (id, text) {
  const resolve = waiting.get(id);
  waiting.delete(id);
  if (resolve) resolve(JSON.parse(text));
};
