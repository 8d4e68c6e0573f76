// Runs before the game starts. The player's data folder lives in the browser's IndexedDB: it is
// loaded before main() and written back after every durable save and when the page is hidden.
// Under node (the headless build) there is no IndexedDB and the folder stays in memory.
var spData = {dir: '/home/web_user/.local/share', mounted: false, busy: false, again: false};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (typeof indexedDB === 'undefined' || typeof IDBFS === 'undefined') return;
  FS.mkdirTree(spData.dir);
  FS.mount(IDBFS, {}, spData.dir);
  spData.mounted = true;
  addRunDependency('sp-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('strikepoint: the saved game could not be loaded: ' + err);
    removeRunDependency('sp-data');
  });
  var persistSoon = function () { if (document.visibilityState === 'hidden') spPersist(); };
  document.addEventListener('visibilitychange', persistSoon);
  window.addEventListener('pagehide', function () { spPersist(); });
});

// Writes the data folder back to IndexedDB; a call during a write runs once more after it.
function spPersist() {
  if (!spData.mounted) return;
  if (spData.busy) { spData.again = true; return; }
  spData.busy = true;
  FS.syncfs(false, function (err) {
    if (err) console.error('strikepoint: the game could not be saved in the browser: ' + err);
    spData.busy = false;
    if (spData.again) { spData.again = false; spPersist(); }
  });
}
Module.spPersist = spPersist;

// Whether the player plays by touch: decided in the browser, not when the game was built.
Module.spTouch = function () {
  if (typeof window === 'undefined') return false;
  return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
};

// The page's query string carries options, as a command line would: ?--level=3&--autopilot
if (typeof window !== 'undefined' && window.location && !Module.arguments) {
  var spArgs = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (key.indexOf('--') !== 0) return;
    spArgs.push(key);
    if (value !== '') spArgs.push(value);
  });
  Module.arguments = spArgs;
}
