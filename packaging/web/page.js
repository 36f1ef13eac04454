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
// A long press or a right click on the game is a tap, not the browser's menu.
Module.canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
