#!/usr/bin/env python3
"""The program in a Plasma Wayland session at 200 %: KWin's own Wayland compositor
(kwin_wayland in a window of the X server it is given, its output scaled by 2, with XWayland),
the program started as Plasma starts it (DISPLAY and WAYLAND_DISPLAY both set,
XDG_CURRENT_DESKTOP=KDE). KWin 5 and 6 alike: KWin 6 offers its screenshots only where it
composites with OpenGL, so the pictures are taken from the X server KWin draws into.

Checks that its text is drawn at the screen's full resolution (a program on XWayland is enlarged
by KWin and blurred), that KWin offers no maximise or resize for any of its windows at any
moment (it would draw a maximise button), then does what a user does to the windows through
KWin itself, by KWin scripts and its fake input: a click on the main window while the About
window or a message box is shown leaves that window the keyboard, and Enter and Escape act
there; minimised by KWin, it comes back with the keyboard (KWin 6 minimises the main window
with it, as Qt 6.8 tells KWin it is modal: then once a task bar activates the main window), and
activating the main window as a task bar does keeps it there.
Ends with a worked run and "Lopeta", exit 0. Run on an X server of 2000x1480 and inside a D-Bus
session of its own, as ctest does:
    own_x_server -s "-screen 0 2000x1480x24" \
        dbus-run-session -- python3 plasma_wayland_test.py tuopora kwin_input
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy
import pyatspi
from gi.repository import Gio, GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))  # driver
from driver import (about_window, active, answering, compositor_session, descendant, expect,  # noqa: E402
                    expect_sharp, message_box, press, program_env, screenshot, start, wait_for,
                    worked_run_and_quit)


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
// KWin 6 renamed clientList and activeClient.
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
function activeWindow() {{
  return workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient;
}}
function activate(w) {{
  if (workspace.activeWindow !== undefined) workspace.activeWindow = w;
  else workspace.activeClient = w;
}}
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
        """The whole workspace at the output's own resolution, as rows of RGB: the X server's
        picture of the window KWin draws into."""
        return screenshot(WIDTH * SCALE, HEIGHT * SCALE)


def main_window_inside(image):
    """The main window below KWin's title bar (which KWin draws sharp either way), alone on the
    black workspace."""
    grey = image.astype(float).mean(axis=2)
    rows, columns = numpy.nonzero(grey > 20)
    return image[rows.min() + 40 * SCALE:rows.max(), columns.min():columns.max()]


def states(kwin):
    return kwin.run("""
say("active " + (activeWindow() ? activeWindow().caption : "none"));
say("main minimised " + main.minimized);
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


def fixed_for_kwin(kwin, what, name):
    """KWin offers neither maximise nor resize for the window, at each look over two seconds of
    its cursor's blinking: a window that asks KWin for other sizes even for a moment gets a
    maximise button."""
    for _ in range(8):
        said = kwin.run(f'say({name}.maximizable + " " + {name}.resizeable);')
        expect(f"{what}: maximisable and resizable for KWin", said, ["false false"])
        time.sleep(0.25)


