"""walk.py's random walk with the program as a native Wayland client of KWin, as Plasma runs it
(DISPLAY and WAYLAND_DISPLAY both set, XDG_CURRENT_DESKTOP=KDE). KWin's own Wayland compositor
runs nested in the X server the walk is given, with its XWayland, which tells the workspaces
and the shown desktop (EWMH on its root window) and takes a pager's requests for them. The
program's windows are seen and acted on through KWin's scripting (minimise, activate, move to a
workspace, roll up, close), and the hand is KWin's fake input (kwin_input).

The rule is what a Wayland client can keep: it cannot restore a window, move one to another
workspace, unroll one or take a keyboard that no window has, and it hears of no minimise. So:
- while a window holds the user, the keyboard is never on the greyed main window: a second after
  the program asked for it to go to the holding window, the holding window ends as its OK does
  (after any step, where walk.py allows only the user's ends);
- once it has gone, the main window is enabled, and has the keyboard wherever a window has it.

    native_walk.py PROGRAM KWIN_INPUT [--seeds 1,2,3] [--new-seed] [--steps N] [--replay STEPS]
                   [--verbose]
Run on an X server and D-Bus session of its own, as walk.py is.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import walk  # noqa: E402
from plasma_wayland_test import KWin  # noqa: E402

SOCKET = "tuopora-native-walk"
# Linux input key codes, for kwin_input.
KEY_CODES = {"Escape": [1], "Return": [28], "alt+Tab": [56, 15], "ctrl+F1": [29, 59],
             "ctrl+F2": [29, 60], "meta+Page_Down": [125, 109], "alt+F3": [56, 61]}
LOOK_AGAIN = 0.15  # seconds a look at KWin's windows stands for

# What KWin tells of the program's windows, as JSON: KWin 6 renamed clientList and activeClient
# and counts workspaces as objects, KWin 5 as numbers from 1.
LOOK = """
var six = workspace.windowList !== undefined;
var active = activeWindow();
var seen = {active: active ? String(active.internalId) : "", windows: []};
for (var i = 0; i < windows.length; i++) {
  var w = windows[i];
  if (w.pid != PID) continue;
  var desktop = six ? (w.desktops.length == 1 ? workspace.desktops.indexOf(w.desktops[0]) : -1)
                    : (w.onAllDesktops ? -1 : w.desktop - 1);
  // KWin 5 tells no client geometry: there the buffer is the window inside KWin's frame.
  var g = w.clientGeometry || w.bufferGeometry;
  seen.windows.push({id: String(w.internalId), transient: !!w.transient, caption: w.caption,
                     minimised: w.minimized, shaded: !!w.shade, desktop: desktop,
                     x: g.x, y: g.y, width: g.width, height: g.height});
}
say(JSON.stringify(seen));
"""


class Look:
    """The program's windows as KWin and its XWayland tell them: the walk's Screen for the rule."""

    def __init__(self, kwin, x_screen, pid):
        self.kwin, self.x, self.pid = kwin, x_screen, pid
        self.seen, self.when = None, 0.0

    def now(self):
        """KWin's answer comes through its log: once in about 3,000 looks in a long walk its line
        came back unreadable, and then the look is taken again."""
        for attempt in range(3):
            if self.seen is not None and time.monotonic() - self.when <= LOOK_AGAIN:
                break
            said = self.kwin.run(LOOK.replace("PID", str(self.pid)))
            try:
                self.seen, self.when = json.loads(said[-1]), time.monotonic()
            except json.JSONDecodeError:
                print(f"walk (native): KWin's answer unreadable, looking again: {said[-1]!r}")
                if attempt == 2:
                    raise
        return self.seen

    def forget(self):
        self.seen = None

    def window(self, window_id):
        return next((w for w in self.now()["windows"] if w["id"] == window_id), None)

    def focus(self):
        return self.now()["active"]

    def current_desktop(self):
        return self.x.current_desktop()

    def showing_desktop(self):
        return self.x.showing_desktop()


class Program(walk.Program):
    """walk.py's Program, its windows as KWin tells them."""

    def windows(self):
        main = holder = None
        for w in self.s.now()["windows"]:
            if w["transient"]:
                holder = w["id"]
            else:
                main = w["id"]
        return main, holder

    def state(self, window_id):
        w = self.s.window(window_id)
        if w is None:
            return {"viewable": False, "minimised": False, "shaded": False, "desktop": None}
        desktop = None if w["desktop"] < 0 else w["desktop"]
        viewable = not w["minimised"] and not self.s.showing_desktop() and \
            walk.on_desktop(desktop, self.s.current_desktop())
        return {"viewable": viewable, "minimised": w["minimised"], "shaded": w["shaded"],
                "desktop": desktop}


