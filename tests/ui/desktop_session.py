# The built program on a display of its own (Xvfb) with a D-Bus session of its own, seen the
# way a screen reader sees it (AT-SPI) and played with key events only (xdotool). Shared by
# the keyboard-only session and the screen-reader test.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# AT-SPI is imported once the session's own D-Bus is up (Session.start): it reaches the
# accessibility bus through the session bus it finds then.
Atspi = GLib = pyatspi = None

TITLE = "Mildanor (Drawlet)"
RANKS = ["Ace", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Jack", "Queen", "King"]
FACE_DOWN = "card face down"


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def start_xvfb(screen="800x600x24"):
    """An Xvfb on a free display that outlives its clients: (the process, the display's number as bytes)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.time() + 20
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        xvfb.kill()
        raise Failure("Xvfb gave no display number")
    return xvfb, number


def stop_xvfb(xvfb):
    """Ends an Xvfb from start_xvfb (None: nothing to end)."""
    if not xvfb:
        return
    xvfb.terminate()
    try:
        xvfb.wait(5)
    except subprocess.TimeoutExpired:
        xvfb.kill()


class Session:
    def __init__(self, program, screenshots):
        self.program = program
        self.screenshots = screenshots
        self.home = tempfile.mkdtemp(prefix="drawlet-session-")
        self.xvfb = None
        self.bus = None
        self.process = None
        self.app = None
        self.frame = None
        self.events = []
        os.makedirs(screenshots, exist_ok=True)

    # --- start and stop ------------------------------------------------------------------
    def start(self):
        self.xvfb, number = start_xvfb()
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_ACCESSIBILITY", "AT_SPI_BUS_ADDRESS"):
            self.env.pop(name, None)
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env.update({
            "DISPLAY": ":" + number.decode().strip(),
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_RUNTIME_DIR": runtime,
            "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",  # Qt's bridge to AT-SPI, without a desktop
            "CANBERRA_DRIVER": "null",
        })
        # A private session bus, started with this display and runtime folder so that the
        # accessibility bus it starts belongs to this session alone.
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--nofork", "--print-address=1",
             "--address=unix:path=" + os.path.join(self.home, "bus")],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        check(address, "the D-Bus session did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        for name in ("DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "HOME"):
            os.environ[name] = self.env[name]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        global Atspi, GLib, pyatspi
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib  # noqa: F811
        import pyatspi  # noqa: F811
        pyatspi.Registry.registerEventListener(
            self._event, "object:property-change:accessible-name", "object:state-changed:focused",
            "object:state-changed:enabled", "object:state-changed:checked")
        self.process = subprocess.Popen([self.program], env=self.env)
        self.frame = self.wait_for(self._find_frame, "the window in the accessibility tree", 20)
        # The keyboard goes to the window: without a window manager nothing else gives it the
        # focus. This is a focus request, not an input event.
        window = self.tool("xdotool", "search", "--sync", "--onlyvisible", "--name", r"^Mildanor \(Drawlet\)$")
        self.window = window.split()[0]
        self.tool("xdotool", "windowfocus", "--sync", self.window)
        self.wait_for(lambda: self.focused() is not None, "a focused control")

    def stop(self):
        try:
            if self.process and self.process.poll() is None:
                self.process.kill()
                self.process.wait(5)
        finally:
            if self.bus:
                self.bus.terminate()
                self.bus.wait(5)
            stop_xvfb(self.xvfb)
            shutil.rmtree(self.home, ignore_errors=True)

    def _find_frame(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for child in app:
                if child is not None and child.getRoleName() == "frame" and child.name == TITLE:
                    # Every read asks the program, never a copy kept here.
                    app.set_cache_mask(Atspi.Cache.NONE)
                    self.app = app
                    return child
        return None

    def _event(self, event):
        try:
            self.events.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))
        except Exception:  # a source gone meanwhile
            pass

    # --- time and input ------------------------------------------------------------------
    def pump(self, seconds=0.0):
        context = GLib.MainContext.default()
        end = time.time() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.time() >= end:
                return
            time.sleep(0.02)

    def wait_for(self, ready, what, seconds=10):
        deadline = time.time() + seconds
        while True:
            self.pump()
            value = ready()
            if value:
                return value
            if time.time() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(0.05)

    def tool(self, *args):
        run = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30)
        check(run.returncode == 0, "%s failed: %s" % (" ".join(args), run.stderr.strip()))
        return run.stdout

    def key(self, *names):
        for name in names:
            self.tool("xdotool", "key", "--clearmodifiers", name)

    def screenshot(self, name):
        path = os.path.join(self.screenshots, name + ".png")
        self.tool("import", "-window", "root", "-depth", "8", path)
        return path

    # --- what the screen reader reads ------------------------------------------------------
    def all(self, role, pattern=None, root=None):
        found = pyatspi.findAllDescendants(
            root or self.frame,
            lambda a: a.getRoleName() == role and (pattern is None or re.fullmatch(pattern, a.name or "")))
        return found

    def one(self, role, name):
        found = self.all(role, re.escape(name))
        check(len(found) == 1, "one %s named %r, found %d" % (role, name, len(found)))
        return found[0]

    def cards(self):
        return [a.name for a in self.all("image") if a.name != "Emblem"]

    def held(self):
        """The cards' held state, as their checked state."""
        return [a.getState().contains(pyatspi.STATE_CHECKED) for a in self.all("image") if a.name != "Emblem"]

    def hold_marks(self):
        return [a.name for a in self.all("label", r"Card \d (not )?held")]

    def result(self):
        # The result line is the label whose left edge stands at 120 on the table.
        labels = [a for a in self.all("label")
                  if a.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x == 120]
        check(len(labels) == 1, "one result line, found %s" % [a.name for a in labels])
        return labels[0].name

    def pay_rows(self):
        return [a.name for a in self.all("label", r".+: \d+")]

    def value(self, name):
        box = self.one("text", name)
        return box.queryText().getText(0, -1)

    def focused(self):
        found = pyatspi.findDescendant(self.frame, lambda a: a.getState().contains(pyatspi.STATE_FOCUSED))
        return None if found is None else (found.getRoleName(), found.name)

    def enabled(self, role, name):
        return self.one(role, name).getState().contains(pyatspi.STATE_ENABLED)


def rank_of(card_name):
    return RANKS.index(card_name.split(" of ")[0]) + 1


def run(main):
    """Runs a test body with a session; exit status 0 when it passes."""
    if len(sys.argv) != 3:
        print("usage: %s PROGRAM SCREENSHOT_DIR" % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    session = Session(sys.argv[1], sys.argv[2])
    try:
        session.start()
        main(session)
    except Failure as failure:
        try:
            print("failed: %s (screenshot %s)" % (failure, session.screenshot("failure")), file=sys.stderr)
        except Exception:
            print("failed: %s" % failure, file=sys.stderr)
        sys.exit(1)
    finally:
        session.stop()
    print("passed")
