#!/usr/bin/env python3
"""The program on a Wayland compositor: weston, with its X11 backend inside the X server the test
runs in, so that xdotool's pointer reaches it (its headless backend takes no input).

Runs the program three times: started as the README says it runs under a Wayland session (both
WAYLAND_DISPLAY and the compositor's XWayland DISPLAY set: it goes to XWayland), as a native
Wayland client (no DISPLAY), and natively at Qt's own scale of 2. The first two times it
maximises each window from its title bar (a double click under XWayland, whose frames offer no
maximise button; Qt's own Wayland title bar has one), checks the program still runs and keeps
both windows' sizes, does the same with a message box. Natively: an idle window sends the
compositor no size; every way weston maximises, twice, each window fixed at its size again after
each; weston's own resize (Super+right-drag) undone; minimising the About window (which hands
control back, as its "OK" does); then a worked run, and "Lopeta". Natively, at either scale, the
requests the program sent show each toplevel last told its whole window's size as its smallest
and largest (at scale 2 the About window and a message box shown twice). Run inside an X server
and a D-Bus session of their own, as ctest does:
    tests/own_x_server -s "-screen 0 1000x740x24" dbus-run-session -- python3 wayland_test.py tuopora
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import numpy
import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))  # driver
from driver import (ABOUT_SIZE, HEIGHT, MAIN_SIZE, WIDTH, about_window, active, close_message_box,  # noqa: E402
                    compositor_session, expect, expect_running, fixed, message_box, press,
                    program_env, run, screenshot, start, wait_for, weston_ini, window_size,
                    x_geometry, worked_run_and_quit)


BACKGROUND = (0x20, 0x40, 0x60)
WESTON_INI = weston_ini(BACKGROUND)


def point(x, y):
    """Puts weston's pointer at x, y. Its X11 backend moves the pointer by how far the X pointer
    moved, so the X pointer goes to the far corners first to pin weston's to the top left.
    The last step is one pixel within the target: weston 14 and later tell a surface entered only
    where it was entered and how far the pointer moved, which XWayland 24 adds to that place (X
    clients saw the pointer off by the whole jump); a move within a surface tells the place."""
    run("xdotool", "mousemove", str(WIDTH - 1), str(HEIGHT - 1), "sleep", "0.1",
        "mousemove", "0", "0", "sleep", "0.1", "mousemove", str(x + 1), str(y), "sleep", "0.1",
        "mousemove", str(x), str(y), "sleep", "0.3")


def click(x, y, times=1):
    point(x, y)
    run("xdotool", "click", "--repeat", str(times), "--delay", "80", "1")
    time.sleep(1.5)


def screen():
    """The compositor's output as an array of RGB rows, the pointer parked out of the way."""
    run("xdotool", "mousemove", "0", "0", "sleep", "0.1", "mousemove", str(WIDTH - 1),
        str(HEIGHT - 1), "sleep", "0.3")
    return screenshot(WIDTH, HEIGHT)


def off_background(image):
    """Left, top, right, bottom (exclusive) of all that is not the background, or None."""
    drawn = (image != numpy.array(BACKGROUND, numpy.uint8)).any(axis=2)
    drawn[-8:, -8:] = False  # the parked pointer's tip
    rows, columns = numpy.nonzero(drawn.any(axis=1))[0], numpy.nonzero(drawn.any(axis=0))[0]
    if len(rows) == 0:
        return None
    return columns[0], rows[0], columns[-1] + 1, rows[-1] + 1


def find(image, template):
    """The top left corners where the template stands in the image, pixel for pixel."""
    th, tw, _ = template.shape
    hits = numpy.ones((HEIGHT - th + 1, WIDTH - tw + 1), bool)
    for dy in range(th):
        for dx in range(tw):
            hits &= (image[dy:dy + HEIGHT - th + 1, dx:dx + WIDTH - tw + 1] ==
                     template[dy, dx]).all(axis=2)
    return list(zip(*numpy.nonzero(hits)[::-1]))


def close_about(app):
    dialog = wait_for("the About window", lambda: about_window(app))
    expect("About window size", window_size(app, pyatspi.ROLE_DIALOG), ABOUT_SIZE)
    wait_for("its OK", lambda: pyatspi.findDescendant(
        dialog, lambda n: n is not None and n.name == "OK")).queryAction().doAction(0)
    wait_for("the About window to close", lambda: about_window(app) is None)


