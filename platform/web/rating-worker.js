// Runs before the rating worker's own code (RatingWorkerMain.cpp). In a Web Worker: the page names
// the worker's wasm file in the query of the worker's address (its published name is hashed), posts
// one job ({text, part, parts}) and hears back {line} for each play, then {done} or {refused}.
// Under node: marble-rate.js LEVEL_FILE [PART PARTS] prints the lines.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  var ratingWasm = self.location.search.substring(1);
  Module['locateFile'] = function (name) { return ratingWasm && /\.wasm$/.test(name) ? ratingWasm : name; };
  Module['ratingLine'] = function (line) { postMessage({ line: line }); };
  Module['ratingRefused'] = function (why) { postMessage({ refused: why }); };
  var ratingJob = null, ratingReady = false;
  var ratingGo = function () {
    if (!ratingJob || !ratingReady) return;
    var job = ratingJob;
    ratingJob = null;
    Module.ccall('marbleRate', 'number', ['string', 'number', 'number'], [job.text, job.part, job.parts]);
    postMessage({ done: true });
  };
  Module['onRuntimeInitialized'] = function () { ratingReady = true; ratingGo(); };
  self.onmessage = function (e) { ratingJob = e.data; ratingGo(); };
} else if (typeof process === 'object' && typeof require === 'function') {
  // This emcc would fetch() the wasm file, which node does not do for a path.
  Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'marble-rate.wasm'));
  Module['ratingLine'] = function (line) { console.log(line); };
  Module['ratingRefused'] = function (why) { console.error('marble-rate: ' + why); process.exitCode = 2; };
  Module['onRuntimeInitialized'] = function () {
    var args = process.argv.slice(2);
    var text = require('fs').readFileSync(args[0], 'utf8');
    Module.ccall('marbleRate', 'number', ['string', 'number', 'number'],
                 [text, Number(args[1] || 0), Number(args[2] || 1)]);
  };
}
