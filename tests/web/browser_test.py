#!/usr/bin/python3
"""The web version played in headless Chromium on a phone's screen.

Usage: browser_test.py SITE_FOLDER [--keep-screenshots DIR]

Chromium emulates a phone (390 x 844 CSS pixels at a pixel ratio of 3, touch events) and draws
WebGL 2 on SwiftShader. The test plays as a player does, with real touches at the points where
the game shows its buttons and items (the page's parkhaven_locate), and reads the game's state
through the same JSON state dump as `--state-out` (the page's parkhaven_state), never through
pixels:

- the page loads without an error on the console, and its loading screen gives way to the park;
  the canvas fills the screen at the device's pixel ratio;
- touches play the first run's chain of tutorials (the sound starts with the first touch, not
  before) and buy the first level of the first enclosure; the back gesture closes its panel;
- two fingers that move apart zoom in (the camera's field of view narrows);
- the canvas follows a rotation, and the page's safe area (a notch and a home bar) reaches the
  game's safe-area fitting;
- a reload keeps the balance and the level (the save lives in the browser's storage), and a
  setting changed just before a reload; the save's log stays small (the page writes it whole);
- a storage that refuses the save (full) is said over the game until the save is written again,
  and what was played meanwhile is kept;
- the connectivity check waits without blocking the page: while a slow probe page of a local
  server (its own, on 127.0.0.1) holds the answer back, the page answers at once and runs its
  display frames while the game stands still, and the phone turned meanwhile gets the park drawn
  at its new size (a still park is not drawn again); the check reads only the start of the
  page, which goes on for seconds, and stops; then the cross-promotion feed and its picture
  arrive through the browser's fetch and the slot shows the picture;
- a back gesture while the game waits is taken after the wait, not inside the frame that waits;
- a WebGL context that the browser takes away and gives back: the game starts again on its save;
- a second tab of the game is refused while the first holds the save;
- a wrong option in the page's address stops the game with a message that names it, and so does a
  browser that keeps no storage;
- with the network gone, a reload starts the game from the service worker's copy;
- a new build on a server that lets the browser keep files an hour is taken whole (page, code and
  WebAssembly of one build), also offline.

Prints one line a check and closes with "N passed, N failed"; exits 1 when one failed.
"""
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "scripts", "web-server.py")
PHONE = {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True}


class Failure(Exception):
    pass


def wait_until(what, predicate, timeout, step=0.25):
    """Polls `predicate` until it returns something true; that value, or Failure after `timeout` s."""
    end = time.time() + timeout
    last = None
    while time.time() < end:
        last = predicate()
        if last:
            return last
        time.sleep(step)
    raise Failure(f"timed out after {timeout} s waiting for {what}")


