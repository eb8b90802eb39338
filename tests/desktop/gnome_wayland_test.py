#!/usr/bin/env python3
"""The program under mutter, GNOME's compositor, nested in the X server the test runs in (or,
where mutter has no nested mode, headless: see headless_gnome.py).

As a native Wayland client (without XWayland): mutter holds a window to the largest size it asks
for, title bar included, so each window must be drawn whole, its inside at its fixed size with
Qt's title bar above it, and so after it is maximised by mutter's key or Qt's title bar, twice.
Then the About window, whole, keeps the keyboard when the main window is clicked; a message box, whole; a worked run and "Lopeta", exit 0.
    tests/own_x_server -s "-screen 0 1000x740x24" dbus-run-session -- python3 gnome_wayland_test.py tuopora

With --200, GNOME at 200 %: started as GNOME starts it, the program goes to XWayland, which
mutter shows pixel for pixel; GNOME's settings daemon sets Xft.dpi to 192 (done here by hand), and
the main window must be twice its size, its text drawn sharp.
    tests/own_x_server -s "-screen 0 2000x1480x24" dbus-run-session -- python3 gnome_wayland_test.py tuopora --200
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

import numpy
import pyatspi

import headless_gnome
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))  # driver
from driver import (ABOUT_SIZE, HEIGHT, MAIN_SIZE, WIDTH, about_window, active, answering,  # noqa: E402
                    close_message_box, compositor_session, expect, expect_running, expect_sharp,
                    fixed, message_box, press, program_env, screenshot, start, wait_for,
                    window_size, worked_run_and_quit, x_geometry)


# What Qt's title bar and frame add to a window's inside: its own (Qt 6.4), or GNOME's look
# (Qt 6.8, and a pixel taller on Qt 6.11).
TITLE_BARS = [(6, 33), (2, 40), (2, 41)]


def changed_box(before, after):
    """Left, top, width and height of what changed between two pictures of the screen (mutter's
    background is not drawn twice alike to the last grey level)."""
    change = numpy.abs(before.astype(int) - after.astype(int)).max(axis=2)
    change[-24:, -24:] = 0  # the parked pointer
    rows, columns = numpy.nonzero(change > 40)
    if len(rows) == 0:
        return 0, 0, 0, 0
    return (columns.min(), rows.min(), columns.max() - columns.min() + 1,
            rows.max() - rows.min() + 1)


def human_click(mutter, x, y):
    """A click as a hand makes it: the pointer comes to rest, the button is held a moment."""
    mutter.xdotool(["mousemove", x, y, "sleep", 0.3, "mousedown", 1, "sleep", 0.25, "mouseup", 1])
    time.sleep(1)


def whole(size):
    """The sizes of the window drawn whole, one for each of Qt's title bars."""
    return [(size[0] + dx, size[1] + dy) for dx, dy in TITLE_BARS]


class NestedMutter:
    """mutter in a window of the X server the test runs in (up to mutter 48), filling it: its
    pictures and a user's input are that X server's."""

    def __init__(self, runtime, env, width, height, scale, log):
        self.width, self.height = width, height
        env = dict(env, DISPLAY=os.environ["DISPLAY"],
                   MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{width}x{height}",
                   MUTTER_DEBUG_DUMMY_MONITOR_SCALES=str(scale))
        # Without X11 at scale 1, where the program is a native Wayland client.
        options = ["--no-x11"] if scale == 1 else []
        self.process = subprocess.Popen(
            ["mutter", "--nested", "--wayland", "--wayland-display=tuopora-gnome", *options],
            env=env, stdout=log, stderr=subprocess.STDOUT)
        wait_for("mutter", lambda: os.path.exists(os.path.join(runtime, "tuopora-gnome")))
        time.sleep(2)

    def screen(self):
        return screenshot(self.width, self.height)

    def xdotool(self, words):
        subprocess.run(["xdotool", *map(str, words)], check=True)

    def terminate(self):
        self.process.terminate()

    def wait(self, timeout=None):
        self.process.wait(timeout=timeout)


def start_mutter(runtime, env, width, height, scale=1):
    """mutter nested where it can be, else headless, its monitor WIDTH x HEIGHT pixels at SCALE;
    and its log."""
    log = os.path.join(runtime, "mutter.log")
    with open(log, "w") as output:
        if headless_gnome.has_nested_mode():
            mutter = NestedMutter(runtime, env, width, height, scale, output)
        else:
            mutter = headless_gnome.HeadlessMutter(runtime, env, width, height, scale,
                                                   display="tuopora-gnome", output=output)

    def screen():
        """The screen as rows of RGB, the pointer parked in the bottom right corner."""
        mutter.xdotool(["mousemove", width - 1, height - 1, "sleep", 0.3])
        return mutter.screen()
    mutter.picture = screen
    return mutter, log