class NativeWalk(walk.Walk):
    def __init__(self, binary, kwin, kwin_input, env, verbose=False):
        super().__init__("kwin-wayland", binary, self.kwin_hand, verbose)
        self.kwin, self.kwin_input, self.env = kwin, kwin_input, env

    def start(self):
        if self.program is not None:
            self.stop()
        process, app = driver.start(self.binary, self.env)
        look = Look(self.kwin, self.s, process.pid)
        self.program = Program(look, process, app)
        driver.wait_for("the main window active", lambda: self.program.windows()[0] and
                        look.focus() == self.program.windows()[0])
        time.sleep(0.5)

    def kwin_hand(self, *words):
        subprocess.run([self.kwin_input, *map(str, words)], env=self.env, check=True)

    def click_in(self, window_id, point):
        w = self.program.s.window(window_id)
        if w is not None:
            self.hand("click", w["x"] + point[0], w["y"] + point[1])

    def on(self, name, script):
        """A KWin script on the main window or the holding window (its first line finds it)."""
        find = "var target = null;\nfor (var i = 0; i < windows.length; i++) " \
            f"if (windows[i].pid == {self.program.process.pid} && " \
            f"!!windows[i].transient == {'true' if name == 'holder' else 'false'}) " \
            "target = windows[i];\nif (target) {\n" + script + "\n}"
        self.kwin.run(find)

    def box_ok_within(self):
        """Where the message box's OK is within the box, as the box tells a screen reader."""
        for node in self.program.app:
            if node is not None and node.getRole() in (walk.pyatspi.ROLE_DIALOG,
                                                       walk.pyatspi.ROLE_ALERT):
                ok = driver.descendant(node, "OK", walk.pyatspi.ROLE_PUSH_BUTTON)
                if ok is not None and node.name != "Tietoja":
                    e = ok.queryComponent().getExtents(walk.pyatspi.DESKTOP_COORDS)
                    d = node.queryComponent().getExtents(walk.pyatspi.DESKTOP_COORDS)
                    return e.x - d.x + e.width // 2, e.y - d.y + e.height // 2
        return 10, 10

    def choices(self):
        steps = [step for step in super().choices() if not step.startswith("key ")]
        return steps + [f"key {k}" for k in KEY_CODES]

    def do(self, step):
        look = self.program.s
        look.forget()
        main, holder = self.program.windows()
        name = "holder" if step.endswith("holder") else "main"
        target = holder if name == "holder" else main
        verb = step.split()[0]
        if verb == "key":
            self.hand("key", *KEY_CODES[step.split()[1]])
        elif step == "show desktop":
            self.s.send(self.s.root, "_NET_SHOWING_DESKTOP", [1])
        elif step == "hide desktop":
            self.s.send(self.s.root, "_NET_SHOWING_DESKTOP", [0])
        elif step == "switch workspace":
            self.s.send(self.s.root, "_NET_CURRENT_DESKTOP",
                        [(self.s.current_desktop() + 1) % max(self.s.desktops(), 2), self.s.now()])
        elif target is None:
            return False, False
        elif verb == "minimise":
            self.on(name, "target.minimized = true;")
        elif verb == "activate":  # as a task bar does: restored and activated
            self.on(name, "target.minimized = false; activate(target);")
        elif verb == "move":
            self.on(name, "if (workspace.windowList) target.desktops = "
                          "[workspace.desktops[(workspace.desktops.indexOf(target.desktops[0]) + 1)"
                          " % workspace.desktops.length]];\n"
                          "else target.desktop = target.desktop % 2 + 1;")
        elif verb == "shade":
            self.on(name, "if (target.shadeable) target.shade = !target.shade;")
        elif verb == "close":
            self.on(name, "target.closeWindow();")
        elif verb == "click":
            self.click_in(target, (10, 10) if name == "holder" else (220, 40))
        elif step == "press holder's OK":
            w = look.window(holder)
            if w is not None and w["caption"].startswith("Tietoja"):
                self.click_in(holder, walk.ABOUT_OK)
            elif w is not None:
                self.click_in(holder, self.box_ok_within())
        elif step in ("press Tietoja", "press OK"):
            self.click_in(main, walk.TIETOJA if step == "press Tietoja" else walk.MAIN_OK)
            end = time.monotonic() + 2
            while time.monotonic() < end:
                look.forget()
                if self.program.windows()[1] is not None:
                    break
                time.sleep(0.05)
        time.sleep(walk.SETTLE)
        look.forget()
        if self.verbose:
            print(f"     {json.dumps(look.now())}, desktop {self.s.current_desktop()}, "
                  f"desktop shown: {self.s.showing_desktop()}", flush=True)
        went = holder is not None and self.program.windows()[1] is None
        return went, verb == "activate"

    def broken(self):
        """What the rule (see the docstring) lacks now, or None."""
        if self.program.process.poll() is not None:
            return f"the program ended ({self.program.process.returncode})"
        self.program.s.forget()
        main, holder = self.program.windows()
        if main is None:
            return "no main window"
        focus = self.program.s.focus()
        if holder is not None:
            return "the keyboard on the greyed main window" if focus == main else None
        if not self.program.main_enabled():
            return "no window holds the user, the main window is greyed"
        if focus and focus != main:
            return f"the keyboard on {focus}, not on the main window"
        return None

    def check(self, step, holder_went, activated):
        end = time.monotonic() + walk.PATIENCE
        while True:
            what = self.broken()
            if what is None:
                time.sleep(0.3)
                what = self.broken()
                if what is None:
                    return
            if time.monotonic() > end:
                raise walk.Failure(what)
            time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("kwin_input")
    args = walk.walk_options(parser)
    runtime = tempfile.mkdtemp()
    os.chmod(runtime, 0o700)
    config = os.path.join(runtime, "config")
    os.makedirs(config)
    with open(os.path.join(config, "kwinrc"), "w") as kwinrc:
        kwinrc.write("[Desktops]\nNumber=2\nRows=1\n")
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config,
               KWIN_WAYLAND_NO_PERMISSION_CHECKS="1")
    # A copy of the binary: the installed one carries a file capability a container may refuse.
    kwin_binary = shutil.copy(shutil.which("kwin_wayland"), runtime)
    log = os.path.join(runtime, "kwin.log")
    session = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kwin_session.sh")
    compositor = subprocess.Popen(
        [kwin_binary, f"--x11-display={os.environ['DISPLAY']}", "--xwayland", "--width=1024",
         "--height=768", f"--socket={SOCKET}", "--no-lockscreen", "--exit-with-session", session],
        env=env, stdout=open(log, "w"), stderr=subprocess.STDOUT)
    with driver.compositor_session(compositor, log) as running:
        session_env = os.path.join(runtime, "session.env")
        driver.wait_for("KWin's session", lambda: os.path.exists(session_env), seconds=60)
        given = dict(line.rstrip("\n").split("=", 1) for line in open(session_env) if "=" in line)
        os.environ["DISPLAY"] = given["DISPLAY"]  # KWin's XWayland, for the workspaces
        if "XAUTHORITY" in given:
            os.environ["XAUTHORITY"] = given["XAUTHORITY"]
        plasma = driver.program_env(env, WAYLAND_DISPLAY=SOCKET, DISPLAY=given["DISPLAY"],
                                    XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="KDE")
        if "XAUTHORITY" in given:
            plasma["XAUTHORITY"] = given["XAUTHORITY"]
        native = NativeWalk(args.program, KWin(log), args.kwin_input, plasma, args.verbose)
        try:
            if args.replay:
                return walk.replay(native, "native", args.replay, args.shrink_seconds)
            failures = walk.walk_seeds(native, "native", args)
        finally:
            if native.program is not None:
                running.program = native.program.process
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