def png(width, height, rgb):
    """A PNG picture of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Services(http.server.ThreadingHTTPServer):
    """The game's services on 127.0.0.1, another site than the game's (so every answer allows the
    game's site to read it): a probe page that answers after `probe_delay` seconds, a
    cross-promotion feed of one row and its picture."""

    marker = "schema.org/WebPage"

    def __init__(self, probe_delay):
        self.probe_delay = probe_delay
        self.probe_asked = threading.Event()
        self.requests = []
        super().__init__(("127.0.0.1", 0), ServicesHandler)
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()

    @property
    def address(self):
        return f"http://127.0.0.1:{self.server_address[1]}"

    def feed(self):
        entry = {own: {"$t": "x"} for own in ("id", "updated", "category", "title", "content", "link")}
        for i, value in enumerate([self.address + "/pictures/a.png", "com.other.game", "ios-other", "TRUE"]):
            entry[f"gsx$c{i}"] = {"$t": value}
        return json.dumps({"feed": {"entry": [entry, entry]}})


class ServicesHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):  # noqa: N802 - the base class's name
        self.server.requests.append((time.time(), self.path))
        if self.path.startswith("/probe"):
            self.server.probe_asked.set()
            time.sleep(self.server.probe_delay)
            # The page's start, then more of it for eight seconds: the check reads only its first
            # 80 characters and stops.
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Access-Control-Allow-Origin", "*")
            self.end_headers()
            try:
                self.wfile.write(f'<html itemscope itemtype="http://{Services.marker}">'.encode() + b"x" * 400)
                self.wfile.flush()
                for _ in range(80):
                    time.sleep(0.1)
                    self.wfile.write(b"y" * 64)
                    self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        elif self.path.startswith("/feeds/sheet1/od6/public/values"):
            body, kind = self.server.feed().encode(), "application/json"
        elif self.path == "/pictures/a.png":
            body, kind = png(64, 64, (230, 120, 40)), "image/png"
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


class KeptSite(http.server.ThreadingHTTPServer):
    """A copy of the site on 127.0.0.1 served as many web servers serve files: the browser may
    keep each answer for an hour without asking again."""

    def __init__(self, site):
        self.folder = tempfile.mkdtemp(prefix="parkhaven-site-")
        shutil.copytree(site, self.folder, dirs_exist_ok=True)
        folder = self.folder

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def end_headers(self):
                self.send_header("Cache-Control", "max-age=3600")
                super().end_headers()

            def log_message(self, format, *args):  # noqa: A002 - the base class's name
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/"

    def publish_new_build(self):
        """What a new build changes: the game's code (a mark in parkhaven.js and a custom section
        of parkhaven.wasm that reads "parkhaven-new"), the page's script and the service worker's
        version."""
        with open(os.path.join(self.folder, "parkhaven.js"), "a") as f:
            f.write('\n;window.parkhavenNewCode = true;\n')
        with open(os.path.join(self.folder, "parkhaven-page.js"), "a") as f:
            f.write('\nwindow.parkhavenNewPage = true;\n')
        name = b"parkhaven-new"
        section = bytes([len(name)]) + name + b"!"
        with open(os.path.join(self.folder, "parkhaven.wasm"), "ab") as f:
            f.write(b"\x00" + bytes([len(section)]) + section)
        worker = os.path.join(self.folder, "service-worker.js")
        text = open(worker).read()
        version = text.split('"parkhaven-', 1)[1].split('"', 1)[0]
        open(worker, "w").write(text.replace(version, "0" * len(version)))

    def close(self):
        self.shutdown()
        self.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)


class Game:
    """One browser and the page of the game in it."""

    def __init__(self, site):
        self.site = site
        self.server = subprocess.Popen(["/usr/bin/python3", SERVER, site, "0"], stdout=subprocess.PIPE, text=True)
        line = self.server.stdout.readline()
        self.url = line.split(": ", 1)[1].strip()
        self.profile = tempfile.mkdtemp(prefix="parkhaven-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        arguments = ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                     "--user-data-dir=" + self.profile, "--autoplay-policy=user-gesture-required"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium's sandbox does not run as root
        for argument in arguments:
            options.add_argument(argument)
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": PHONE})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.console = []

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.server.terminate()
            self.server.wait(timeout=10)
            shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, query="?seed=1"):
        self.driver.get(self.url + "index.html" + query)

    def home(self):
        """The game on its own site and settings again, before a server of a check closes: a page
        left on it could still ask it for something."""
        self.open()
        wait_until("the park on the game's own site and settings", lambda: (self.state() or {}).get("scene") == "GamePlay", 90)

    def logs(self):
        """The console's lines since the last call (and keeps them all)."""
        fresh = self.driver.get_log("browser")
        self.console.extend(fresh)
        return fresh

    def errors(self):
        self.logs()
        return [e["message"] for e in self.console if e["level"] == "SEVERE"]

    def state(self):
        return self.driver.execute_script("return window.Module && Module.parkhavenState ? Module.parkhavenState() : null")

    def locate(self, what):
        return self.driver.execute_script("return Module.parkhavenLocate(arguments[0])", what)

    def css_point(self, point):
        """A point of the game's screen (pixels from the bottom left) in the page's CSS pixels."""
        left, top, width, height = self.driver.execute_script(
            "const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        return (left + point["x"] * width / point["width"],
                top + (point["height"] - point["y"]) * height / point["height"])

    def touch(self, kind, points):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points]})

    def tap(self, what):
        point = self.locate(what)
        if "error" in point:
            raise Failure(f"nothing to tap at {what}: {point['error']}")
        x, y = self.css_point(point)
        self.touch("touchStart", [(0, (x, y))])
        time.sleep(0.05)
        self.touch("touchEnd", [])

    def pinch(self, x, y, start, end, steps=12):
        """Two fingers about (x, y) in CSS pixels, their distance going from `start` to `end`."""
        def fingers(d):
            return [(0, (x - d / 2, y)), (1, (x + d / 2, y))]
        self.touch("touchStart", fingers(start))
        for i in range(1, steps + 1):
            time.sleep(0.06)
            self.touch("touchMove", fingers(start + (end - start) * i / steps))
        time.sleep(0.1)
        self.touch("touchEnd", [])

    def screen(self, width, height):
        """The phone's screen at `width` x `height` CSS pixels and its pixel ratio (on its side when
        wider than high). Clearing the override instead would leave a desktop's window, no phone."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": PHONE["pixelRatio"], "mobile": True})

    def key(self, state, name):
        entry = state["keys"].get(name)
        return entry["value"] if entry else None


def check_loads(game, results):
    game.open()
    wait_until("the park", lambda: (game.state() or {}).get("scene") == "GamePlay", 90)
    hidden = wait_until("the page's loading screen to go", lambda: game.driver.execute_script(
        "return getComputedStyle(document.getElementById('loading')).display === 'none'"), 30)
    errors = game.errors()
    if errors:
        raise Failure("console errors: " + "; ".join(errors))
    canvas = game.driver.execute_script(
        "return [Module.canvas.width, Module.canvas.height, innerWidth, innerHeight, devicePixelRatio]")
    if canvas != [1170, 2532, 390, 844, 3]:
        raise Failure(f"the canvas does not fill the phone's screen at its pixel ratio: {canvas}")
    return hidden


def check_first_run(game, results):
    """The first run's chain: each tutorial's Next as it shows, through tutorials 0, 1 and 2 (the
    tutorial car parks and its visitor buys a ticket in between), until the last one closes."""
    presses = 0
    seen = []
    sound = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null"
    if game.driver.execute_script(sound) is not None:
        raise Failure("the sound started before the first touch")

    def chain_done():
        nonlocal presses
        state = game.state()
        tutorial = state.get("tutorial")
        if tutorial is None:
            return state if 2 in seen else None
        if not seen or seen[-1] != tutorial["index"]:
            seen.append(tutorial["index"])
        if game.locate("Canvas/TutorialPanel/NextButton").get("shown"):
            game.tap("Canvas/TutorialPanel/NextButton")
            presses += 1
            time.sleep(0.6)
        return None

    state = wait_until("the first run's chain", chain_done, 300, step=0.5)
    started = wait_until("the sound, after the first touch", lambda: game.driver.execute_script(sound) == "running", 10)
    if seen != [0, 1, 2]:
        raise Failure(f"the tutorials came in the order {seen}")
    results.note(f"tutorials {seen}, {presses} presses of Next, game time {state['time']} s, sound {started and 'running'}")


def check_buy_first_level(game, results):
    before = game.state()
    balance = int(game.key(before, "_score"))
    level = game.key(before, "1") or 0
    game.tap("item 1")
    wait_until("the enclosure's upgrade panel", lambda: game.locate("GameManager.UEB1upgrade").get("shown"), 15)
    # The tutorial's hand on the buy button comes with a page of its own.
    time.sleep(1.0)
    if (game.state() or {}).get("tutorial") is not None and game.locate("Canvas/TutorialPanel/NextButton").get("shown"):
        game.tap("Canvas/TutorialPanel/NextButton")
        time.sleep(0.6)
    game.tap("GameManager.UEB1upgrade")
    after = wait_until("the first level bought", lambda: (lambda s: s if (game.key(s, "1") or 0) > level else None)(game.state()), 15)
    paid = balance - int(game.key(after, "_score"))
    if paid <= 0:
        raise Failure(f"the level was not paid for: balance {balance} -> {game.key(after, '_score')}")
    game.bought = {"level": game.key(after, "1"), "time": time.time()}
    results.note(f"item 1 at level {game.key(after, '1')}, balance {game.key(after, '_score')}")
    # Back to the park, by the browser's back gesture: it closes the panel on top.
    game.driver.back()
    wait_until("the panel to close on the back gesture",
               lambda: not game.locate("GameManager.UEB1upgrade").get("shown"), 10)
    if not game.driver.execute_script("return location.pathname.endsWith('index.html')"):
        raise Failure("the back gesture left the game's page while a panel was open")


def check_pinch(game, results):
    """Two fingers that move apart zoom in: the camera's field of view narrows (a camera that only
    moves, as a drag or a flight moves it, is no zoom)."""
    before = game.state()["camera"]
    game.pinch(195, 560, 60, 260)
    after = wait_until("the zoom to change", lambda: (lambda c: c if float(c["fieldOfView"]) < float(before["fieldOfView"])
                       else None)(game.state()["camera"]), 10)
    results.note(f"field of view {before['fieldOfView']} -> {after['fieldOfView']}")


def numbers(texts):
    """The dump's rectangles hold their numbers as fixed-point texts."""
    return [float(t) for t in texts]


