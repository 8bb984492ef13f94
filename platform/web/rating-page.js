// The page's side of a level rating (WebRating.cpp): the rating's Web Workers, each running the
// rating worker (marble-rate.js) on its share of the plays, and their lines kept until the game's
// next frame takes them. Nothing here waits.
Module['ratings'] = {};
Module['ratingNext'] = 0;
Module['ratingStart'] = function (text, parts) {
  if (typeof Worker === 'undefined') return 0;
  var id = ++Module['ratingNext'];
  var rating = { workers: [], lines: [], ended: 0, parts: parts };
  // The wasm file's name in the query, not after a '#': a worker whose script the offline copy
  // answers has the cached address, which keeps the query but not the '#'. The service worker keeps
  // the script under this very address (web/site.py).
  var url = Module['locateFile']('marble-rate.js') + '?' + Module['locateFile']('marble-rate.wasm');
  try {
    for (var k = 0; k < parts; ++k) {
      var worker = new Worker(url);
      worker.onmessage = function (e) {
        if (e.data.line) rating.lines.push(e.data.line);
        if (e.data.refused) console.error('web: the rating refused the level: ' + e.data.refused);
        if (e.data.done || e.data.refused) rating.ended++;
      };
      worker.onerror = function (e) {
        console.error('web: a rating worker failed: ' + (e.message || e));
        rating.ended++;
      };
      worker.postMessage({ text: text, part: k, parts: parts });
      rating.workers.push(worker);
    }
  } catch (e) {
    console.error('web: no rating worker: ' + e);
    rating.workers.forEach(function (w) { w.terminate(); });
    return 0;
  }
  Module['ratings'][id] = rating;
  return id;
};
// The lines come since the last call, one a line, kept in ratingLast for the game to copy; the
// bytes it needs for them. And whether any worker is still at it.
Module['ratingLast'] = '';
Module['ratingTake'] = function (id) {
  var rating = Module['ratings'][id];
  Module['ratingLast'] = rating ? rating.lines.join('\n') : '';
  if (rating) rating.lines = [];
  return lengthBytesUTF8(Module['ratingLast']) + 1;
};
Module['ratingGoing'] = function (id) {
  var rating = Module['ratings'][id];
  return !!rating && rating.ended < rating.parts;
};
Module['ratingStop'] = function (id) {
  var rating = Module['ratings'][id];
  if (!rating) return;
  rating.workers.forEach(function (w) { w.terminate(); });
  delete Module['ratings'][id];
};
