// The browser's side of the engine's threads in a web page (Threads.Web.cpp).
mergeInto(LibraryManager.library, {
  // Whether the page's frame loop has been started (work can block before it has).
  parkhaven_frame_loop_started: function() {
    return typeof Browser !== "undefined" && Browser.mainLoop.func ? 1 : 0;
  },
});