def check_rotation_and_safe_area(game, results):
    """The phone turned on its side and back: the canvas follows at the pixel ratio and the game's
    screen with it; the page's safe area (a notch and a home bar) reaches the game."""
    def turn(width, height, insets=None):
        game.screen(width, height)
        if insets is not None:
            game.driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {"insets": insets})
        w, h = width * 3, height * 3
        wait_until(f"a canvas of {w} x {h}", lambda: game.driver.execute_script(
            "return [Module.canvas.width, Module.canvas.height]") == [w, h], 10)
        return wait_until(f"the game's screen at {w} x {h}", lambda: (lambda s: s if numbers(s["screen"]["size"])[2:] == [w, h]
                          else None)(game.state()), 10)

    turn(844, 390)
    state = turn(390, 844, {"top": 47, "bottom": 34})
    safe = wait_until("the safe area", lambda: (lambda s: s if s != [0, 0, 1170, 2532]
                      else None)(numbers(game.state()["screen"]["safeArea"])), 10)
    if safe != [0, 102, 1170, 2532 - 141 - 102]:
        raise Failure(f"the safe area is {safe}, not the page's insets of 47 and 34 CSS pixels")
    game.driver.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {"insets": {}})
    # The phone as it was, for the checks after this one.
    if game.driver.execute_script("return [innerWidth, innerHeight, devicePixelRatio]") != [PHONE["width"], PHONE["height"], 3]:
        raise Failure("the phone's screen did not come back upright")
    results.note(f"safe area {safe}")


