#!/usr/bin/env python3
"""A screen reader's view of the program, through the real accessibility bus (AT-SPI).

Run inside an X server and a D-Bus session of its own, as ctest does:
    tests/own_x_server dbus-run-session -- python3 accessibility_test.py PATH/TO/tuopora
Checks the main window is a window (frame) and an empty result reads as empty, a disabled box is
not enabled and read-only; finds the inputs by their names, types a worked run, presses "OK"
and reads the three results, then reads the message box of a failing run.
"""
import os
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))  # driver
from driver import (close_message_box, descendant, expect, message_box, press, program_env,  # noqa: E402
                    result, result_label, start, type_into, wait_for, worked_run)


def main():
    program, app = start(sys.argv[1], program_env(os.environ))
    try:
        window = wait_for("the main window", lambda: app.getChildAtIndex(0))
        expect("main window role", window.getRoleName(), "frame")
        expect("main window name", window.name, "Tuopora 1.3")
        for caption in ("Pulloina III", "Palaminen h", "Promillet"):
            expect(f"{caption} before any result", result(app, caption), "")
        # Each result is described as an estimate, not leave to drive; the per mille with the
        # legal limits, in the locale's numbers.
        for caption in ("Pulloina III", "Palaminen h", "Promillet"):
            description = result_label(app, caption).description
            expect(f"{caption} told as an estimate", "arvio" in description and
                   "voitko ajaa" in description, True)
        expect("the per mille's limits told", "0,5 ‰" in result_label(app, "Promillet").description
               and "1,2 ‰" in result_label(app, "Promillet").description, True)
        strength = wait_for("Prosentti", lambda: descendant(app, "Prosentti", pyatspi.ROLE_TEXT))
        usable = (pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE, pyatspi.STATE_READ_ONLY)
        expect("disabled Prosentti enabled, sensitive, read-only",
               [strength.getState().contains(s) for s in usable], [False, False, True])
        press(app, "Oma", pyatspi.ROLE_CHECK_BOX)
        wait_for("Prosentti usable once Oma is ticked", lambda: [
            strength.getState().contains(s) for s in usable] == [True, True, False])
        press(app, "Oma", pyatspi.ROLE_CHECK_BOX)

        # After "OK" the keyboard stays on it, and a screen reader is told the figures: an
        # announcement (Qt 6.8 on), or a notification shown with them as its name (as Orca
        # speaks one).
        told = []

        def hear(event):
            if event.type == "object:announcement":
                told.append(str(event.any_data))
            elif event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                told.append(event.source.name)
        pyatspi.Registry.registerEventListener(hear, "object:announcement",
                                               "object:state-changed:showing")
        worked_run(app)
        results = "Pulloina III 13,2, Palaminen h 19,8, Promillet 2,37"
        wait_for("the results told", lambda: results in told,
                 meanwhile=lambda: GLib.MainContext.default().iteration(False))
        print(f"ok: the screen reader was told {told!r}")
        pyatspi.Registry.deregisterEventListener(hear, "object:announcement",
                                                 "object:state-changed:showing")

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
