// Runs before everything else in strikepoint.js, the data file's loader included: under node (the
// headless build) the loader would ask fetch for the wasm file, which takes only URLs, and would
// look for the data file in the folder node was started in. Both are read from beside this script.
if (typeof process === 'object' && process.versions && process.versions.node && typeof window === 'undefined') {
  var Module = typeof Module !== 'undefined' ? Module : {};
  Module.wasmBinary = require('fs').readFileSync(require('path').join(__dirname, 'strikepoint.wasm'));
  Module.locateFile = function (file) { return require('path').join(__dirname, file); };
}