def check_reload(game, results):
    # A minute and more of play: the save's log stays small, as the page writes it whole to the
    # browser's storage every second (folded into the save every 32 pages).
    log = game.driver.execute_script("return Module.FS.stat('/parkhaven/save.db-wal').size")
    if log > 40 * 4096:
        raise Failure(f"the save's log has grown to {log} bytes, all of it written to the storage every second")
    state = game.state()
    balance, level = game.key(state, "_score"), game.key(state, "1")
    # The page writes the save to the browser's storage at least every second: wait for a
    # writing that began after this state.
    now = game.driver.execute_script("return Date.now()")
    wait_until("the save written to the browser's storage",
               lambda: game.driver.execute_script("return Module.parkhavenSave.lastSync") > now + 50, 10)
    game.driver.refresh()
    wait_until("the park after the reload", lambda: (game.state() or {}).get("scene") == "GamePlay", 90)
    again = game.state()
    if game.key(again, "1") != level:
        raise Failure(f"the level went from {level} to {game.key(again, '1')} over the reload")
    if int(game.key(again, "_score")) < int(balance):
        raise Failure(f"the balance went from {balance} to {game.key(again, '_score')} over the reload")
    # A setting changed just before a reload (no writing every second in between) is kept too:
    # the page writes the save as it goes.
    game.tap("Canvas/SettingsButton")
    wait_until("the settings", lambda: game.locate("Canvas/SettingsPanel/AdsSwitch").get("shown"), 10)
    ads = game.key(game.state(), "_showads")
    game.tap("Canvas/SettingsPanel/AdsSwitch")
    wait_until("the ads switch", lambda: game.key(game.state(), "_showads") != ads, 10)
    switched = game.key(game.state(), "_showads")
    game.driver.execute_script("location.reload()")
    wait_until("the park after the reload", lambda: (game.driver.execute_script("return document.readyState") == "complete"
                                                     and (game.state() or {}).get("scene") == "GamePlay"), 90)
    if game.key(game.state(), "_showads") != switched:
        raise Failure(f"the ads switch changed just before a reload went back from {switched} to "
                      f"{game.key(game.state(), '_showads')}")
    results.note(f"level {level}, balance {balance} -> {game.key(again, '_score')}, the log at {log} bytes, "
                 f"the ads switch {ads} -> {switched} kept over an instant reload")


