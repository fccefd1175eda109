// The browser's side of the engine's threads in a web page (Threads.Web.cpp).
mergeInto(LibraryManager.library, {
  // Blocking work's wait: the game's stack unwinds to the browser until its next display frame
  // (Asyncify), so that the pump draws at most once a frame and only as fast as the frames are
  // shown. A hidden page shows no frames: its wait goes on when it shows again.
  parkhaven_wait_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function() {
        wakeUp();
      });
    });
  },
});
