// The page around the game: its loading screen while the files arrive, the save's folder in the
// browser's storage (one tab at a time), the storage kept in step with the save, the phone's safe
// area, the back gesture, the options of the page's address, and the offline copy.
//
// Options in the address, as on the command line: ?seed=7&offline&service=KEY=VALUE&safe-area=88,0,68,0
// (also log-level, online, away). The connectivity check's page is this site's probe.html.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const statusLine = document.getElementById("status");
  const wasmBytes = @PARKHAVEN_WASM_BYTES@;
  const dataBytes = @PARKHAVEN_DATA_BYTES@;
  const lastErrors = []; // the game's last lines on its error stream, shown if it cannot start
  let failed = false;

  function show(text) {
    statusLine.textContent = text;
  }
  function progress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
  }
  function fail(text) {
    failed = true;
    loading.style.display = "flex";
    fill.parentElement.style.display = "none";
    show(text);
  }

  // The command line the game starts with.
  function gameArguments() {
    const query = new URLSearchParams(location.search);
    const args = ["--service", "probeAddress=" + new URL("probe.html", location.href).href];
    for (const [key, value] of query) {
      if (key === "offline" || key === "online") {
        args.push("--" + key);
      } else if (["seed", "log-level", "safe-area", "away", "service"].includes(key)) {
        args.push("--" + key, value);
      }
    }
    return args;
  }

  // What has arrived of the game's code and data.
  let wasmDone = 0;
  let dataDone = 0;
  function arrived() {
    progress((wasmDone + dataDone) / Math.max(1, wasmBytes + dataBytes));
  }

  // The save: a folder of the browser's IndexedDB (Emscripten's IDBFS), read before the game
  // starts and written back at least every second and at once whenever the page is hidden or
  // left, so that a closed tab or a reload loses at most the last second. A writing takes the
  // folder as it is at one moment (its files are read in one go, with no frame in between), so
  // that the save and its log always go to the storage as one commit left them, in one
  // transaction. When the storage refuses it (full, or not allowed), the page says so, and says
  // when the park was last kept, until a writing succeeds again.
  const folder = "/parkhaven";
  const save = { syncs: 0, lastSync: 0, failures: 0, error: null, lastBytes: 0 };
  let stored = {};     // what the storage holds: each file's modification time, by path
  let writings = 0;    // writings under way
  let writingSince = 0;

  // The folder's files now. The log's index (-shm) stays out: SQLite makes it again from the log.
  function localFiles(withIndex) {
    const files = {};
    for (const name of Module.FS.readdir(folder)) {
      const path = folder + "/" + name;
      if (name === "." || name === ".." || (name.endsWith("-shm") && !withIndex)) {
        continue;
      }
      const stat = Module.FS.stat(path);
      if (Module.FS.isFile(stat.mode)) {
        files[path] = stat;
      }
    }
    return files;
  }
  function modified(files, takenAt) {
    // A file written in the very millisecond it was read may be written again with the same
    // time: it counts as changed at the next writing.
    const times = {};
    for (const [path, stat] of Object.entries(files)) {
      times[path] = stat.mtime.getTime() >= takenAt ? -1 : stat.mtime.getTime();
    }
    return times;
  }
  // `then` (if any) is called with the writing's error, or null, once it is over.
  function writeSave(then) {
    const idbfs = Module.FS.filesystems.IDBFS;
    const takenAt = Date.now();
    const files = localFiles();
    const puts = [];
    let bytes = 0;
    for (const [path, stat] of Object.entries(files)) {
      if (stored[path] !== stat.mtime.getTime()) {
        const contents = Module.FS.readFile(path);
        bytes += contents.length;
        puts.push([path, { timestamp: stat.mtime, mode: stat.mode, contents: contents }]);
      }
    }
    const removed = Object.keys(stored).filter((path) => !files[path]);
    const times = modified(files, takenAt);
    writings++;
    writingSince = takenAt;
    const finished = (error) => {
      writings--;
      if (error) {
        save.failures++;
        save.error = error && error.name ? error.name + (error.message ? ": " + error.message : "") : String(error);
        const kept = save.lastSync ? " The park is kept as it was at " + new Date(save.lastSync).toLocaleTimeString() + "." : "";
        notice("storage", "Parkhaven cannot save to this browser's storage (" + save.error + ")." + kept +
               " It tries again every second; what you play meanwhile is lost if this page closes.");
        console.warn("Parkhaven: the save could not be written to the browser's storage: " + save.error);
      } else {
        stored = times;
        save.syncs++;
        save.lastSync = takenAt;
        save.lastBytes = bytes;
        save.error = null;
        notice("storage", null);
      }
      if (then) {
        then(error);
      }
    };
    if (!puts.length && !removed.length) {
      finished(null);
      return;
    }
    idbfs.getDB(folder, (error, db) => {
      if (error) {
        finished(error);
        return;
      }
      let transaction;
      try {
        transaction = db.transaction([idbfs.DB_STORE_NAME], "readwrite");
        const files = transaction.objectStore(idbfs.DB_STORE_NAME);
        puts.forEach(([path, entry]) => files.put(entry, path));
        removed.forEach((path) => files.delete(path));
      } catch (e) {
        delete idbfs.dbs[folder]; // a connection the browser closed: opened again next time
        if (transaction) {
          try {
            transaction.abort();
          } catch (ignored) {
            // it ended already
          }
        }
        finished(e);
        return;
      }
      transaction.oncomplete = () => finished(null);
      transaction.onabort = () => finished(transaction.error || new Error("the writing was given up"));
      if (transaction.commit) {
        transaction.commit(); // all of it is asked for now: a page that goes may still see it done
      }
    });
  }
  function keepInStep() {
    // As the storage gave them (an index kept there by an older page goes at the first writing).
    stored = modified(localFiles(true), Date.now() + 1);
    // One writing at a time, unless one has hung for ten seconds.
    setInterval(() => {
      if (!writings || Date.now() - writingSince > 10000) {
        writeSave(null);
      }
    }, 1000);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") {
        writeSave(null);
      }
    });
    window.addEventListener("pagehide", () => writeSave(null));
    save.sync = writeSave;
  }
  function openSave(ready) {
    Module.FS.mkdir(folder);
    Module.FS.mount(Module.FS.filesystems.IDBFS, {}, folder);
    Module.FS.syncfs(true, (error) => {
      if (error) {
        fail("Parkhaven cannot open its save in this browser's storage (" + error + ").\n" +
             "A private window may keep no storage: open the game in an ordinary one.");
        return;
      }
      keepInStep();
      ready();
    });
  }
  // Lines over the game, one of each kind (the storage refuses the save, say); null takes one away.
  const notices = {};
  function notice(kind, text) {
    notices[kind] = text;
    const lines = Object.values(notices).filter((line) => line);
    const shown = document.getElementById("notice");
    shown.textContent = lines.join("\n");
    shown.style.display = lines.length ? "block" : "none";
  }
  // One game per save: a second tab of the same game is refused, as a second game on a save is,
  // before it loads anything more. The first holds the save as long as it lives.
  const refused = "Parkhaven is already open in another tab of this browser.\nClose it there, then reload this page.";
  function holdTheSave(granted) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request("parkhaven-save", { ifAvailable: true }, (lock) => {
        if (!lock) {
          fail(refused);
          return undefined;
        }
        granted();
        return new Promise(() => {}); // held while the page lives
      });
      return;
    }
    // Without the lock API (a page not served securely): the tabs ask one another.
    const channel = new BroadcastChannel("parkhaven-save");
    let answered = false;
    channel.onmessage = (event) => {
      if (event.data === "here") {
        answered = true;
      }
    };
    channel.postMessage("who");
    setTimeout(() => {
      if (answered) {
        fail(refused);
        return;
      }
      channel.onmessage = (event) => {
        if (event.data === "who") {
          channel.postMessage("here");
        }
      };
      granted();
    }, 300);
  }

  function safeArea() {
    const style = getComputedStyle(document.getElementById("safe-area"));
    Module._parkhaven_set_safe_area(parseFloat(style.paddingTop) || 0, parseFloat(style.paddingRight) || 0,
      parseFloat(style.paddingBottom) || 0, parseFloat(style.paddingLeft) || 0);
  }

  // The game's state dump, and where a finger lands on a widget or an item (for tests and
  // tools); null until the game runs. Called straight, not through ccall, so that they answer
  // also while the game waits on the network.
  let started = false;
  function gameState() {
    return started ? JSON.parse(Module.UTF8ToString(Module._parkhaven_state())) : null;
  }
  function locate(what) {
    if (!started) {
      return null;
    }
    const size = Module.lengthBytesUTF8(what) + 1;
    const text = Module._malloc(size);
    Module.stringToUTF8(what, text, size);
    try {
      return JSON.parse(Module.UTF8ToString(Module._parkhaven_locate(text)));
    } finally {
      Module._free(text);
    }
  }

  // The browser's back gesture closes the panel on top first; with none open it leaves the page.
  // One that comes while the game waits (in the middle of a frame) is taken after the wait.
  let backLater = false;
  function takeBack() {
    const answer = Module._parkhaven_back();
    if (answer < 0) {
      backLater = true;
    } else if (answer > 0) {
      history.pushState({ parkhaven: true }, "");
    } else {
      history.back();
    }
  }
  function catchBack() {
    history.pushState({ parkhaven: true }, "");
    window.addEventListener("popstate", takeBack);
  }

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    print: (line) => console.log(line),
    printErr: (line) => {
      console.warn(line);
      lastErrors.push(line);
      if (lastErrors.length > 6) {
        lastErrors.shift();
      }
    },
    // The code, with its progress.
    instantiateWasm: (imports, receive) => {
      fetch("parkhaven.wasm", { credentials: "same-origin" })
        .then(async (response) => {
          if (!response.ok) {
            throw new Error("parkhaven.wasm: " + response.status);
          }
          const reader = response.body.getReader();
          const parts = [];
          for (;;) {
            const part = await reader.read();
            if (part.done) {
              break;
            }
            parts.push(part.value);
            wasmDone += part.value.length;
            arrived();
          }
          return new Blob(parts).arrayBuffer();
        })
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance))
        .catch((error) => fail("Parkhaven could not load: " + error));
      return {};
    },
    // The data's progress: "Downloading data... (done/total)".
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (m) {
        dataDone = Number(m[1]);
        arrived();
      }
    },
    preRun: [() => {
      Module.addRunDependency("parkhaven-save");
      openSave(() => Module.removeRunDependency("parkhaven-save"));
    }],
    // The game's frames, one per displayed frame, once it has started.
    postRun: [() => {
      if (failed) {
        return;
      }
      const frame = () => {
        requestAnimationFrame(frame);
        if (backLater) {
          backLater = false;
          takeBack();
        }
        Module._parkhaven_frame();
      };
      requestAnimationFrame(frame);
    }],
    parkhavenSave: save,
    parkhavenState: gameState,
    parkhavenLocate: locate,
    parkhavenStarted: () => {
      if (failed) {
        return;
      }
      started = true;
      loading.style.display = "none";
      safeArea();
      window.addEventListener("resize", safeArea);
      catchBack();
    },
    parkhavenFailed: (why) => {
      fail("Parkhaven could not start: " + why + (lastErrors.length ? "\n\n" + lastErrors.join("\n") : ""));
    },
  };
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  // A phone short of memory may take the game's WebGL away (the renderer's textures and buffers
  // go with it): the page asks for it back, keeps the save, and once the browser gives it back
  // starts the game again on the save, as it was.
  // The page starts again only once the save is in the storage as the game left it (a writing
  // still under way when a page goes may not end).
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    notice("picture", "The browser has taken the game's picture away; the game comes back as soon as it gives it back.");
    if (save.sync) {
      save.sync(null);
    }
  });
  canvas.addEventListener("webglcontextrestored", () => {
    if (save.sync) {
      save.sync(() => location.reload());
    } else {
      location.reload();
    }
  });
  holdTheSave(() => {
    const game = document.createElement("script");
    game.src = "parkhaven.js";
    game.async = true;
    document.body.appendChild(game);
  });
  document.addEventListener("gesturestart", (event) => event.preventDefault());

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("service-worker.js").catch((error) => {
        console.warn("Parkhaven: no offline copy: " + error);
      });
    });
  }
})();
