// The JavaScript side of the web front end (WebMain.cpp, WebDevice.cpp), and the functions of
// Emscripten's library that the page does its own way.
mergeInto(LibraryManager.library, {
  // A file's fsync (SQLite's commit asks for one): Emscripten would write the whole save folder
  // to the browser's storage there and then, suspending the game in the middle of its frame until
  // IndexedDB is done. The page writes that storage itself, at least every second and whenever
  // it is hidden (site/parkhaven-page.js), so a commit returns at once, whole in memory.
  fd_sync: function(fd) {
    return 0;
  },

  // The game cannot start, and why: the page shows it in place of the game.
  parkhaven_page_failed: function(why) {
    if (Module.parkhavenFailed) {
      Module.parkhavenFailed(UTF8ToString(why));
    }
  },

  // The first frame is on the canvas: the page's own loading screen goes.
  parkhaven_page_started: function() {
    if (Module.parkhavenStarted) {
      Module.parkhavenStarted();
    }
  },

  // A new tab, which cannot reach back into the game's page. Browsers open one only while a tap
  // is being answered; otherwise they block it, and that is reported as a refusal.
  parkhaven_open_address: function(address) {
    const opened = window.open(UTF8ToString(address), "_blank");
    if (!opened) {
      return 0;
    }
    opened.opener = null;
    return 1;
  },

  // Keeps the screen awake (the browser's wake lock) while `awake`, where the browser has one.
  parkhaven_keep_awake: function(awake) {
    if (!navigator.wakeLock) {
      return;
    }
    if (awake) {
      if (!Module.parkhavenWakeLock) {
        navigator.wakeLock.request("screen").then((lock) => { Module.parkhavenWakeLock = lock; }).catch(() => {});
      }
    } else if (Module.parkhavenWakeLock) {
      Module.parkhavenWakeLock.release();
      Module.parkhavenWakeLock = null;
    }
  },
});
