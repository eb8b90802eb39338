"""Driving the real program as a user and a screen reader do, for the tests that run it whole
(the screen reader's test and the desktop tests): starting it, finding its windows and controls
on the accessibility bus (AT-SPI), typing, pressing, reading results and message boxes, looking
at the screen, and checking what comes back. Each helper the Python tests share lives here.

The tests in tests/gui and tests/desktop find this module by its folder:
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
"""
import contextlib
import re
import subprocess
import time
import types

import numpy
import pyatspi

MAIN_SIZE, ABOUT_SIZE = (441, 289), (153, 160)  # the windows' insides at scale 1, in pixels
WIDTH, HEIGHT = 1000, 740  # the screen of the Wayland compositors' tests (ctest gives Xvfb's)


# weston's configuration, its shell with neither panel, lock nor animations, in the background
# colour given: a desktop that shows only the program's windows, at once.
def weston_ini(background):
    return f"""[core]
idle-time=0
[input-method]
path=
[shell]
background-image=
background-color=0xff{background[0]:02x}{background[1]:02x}{background[2]:02x}
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""


SHARP_TEXT_EDGES = 4000  # sharp_edges() inside the main window at 200 %, its text drawn sharp


def wait_for(what, find, seconds=20, meanwhile=None):
    """What find() gives once it gives something, tried every tenth of a second; meanwhile(), if
    given, runs between the tries (to serve D-Bus signals, say)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        if meanwhile is not None:
            meanwhile()
        time.sleep(0.1)
    raise AssertionError(f"not found in {seconds} s: {what}")


def expect(what, got, wanted):
    if got != wanted:
        raise AssertionError(f"{what}: got {got!r}, expected {wanted!r}")
    print(f"ok: {what} = {got!r}")


