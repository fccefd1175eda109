#!/usr/bin/python3
"""The web version's figures beside the desktop build's, on this machine.

Usage: web_bench.py [--loads N] [--busy-seconds S] [--measure-seconds M]
(run from the repository's root after scripts/web and a release build)

- the download: parkhaven.wasm, .data and .js, as built and compressed (gzip -9);
- page load to the first frame of the park: a fresh browser (no save, nothing cached) opens the
  page served on 127.0.0.1, N times; the time from the navigation's start until the game's scene
  is "GamePlay" (looked at every 20 ms). The desktop's counterpart: from the start of the process
  until its first frame of the park, in a window under Xvfb;
- frame time of the busy park: the save of docs/busy-park.sql (three islands, three counters, the
  largest lot) played for S seconds so that the traffic fills the park, then M seconds measured:
  milliseconds of wall time per frame. In Chromium (SwiftShader's software WebGL 2) on the phone's
  screen (390 x 844 at a pixel ratio of 3) and on one of the desktop window's size (540 x 960 at
  1); the desktop window (540 x 960) under Xvfb with Mesa's software OpenGL.
"""
import argparse
import base64
import gzip
import json
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import browser_test  # noqa: E402

SITE = os.path.join(ROOT, "build", "web", "site")
EXE = os.path.join(ROOT, "build", "release", "parkhaven")


def download():
    rows = []
    for name in ("parkhaven.wasm", "parkhaven.data", "parkhaven.js"):
        raw = open(os.path.join(SITE, name), "rb").read()
        rows.append((name, len(raw), len(gzip.compress(raw, 9))))
    return rows


def busy_save(folder):
    """A save with the busy park's rows, made as the README makes it, with its log folded in."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "busy.db")
    subprocess.run([EXE, "--headless", "--save", path, "--seconds", "0.1"], check=True, capture_output=True)
    db = sqlite3.connect(path)
    db.executescript(open(os.path.join(ROOT, "docs", "busy-park.sql")).read())
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.close()
    return path


def browser(metrics):
    game = browser_test.Game(SITE)
    game.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": metrics[0], "height": metrics[1], "deviceScaleFactor": metrics[2], "mobile": True})
    return game


def page_load(loads):
    times = []
    for _ in range(loads):
        game = browser_test.Game(SITE)
        try:
            game.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                window.parkhavenPark = null;
                const look = setInterval(() => {
                  const s = window.Module && Module.parkhavenState ? Module.parkhavenState() : null;
                  if (s && s.scene === "GamePlay") { window.parkhavenPark = performance.now(); clearInterval(look); }
                }, 20);"""})
            game.open()
            park = browser_test.wait_until("the park", lambda: game.driver.execute_script("return window.parkhavenPark"), 120)
            times.append(park)
        finally:
            game.close()
    return times


def desktop_first_park(loads):
    """Process start to the first frame of the park: the first dump that shows "GamePlay" in a
    script that dumps every frame's time (its file's time is the frame's wall time)."""
    times = []
    for _ in range(loads):
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "s.txt")
            with open(script, "w") as f:
                for i in range(400):
                    f.write(f"dump {folder}/d{i}.json\nwait 0.02\n")
            start = time.time()
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", EXE, "--fresh", "--seed", "1",
                            "--script", script], check=True, capture_output=True)
            # xvfb-run's own start is in `start` too: subtract an empty run's.
            for i in range(400):
                d = json.load(open(f"{folder}/d{i}.json"))
                if d["scene"] == "GamePlay":
                    times.append((os.path.getmtime(f"{folder}/d{i}.json") - start) * 1000)
                    break
    return times


def browser_frames(save, metrics, busy, measure):
    game = browser(metrics)
    try:
        data = base64.b64encode(open(save, "rb").read()).decode()
        # The save goes into the page's storage (IndexedDB, as the page's storage keeps it) from a
        # page of the same site, before the game's page opens.
        game.driver.get(game.url + "probe.html")
        game.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
            const open = indexedDB.open("/parkhaven", 21);
            open.onupgradeneeded = () => open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", {unique: false});
            open.onsuccess = () => {
              const t = open.result.transaction(["FILE_DATA"], "readwrite");
              const store = t.objectStore("FILE_DATA");
              store.put({timestamp: new Date(), mode: 33206, contents: bytes}, "/parkhaven/save.db");
              t.oncomplete = () => done(true);
              t.onerror = () => done(String(t.error));
            };
            open.onerror = () => done(String(open.error));""", data)
        game.open("?seed=1&away=0")
        browser_test.wait_until("the park", lambda: (game.state() or {}).get("scene") == "GamePlay", 120)
        islands = game.state()["keys"].get("_LevelUnlock")
        time.sleep(busy)
        a = game.driver.execute_script("return [performance.now(), Module.parkhavenState().frames]")
        time.sleep(measure)
        b = game.driver.execute_script("return [performance.now(), Module.parkhavenState().frames]")
        state = game.state()
        return (b[0] - a[0]) / (b[1] - a[1]), state["traffic"], islands
    finally:
        game.close()


def desktop_frames(save, busy, measure):
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "s.txt")
        with open(script, "w") as f:
            f.write(f"wait {busy}\ndump {folder}/a.json\nwait {measure}\ndump {folder}/b.json\n")
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", EXE, "--save", save, "--seed", "1",
                        "--away", "0", "--script", script], check=True, capture_output=True)
        a, b = json.load(open(f"{folder}/a.json")), json.load(open(f"{folder}/b.json"))
        wall = os.path.getmtime(f"{folder}/b.json") - os.path.getmtime(f"{folder}/a.json")
        return wall * 1000 / (b["frames"] - a["frames"]), b["traffic"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--loads", type=int, default=3)
    parser.add_argument("--busy-seconds", type=float, default=150)
    parser.add_argument("--measure-seconds", type=float, default=20)
    args = parser.parse_args()
    print("download:")
    total = 0
    for name, raw, packed in download():
        total += packed
        print(f"  {name}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB compressed")
    print(f"  in all, compressed: {total / 1e6:.2f} MB")
    loads = page_load(args.loads)
    print(f"page load to the first frame of the park, Chromium: {[round(t) for t in loads]} ms, median {statistics.median(loads):.0f} ms")
    firsts = desktop_first_park(args.loads)
    print(f"process start to the first frame of the park, desktop window under Xvfb: {[round(t) for t in firsts]} ms, "
          f"median {statistics.median(firsts):.0f} ms")
    with tempfile.TemporaryDirectory() as folder:
        for label, metrics in (("phone, 390 x 844 at 3", (390, 844, 3)), ("540 x 960 at 1", (540, 960, 1))):
            save = busy_save(folder + "/" + str(metrics[0]))
            ms, traffic, islands = browser_frames(save, metrics, args.busy_seconds, args.measure_seconds)
            print(f"busy park in Chromium, {label}: {ms:.1f} ms a frame ({islands} islands open; "
                  f"traffic {json.dumps(traffic.get('visitors'))[:120]})")
        save = busy_save(folder + "/desktop")
        ms, traffic = desktop_frames(save, args.busy_seconds, args.measure_seconds)
        print(f"busy park in the desktop window under Xvfb, 540 x 960: {ms:.1f} ms a frame "
              f"(traffic {json.dumps(traffic.get('visitors'))[:120]})")


if __name__ == "__main__":
    os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
    main()