def x_window(display, title, index=0):
    """Place and size of the index-th window with that title on the X display."""
    found = wait_for(title, lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
        env=dict(os.environ, DISPLAY=display), capture_output=True,
        text=True).stdout.split()[index:])
    return x_geometry(found[0], env=dict(os.environ, DISPLAY=display))


def on_xwayland(program, app, display):
    """Under XWayland the frames are weston's, with no maximise button: a double click on the
    title maximises."""
    x, y, width, height = x_window(display, "Tuopora 1.3")
    expect("main window on XWayland", (width, height), MAIN_SIZE)
    click(x + 150, y - 12, times=2)  # double click on the title bar
    expect_running(program, app, "after a double click on the main window's title")
    x, y, _, _ = x_window(display, "Tuopora 1.3")
    click(x + 100, y + 260)  # Tietoja
    # weston's X window manager places a transient dialog itself, wherever the program asked.
    ax, ay, width, height = x_window(display, "Tietoja")
    expect("About window on XWayland", (width, height), ABOUT_SIZE)
    click(ax + 60, ay - 12, times=2)
    expect_running(program, app, "after a double click on the About window's title")
    close_about(app)

    press(app, "OK", pyatspi.ROLE_PUSH_BUTTON)  # nothing typed: "Täytä tiedot!"
    message_box(app, "Täytä tiedot!")
    boxes = lambda: [x_window(display, "Tuopora 1.3", i) for i in range(2)]
    bx, by, width, height = wait_for("the message box on XWayland", lambda: [
        box for box in boxes() if box[2:] != MAIN_SIZE])[0]
    click(bx + 60, by - 12, times=2)
    expect_running(program, app, "after a double click on the message box's title")
    expect("message box size", [box[2:] for box in boxes() if box[2:] != MAIN_SIZE],
           [(width, height)])
    close_message_box(app, "Täytä tiedot!")


def maximise_every_way(program, app, what, role, button, in_place):
    """weston's ways to maximise the active window, each twice: the maximise button, a double
    click on the title (beside the button) and Super+Shift+M. Each time the program runs on, the
    window is back in place and fixed at its size again."""
    bx, by = button
    ways = [("its maximise button", lambda: click(bx + 8, by + 8)),
            ("a double click on its title", lambda: click(bx - 60, by + 8, times=2)),
            ("Super+Shift+M", lambda: (run("xdotool", "key", "super+shift+m"), time.sleep(1.5)))]
    for way, maximise in ways:
        for time_ in ("once", "twice"):
            maximise()
            done = f"{what} maximised by {way}, {time_}"
            expect_running(program, app, done)
            # The window returns after a round trip with the compositor: slower on a busy machine.
            wait_for(f"{done}: in place", in_place, seconds=15)
            ok = wait_for(f"{done}: fixed at its size", lambda: fixed(app, role), seconds=15)
            expect(f"{done}: fixed at its size", ok, True)


def drag_resize(program, app, corner, in_place):
    """weston's own resize, Super and a drag with the right button from near the bottom right
    corner, outwards: the window runs on, back in place and fixed at its size."""
    point(*corner)
    run("xdotool", "keydown", "super", "mousedown", "3", "sleep", "0.3",
        "mousemove_relative", "--", "60", "50", "sleep", "0.3",
        "mousemove_relative", "--", "60", "50", "sleep", "0.5", "mouseup", "3", "keyup", "super")
    time.sleep(1.5)
    done = "the main window resized by Super+right-drag"
    expect_running(program, app, done)
    wait_for(f"{done}: in place", in_place, seconds=15)
    expect(f"{done}: fixed at its size", fixed(app, pyatspi.ROLE_FRAME), True)


def quiet_while_idle(trace):
    """An idle window, its text cursor blinking, sends the compositor no size: each size request
    comes with a commit, and a compositor that sees other sizes between them may offer a
    maximise."""
    def sizes():
        with open(trace, errors="replace") as requests:
            return len(re.findall(r"-> xdg_toplevel@\d+\.set_m(?:ax|in)_size", requests.read()))
    before = sizes()
    time.sleep(3)
    expect("size requests in 3 s of an idle main window", sizes() - before, 0)


