#!/usr/bin/env python3
"""The fixed size told to a Wayland compositor by the program itself (Qt before 6.8), after the
turns that call for telling it again: fixed_size_probe, a native client of a headless weston,
has Qt give its window's own limits again while it shows (as on a change of the screen's scale),
then hides it and shows it again at the same size, a new toplevel. Each toplevel must stand, at
its last commit, fixed at the whole window's size, the same for both.
    python3 fixed_size_test.py fixed_size_probe
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))  # driver
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # wayland_test
from driver import expect, wait_for  # noqa: E402
from wayland_test import sizes_told  # noqa: E402


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        log = os.path.join(runtime, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        env.pop("DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so",
                                   "--socket=tuopora-probe", f"--log={log}"], env=env)
        try:
            wait_for("weston's socket", lambda: os.path.exists(
                os.path.join(runtime, "tuopora-probe")))
            trace = os.path.join(runtime, "requests.log")
            with open(trace, "w") as requests:
                probe_run = subprocess.run(
                    [probe], env=dict(env, WAYLAND_DISPLAY="tuopora-probe",
                                      QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client"),
                    stdout=subprocess.PIPE, stderr=requests, text=True, timeout=60)
        finally:
            weston.terminate()
            weston.wait(timeout=10)
        print(probe_run.stdout, end="")
        expect("the probe's exit code", probe_run.returncode, 0)
        told = sizes_told(trace)
        expect("toplevels told a size", len(told), probe_run.stdout.count("shown"))
        whole = told[0].get("whole")
        for n, sizes in enumerate(told):
            expect(f"toplevel {n + 1} of {len(told)}: smallest, largest size told, whole",
                   (sizes.get("min"), sizes.get("max"), sizes.get("whole")), (whole, whole, whole))
    print("fixed_size_test: passed")


if __name__ == "__main__":
    main()
