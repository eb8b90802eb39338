#!/usr/bin/env python3
"""GNOME's compositor where it no longer runs inside an X server (mutter 49 and later have no
--nested and no --x11): mutter headless on a virtual monitor, its pictures taken through its
ScreenCast interface and PipeWire, a user's pointer and keys given through its RemoteDesktop
interface, as a remote-desktop program does.

As a module: HeadlessMutter(runtime, env, width, height, scale).
As a hand for shell tests: it starts the compositor (its output on standard output), then runs
each line written to RUNTIME/hand.in as xdotool would (mousemove X Y, click [--repeat N]
[--delay MS] 1, mousedown 1, mouseup 1, key K..., type TEXT, sleep S) and answers on
RUNTIME/hand.out once the line is done.
    headless_gnome.py hand RUNTIME WAYLAND_DISPLAY WIDTHxHEIGHT
"""
import os
import signal
import subprocess
import sys
import time

import gi
from gi.repository import Gio, GLib
import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))  # driver
from driver import wait_for  # noqa: E402

Gst = None  # GStreamer, loaded with the first compositor: only releases without nested mutter have it

REMOTE, CAST = "org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.ScreenCast"
BUTTON_LEFT = 0x110
# Linux input key codes, by the names xdotool takes.
KEYS = {"Escape": 1, "BackSpace": 14, "Tab": 15, "Return": 28, "ctrl": 29, "shift": 42,
        "alt": 56, "space": 57, "super": 125, "Up": 103, "Left": 105, "Right": 106, "Down": 108,
        "F4": 62, "comma": 51, "period": 52, "minus": 12, "Page_Up": 104, "Page_Down": 109}
KEYS.update({str(digit): 2 + (digit + 9) % 10 for digit in range(10)})
for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44)):
    KEYS.update({letter: first + i for i, letter in enumerate(row)})
TYPED = {",": "comma", ".": "period", "-": "minus", " ": "space"}


def serve_dbus():
    """Hands the D-Bus signals that came meanwhile to their subscribers."""
    GLib.MainContext.default().iteration(False)