def run(*command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def program_env(base, **extra):
    """The program's environment from the test's: numbers in Finnish whatever the machine's
    locale, and Qt's accessibility on so that the test finds it on the bus. ctest's offscreen
    platform is not passed on: the program chooses its display as on a desktop."""
    env = {k: v for k, v in base.items() if k != "QT_QPA_PLATFORM"}
    env.update(LANG="fi_FI.UTF-8", LC_ALL="", LC_NUMERIC="", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1")
    env.update(extra)
    return env


def start(binary, env, stderr=None):
    """Starts the program and finds it on the bus. A program that could not open the display
    (exit 1, its one line on standard error) is started once more: now and then a fresh Xvfb
    turned a first client away here, which is the test machine's fault, not the program's.
    Its standard error goes to `stderr` (a file) where given."""
    for attempt in (1, 2):
        program = subprocess.Popen([binary], env=env, stderr=stderr)
        app = wait_for("the program on the bus", lambda: application(program.pid) or
                       program.poll() is not None)
        if app is not True:
            return program, app
        display = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                 capture_output=True).returncode == 0
        print(f"the program ended with {program.returncode} before it was on the bus "
              f"(attempt {attempt}; the display {'answers' if display else 'does not answer'})")
        if program.returncode != 1 or attempt == 2:
            raise AssertionError("the program did not start")
        time.sleep(1)


def application(pid):
    """The program's windows on the bus, once there are any. Where Qt draws with GTK's theme (on
    GNOME and Xfce), GTK puts an empty application of the same process on the bus too."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def descendant(root, name, role, description=None):
    def matches(node):
        return (node is not None and node.name == name and node.getRole() == role and
                (description is None or node.description == description))
    return pyatspi.findDescendant(root, matches)


def type_into(app, name, text, description=None):
    field = wait_for(name, lambda: descendant(app, name, pyatspi.ROLE_TEXT, description))
    field.queryEditableText().setTextContents(text)


def press(app, name, role, description=None):
    wait_for(name, lambda: descendant(app, name, role, description)).queryAction().doAction(0)


def result_label(app, caption):
    """The label of a result, which a screen reader describes by its caption first."""
    return wait_for(caption, lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_LABEL and
        n.description.startswith(caption + ". ")))


def result(app, caption):
    return result_label(app, caption).name


def expect_result(app, caption, wanted, seconds=10):
    """The figure a screen reader reads for a result; "OK" acts a moment after it is pressed."""
    end = time.monotonic() + seconds
    while result(app, caption) != wanted and time.monotonic() < end:
        time.sleep(0.1)
    expect(caption, result(app, caption), wanted)


def message_box(app, text):
    """The box that shows the message."""
    message = wait_for("the message box", lambda: descendant(app, text, pyatspi.ROLE_LABEL))
    dialog = message.parent
    while dialog.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
        dialog = dialog.parent
    return dialog


def close_message_box(app, text):
    dialog = message_box(app, text)
    wait_for("its OK", lambda: descendant(dialog, "OK", pyatspi.ROLE_PUSH_BUTTON)) \
        .queryAction().doAction(0)
    wait_for("the box to close", lambda: descendant(app, text, pyatspi.ROLE_LABEL) is None)


def worked_run(app):
    """A bottle of Finlandia for an 80 kg man after two hours: 13,2 bottles, 19,8 h, 2,37."""
    type_into(app, "Paino kg", "80")
    type_into(app, "Juontiaika h", "2")
    press(app, "Mies", pyatspi.ROLE_RADIO_BUTTON, description="Sukupuoli")
    press(app, "Valmis", pyatspi.ROLE_CHECK_BOX)
    drinks = wait_for("the drinks list", lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.name == "Juomat" and
        n.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE)))
    finlandia = wait_for("Finlandia 40% 500 ml", lambda: pyatspi.findDescendant(
        drinks, lambda n: n is not None and n.name == "Finlandia 40% 500 ml"))
    finlandia.queryAction().doAction(0)
    press(app, "OK", pyatspi.ROLE_PUSH_BUTTON)
    expect_result(app, "Pulloina III", "13,2")
    expect_result(app, "Palaminen h", "19,8")
    expect_result(app, "Promillet", "2,37")


def window_size(app, role):
    window = wait_for(role, lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() == role))
    extents = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.width, extents.height


def about_window(app):
    """The About window while it is shown, else None."""
    return pyatspi.findDescendant(app, lambda n: n is not None and
                                  n.getRole() == pyatspi.ROLE_DIALOG and
                                  n.getState().contains(pyatspi.STATE_VISIBLE))


def active(app, role):
    """The program's own window of that role that has the keyboard, as a screen reader is told."""
    return pyatspi.findDescendant(app, lambda n: n is not None and n.getRole() == role and
                                  n.getState().contains(pyatspi.STATE_ACTIVE))


def answering(app):
    """Whether the main window has the keyboard and takes input (not greyed while a dialog holds
    the user)."""
    frame = active(app, pyatspi.ROLE_FRAME)
    return frame is not None and frame.getState().contains(pyatspi.STATE_ENABLED)


def worked_run_and_quit(program, app):
    worked_run(app)
    press(app, "Lopeta", pyatspi.ROLE_PUSH_BUTTON)
    expect("exit code", program.wait(timeout=10), 0)


def sharp_edges(inside):
    """How many side-by-side pixel pairs of a window's inside differ by more than 100 of 255 grey
    levels. Text drawn at a 200 % screen's full resolution has thousands; a window enlarged
    from 100 %, a few hundred."""
    grey = inside.astype(float).mean(axis=2)
    return int((numpy.abs(numpy.diff(grey, axis=1)) > 100).sum())


def expect_sharp(inside):
    """The main window's inside, at 200 %, drawn at the screen's full resolution."""
    edges = sharp_edges(inside)
    if edges < SHARP_TEXT_EDGES:
        raise AssertionError(f"text not sharp at 200 %: {edges} sharp edges, expected "
                             f"{SHARP_TEXT_EDGES} or more")
    print(f"ok: text sharp at 200 % ({edges} sharp edges)")


def screenshot(width, height, env=None):
    """The X server's whole screen, WIDTH x HEIGHT, as rows of RGB."""
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], check=True,
                         capture_output=True, env=env).stdout
    return numpy.frombuffer(raw, numpy.uint8).reshape(height, width, 3)


def x_geometry(window, env=None):
    """The inside of an X window: left, top (on the screen), width, height."""
    info = run("xwininfo", "-id", window, env=env)
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def fixed(app, role):
    """Whether the window of that role is fixed at its size, as a screen reader is told."""
    window = wait_for(role, lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() == role and
        n.getState().contains(pyatspi.STATE_VISIBLE)))
    return not window.getState().contains(pyatspi.STATE_RESIZABLE)


def expect_running(program, app, what):
    time.sleep(0.5)
    if program.poll() is not None:
        raise AssertionError(f"{what}: the program ended with {program.returncode}")
    expect(f"{what}: main window size", window_size(app, pyatspi.ROLE_FRAME), MAIN_SIZE)


@contextlib.contextmanager
def compositor_session(compositor, log):
    """The body runs with the compositor up and may start the program as session.program. On a
    failure the end of the compositor's log is printed; the program and the compositor end."""
    session = types.SimpleNamespace(program=None)
    try:
        yield session
    except Exception:
        print(open(log, errors="replace").read()[-3000:])
        raise
    finally:
        if session.program is not None and session.program.poll() is None:
            session.program.kill()
        compositor.terminate()
        compositor.wait(timeout=10)
