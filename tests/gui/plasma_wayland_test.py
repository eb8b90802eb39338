#!/usr/bin/env python3
"""The program in a Plasma Wayland session at 200 %: KWin's own Wayland compositor
(kwin_wayland, virtual output scaled by 2, with XWayland), the program started as Plasma starts
it (DISPLAY and WAYLAND_DISPLAY both set, XDG_CURRENT_DESKTOP=KDE).

Checks that its text is drawn at the screen's full resolution (a program on XWayland is enlarged
by KWin and blurred), then does what a user does to the windows through KWin itself, by KWin
scripts and its fake input: a click on the main window while the About window or a message box
is shown leaves that window the keyboard, and Enter and Escape act there; minimised by KWin, it
comes back with the keyboard, and activating the main window as a task bar does keeps it there.
Ends with a worked run and "Lopeta", exit 0. Run inside a D-Bus session of its own, as ctest does:
    dbus-run-session -- python3 plasma_wayland_test.py tuopora kwin_input
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy
import pyatspi
from gi.repository import Gio, GLib

from driver import (about_window, active, compositor_session, descendant, expect, message_box,
                    press, sharp_edges, start, wait_for, worked_run_and_quit)


WIDTH, HEIGHT, SCALE = 1000, 740, 2
SOCKET = "tuopora-plasma"
ENTER, ESCAPE = 28, 1  # Linux input key codes
KWIN_INPUT = None  # the kwin_input program
USER_ENV = None  # its environment


def user(*action):
    """A click or a key through KWin's fake input, as a user's hand."""
    subprocess.run([KWIN_INPUT, *map(str, action)], env=USER_ENV, check=True)
    time.sleep(0.5)


class KWin:
    """KWin's D-Bus: its scripting for what a user does to windows, its screenshots."""

    def __init__(self, log):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.log = log
        self.scripts = 0

    def call(self, path, interface, method, args, reply, fds=None):
        return self.bus.call_with_unix_fd_list_sync(
            "org.kde.KWin", path, interface, method, args,
            GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 10000, fds,
            None)[0]

    def run(self, body):
        """Runs a script on the windows named main, about and box (each null when not there)
        and returns what it printed."""
        self.scripts += 1
        name = f"tuopora{self.scripts}"
        mark = f"tuopora-script-{self.scripts}:"
        path = os.path.join(os.path.dirname(self.log), name + ".js")
        with open(path, "w") as script:
            script.write(f"""
var main = null, about = null, box = null;
var windows = workspace.clientList();
for (var i = 0; i < windows.length; i++) {{
  var w = windows[i];
  if (w.caption.indexOf("Tietoja") == 0) about = w;
  else if (w.caption.indexOf("Tuopora 1.3") == 0) {{ if (w.transient) box = w; else main = w; }}
}}
function say(text) {{ print("{mark}" + text); }}
try {{
{body}
}} catch (error) {{
  say("error: " + error);
}}
say("end");
""")
        self.call("/Scripting", "org.kde.kwin.Scripting", "loadScript",
                  GLib.Variant("(ss)", (path, name)), "(i)")
        self.call("/Scripting", "org.kde.kwin.Scripting", "start", None, None)
        said = wait_for(f"KWin script {name}", lambda: self.said(mark))
        self.call("/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                  GLib.Variant("(s)", (name,)), "(b)")
        if any(line.startswith("error: ") for line in said):
            raise AssertionError(f"KWin script {body!r}: {said}")
        return said[:-1]

    def said(self, mark):
        lines = [line.split(mark, 1)[1].rstrip("\n") for line in open(self.log, errors="replace")
                 if mark in line]
        return lines if lines and lines[-1] == "end" else None

    def screenshot(self):
        """The whole workspace at the output's own resolution, as rows of RGB."""
        read, write = os.pipe()
        fds = Gio.UnixFDList.new()
        index = fds.append(write)
        os.close(write)
        meta = self.call("/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                         "CaptureWorkspace",
                         GLib.Variant("(a{sv}h)", ({"native-resolution": GLib.Variant("b", True)},
                                                   index)), "(a{sv})", fds).unpack()[0]
        del fds  # it holds the write end open too
        size = meta["stride"] * meta["height"]
        data = b""
        while len(data) < size:
            chunk = os.read(read, size - len(data))
            if not chunk:
                break
            data += chunk
        os.close(read)
        pixels = numpy.frombuffer(data, numpy.uint8).reshape(meta["height"], meta["stride"])
        return pixels[:, :meta["width"] * 4].reshape(meta["height"], meta["width"], 4)[:, :, 2::-1]


def main_window_inside(image):
    """The main window below KWin's title bar (which KWin draws sharp either way), alone on the
    black workspace."""
    grey = image.astype(float).mean(axis=2)
    rows, columns = numpy.nonzero(grey > 20)
    return image[rows.min() + 40 * SCALE:rows.max(), columns.min():columns.max()]


def states(kwin):
    return kwin.run("""
say("active " + (workspace.activeClient ? workspace.activeClient.caption : "none"));
if (about) say("about minimised " + about.minimized);
if (box) say("box minimised " + box.minimized);
""")


def holds_keyboard(kwin, app, role, what):
    end = time.monotonic() + 10
    while not active(app, role):
        if time.monotonic() > end:
            raise AssertionError(f"{what}: not active; KWin says {states(kwin)}")
        time.sleep(0.1)
    print(f"ok: {what}")


def scenario(kwin, app):
    wait_for("the main window", lambda: active(app, pyatspi.ROLE_FRAME))
    time.sleep(1)
    edges = sharp_edges(main_window_inside(kwin.screenshot()))
    if edges < 4000:
        raise AssertionError(f"text not sharp at 200 %: {edges} sharp edges, expected 4000 or more")
    print(f"ok: text sharp at 200 % ({edges} sharp edges)")

    x, y = (int(v) for v in kwin.run(
        'say(main.frameGeometry.x + " " + main.frameGeometry.y);')[0].split())
    # Near its top left corner, clear of the About window and the box, which KWin centres on it.
    click_main = lambda: user("click", x + 30, y + 60)

    press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the About window shown")
    click_main()
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the main window clicked: the About window")
    user("key", ENTER)
    wait_for("Enter to close the About window", lambda: not about_window(app))
    press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the About window shown again")
    user("key", ESCAPE)
    wait_for("Escape to close the About window", lambda: not about_window(app))

    press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the About window shown a third time")
    # Minimised by KWin, which gives the main window the keyboard: the About window is back at
    # once. A moment later the main window is activated as a task bar does: it stays there.
    kwin.run("about.minimized = true;")
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "minimised: the About window back at once")
    time.sleep(1)
    kwin.run("workspace.activeClient = main;")
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "then the main window activated: the About "
                   "window")
    expect("KWin's view", states(kwin), ["active Tietoja", "about minimised false"])
    user("key", ENTER)
    wait_for("the main window active again", lambda: active(app, pyatspi.ROLE_FRAME))

    press(app, "OK", pyatspi.ROLE_PUSH_BUTTON)  # nothing typed: "Täytä tiedot!"
    role = message_box(app, "Täytä tiedot!").getRole()
    holds_keyboard(kwin, app, role, "the message box shown")
    click_main()
    holds_keyboard(kwin, app, role, "the main window clicked: the message box")
    kwin.run("box.minimized = true;")
    holds_keyboard(kwin, app, role, "minimised: the message box back at once")
    time.sleep(1)
    kwin.run("workspace.activeClient = main;")
    holds_keyboard(kwin, app, role, "then the main window activated: the message box")
    user("key", ENTER)
    wait_for("Enter to close the message box",
             lambda: descendant(app, "Täytä tiedot!", pyatspi.ROLE_LABEL) is None)


