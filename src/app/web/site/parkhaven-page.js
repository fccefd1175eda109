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

  // The save: a folder of the browser's IndexedDB, loaded before the game starts, written back
  // at least every second and whenever the page is hidden or left. A closed tab or a reload loses
  // at most the last second.
  const save = { syncs: 0, lastSync: 0, failures: 0 };
  function keepInStep() {
    let busy = false;
    let again = false;
    const sync = () => {
      if (busy) {
        again = true;
        return;
      }
      busy = true;
      const started = Date.now();
      Module.FS.syncfs(false, (error) => {
        busy = false;
        if (error) {
          save.failures++;
          console.warn("Parkhaven: the save could not be written to the browser's storage: " + error);
        } else {
          save.syncs++;
          save.lastSync = started;
        }
        if (again) {
          again = false;
          sync();
        }
      });
    };
    setInterval(sync, 1000);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") {
        sync();
      }
    });
    window.addEventListener("pagehide", sync);
    save.sync = sync;
  }
  function openSave(ready) {
    const folder = "/parkhaven";
    Module.FS.mkdir(folder);
    Module.FS.mount(Module.FS.filesystems.IDBFS, {}, folder);
    Module.FS.syncfs(true, (error) => {
      if (error) {
        fail("Parkhaven cannot read its save from this browser's storage (" + error + ").");
        return;
      }
      keepInStep();
      ready();
    });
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
  function catchBack() {
    history.pushState({ parkhaven: true }, "");
    window.addEventListener("popstate", () => {
      if (Module._parkhaven_back()) {
        history.pushState({ parkhaven: true }, "");
      } else {
        history.back();
      }
    });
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