def check_full_storage(game, results):
    """The browser's storage refuses the save (it is full): the page says so over the game and
    keeps trying; once there is room the save is written again, and what was played meanwhile is
    kept over a reload. On a site of its own (another port), so that the browser grants it only
    24 MB from its first visit on."""
    server = subprocess.Popen(["/usr/bin/python3", SERVER, game.site, "0"], stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().split(": ", 1)[1].strip()
        origin = url.rstrip("/")
        game.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 24000000})
        try:
            game.driver.get(url + "index.html?seed=1")
            wait_until("the first tutorial", lambda: game.locate("Canvas/TutorialPanel/NextButton").get("shown")
                       if (game.state() or {}).get("scene") == "GamePlay" else None, 90)
            # The save's folder outgrows that: 32 MB that do not compress.
            game.driver.execute_script("""
                const bytes = new Uint8Array(32000000);
                for (let at = 0; at < bytes.length; at += 65536) {
                  crypto.getRandomValues(bytes.subarray(at, Math.min(bytes.length, at + 65536)));
                }
                Module.FS.writeFile('/parkhaven/filler', bytes);""")
            said = wait_until("the page to say that the storage refuses the save", lambda: game.driver.execute_script(
                "const n = document.getElementById('notice');"
                "return n && getComputedStyle(n).display !== 'none' && /cannot save/.test(n.textContent) ? n.textContent : null"),
                15)
            if ": )" in said:
                raise Failure(f"the notice names the error with an empty reason: {said!r}")
            # Played meanwhile: the first tutorial closed.
            game.tap("Canvas/TutorialPanel/NextButton")
            wait_until("the first tutorial to close", lambda: game.key(game.state(), "t0") is not None, 10)
            failures = game.driver.execute_script("return Module.parkhavenSave.failures")
            time.sleep(2.5)
            if game.driver.execute_script("return Module.parkhavenSave.failures") <= failures:
                raise Failure("the page stopped trying to write the save after the storage refused it")
            game.driver.execute_script("Module.FS.unlink('/parkhaven/filler')")
            wait_until("the notice to go once the save is written again", lambda: game.driver.execute_script(
                "return getComputedStyle(document.getElementById('notice')).display === 'none'"), 15)
        finally:
            game.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})
        game.driver.refresh()
        wait_until("the park after the reload", lambda: (game.state() or {}).get("scene") == "GamePlay", 90)
        state = game.state()
        if game.key(state, "t0") is None:
            raise Failure("what was played while the storage refused the save was lost over the reload")
        if game.driver.execute_script("try { Module.FS.stat('/parkhaven/filler'); return true; } catch (e) { return false; }"):
            raise Failure("a file removed from the save's folder came back from the storage")
        results.note(f"said: {said.split('(')[0].strip()}; the first tutorial's close kept over a reload")
    finally:
        game.home()
        server.terminate()
        server.wait(timeout=10)


