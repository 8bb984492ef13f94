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
  if (Module['setStatus']) Module['setStatus']('The game has ended. Reload the page to play again.');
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
document.addEventListener('visibilitychange', function () { pageHidden(document.visibilityState === 'hidden'); });
document.addEventListener('freeze', function () { pageHidden(true); });
document.addEventListener('resume', function () { pageHidden(document.visibilityState === 'hidden'); });
window.addEventListener('pagehide', function () { pageHidden(true); });
window.addEventListener('pageshow', function (e) { if (e.persisted) pageHidden(document.visibilityState === 'hidden'); });
