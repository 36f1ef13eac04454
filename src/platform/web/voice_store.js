// The family's recordings in the browser: the folder /voice of the game's file system is kept
// in the site's IndexedDB, which a new version of the site leaves as it is. It is read before the
// game starts, and written back after every recording kept or removed. The reading begins as
// soon as this script has run, while the page still waits for the game's code (opening the
// database takes 20 to 30 ms), and the game's start waits only for what is left of it.
var kenaliVoiceRead = { begun: false, done: false, waiting: false };
function kenaliReadVoice() {
  if (kenaliVoiceRead.begun) return;
  kenaliVoiceRead.begun = true;
  try {
    FS.mkdir("/voice");
    FS.mount(IDBFS, {}, "/voice");
  } catch (error) {
    console.warn("kenali: the family's recordings cannot be kept in this browser (" + error + ")");
    kenaliVoiceRead.done = true;
    return;
  }
  FS.syncfs(true, function (error) {
    if (error) console.warn("kenali: the family's recordings cannot be read (" + error + ")");
    kenaliVoiceRead.done = true;
    if (kenaliVoiceRead.waiting) removeRunDependency("kenali-voice");
  });
}
// Once the rest of this script (the file system among it) is defined.
Promise.resolve().then(kenaliReadVoice);
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  kenaliReadVoice();
  if (kenaliVoiceRead.done) return;
  kenaliVoiceRead.waiting = true;
  addRunDependency("kenali-voice");
});

Module.kenaliKeepVoice = function () {
  FS.syncfs(false, function (error) {
    if (error) console.warn("kenali: the family's recordings cannot be kept (" + error + ")");
  });
};

// Leave to use the microphone, asked for only when a take begins: "asking", then "granted" or
// "refused". The stream itself is not kept: SDL's capture opens its own, without asking again.
Module.kenaliMicrophone = "none";
Module.kenaliAskMicrophone = function () {
  const media = navigator.mediaDevices;
  if (!media || !media.getUserMedia) return false;
  Module.kenaliMicrophone = "asking";
  media.getUserMedia({ audio: true, video: false }).then(function (stream) {
    stream.getTracks().forEach(function (track) { track.stop(); });
    Module.kenaliMicrophone = "granted";
  }, function (error) {
    console.warn("kenali: the microphone was refused (" + error.name + ")");
    Module.kenaliMicrophone = "refused";
  });
  return true;
};
