#!/usr/bin/env python3
"""A screen reader's view of the program, through the real accessibility bus (AT-SPI).

Run inside an X server and a D-Bus session of its own, as ctest does:
    xvfb-run -a dbus-run-session -- python3 accessibility_test.py PATH/TO/tuopora
Checks the main window is a window (frame) and an empty result reads as empty, a disabled box is
not enabled and read-only; finds the inputs by their names, types a worked run, presses "OK"
and reads the three results, then reads the message box of a failing run.
"""
import os
import subprocess
import sys
import time

import pyatspi


def wait_for(what, find, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError(f"not found in {seconds} s: {what}")


def descendant(root, name, role, description=None):
    def matches(node):
        return (node is not None and node.name == name and node.getRole() == role and
                (description is None or node.description == description))
    return pyatspi.findDescendant(root, matches)


def application(pid):
    """The program's windows on the bus, once there are any. Where Qt draws with GTK's theme (on
    GNOME and Xfce), GTK puts an empty application of the same process on the bus too."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def type_into(app, name, text, description=None):
    field = wait_for(name, lambda: descendant(app, name, pyatspi.ROLE_TEXT, description))
    field.queryEditableText().setTextContents(text)


def press(app, name, role, description=None):
    wait_for(name, lambda: descendant(app, name, role, description)).queryAction().doAction(0)


def result(app, caption):
    label = wait_for(caption, lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_LABEL and
        n.description == caption))
    return label.name


def expect_result(app, caption, wanted, seconds=10):
    """The figure a screen reader reads for a result; "OK" acts a moment after it is pressed."""
    end = time.monotonic() + seconds
    while result(app, caption) != wanted and time.monotonic() < end:
        time.sleep(0.1)
    expect(caption, result(app, caption), wanted)


def expect(what, got, wanted):
    if got != wanted:
        raise AssertionError(f"{what}: got {got!r}, expected {wanted!r}")
    print(f"ok: {what} = {got!r}")


def start(binary, env):
    """Starts the program and finds it on the bus. A program that could not open the display
    (exit 1, its one line on standard error) is started once more: now and then a fresh Xvfb
    turned a first client away here, which is the test machine's fault, not the program's."""
    for attempt in (1, 2):
        program = subprocess.Popen([binary], env=env)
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


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               LANG="fi_FI.UTF-8", LC_ALL="", LC_NUMERIC="")
    program, app = start(sys.argv[1], env)
    try:
        window = wait_for("the main window", lambda: app.getChildAtIndex(0))
        expect("main window role", window.getRoleName(), "frame")
        expect("main window name", window.name, "Tuopora 1.3")
        for caption in ("Pulloina III", "Palaminen h", "Promillet"):
            expect(f"{caption} before any result", result(app, caption), "")
        strength = wait_for("Prosentti", lambda: descendant(app, "Prosentti", pyatspi.ROLE_TEXT))
        usable = (pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE, pyatspi.STATE_READ_ONLY)
        expect("disabled Prosentti enabled, sensitive, read-only",
               [strength.getState().contains(s) for s in usable], [False, False, True])
        press(app, "Oma", pyatspi.ROLE_CHECK_BOX)
        wait_for("Prosentti usable once Oma is ticked", lambda: [
            strength.getState().contains(s) for s in usable] == [True, True, False])
        press(app, "Oma", pyatspi.ROLE_CHECK_BOX)

        worked_run(app)

        type_into(app, "Kappaleita", "abc", description="Valmis")
        press(app, "OK", pyatspi.ROLE_PUSH_BUTTON)
        expect("message title", message_box(app, "Täytä tiedot!").name, "Tuopora 1.3")
        close_message_box(app, "Täytä tiedot!")
        expect("Pulloina III after the failing run", result(app, "Pulloina III"), "13,2")

        press(app, "Lopeta", pyatspi.ROLE_PUSH_BUTTON)
        expect("exit code", program.wait(timeout=10), 0)
    finally:
        if program.poll() is None:
            program.kill()
    print("accessibility_test: passed")


if __name__ == "__main__":
    main()
