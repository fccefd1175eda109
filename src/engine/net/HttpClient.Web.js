// The browser's side of the HTTP client's web back end (HttpClient.Web.cpp): one fetch a transfer,
// its bounds kept here, its end handed back to the game through parkhaven_http_finished.
mergeInto(LibraryManager.library, {
  // The transfers under way, by their numbers.
  $parkhavenTransfers: {},

  // Starts the fetch of `address` as transfer `id`. The outcomes are HttpOutcome's values. With
  // `firstBytes`, a read of a body's start: the transfer stops once that many bytes came, and an
  // answer that stalls or drops after part of its body is answered with what came.
  parkhaven_http_start__deps: ["$parkhavenTransfers"],
  parkhaven_http_start: function(id, address, maxBytes, firstBytes, connectMs, totalMs, lowSpeedBytes, lowSpeedMs) {
    const url = UTF8ToString(address);
    const controller = new AbortController();
    const transfer = { controller: controller, reason: 0, timers: [], speed: 0 };
    parkhavenTransfers[id] = transfer;
    const ok = 0, badAddress = 2, connectFailed = 3, timedOut = 4, tooLarge = 5, cancelled = 7;
    const stop = (reason) => {
      if (!transfer.reason) {
        transfer.reason = reason;
      }
      controller.abort();
    };
    const finish = (outcome, status, bytes, error, partial) => {
      if (parkhavenTransfers[id] !== transfer) {
        return; // dropped, or finished already
      }
      delete parkhavenTransfers[id];
      transfer.timers.forEach(clearTimeout);
      clearInterval(transfer.speed);
      let body = 0;
      let length = 0;
      if (bytes && bytes.length) {
        length = bytes.length;
        body = _malloc(length);
        HEAPU8.set(bytes, body);
      }
      let text = 0;
      if (error) {
        const size = lengthBytesUTF8(error) + 1;
        text = _malloc(size);
        stringToUTF8(error, text, size);
      }
      _parkhaven_http_finished(id, outcome, status, body, length, text, partial ? 1 : 0);
    };
    // No whole answer in the total time, no answer (its headers) in the connect time.
    transfer.timers.push(setTimeout(() => stop(timedOut), totalMs));
    const connect = setTimeout(() => stop(timedOut), connectMs);
    transfer.timers.push(connect);
    // Slower than the low-speed limit over its time; a cancel by the game.
    let received = 0;
    let windowStart = Date.now();
    let windowBytes = 0;
    transfer.speed = setInterval(() => {
      if (_parkhaven_http_cancelled(id)) {
        stop(cancelled);
      } else if (Date.now() - windowStart >= lowSpeedMs) {
        if (windowBytes < lowSpeedBytes * lowSpeedMs / 1000) {
          stop(timedOut);
        }
        windowStart = Date.now();
        windowBytes = 0;
      }
    }, 250);
    fetch(url, { signal: controller.signal, redirect: "follow", credentials: "omit", cache: "no-store" })
      .then(async (response) => {
        clearTimeout(connect);
        if (!/^https?:/i.test(response.url || url)) {
          stop(badAddress);
          finish(badAddress, 0, null, "a redirect left http and https: " + response.url);
          return;
        }
        const chunks = [];
        const joined = () => {
          const bytes = new Uint8Array(received);
          let at = 0;
          for (const chunk of chunks) {
            bytes.set(chunk, at);
            at += chunk.length;
          }
          return bytes;
        };
        let stopped = false; // a read of the start has what it needs
        if (response.body) {
          const reader = response.body.getReader();
          try {
            for (;;) {
              const part = await reader.read();
              if (part.done) {
                break;
              }
              received += part.value.length;
              windowBytes += part.value.length;
              chunks.push(part.value);
              if (firstBytes > 0 && received >= firstBytes) {
                stopped = true;
                stop(cancelled);
                break;
              }
              if (firstBytes === 0 && received > maxBytes) {
                stop(tooLarge);
                finish(tooLarge, response.status, null,
                       "the answer from " + url + " is larger than " + maxBytes + " bytes");
                return;
              }
            }
          } catch (e) {
            if (firstBytes > 0 && received > 0) {
              const why = transfer.reason === timedOut ? "no more in time" : String(e);
              finish(ok, response.status, joined(), "the answer stopped after " + received + " bytes (" + why + ")", true);
              return;
            }
            throw e;
          }
        }
        finish(ok, response.status, joined(), "", stopped);
      })
      .catch((e) => {
        const reason = transfer.reason || (e && e.name === "AbortError" ? cancelled : connectFailed);
        const what = reason === timedOut ? "no answer in time" : reason === cancelled ? "cancelled" : String(e);
        finish(reason, 0, null, what + " (" + url + ")");
      });
  },

  // Forgets transfer `id`: the browser stops it and nothing comes back for it.
  parkhaven_http_drop__deps: ["$parkhavenTransfers"],
  parkhaven_http_drop: function(id) {
    const transfer = parkhavenTransfers[id];
    if (transfer) {
      delete parkhavenTransfers[id];
      transfer.timers.forEach(clearTimeout);
      clearInterval(transfer.speed);
      transfer.controller.abort();
    }
  },
});
