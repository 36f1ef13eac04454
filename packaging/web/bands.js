// The bands beside the game's picture, where the page draws what the game's own picture has
// not: the device's Back key on a device that has none, and over an upright phone a picture
// asking to turn it. Neither ever covers the game's 1280x800 picture, so no tap of the game
// changes: where no band beside the picture is wide enough for the key, the page keeps one by
// giving the game's canvas a little less room. Loaded after page.js and before kenali.js: its
// resize listener runs before the game's, which reads the canvas's size this sets.
"use strict";

(function () {
  var canvas = Module.canvas;
  var key = document.getElementById("back-key");
  var turn = document.getElementById("turn-me");
  var safeArea = document.getElementById("safe-area");
  var kGameWidth = 1280;
  var kGameHeight = 800;

  var choice = 0;  // the key: 1 shown, 0 not, -1 where the device has no Back of its own
  var title = true;  // the key is not shown over the title screen, whose Back ends the game
  var presses = 0;

  function matches(query) {
    return !!(window.matchMedia && window.matchMedia(query).matches);
  }

  // A home-screen app, or a page filling the screen: no browser bar, so no back button.
  function appLike() {
    return matches("(display-mode: standalone)") || matches("(display-mode: fullscreen)") ||
      !!document.fullscreenElement || navigator.standalone === true;
  }

  // An iPhone or iPad has no Back key; a home-screen app there has no back button either, and
  // history's back does not reach it. Nor does it on any touch-only device showing the page as
  // an app, but Android's, whose Back goes through the page's history (platform/web's
  // history_back).
  function deviceHasNoBack() {
    var agent = navigator.userAgent || "";
    var apple = /iPhone|iPad|iPod/.test(agent) || (/Macintosh/.test(agent) && navigator.maxTouchPoints > 1);
    if (apple && appLike()) return true;
    var touchOnly = matches("(any-pointer: coarse)") && !matches("(any-pointer: fine)");
    return touchOnly && appLike() && !/Android/.test(agent);
  }

  function keyWanted() {
    return choice === 1 || (choice === -1 && deviceHasNoBack());
  }

  function inset(side) {
    return parseFloat(getComputedStyle(safeArea)["padding" + side]) || 0;
  }

  // The game's picture inside a box, letterboxed as the game does it.
  function pictureIn(box) {
    var scale = Math.min(box.width / kGameWidth, box.height / kGameHeight);
    var width = kGameWidth * scale;
    var height = kGameHeight * scale;
    return { left: box.left + (box.width - width) / 2, top: box.top + (box.height - height) / 2,
             width: width, height: height };
  }

  var shownBox = "";

  // Lays the canvas, the key and the picture out for the page's size; true when the canvas
  // moved or changed size.
  function layout() {
    var width = document.documentElement.clientWidth;
    var height = document.documentElement.clientHeight;
    var fixed = canvas.classList.contains("fixed-size");
    var box = fixed
      ? { left: 0, top: 0, width: parseFloat(canvas.style.width), height: parseFloat(canvas.style.height) }
      : { left: 0, top: 0, width: width, height: height };
    var safe = { left: inset("Left"), top: inset("Top"), right: inset("Right") };
    var wanted = keyWanted();
    // A finger's width at least, more on a larger screen, with a margin all round.
    var size = Math.round(Math.min(72, Math.max(48, Math.min(width, height) * 0.09)));
    var margin = Math.round(size / 6);
    var band = size + 2 * margin;
    var picture = pictureIn(box);
    var side = "";
    if (wanted) {
      if (picture.left - safe.left >= band) side = "left";
      else if (picture.top - safe.top >= band) side = "top";
      else if (width / height >= kGameWidth / kGameHeight) {
        side = "left";
        box.left = safe.left + band;
        if (!fixed) box.width = width - box.left;
      } else {
        side = "top";
        box.top = safe.top + band;
        if (!fixed) box.height = height - box.top;
      }
      picture = pictureIn(box);
    }
    var full = !fixed && box.left === 0 && box.top === 0;
    canvas.style.left = full ? "" : box.left + "px";
    canvas.style.top = full ? "" : box.top + "px";
    if (!fixed) {
      canvas.style.width = full ? "" : box.width + "px";
      canvas.style.height = full ? "" : box.height + "px";
    }

    var keyLeft = side === "left" ? safe.left + (picture.left - safe.left - size) / 2 : safe.left + margin;
    var keyTop = side === "top" ? safe.top + (picture.top - safe.top - size) / 2 : safe.top + margin;
    if (side === "top") keyTop = Math.min(keyTop, safe.top + margin * 2);
    key.style.left = keyLeft + "px";
    key.style.top = keyTop + "px";
    key.style.width = size + "px";
    key.style.height = size + "px";
    key.hidden = !wanted || title;

    // Upright: the phone turning, in the band above the game, clear of the key.
    var above = picture.top - safe.top;
    var room = Math.min(above - 2 * margin, width * 0.45, 240);
    if (wanted && side === "top") room = Math.min(room, width - 2 * (keyLeft + size + margin));
    var upright = height > width && room >= 56;
    turn.hidden = !upright;
    if (upright) {
      turn.style.width = room + "px";
      turn.style.height = room + "px";
      turn.style.left = (width - room) / 2 + "px";
      turn.style.top = safe.top + (above - room) / 2 + "px";
    }

    var now = [canvas.style.left, canvas.style.top, canvas.style.width, canvas.style.height].join();
    var moved = now !== shownBox;
    shownBox = now;
    return moved;
  }

  // The game's window follows its canvas at the page's resize events: a change of the page's
  // own making is told to it as one.
  function relayout() {
    if (layout()) window.dispatchEvent(new Event("resize"));
  }

  // On Android, a page that fills the screen may hold it sideways.
  function holdLandscape() {
    var fullscreen = !!document.fullscreenElement || matches("(display-mode: fullscreen)");
    if (!fullscreen || !/Android/.test(navigator.userAgent || "")) return;
    if (!screen.orientation || typeof screen.orientation.lock !== "function") return;
    try {
      screen.orientation.lock("landscape").catch(function () {});
    } catch (error) {
      // refused: the turning picture asks instead
    }
  }

  function displayChanged() {
    relayout();
    holdLandscape();
  }

  key.addEventListener("click", function () {
    presses += 1;
    key.blur();
  });
  window.addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", displayChanged);
  ["(display-mode: standalone)", "(display-mode: fullscreen)"].forEach(function (query) {
    var list = window.matchMedia && window.matchMedia(query);
    if (list && list.addEventListener) list.addEventListener("change", displayChanged);
  });

  // What the game tells the page, and asks of it.
  Module.kenaliBands = {
    chooseBackKey: function (shown) {
      choice = shown;
      relayout();
    },
    titleShowing: function (showing) {
      title = showing;
      key.hidden = !keyWanted() || title;
    },
    takeBackPresses: function () {
      var taken = presses;
      presses = 0;
      return taken;
    },
  };
  layout();
  holdLandscape();
})();