def native(binary, runtime, env):
    mutter, log = start_mutter(runtime, env, WIDTH, HEIGHT)
    screen = mutter.picture
    with compositor_session(mutter, log) as session:
        desktop = screen()
        session.program, app = start(binary, program_env(
            env, WAYLAND_DISPLAY="tuopora-gnome", XDG_SESSION_TYPE="wayland",
            XDG_CURRENT_DESKTOP="GNOME"))
        wait_for("the main window drawn", lambda: changed_box(desktop, screen())[2] > 0)
        time.sleep(2)
        expect("main window inside", window_size(app, pyatspi.ROLE_FRAME), MAIN_SIZE)
        left, top, *size = changed_box(desktop, screen())
        size = tuple(int(v) for v in size)
        if size not in whole(MAIN_SIZE):
            raise AssertionError(f"main window drawn {size}, not whole: {whole(MAIN_SIZE)}")
        print(f"ok: main window drawn whole, {size}")
        # mutter's maximise key and a double click on Qt's title bar, each twice: the window is
        # back, whole and in place, each time.
        ways = [("Super+Up", lambda: mutter.xdotool(
                    ["mousemove", left + 300, top + 150, "sleep", 0.3, "key", "super+Up"])),
                ("a double click on its title", lambda: mutter.xdotool(
                    ["mousemove", left + 150, top + 12, "sleep", 0.3, "click", "--repeat", 2,
                     "--delay", 80, 1]))]
        for way, maximise in ways:
            for time_ in ("once", "twice"):
                maximise()
                done = f"the main window maximised by {way}, {time_}"
                expect_running(session.program, app, done)
                wait_for(f"{done}: back whole and in place", lambda: changed_box(
                    desktop, screen()) == (left, top, *size), seconds=15)
                print(f"ok: {done}: back whole and in place")

        press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
        wait_for("the About window", lambda: about_window(app))
        time.sleep(2)
        expect("About window inside", window_size(app, pyatspi.ROLE_DIALOG), ABOUT_SIZE)
        # A click on the main window (its list, clear of the About window, which mutter puts
        # below it) leaves the keyboard with the About window: Enter presses its OK.
        human_click(mutter, left + 300, top + 150)
        expect("the About window active after a click on the main window",
               active(app, pyatspi.ROLE_DIALOG) is not None, True)
        mutter.xdotool(["key", "Return"])
        wait_for("Enter to close the About window", lambda: about_window(app) is None)

        # Minimised by mutter's key (Super+H), of which Qt is not told, the About window hands
        # the keyboard to the main window, which must not stay greyed with it: the About window
        # comes back with the keyboard, or ends as its OK does. (mutter 51 does not minimise it.)
        press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
        wait_for("the About window with the keyboard", lambda: active(app, pyatspi.ROLE_DIALOG))
        mutter.xdotool(["key", "super+h"])
        try:
            wait_for("the About window minimised", lambda: active(app, pyatspi.ROLE_FRAME),
                     seconds=5)
        except AssertionError:
            expect("the About window active after Super+H, not minimised",
                   active(app, pyatspi.ROLE_DIALOG) is not None, True)
        wait_for("the About window back with the keyboard, or gone and the main window enabled",
                 lambda: active(app, pyatspi.ROLE_DIALOG) or (about_window(app) is None and
                                                             answering(app)), seconds=10)
        if about_window(app) is not None:
            mutter.xdotool(["key", "Return"])
            wait_for("Enter to close the About window", lambda: about_window(app) is None)
        print("ok: the program answers after Super+H on the About window")

        press(app, "OK", pyatspi.ROLE_PUSH_BUTTON)  # nothing typed: "Täytä tiedot!"
        box = message_box(app, "Täytä tiedot!")
        time.sleep(2)
        # A box cut short would have taken the compositor's size for its whole window.
        expect("message box fixed at its size", fixed(app, box.getRole()), True)
        close_message_box(app, "Täytä tiedot!")

        worked_run_and_quit(session.program, app)


def xwayland_at_200_percent(binary, runtime, env):
    mutter, log = start_mutter(runtime, env, 2 * WIDTH, 2 * HEIGHT, scale=2)
    with compositor_session(mutter, log) as session:
        display = wait_for("mutter's XWayland", lambda: re.findall(
            r"Using public X11 display (:\d+)", open(log).read()))[0]
        xauthority = wait_for("its authority file", lambda: glob.glob(
            os.path.join(runtime, ".mutter-Xwaylandauth.*")))[0]
        x = dict(env, DISPLAY=display, XAUTHORITY=xauthority)
        subprocess.run(["xrdb", "-merge"], input="Xft.dpi: 192\n", text=True, env=x, check=True)
        session.program = subprocess.Popen([binary], env=dict(
            x, WAYLAND_DISPLAY="tuopora-gnome", XDG_SESSION_TYPE="wayland",
            XDG_CURRENT_DESKTOP="GNOME", LANG="fi_FI.UTF-8"))
        window = wait_for("the main window on XWayland", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--all", "--pid", str(session.program.pid),
             "--name", "^Tuopora 1.3$"], env=x,
            capture_output=True, text=True).stdout.split())[0]
        time.sleep(2)
        left, top, width, height = x_geometry(window, env=x)
        expect("main window on XWayland at 200 %", (width, height),
               (2 * MAIN_SIZE[0], 2 * MAIN_SIZE[1]))
        expect_sharp(mutter.picture()[top:top + height, left:left + width])


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "DISPLAY")}
        env["XDG_RUNTIME_DIR"] = runtime
        if sys.argv[2:] == ["--200"]:
            xwayland_at_200_percent(binary, runtime, env)
        else:
            native(binary, runtime, env)
    print("gnome_wayland_test: passed")


if __name__ == "__main__":
    main()