class HeadlessMutter:
    """mutter with PipeWire and WirePlumber (which links mutter's stream to the reader), one
    remote-desktop session and the primary monitor's stream, the monitor WIDTH x HEIGHT pixels at
    SCALE. terminate() and wait() end them."""

    def __init__(self, runtime, env, width, height, scale=1, display="tuopora-gnome",
                 output=None):
        self.processes, self.pipeline = [], None
        try:
            self._start(runtime, env, width, height, scale, display, output)
        except BaseException:
            self.terminate()
            raise

    def _start(self, runtime, env, width, height, scale, display, output):
        env = dict(env, XDG_RUNTIME_DIR=runtime)
        os.environ["XDG_RUNTIME_DIR"] = runtime  # where this process's PipeWire reader looks

        def spawn(*command):
            self.processes.append(subprocess.Popen(command, env=env, stdout=output,
                                                   stderr=subprocess.STDOUT))
        spawn("pipewire")
        wait_for("PipeWire", lambda: os.path.exists(os.path.join(runtime, "pipewire-0")),
                 meanwhile=serve_dbus)
        spawn("wireplumber")
        spawn("mutter", "--headless", "--wayland", f"--wayland-display={display}",
              "--virtual-monitor", f"{width}x{height}")
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        owned = lambda name: self._call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "NameHasOwner", "(s)", name)[0]
        wait_for("mutter on D-Bus", lambda: owned(REMOTE) and owned(CAST), meanwhile=serve_dbus)
        if scale != 1:  # before the stream is made: a stream made before stalls at the change
            subprocess.run(["gdctl", "set", "--logical-monitor", "--primary", "--monitor",
                            "Meta-0", "--scale", str(scale)], env=env, check=True,
                           stdout=output, stderr=subprocess.STDOUT)
        self.session = self._call(REMOTE, "/org/gnome/Mutter/RemoteDesktop", REMOTE,
                                  "CreateSession")[0]
        session_id = self._call(REMOTE, self.session, "org.freedesktop.DBus.Properties", "Get",
                                "(ss)", REMOTE + ".Session", "SessionId")[0]
        cast = self._call(CAST, "/org/gnome/Mutter/ScreenCast", CAST, "CreateSession", "(a{sv})",
                          {"remote-desktop-session-id": GLib.Variant("s", session_id)})[0]
        # The primary monitor, without the pointer in the picture.
        self.stream = self._call(CAST, cast, CAST + ".Session", "RecordMonitor", "(sa{sv})", "",
                                 {"cursor-mode": GLib.Variant("u", 0)})[0]
        node = []
        self.bus.signal_subscribe(CAST, CAST + ".Stream", "PipeWireStreamAdded", self.stream,
                                  None, 0, lambda *signal: node.append(signal[-1][0]))
        self._remote("Start")
        wait_for("the PipeWire stream", lambda: node, meanwhile=serve_dbus)
        global Gst
        gi.require_version("Gst", "1.0")
        from gi.repository import Gst
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            f"pipewiresrc path={node[0]} always-copy=true ! videoconvert ! "
            "video/x-raw,format=RGB ! appsink name=sink max-buffers=1 drop=true sync=false")
        self.sink = self.pipeline.get_by_name("sink")
        self.pipeline.set_state(Gst.State.PLAYING)
        wait_for("the first picture", lambda: self.sink.get_property("last-sample"),
                 meanwhile=serve_dbus)
        # mutter drops a session's first pointer event and first key event: spend them here.
        self.move(width - 1, height - 1)
        self.key("shift", True)
        self.key("shift", False)
        time.sleep(0.5)

    def _call(self, name, path, interface, method, signature=None, *args):
        parameters = GLib.Variant(signature, args) if signature else None
        return self.bus.call_sync(name, path, interface, method, parameters, None, 0, -1, None)

    def _remote(self, method, signature=None, *args):
        return self._call(REMOTE, self.session, REMOTE + ".Session", method, signature, *args)

    def screen(self):
        """The monitor as rows of RGB, in its pixels: the latest picture mutter sent."""
        sample = self.sink.get_property("last-sample")
        caps = sample.get_caps().get_structure(0)
        width, height = caps.get_value("width"), caps.get_value("height")
        buffer = sample.get_buffer()
        ok, mapped = buffer.map(Gst.MapFlags.READ)
        data = bytes(mapped.data)
        buffer.unmap(mapped)
        rows = numpy.frombuffer(data, numpy.uint8).reshape(height, -1)
        return rows[:, :width * 3].reshape(height, width, 3).copy()

    def move(self, x, y):
        """The pointer to a point of the monitor, in its pixels."""
        self._remote("NotifyPointerMotionAbsolute", "(sdd)", self.stream, float(x), float(y))

    def button(self, pressed):
        self._remote("NotifyPointerButton", "(ib)", BUTTON_LEFT, pressed)

    def key(self, name, pressed):
        self._remote("NotifyKeyboardKeycode", "(ub)", KEYS[name], pressed)

    def chord(self, keys):
        """A key with its modifiers, as xdotool names it: "super+Up"."""
        names = keys.split("+")
        for name in names:
            self.key(name, True)
            time.sleep(0.05)
        for name in reversed(names):
            self.key(name, False)
            time.sleep(0.05)

    def click(self, repeat=1, delay=0.1):
        for i in range(repeat):
            if i:
                time.sleep(delay)
            self.button(True)
            time.sleep(0.05)
            self.button(False)

    def xdotool(self, words):
        """Runs an xdotool command line of the kinds the shell tests use."""
        words = [str(word) for word in words]
        while words:
            command = words.pop(0)
            if command == "mousemove":
                self.move(int(words.pop(0)), int(words.pop(0)))
                time.sleep(0.05)
            elif command == "click":
                repeat, delay = 1, 0.1
                while words[0].startswith("--"):
                    option, value = words.pop(0), words.pop(0)
                    if option == "--repeat":
                        repeat = int(value)
                    elif option == "--delay":
                        delay = int(value) / 1000
                words.pop(0)  # the button: always the first
                self.click(repeat, delay)
            elif command in ("mousedown", "mouseup"):
                words.pop(0)
                self.button(command == "mousedown")
            elif command == "sleep":
                time.sleep(float(words.pop(0)))
            elif command == "type":
                for character in words.pop(0):
                    self.chord(TYPED.get(character, character))
            elif command == "key":
                while words and words[0] not in ("mousemove", "click", "mousedown", "mouseup",
                                                 "sleep", "type", "key"):
                    self.chord(words.pop(0))
            else:
                raise ValueError(f"headless_gnome: no such command: {command}")
        time.sleep(0.1)  # what mutter passes on has arrived before the next command

    def terminate(self):
        if self.pipeline is not None:
            self.pipeline.set_state(Gst.State.NULL)
            self.pipeline = None
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()

    def wait(self, timeout=None):
        for process in self.processes:
            process.wait(timeout=timeout)


def has_nested_mode():
    """Whether this mutter can run inside an X server (up to mutter 48)."""
    return "--nested" in subprocess.run(["mutter", "--help"], capture_output=True,
                                        text=True).stdout


def serve_hand(runtime, display, size):
    width, height = (int(v) for v in size.split("x"))
    requests, answers = (os.path.join(runtime, name) for name in ("hand.in", "hand.out"))
    for fifo in (requests, answers):
        os.mkfifo(fifo)
    env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "DISPLAY")}
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))  # the compositor ends with the hand
    mutter = HeadlessMutter(runtime, env, width, height, display=display, output=sys.stdout)
    try:
        while True:
            with open(requests) as request:
                line = request.readline()
            answer = "ok"
            try:
                mutter.xdotool(line.split())
            except (ValueError, IndexError, KeyError, GLib.Error) as error:
                answer = f"error: {error}"
            with open(answers, "w") as reply:
                reply.write(answer + "\n")
    finally:
        mutter.terminate()
        mutter.wait(timeout=10)


if __name__ == "__main__":
    if sys.argv[1:2] == ["hand"] and len(sys.argv) == 5:
        serve_hand(*sys.argv[2:])
    else:
        sys.exit(__doc__)