def check_network(game, results):
    """While the connectivity check waits on a slow probe page, the page is not blocked: it answers
    at once and its display frames run on, and the game, which stands still meanwhile, draws what
    changes on the screen (the phone turned on its side: the park at the new size). The park
    shows nothing new while the game stands still, and is then not drawn again."""
    services = Services(probe_delay=1.5)
    try:
        query = "?seed=1" + "".join(f"&service={setting}" for setting in (
            f"probeAddress={services.address}/probe", "feedSheetId=sheet1",
            f"feedBaseAddress={services.address}/feeds/"))
        game.open(query)
        # Count the page's display frames and the game's draws from here on.
        wait_until("the page's script", lambda: game.driver.execute_script("return !!window.Module"), 30)
        game.driver.execute_script("""
            window.parkhavenDraws = 0;
            window.parkhavenDisplayFrames = 0;
            const p = WebGL2RenderingContext.prototype;
            for (const name of ["drawArrays", "drawElements", "drawElementsInstanced", "drawArraysInstanced"]) {
              const draw = p[name];
              p[name] = function () { window.parkhavenDraws++; return draw.apply(this, arguments); };
            }
            const tick = () => { window.parkhavenDisplayFrames++; requestAnimationFrame(tick); };
            requestAnimationFrame(tick);""")
        if not services.probe_asked.wait(90):
            raise Failure("the game never asked for its probe page")
        # The probe's answer is held back: the page must answer, and run its frames, meanwhile.
        sample = "return [window.parkhavenDraws, window.parkhavenDisplayFrames, Module.parkhavenState().time, Module.canvas.width]"
        start = time.time()
        first = game.driver.execute_script(sample)
        answered = time.time() - start
        if answered > 0.5:
            raise Failure(f"the page took {answered:.2f} s to answer while the game waited")
        # The phone turns while the game waits: the canvas follows and the park is drawn at its new size.
        game.screen(PHONE["height"], PHONE["width"])
        try:
            turned = wait_until("the park drawn at the turned phone's size while the game waits", lambda: (
                lambda s: s if s[3] == 844 * 3 and s[0] > first[0] else None)(game.driver.execute_script(sample)), 0.8, step=0.05)
        finally:
            game.screen(PHONE["width"], PHONE["height"])
        time.sleep(max(0.0, 0.6 - (time.time() - start)))
        second = game.driver.execute_script(sample)
        waited = time.time() - start
        if second[2] != first[2]:
            raise Failure(f"the game ran on while it waited (game time {first[2]} -> {second[2]}), "
                          "so what it drew does not show that a wait draws")
        if second[1] - first[1] < 3:
            raise Failure(f"the page ran {second[1] - first[1]} display frames in {waited:.2f} s while the game waited")
        wait_until("the canvas back at the phone's size", lambda: game.driver.execute_script(
            "return Module.canvas.width") == first[3], 10)
        try:
            slots = wait_until("the cross-promotion picture", lambda: (lambda s: s if any(
                slot["state"] in ("picture", "shown") for slot in s) else None)(game.state()["crossPromo"]["slots"]), 30)
        except Failure as e:
            raise Failure(f"{e}: the slots are {game.state()['crossPromo']['slots']}, "
                          f"the services were asked for {[path for _, path in services.requests]}")
        # The check read the probe page's start and went on: the feed was asked for well before
        # the page's eight seconds were over.
        probe = next(t for t, path in services.requests if path.startswith("/probe"))
        feed = next(t for t, path in services.requests if path.startswith("/feeds/"))
        if feed - probe > services.probe_delay + 1.5:
            raise Failure(f"the check took {feed - probe:.1f} s: it did not stop after the page's start")
        results.note(f"page answered in {answered * 1000:.0f} ms, {second[1] - first[1]} display frames in "
                     f"{waited:.1f} s of waiting, the turned park drawn ({turned[0] - first[0]} draws) at game time "
                     f"{second[2]} s, the check done {feed - probe:.1f} s after its request, "
                     f"slots {[slot['state'] for slot in slots]}")
    finally:
        game.home()
        services.shutdown()
        services.server_close()


def check_back_while_waiting(game, results):
    """The back gesture while the game waits on the connectivity check (in the middle of a frame):
    nothing happens until the wait is over (no game code runs inside the frame that waits), then
    it is taken: with no panel open, the page is left."""
    services = Services(probe_delay=2.5)
    try:
        # The cross-promotion slots check the network as the park starts.
        game.open("?seed=1" + "".join(f"&service={setting}" for setting in (
            f"probeAddress={services.address}/probe", "feedSheetId=sheet1", f"feedBaseAddress={services.address}/feeds/")))
        if not services.probe_asked.wait(90):
            raise Failure("the game never asked for its probe page")
        game.driver.execute_script("window.parkhavenSamePage = true")
        before = game.state()["time"]
        game.driver.execute_script("history.back()")
        time.sleep(0.6)
        if not game.driver.execute_script("return window.parkhavenSamePage === true"):
            raise Failure("the back gesture left the page in the middle of the frame that waits")
        if game.state()["time"] != before:
            raise Failure(f"the game ran on while it waited (game time {before} -> {game.state()['time']})")
        wait_until("the page to be left once the wait is over", lambda: game.driver.execute_script(
            "return window.parkhavenSamePage !== true"), 15)
        results.note(f"held at game time {before} s, taken after the wait")
    finally:
        game.home()
        services.shutdown()
        services.server_close()