def sizes_told(trace):
    """For each toplevel the program made, in order: the whole window's size (its window
    geometry, title bar included) and the smallest and largest sizes the compositor had been
    told, as they stood at the toplevel's last commit."""
    request = re.compile(r"-> (\w+)@(\d+)\.(\w+)\((.*)\)")
    surface_of = {}  # xdg_surface -> its wl_surface
    live = {}        # each live toplevel's xdg_toplevel, xdg_surface and wl_surface -> its index
    pending, committed = [], []
    with open(trace, errors="replace") as lines:
        for line in lines:
            found = request.search(line)
            if not found:
                continue
            interface, number, name, args = found.groups()
            me = (interface, number)
            made = [tuple(made) for made in re.findall(r"(\w+)@(\d+)", args)]
            numbers = [int(v) for v in re.findall(r"(?<![@\w])\d+", args)]
            if name == "get_xdg_surface":
                surface_of[made[0]] = made[1]
            elif name == "get_toplevel":
                for key in (made[0], me, surface_of[me]):
                    live[key] = len(pending)
                pending.append({})
                committed.append(None)
            elif me not in live:
                continue
            elif name == "set_window_geometry":
                pending[live[me]]["whole"] = tuple(numbers[2:4])
            elif name in ("set_min_size", "set_max_size"):
                pending[live[me]][name[4:7]] = tuple(numbers[:2])
            elif name == "commit":
                committed[live[me]] = dict(pending[live[me]])
            elif interface == "xdg_toplevel" and name == "destroy":
                index = live[me]
                live = {key: value for key, value in live.items() if value != index}
    return [told for told in committed if told]


def told_the_whole_size(trace, what):
    """Each toplevel, the About window and the box shown again among them, fixed for the
    compositor at the whole window's size: a size without the title bar, or one that Qt's own
    limits replaced, has the compositor hold the window to other sizes or offer to resize it."""
    told = sizes_told(trace)
    for n, sizes in enumerate(told):
        expect(f"{what}, toplevel {n + 1} of {len(told)}: smallest, largest size told, whole",
               (sizes.get("min"), sizes.get("max")), (sizes.get("whole"), sizes.get("whole")))


def print_own_lines(trace):
    """What the program wrote to standard error besides the requests (a protocol error, Qt's
    warnings)."""
    with open(trace, errors="replace") as lines:
        for line in lines:
            if not re.match(r"\[\s*\d+\.\d+\]", line):
                print(line, end="", file=sys.stderr)