def scenario(kwin, app):
    wait_for("the main window", lambda: active(app, pyatspi.ROLE_FRAME))
    time.sleep(1)
    expect_sharp(main_window_inside(kwin.screenshot()))

    fixed_for_kwin(kwin, "the main window", "main")
    frame = lambda: kwin.run('var g = main.frameGeometry; '
                             'say(g.x + " " + g.y + " " + g.width + " " + g.height);')[0]
    x, y, width, height = (int(v) for v in frame().split())
    # What a drag on its border asks of KWin: the window keeps its size.
    kwin.run(f"main.frameGeometry = {{x: {x}, y: {y}, width: 700, height: 500}};")
    time.sleep(1)
    wait_for("the main window back at its size after KWin's resize",
             lambda: frame() == f"{x} {y} {width} {height}")
    print("ok: the main window kept its size when KWin resized it")
    # Near its top left corner, clear of the About window and the box, which KWin centres on it.
    click_main = lambda: user("click", x + 30, y + 60)

    press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the About window shown")
    fixed_for_kwin(kwin, "the About window", "about")
    # The main window minimised while the About window shows (the About window goes with it),
    # then activated as a task bar does: under KWin 6 both back, the keyboard on the About
    # window, which stays (before, KWin 6 left the keyboard on the greyed main window, and the
    # About window ended by itself a second later). KWin 5, not told the About window is modal
    # by Qt 6.4, may leave the keyboard on the main window the first time the About window was
    # shown in a run: then the About window ends as its "OK" does, and the main window answers.
    kwin.run("main.minimized = true;")
    wait_for("the main window minimised", lambda: states(kwin)[1] == "main minimised true")
    kwin.run("main.minimized = false; activate(main);")
    if kwin.run('say(workspace.windowList ? "6" : "5");') == ["6"]:
        # Qt 6.8 tells KWin 6 that the About window is modal (xdg-dialog).
        holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "then the main window activated: the "
                       "About window")
        time.sleep(2)
        holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "two seconds later: the About window still")
    else:
        wait_for("then the main window activated: the About window with the keyboard, or gone "
                 "and the main window answering", lambda: active(app, pyatspi.ROLE_DIALOG) or (
                     not about_window(app) and answering(app)), seconds=10)
        if not about_window(app):
            press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
            holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the About window shown again")
    print("ok: the main window minimised and activated: the keyboard where it answers")
    click_main()
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the main window clicked: the About window")
    user("key", ENTER)
    wait_for("Enter to close the About window", lambda: not about_window(app))
    press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the About window shown once more")
    user("key", ESCAPE)
    wait_for("Escape to close the About window", lambda: not about_window(app))
    # Shown and closed again and again at a quick user's pace: nothing the program waited for
    # while one showing lasted (the compositor's grant of the keyboard) ends the next one.
    for n in range(1, 11):
        press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
        holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, f"the About window shown quickly ({n})")
        user("key", ESCAPE)
        wait_for("Escape to close it", lambda: not about_window(app))

    press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "the About window shown after the quick ones")
    # Minimised by KWin: KWin 6, told it is modal, minimises the main window with it, where KWin
    # 5 gave the main window the keyboard and the About window came back at once. A moment later
    # the main window is activated as a task bar does: both are back, the keyboard on the About
    # window.
    kwin.run("about.minimized = true;")
    wait_for("minimised: the About window back at once, or the program down as a whole",
             lambda: active(app, pyatspi.ROLE_DIALOG) or states(kwin)[1:] == [
                 "main minimised true", "about minimised true"])
    time.sleep(1)
    kwin.run("main.minimized = false; activate(main);")
    holds_keyboard(kwin, app, pyatspi.ROLE_DIALOG, "then the main window activated: the About "
                   "window")
    expect("KWin's view", states(kwin), ["active Tietoja", "main minimised false", "about minimised false"])
    user("key", ENTER)
    wait_for("the main window active again", lambda: active(app, pyatspi.ROLE_FRAME))

    press(app, "OK", pyatspi.ROLE_PUSH_BUTTON)  # nothing typed: "Täytä tiedot!"
    role = message_box(app, "Täytä tiedot!").getRole()
    holds_keyboard(kwin, app, role, "the message box shown")
    fixed_for_kwin(kwin, "the message box", "box")
    click_main()
    holds_keyboard(kwin, app, role, "the main window clicked: the message box")
    # The box is modal, and Qt 6.8 tells KWin so: KWin 6 then minimises the main window with it,
    # as it does any modal dialog's parent, where KWin 5 gave the main window the keyboard and
    # the box came back at once. Either way a task bar's activation of the main window brings
    # both, with the keyboard on the box.
    kwin.run("box.minimized = true;")
    wait_for("minimised: the message box back at once, or the program down as a whole",
             lambda: active(app, role) or states(kwin)[1:] == ["main minimised true",
                                                               "box minimised true"])
    time.sleep(1)
    kwin.run("main.minimized = false; activate(main);")
    holds_keyboard(kwin, app, role, "then the main window activated: the message box")
    expect("KWin's view", states(kwin)[1:], ["main minimised false", "box minimised false"])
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
        session_env = os.path.join(runtime, "session.env")  # kwin_session.sh writes it
        session = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kwin_session.sh")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        config = os.path.join(runtime, "config")
        env.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config,
                   KWIN_WAYLAND_NO_PERMISSION_CHECKS="1")
        # KWin 6 takes an output's scale from its own settings, not from --scale.
        os.makedirs(config)
        with open(os.path.join(config, "kwinoutputconfig.json"), "w") as outputs:
            json.dump([{"name": "outputs", "data": [{
                           "connectorName": "X11-0", "scale": SCALE, "mode": {
                               "width": WIDTH * SCALE, "height": HEIGHT * SCALE,
                               "refreshRate": 60000}}]},
                       {"name": "setups", "data": [{"lidClosed": False, "outputs": [{
                           "enabled": True, "outputIndex": 0, "position": {"x": 0, "y": 0},
                           "priority": 0}]}]}], outputs)
        kwin = subprocess.Popen(
            [kwin_binary, f"--x11-display={os.environ['DISPLAY']}", "--xwayland",
             f"--width={WIDTH}", f"--height={HEIGHT}",
             f"--scale={SCALE}", f"--socket={SOCKET}", "--no-lockscreen",
             "--no-global-shortcuts", "--exit-with-session", session],
            env=env, stdout=open(log, "w"), stderr=subprocess.STDOUT)
        with compositor_session(kwin, log) as running:
            wait_for("KWin's session", lambda: os.path.exists(session_env), seconds=60)
            given = dict(line.rstrip("\n").split("=", 1) for line in open(session_env)
                         if "=" in line)
            plasma = program_env(env, WAYLAND_DISPLAY=SOCKET, DISPLAY=given["DISPLAY"],
                                 XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="KDE")
            if "XAUTHORITY" in given:
                plasma["XAUTHORITY"] = given["XAUTHORITY"]
            USER_ENV = dict(env, WAYLAND_DISPLAY=SOCKET)
            running.program, app = start(binary, plasma)
            scenario(KWin(log), app)
            worked_run_and_quit(running.program, app)
    print("plasma_wayland_test: passed")


if __name__ == "__main__":
    main()