def check_lost_picture(game, results):
    """The browser takes the game's WebGL away (a phone short of memory) and gives it back: the
    page says so meanwhile, then the game starts again on its save and draws."""
    game.open()
    wait_until("the park", lambda: (game.state() or {}).get("scene") == "GamePlay", 90)
    state = game.state()
    balance, level = int(game.key(state, "_score") or 0), game.key(state, "1")
    game.driver.execute_script("""
        window.parkhavenSamePage = true;
        window.parkhavenLose = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
        parkhavenLose.loseContext();""")
    wait_until("the page to say that the picture went", lambda: game.driver.execute_script(
        "const n = document.getElementById('notice'); return !!n && getComputedStyle(n).display !== 'none'"), 10)
    game.driver.execute_script("parkhavenLose.restoreContext()")
    wait_until("the game to start again", lambda: game.driver.execute_script(
        "return window.parkhavenSamePage !== true && document.readyState === 'complete'"), 30)
    wait_until("the park", lambda: (game.state() or {}).get("scene") == "GamePlay", 90)
    if game.driver.execute_script("return Module.canvas.getContext('webgl2').isContextLost()"):
        raise Failure("the game started again without its picture")
    again = game.state()
    if game.key(again, "1") != level or int(game.key(again, "_score") or 0) < balance:
        raise Failure(f"the first enclosure went from level {level} to {game.key(again, '1')}, the balance from "
                      f"{balance} to {game.key(again, '_score')}")
    results.note(f"started again with the first enclosure at level {level}, balance {balance} -> {game.key(again, '_score')}")


def check_second_tab(game, results):
    first = game.driver.current_window_handle
    game.driver.switch_to.new_window("tab")
    try:
        game.open()
        text = wait_until("the second tab's refusal", lambda: game.driver.execute_script(
            "const s = document.getElementById('status'); return s && /already open/.test(s.textContent) ? s.textContent : null"), 30)
        if game.driver.execute_script("return !!(window.Module && Module.calledRun)"):
            raise Failure("the second tab started a game on the same save")
        results.note(text.splitlines()[0])
    finally:
        game.driver.close()
        game.driver.switch_to.window(first)
        game.driver.execute_cdp_cmd("Page.bringToFront", {})
    # The first tab plays on (a hidden tab's frames stand still, as on a phone).
    t = float(game.state()["time"])
    wait_until("the first tab to play on", lambda: float(game.state()["time"]) > t, 10)


def check_bad_option(game, results):
    """A wrong option in the page's address says what is wrong in place of the game."""
    game.open("?seed=many")
    text = wait_until("the page's message", lambda: game.driver.execute_script(
        "const s = document.getElementById('status'); return s && /could not start/.test(s.textContent) ? s.textContent : null"), 60)
    if "--seed" not in text:
        raise Failure(f"the message does not name the option: {text!r}")
    if game.state() is not None:
        raise Failure("the game started with a wrong option")
    results.note(text.splitlines()[0])


def check_no_storage(game, results):
    """A browser that gives the page no storage (a private window that keeps none): the page says
    so and starts no game that could not be kept."""
    script = game.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
        "source": "Object.defineProperty(window, 'indexedDB', { get: () => undefined });"})
    try:
        game.open()
        text = wait_until("the page's message", lambda: game.driver.execute_script(
            "const s = document.getElementById('status'); return s && /storage/.test(s.textContent) ? s.textContent : null"), 60)
        if game.state() is not None:
            raise Failure("the game started with no storage to keep it")
        results.note(text.splitlines()[0][:90])
    finally:
        game.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})


