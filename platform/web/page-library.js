// Page functions the game's C code links against, where the page needs its own say.
mergeInto(LibraryManager.library, {
  // SDL sizes its drawing buffer as the canvas's CSS size times this. Capped: beyond the cap the
  // frame would cost more than a 60 Hz display leaves (see bench/web_frame.js), and the picture is
  // no sharper to the eye. A page may lower or raise it before the game starts
  // (window.marbleMaxPixelRatio), the benchmark does.
  emscripten_get_device_pixel_ratio: function () {
    var cap = Number(window['marbleMaxPixelRatio']) || 2;
    return Math.min((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1, cap);
  },
});
