// Runs before the game's main. The page's query (?level=12&mute) becomes the program's options, the
// profile folder is mounted on the browser's persistent storage (IndexedDB) and read back before
// main starts, and the calls the game makes into the page are defined.
Module['arguments'] = location.search.substring(1).split('&').filter(Boolean)
  .map(function (a) { return '--' + decodeURIComponent(a); });

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  // #debug in the address: the game's debug lines too (the browser test reads them).
  if (/(^|&)debug(&|$)/.test(location.hash.substring(1))) ENV['MARBLE_DEBUG_LOG'] = '1';
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  addRunDependency('profile');
  FS.syncfs(true, function (err) {
    if (err) console.error('web: the saved profile could not be read: ' + err);
    // A profile to start from where the browser has none (the benchmark's late levels).
    if (typeof window['marbleProfileSeed'] === 'string' && !Module['profileText']())
      FS.writeFile('/profile/UserDefault.xml', window['marbleProfileSeed']);
    removeRunDependency('profile');
  });
});

// Copies of the profile folder to IndexedDB, one at a time: a flush during a copy is copied after.
var profileCopy = { busy: false, again: false };
Module['profileSaves'] = 0;
Module['persistProfile'] = function () {
  if (profileCopy.busy) { profileCopy.again = true; return; }
  profileCopy.busy = true;
  FS.syncfs(false, function (err) {
    profileCopy.busy = false;
    if (err) console.error('web: the profile could not be saved in the browser: ' + err);
    else Module['profileSaves']++;
    if (profileCopy.again) { profileCopy.again = false; Module['persistProfile'](); }
  });
};
Module['profileSaving'] = function () { return profileCopy.busy || profileCopy.again; };
// The settings file as the game last wrote it ('' when there is none yet).
Module['profileText'] = function () {
  try { return FS.readFile('/profile/UserDefault.xml', { encoding: 'utf8' }); } catch (e) { return ''; }
};

// Frames shown, when the first one went up (ms since the page started loading) and how long the
// last ones took in the game's code (ms): read by the browser test and the benchmark.
Module['framesShown'] = 0;
Module['frameTimes'] = [];
Module['frameShown'] = function (start, ms) {
  if (Module['framesShown']++ === 0) Module['firstFrameAt'] = performance.now();
  var times = Module['frameTimes'];
  times.push(ms);
  if (times.length > 1200) times.splice(0, times.length - 600);
};

// Passes of the game whose picture was the one already shown: updated, not drawn.
Module['framesUnchanged'] = 0;
Module['frameUnchanged'] = function () { Module['framesUnchanged']++; };

Module['gameEnded'] = function () {
  Module['ended'] = true;
  if (Module['onerror']) Module['onerror']('the game has ended; reload the page to play again');
};

// A lost WebGL context (the browser's decision: too many pages, a GPU reset) is given back when the
// browser can (hence preventDefault); the game then makes its renderer and textures anew.
Module['contextRestores'] = 0;
Module['canvas'].addEventListener('webglcontextlost', function (e) { e.preventDefault(); });
Module['canvas'].addEventListener('webglcontextrestored', function () {
  Module['contextRestores']++;
  if (Module['_marbleContextRestored']) Module['_marbleContextRestored']();
});

// The files fetched when a screen first needs them (Module.laterFiles, from the page: path under
// the asset folder -> {url, size}). The game asks for the share of a screen's files that is there
// (a newline-separated list) every frame it waits; the first ask starts each fetch, a failed one is
// tried again two seconds later. Files the page does not list came with the program. While the game
// waits for a file whose last fetch failed, the page says so over the game's loading bar.
var laterFetches = {};
var laterFailed = {};  // files whose last fetch failed, until one succeeds
var fetchNoteTimer = null;
Module['laterBytes'] = 0;
Module['fetchFailures'] = 0;
// Shown while the game asks for a failing file; gone half a second after it stops asking.
function showFetchNote() {
  var note = document.getElementById('fetchnote');
  if (!note) return;
  note.style.display = 'block';
  clearTimeout(fetchNoteTimer);
  fetchNoteTimer = setTimeout(function () { note.style.display = 'none'; }, 500);
}
function fetchLater(rel, entry) {
  var state = { loaded: 0, done: false };
  laterFetches[rel] = state;
  fetch(entry['url']).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    var reader = response.body.getReader(), parts = [];
    function more() {
      return reader.read().then(function (step) {
        if (step.done) return;
        parts.push(step.value);
        state.loaded += step.value.length;
        return more();
      });
    }
    return more().then(function () {
      var bytes = new Uint8Array(state.loaded), at = 0;
      parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
      var path = '/assets/' + rel;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      Module['laterBytes'] += bytes.length;
      state.done = true;
      delete laterFailed[rel];
      // Into the offline copy as well, even before the service worker has taken this page over.
      if (window.caches && Module['offlineCache'])
        caches.open(Module['offlineCache']).then(function (cache) {
          return cache.put(entry['url'], new Response(bytes, { headers: { 'Content-Type': 'application/octet-stream' } }));
        }).catch(function () {});
    });
  }).catch(function (e) {
    console.warn('web: ' + rel + ' could not be fetched (' + e.message + '), trying again');
    laterFailed[rel] = true;
    Module['fetchFailures']++;
    setTimeout(function () { delete laterFetches[rel]; }, 2000);
  });
  return state;
}
Module['fileShare'] = function (list) {
  var later = Module['laterFiles'] || {}, total = 0, have = 0, all = true, failing = false;
  list.split('\n').forEach(function (rel) {
    var entry = later[rel];
    if (!entry) return;
    failing = failing || laterFailed[rel] === true;
    var state = laterFetches[rel] || fetchLater(rel, entry);
    total += entry['size'];
    have += state.done ? entry['size'] : Math.min(state.loaded, entry['size']);
    all = all && state.done;
  });
  if (failing && !all) showFetchNote();
  return all ? 1 : Math.min(have / total, 0.99);
};