def check_offline(game, results):
    wait_until("the service worker", lambda: game.driver.execute_script(
        "return !!navigator.serviceWorker.controller"), 30)
    game.driver.execute_cdp_cmd("Network.enable", {})
    game.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    try:
        game.open()
        wait_until("the park offline", lambda: (game.state() or {}).get("scene") == "GamePlay", 90)
    finally:
        game.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def check_update(game, results):
    """A new build on a server that lets the browser keep its files an hour: the installed game
    takes it whole (its page, code and WebAssembly of one build, at every start), and starts
    offline from the new copy."""
    site = KeptSite(game.site)
    # Which build the page's script, parkhaven.js and parkhaven.wasm of each start came from.
    script = game.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        const instantiate = WebAssembly.instantiate;
        WebAssembly.instantiate = function (bytes, imports) {
          return instantiate.call(this, bytes, imports).then((result) => {
            window.parkhavenNewWasm = WebAssembly.Module.customSections(result.module, "parkhaven-new").length > 0;
            return result;
          });
        };"""})
    try:
        def start():
            wait_until("the park", lambda: (game.state() or {}).get("scene") == "GamePlay", 90)
            return game.driver.execute_script(
                "return [!!window.parkhavenNewPage, !!window.parkhavenNewCode, !!window.parkhavenNewWasm]")

        game.driver.get(site.url + "index.html?seed=1")
        start()
        wait_until("the service worker", lambda: game.driver.execute_script("return !!navigator.serviceWorker.controller"), 30)
        site.publish_new_build()
        starts = []
        for _ in range(4):
            game.driver.refresh()
            starts.append(start())
            if starts[-1][0] and starts[-1][1] and starts[-1][2]:
                break
        mixed = [s for s in starts if len(set(s)) > 1]
        if mixed:
            raise Failure(f"a start mixed two builds (page, code, WebAssembly new?): {starts}")
        if starts[-1] != [True, True, True]:
            raise Failure(f"the new build never took over: {starts}")
        game.driver.execute_cdp_cmd("Network.enable", {})
        game.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            game.driver.refresh()
            offline = start()
        finally:
            game.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        if offline != [True, True, True]:
            raise Failure(f"offline, the game started from the old build: {offline}")
        results.note(f"starts after the new build (page, code, WebAssembly new?): {starts}; offline {offline}")
    finally:
        game.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
        game.home()
        site.close()


class Results:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.notes = []

    def note(self, text):
        self.notes.append(text)

    def run(self, name, check, *args):
        self.notes = []
        start = time.time()
        try:
            check(*args, self)
            self.passed += 1
            print(f"PASS {name} ({time.time() - start:.1f} s){': ' + '; '.join(self.notes) if self.notes else ''}", flush=True)
            return True
        except Exception as e:  # noqa: BLE001 - every failure is reported the same way
            self.failed += 1
            detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
            print(f"FAIL {name} ({time.time() - start:.1f} s): {detail}", flush=True)
            return False


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = sys.argv[1]
    shots = sys.argv[sys.argv.index("--keep-screenshots") + 1] if "--keep-screenshots" in sys.argv else None
    results = Results()
    game = Game(site)
    try:
        steps = [("the page loads and the park follows its loading screen", check_loads),
                 ("touches play the first run's chain (the sound starts with the first)", check_first_run),
                 ("touches buy the first level", check_buy_first_level),
                 ("a pinch zooms", check_pinch),
                 ("the canvas follows a rotation, the game the page's safe area", check_rotation_and_safe_area),
                 ("a reload keeps the balance and the level", check_reload),
                 ("a full storage is said, and the save is written again once there is room", check_full_storage),
                 ("the network waits without blocking the page", check_network),
                 ("a back gesture while the game waits is taken after the wait", check_back_while_waiting),
                 ("a picture the browser takes away comes back", check_lost_picture),
                 ("a second tab is refused", check_second_tab),
                 ("a wrong option in the address is said, not played", check_bad_option),
                 ("a browser that keeps no storage is said, not played", check_no_storage),
                 ("offline, the game starts from its offline copy", check_offline),
                 ("a new build is taken whole, also offline", check_update)]
        for name, check in steps:
            ok = results.run(name, check, game)
            if shots:
                game.driver.save_screenshot(os.path.join(shots, name.split()[0] + "-" + str(results.passed + results.failed) + ".png"))
            if not ok and check in (check_loads, check_first_run):
                break  # the rest needs the park
        errors = game.errors()
        if errors:
            results.failed += 1
            print("FAIL the console stayed free of errors: " + "; ".join(errors[:5]), flush=True)
        else:
            results.passed += 1
            print("PASS the console stayed free of errors", flush=True)
    finally:
        game.close()
    print(f"{results.passed} passed, {results.failed} failed", flush=True)
    sys.exit(1 if results.failed else 0)


if __name__ == "__main__":
    main()
