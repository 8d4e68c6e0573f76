#!/usr/bin/python3
"""The web page played in headless Chromium as a phone on its side: the consent question and the
profile answered by touch, level 1 started and the player walked forward with the joystick, the
page's log checked and screenshots taken; then a reload, which must not ask for consent again.

Usage: page_test.py BUILD_WEB_DIR [SCREENSHOT_DIR]

Taps are aimed at the controls the game itself reports: the page exposes the scripted-session
snapshot (Module._strikepoint_snapshot), whose rectangles are in the page's pixels.
"""
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT = 915, 412


def fail(message):
    print("web test: FAILED: " + message, file=sys.stderr)
    sys.exit(1)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile_dir):
    chromium = os.environ.get("SP_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    driver_path = os.environ.get("SP_CHROMEDRIVER") or shutil.which("chromedriver")
    if not chromium or not driver_path:
        fail("chromium and chromedriver are needed (scripts/web-deps.sh installs them)")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-first-run", "--disable-quic", "--autoplay-policy=no-user-gesture-required",
                 f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile_dir}"]:
        options.add_argument(flag)
    # Chromium will not start as root with its sandbox; players are never root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    driver.set_script_timeout(30)
    # A phone on its side, played by touch.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True,
                            "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return driver


class Page:
    def __init__(self, driver, url):
        self.driver, self.url, self.log = driver, url, []

    def open(self, query=""):
        self.driver.get(self.url + query)
        end = time.time() + 120
        while time.time() < end:
            ready = self.driver.execute_script(
                "return typeof Module === 'object' && Module.calledRun === true && "
                "document.getElementById('status').style.display === 'none'")
            if ready and self.snapshot() is not None:
                return
            time.sleep(0.25)
        console = [e["message"] for e in self.driver.get_log("browser")]
        fail("the page did not start the game in 120 s; its console said:\n  " + "\n  ".join(console[-20:]))

    def snapshot(self):
        text = self.driver.execute_script(
            "return typeof Module === 'object' && Module._strikepoint_snapshot ? "
            "Module.UTF8ToString(Module._strikepoint_snapshot()) : 'null'")
        snap = json.loads(text)
        if snap:
            self.log += snap.get("log", [])
        return snap

    def files(self, folder):
        """The names in a folder of the page's file system; empty when it does not exist."""
        return self.driver.execute_script(
            "try { return Module.FS.readdir(arguments[0]).filter(n => n !== '.' && n !== '..'); }"
            " catch (e) { return []; }", folder)

    def rect(self, name, seconds=10):
        """The laid-out rectangle of the shown control `name`, waiting for it to appear."""
        end = time.time() + seconds
        while time.time() < end:
            obj = self.snapshot()["objects"].get(name)
            if obj and obj.get("shown") and "rect" in obj:
                return obj["rect"]
            time.sleep(0.2)
        fail(f"{name} is not on screen")

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, name):
        r = self.rect(name)
        self.touch("touchStart", r[0] + r[2] / 2, r[1] + r[3] / 2)
        time.sleep(0.15)
        self.touch("touchEnd")
        time.sleep(0.5)

    def hold_drag(self, x, y, dx, dy, seconds):
        self.touch("touchStart", x, y)
        steps = 10
        for i in range(1, steps + 1):
            self.touch("touchMove", x + dx * i / steps, y + dy * i / steps)
            time.sleep(0.03)
        time.sleep(seconds)
        self.touch("touchEnd")

    def wait_store(self, key, value, seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            if self.snapshot()["store"]["ints"].get(key) == value:
                return
            time.sleep(0.2)
        fail(f'the store never held "{key}" = {value}')

    def check_clean(self, where):
        """No error or warning on the page's console, and none in the game's own log."""
        # SDL's audio back end plays through a node the browser calls deprecated: that notice alone
        # is allowed.
        browser = [e["message"] for e in self.driver.get_log("browser")
                   if e["level"] in ("SEVERE", "WARNING") and "ScriptProcessorNode is deprecated" not in e["message"]]
        game = [l for l in self.log if l.startswith("warning:") or l.startswith("error:")]
        self.log = []
        if browser or game:
            fail(where + ": the page's log is not clean:\n  " + "\n  ".join((browser + game)[:20]))


def main():
    if len(sys.argv) < 2:
        fail("usage: page_test.py BUILD_WEB_DIR [SCREENSHOT_DIR]")
    folder = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else folder
    for f in ["strikepoint.html", "strikepoint.js", "strikepoint.wasm", "strikepoint.data"]:
        if not os.path.exists(os.path.join(folder, f)):
            fail(f"{folder}/{f} is missing: run make web")

    server = serve(folder)
    profile_dir = tempfile.mkdtemp(prefix="sp-web-chromium-")
    driver = browser(profile_dir)
    page = Page(driver, "http://127.0.0.1:%d/strikepoint.html" % server.server_address[1])
    try:
        # First visit: the consent question, answered by touch, then the profile.
        page.open()
        page.rect("AcceptBtn")
        driver.save_screenshot(os.path.join(shots, "web_consent_phone.png"))
        page.tap("AcceptBtn")
        page.wait_store("GDPRPenal", 1)
        page.tap("FlagBtn2")
        page.tap("ConfirmBtn")
        page.wait_store("ProfileConfirm", 1)
        page.check_clean("consent and profile")

        # Level 1 by touch: the briefing's START, then the joystick pushed up walks the player.
        page.open("?--level=1")
        page.rect("StartMissionBtn")
        if page.snapshot()["objects"].get("ControlsHint", {}).get("shown"):
            fail("the briefing on a phone names keyboard keys")
        page.tap("StartMissionBtn")
        time.sleep(1.0)
        snap = page.snapshot()
        if snap["objects"].get("Joystick", {}).get("shown") is not True:
            fail("a phone's browser shows no joystick in play")
        if "QuitBtn" in snap["objects"]:
            fail("the pause panel of a page offers to quit the game")
        start = snap["framework"]["player"]["position"]
        r = page.rect("Joystick")
        page.hold_drag(r[0] + r[2] / 2, r[1] + r[3] / 2, 0, -r[3] * 0.45, 2.0)
        moved = page.snapshot()["framework"]["player"]["position"]
        walked = ((moved[0] - start[0]) ** 2 + (moved[2] - start[2]) ** 2) ** 0.5
        if walked < 1.0:
            fail(f"the joystick moved the player {walked:.2f} m (from {start} to {moved})")
        driver.save_screenshot(os.path.join(shots, "web_mission_touch.png"))
        page.check_clean("level 1")
        # The missions' navigation meshes come baked in the page's data file, so loading level 1
        # built none: nothing went to the cache folder.
        baked = [n for n in page.files("/content") if n.startswith("navmesh-")]
        if not baked:
            fail("the page's content carries no baked navigation mesh")
        data = "/home/web_user/.local/share/strikepoint"
        if "prefs.db" not in page.files(data):
            fail(f"the page's data folder is not {data}: {page.files(data)}")
        cached = [n for n in page.files(data + "/cache") if n.startswith("navmesh-")]
        if cached:
            fail(f"the page built a navigation mesh for level 1 although {len(baked)} came baked: {cached}")

        # A reload keeps the answered consent: the game starts past the question.
        page.open()
        time.sleep(1.0)
        snap = page.snapshot()
        if snap["objects"].get("AcceptBtn", {}).get("shown"):
            fail("the reloaded page asked for consent again")
        if snap["store"]["ints"].get("GDPRPenal") != 1:
            fail("the reloaded page lost the consent answer")
        page.rect("PlayBtn", seconds=30)  # the menu, past the loading screen
        if "ExitBtn" in page.snapshot()["objects"]:
            fail("the menu of a page offers to quit the game")
        page.check_clean("reload")
        print(f"web test: passed; walked {walked:.1f} m by touch, {len(baked)} baked meshes "
              f"(screenshots in {shots})")
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
