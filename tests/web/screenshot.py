#!/usr/bin/python3
"""A screenshot of the web version in headless Chromium on a phone's screen.

Usage: screenshot.py SITE_FOLDER OUT.png [--seconds N] [--query QUERY]

A fresh browser (no save yet) opens the page at 390 x 844 CSS pixels with a pixel ratio of 3
(a picture of 1170 x 2532), waits until the park shows, lets N more seconds pass (default 6) and
writes the page as the phone shows it. QUERY is the page's address options, default "seed=1".
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402 - beside this file


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("out")
    parser.add_argument("--seconds", type=float, default=6.0)
    parser.add_argument("--query", default="seed=1")
    args = parser.parse_args()
    game = browser_test.Game(args.site)
    try:
        game.open("?" + args.query)
        browser_test.wait_until("the park", lambda: (game.state() or {}).get("scene") == "GamePlay", 120)
        time.sleep(args.seconds)
        if not game.driver.save_screenshot(args.out):
            sys.exit(f"screenshot.py: could not write {args.out}")
        errors = game.errors()
        if errors:
            sys.exit("screenshot.py: the console had errors: " + "; ".join(errors))
    finally:
        game.close()
    print(f"{args.out}: the page at {browser_test.PHONE['width']} x {browser_test.PHONE['height']} CSS pixels, "
          f"pixel ratio {browser_test.PHONE['pixelRatio']:g}")


if __name__ == "__main__":
    main()