def main():
    global KWIN_INPUT, USER_ENV
    binary, KWIN_INPUT = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        # The installed kwin_wayland carries a file capability that a container may refuse to
        # run; a copy has none.
        kwin_binary = os.path.join(runtime, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin_binary)
        log = os.path.join(runtime, "kwin.log")
        session_env = os.path.join(runtime, "session.env")
        session = os.path.join(runtime, "session.sh")
        with open(session, "w") as script:
            script.write(f"#!/bin/sh\nenv > {session_env}.part && mv {session_env}.part "
                         f"{session_env}\nexec sleep 100000\n")
        os.chmod(session, 0o755)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(runtime, "config"),
                   KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1", KWIN_WAYLAND_NO_PERMISSION_CHECKS="1")
        kwin = subprocess.Popen(
            [kwin_binary, "--virtual", "--xwayland", f"--width={WIDTH}", f"--height={HEIGHT}",
             f"--scale={SCALE}", f"--socket={SOCKET}", "--no-lockscreen",
             "--no-global-shortcuts", "--exit-with-session", session],
            env=env, stdout=open(log, "w"), stderr=subprocess.STDOUT)
        with compositor_session(kwin, log) as running:
            wait_for("KWin's session", lambda: os.path.exists(session_env), seconds=60)
            given = dict(line.rstrip("\n").split("=", 1) for line in open(session_env)
                         if "=" in line)
            program_env = dict(env, WAYLAND_DISPLAY=SOCKET, DISPLAY=given["DISPLAY"],
                               XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="KDE",
                               LANG="fi_FI.UTF-8", LC_ALL="", LC_NUMERIC="",
                               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
            if "XAUTHORITY" in given:
                program_env["XAUTHORITY"] = given["XAUTHORITY"]
            USER_ENV = dict(env, WAYLAND_DISPLAY=SOCKET)
            running.program, app = start(binary, program_env)
            scenario(KWin(log), app)
            worked_run_and_quit(running.program, app)
    print("plasma_wayland_test: passed")


if __name__ == "__main__":
    main()
