// The page around the game: the Module object kenali.js starts from and the picture shown once
// a game has ended. Loaded before load.js, which adds the downloads to Module (and the offline
// copy) and then runs kenali.js.
"use strict";

// The page's sound output, made while the game downloads rather than when it starts; SDL
// plays through it. It stays silent until the first tap resumes it. Where the browser cannot
// make one (no sound device, or sound turned off by a policy), the game plays silently, as in
// a browser without Web Audio: SDL is shown no constructor either, so that it does not try
// again from inside the game and stop it, and the game says once that it plays silently.
function soundOutput() {
  // Older Safari has only the prefixed name; SDL would try it too.
  var Output = window.AudioContext || window.webkitAudioContext;
  if (!Output) return undefined;
  try {
    return new Output();
  } catch (error) {
    window.AudioContext = undefined;
    window.webkitAudioContext = undefined;
    return undefined;
  }
}

var Module = {
  canvas: document.getElementById("canvas"),
  SDL2: { audioContext: soundOutput() },
  // The game quit (Back on the title screen): a tap starts a new one.
  kenaliEnded: function () {
    Module.canvas.style.display = "none";
    var ended = document.getElementById("ended");
    ended.classList.add("shown");
    ended.addEventListener("click", function () { location.reload(); });
  },
};
// The canvas's WebGL context, made once, by the page while the game downloads (load.js asks for
// it once the title picture is shown) rather than by the game as it starts: a canvas has one
// context, so SDL then takes this one. It has what SDL's renderer asks for (no alpha, a depth
// buffer, no stencil, no antialiasing) and keeps its drawing from frame to frame
// (platform/web/kept_canvas). The extensions emscripten's GL layer enables as the game starts
// are enabled here too, the same ones (all but the debug and lose-context ones): enabling them
// is most of the 60 to 70 ms the game's window took to open on a slow line. Null where the
// browser has no WebGL.
Module.kenaliCanvasContext = function () {
  if (Module.kenaliGL !== undefined) return Module.kenaliGL;
  var gl = null;
  try {
    gl = Module.canvas.getContext("webgl", { alpha: false, depth: true, stencil: false, antialias: false,
                                             preserveDrawingBuffer: true });
  } catch (error) {
    gl = null;
  }
  if (gl) {
    (gl.getSupportedExtensions() || []).forEach(function (name) {
      if (name.indexOf("lose_context") < 0 && name.indexOf("debug") < 0) gl.getExtension(name);
    });
  }
  Module.kenaliGL = gl;
  return gl;
};

// A long press or a right click on the game is a tap, not the browser's menu.
Module.canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