def on_wayland(program, app):
    """A native Wayland client: Qt draws the title bars, with a maximise button 40 pixels left
    of the right edge and 15 below the top."""
    before = screen()
    left, top, right, bottom = off_background(before)
    expect("main window with its title bar", (right - left, bottom - top),
           (MAIN_SIZE[0] + 6, MAIN_SIZE[1] + 33))
    button = before[top + 7:top + 23, right - 48:right - 32].copy()  # maximise, while active
    expect("main window fixed at its size", fixed(app, pyatspi.ROLE_FRAME), True)
    maximise_every_way(program, app, "the main window", pyatspi.ROLE_FRAME,
                       (right - 48, top + 7),
                       lambda: off_background(screen()) == (left, top, right, bottom))
    drag_resize(program, app, (right - 30, bottom - 30),
                lambda: off_background(screen()) == (left, top, right, bottom))

    # A dialog's maximise button, once the dialog is the active window: only an active title bar
    # has that button. The main window's title bar shows it too until the dialog takes the
    # keyboard, and must then lose it, and not show it again after the dialog's maximise.
    main_button = (right - 48, top + 7)
    dialog_button = lambda: [place for place in find(screen(), button) if place != main_button]

    def active_dialog(what, seconds=20):
        place = wait_for(f"{what}'s maximise button", dialog_button, seconds)[0]
        wait_for(f"{what}: the main window's title bar inactive",
                 lambda: main_button not in find(screen(), button))
        return place

    click(left + 3 + 100, top + 30 + 260)  # Tietoja
    bx, by = active_dialog("the About window")
    maximise_every_way(program, app, "the About window", pyatspi.ROLE_DIALOG, (bx, by),
                       lambda: find(screen(), button) == [(bx, by)])
    # Minimised, the About window could never be brought back here: it hands control back.
    click(bx + 8 - 23, by + 8)
    wait_for("the About window to go", lambda: about_window(app) is None)
    tietoja = pyatspi.findDescendant(app, lambda n: n is not None and n.name == "Tietoja" and
                                     n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    wait_for("the main window enabled", lambda: tietoja.getState().contains(
        pyatspi.STATE_ENABLED))
    press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
    active_dialog("the About window shown again")
    close_about(app)

    press(app, "OK", pyatspi.ROLE_PUSH_BUTTON)  # nothing typed: "Täytä tiedot!"
    box = message_box(app, "Täytä tiedot!")
    bx, by = active_dialog("the message box", seconds=60)
    maximise_every_way(program, app, "the message box", box.getRole(), (bx, by),
                       lambda: find(screen(), button) == [(bx, by)])
    close_message_box(app, "Täytä tiedot!")


def scaled(session, binary, env, trace):
    """Natively at a scale of Qt's own (QT_SCALE_FACTOR) that the compositor does not know of:
    each window, each message box and the About window shown twice, is told to the compositor in
    the compositor's pixels."""
    with open(trace, "w") as requests:
        session.program, app = start(binary, dict(env, QT_SCALE_FACTOR="2"), requests)
    wait_for("the main window", lambda: active(app, pyatspi.ROLE_FRAME))
    for _ in range(2):
        press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
        ok = wait_for("the About window's OK", lambda: about_window(app) and pyatspi.findDescendant(
            about_window(app), lambda n: n is not None and n.name == "OK"))
        ok.queryAction().doAction(0)
        wait_for("the About window to close", lambda: about_window(app) is None)
        press(app, "OK", pyatspi.ROLE_PUSH_BUTTON)  # nothing typed: "Täytä tiedot!"
        close_message_box(app, "Täytä tiedot!")
    press(app, "Lopeta", pyatspi.ROLE_PUSH_BUTTON)
    expect("exit code", session.program.wait(timeout=10), 0)
    told_the_whole_size(trace, "at Qt's scale 2")


def start_on_weston(binary, env, stderr=None):
    program, app = start(binary, env, stderr)
    wait_for("the main window", lambda: window_size(app, pyatspi.ROLE_FRAME) == MAIN_SIZE)
    time.sleep(1)
    return program, app


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        ini = os.path.join(runtime, "weston.ini")
        with open(ini, "w") as config:
            config.write(WESTON_INI)
        log = os.path.join(runtime, "weston.log")
        open(log, "w").close()
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", f"--width={WIDTH}", f"--height={HEIGHT}",
             "--socket=tuopora-test", "--xwayland", f"--config={ini}", f"--log={log}"],
            env=env)
        with compositor_session(weston, log) as session:
            xwayland = wait_for("weston's XWayland", lambda: re.findall(
                r"xserver listening on display (:\d+)", open(log).read()))[0]
            empty = lambda: off_background(screen()) is None
            wait_for("weston's empty desktop", empty)
            common = program_env(env, WAYLAND_DISPLAY="tuopora-test")

            session.program, app = start_on_weston(binary, dict(common, DISPLAY=xwayland))
            on_xwayland(session.program, app, xwayland)
            worked_run_and_quit(session.program, app)
            print("ok: under a Wayland session, on its XWayland")

            wait_for("the windows to go", empty)
            native = dict(common, WAYLAND_DEBUG="client")  # the requests, on standard error
            native.pop("DISPLAY", None)
            trace = os.path.join(runtime, "requests.log")
            try:
                with open(trace, "w") as requests:
                    session.program, app = start_on_weston(binary, native, requests)
                quiet_while_idle(trace)
                on_wayland(session.program, app)
                worked_run_and_quit(session.program, app)
                told_the_whole_size(trace, "natively")
            finally:
                print_own_lines(trace)
            print("ok: as a native Wayland client")

            wait_for("the windows to go", empty)
            try:
                scaled(session, binary, native, trace)
            finally:
                print_own_lines(trace)
            print("ok: natively at Qt's scale 2")
    print("wayland_test: passed")


if __name__ == "__main__":
    main()