// The tab hidden or shown, the page frozen, left or brought back: the game goes to the background
// (music paused, effects stopped, a level paused under its panel, the profile saved) or comes back.
// The sound output is suspended at once as well, whatever the game still had queued.
Module['pageHiddenCalls'] = 0;
function pageHidden(hidden) {
  var audio = Module['SDL2'] && Module['SDL2'].audioContext;
  if (audio) {
    if (hidden && audio.state === 'running') audio.suspend();
    else if (!hidden && audio.state === 'suspended') audio.resume();
  }
  if (Module['_marblePageHidden'] && Module['calledRun']) {
    Module['pageHiddenCalls']++;
    Module['_marblePageHidden'](hidden ? 1 : 0);
  }
}
// Upright on a phone the page shows its turn-your-phone screen over the game: the game is away too.
var upright = window.matchMedia ? window.matchMedia('(orientation: portrait) and (hover: none)') : null;
function away() { return document.visibilityState === 'hidden' || (upright !== null && upright.matches); }
if (upright) upright.addEventListener('change', function () { pageHidden(away()); });
document.addEventListener('visibilitychange', function () { pageHidden(away()); });
document.addEventListener('freeze', function () { pageHidden(true); });
document.addEventListener('resume', function () { pageHidden(away()); });
window.addEventListener('pagehide', function () { pageHidden(true); });
window.addEventListener('pageshow', function (e) { if (e.persisted) pageHidden(away()); });

// The player's level files. An export downloads the file's text under the level's name; an import
// opens the browser's file chooser (the tap that asked counts as the player's gesture) and hands
// the chosen file to the game through the file system. A file over a level file's 64 KiB is refused
// unread. What each import came to ('' or why not) and each download's name are kept for the
// browser test.
Module['levelDownloads'] = [];
Module['levelImports'] = [];
Module['downloadLevel'] = function (name, text) {
  var file = (name.replace(/[^A-Za-z0-9 _-]+/g, '').replace(/\s+/g, ' ').trim() || 'level') + '.level';
  var url = URL.createObjectURL(new Blob([text], { type: 'application/xml' }));
  var link = document.createElement('a');
  link.href = url;
  link.download = file;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  Module['levelDownloads'].push(file);
};
Module['importLevelBytes'] = function (bytes) {
  if (bytes.length > 64 * 1024) { Module['_marbleLevelFileChosen'](0); return; }
  FS.writeFile('/tmp/chosen.level', bytes);
  Module['_marbleLevelFileChosen'](1);
};
Module['chooseLevelFile'] = function () {
  var input = document.createElement('input');
  input.type = 'file';
  input.accept = '.level,application/xml,text/xml';
  input.addEventListener('change', function () {
    var chosen = input.files && input.files[0];
    if (!chosen) return;
    if (chosen.size > 64 * 1024) { Module['_marbleLevelFileChosen'](0); return; }
    chosen.arrayBuffer().then(function (buffer) { Module['importLevelBytes'](new Uint8Array(buffer)); });
  });
  Module['levelChooser'] = input;  // for the browser test, which answers it
  input.click();
};
// The level files the game keeps, by name, and one's text (the browser test reads them).
Module['levelFileText'] = function (name) {
  if (!/^[a-z0-9-]+\.level$/.test(name)) return '';
  try { return FS.readFile('/profile/levels/' + name, { encoding: 'utf8' }); } catch (e) { return ''; }
};
Module['levelFileNames'] = function () {
  try { return FS.readdir('/profile/levels').filter(function (f) { return /\.level$/.test(f); }); } catch (e) { return []; }
};
