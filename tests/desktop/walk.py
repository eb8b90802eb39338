"""A seeded random walk of what a user, a task bar and a pager do to the program's windows under
a real window manager, checking after each step the rule the program keeps while a window holds
the user (the About window or a message box):
- the holding window is viewable wherever the main window is (not minimised, rolled up or on
  another workspace unless the main window is too), and has the keyboard whenever the program's
  windows are on screen;
- it ends only when the user ends it (its OK, Escape, Return, closed by the window manager);
- when it goes, the main window is enabled, restored, on the current workspace and active.
And whatever the steps, activating either window leaves the keyboard where it can be used.
On a failure it prints the seed and the shortest sequence of steps it found that still fails;
`--replay "STEP; STEP; ..."` plays a sequence again.

    walk.py openbox|xfwm4|kwin|mutter|kwin-wayland|mutter-wayland|weston PROGRAM [--seeds 1,2,3]
            [--new-seed] [--steps N] [--seconds S] [--replay STEPS] [--verbose]

Run on an X server and D-Bus session of its own (tests/own_x_server, dbus-run-session). Under
kwin-wayland, mutter-wayland and weston the compositor runs nested in that X server, filling it,
and the program on its XWayland, as Plasma and GNOME run programs that speak X11: the walk watches the
windows there, and its hand (keys, clicks) is the nested compositor's input, the outer server's.
Where mutter no longer runs nested (mutter 49 on), it runs headless and its remote-desktop
input is the hand (tests/desktop/headless_gnome.py).
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from Xlib import X, Xatom, display, error, protocol
from Xlib.support import unix_connect

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import headless_gnome  # noqa: E402

# Client coordinates of the main window's buttons and the About window's OK (twips / 15).
TIETOJA, MAIN_OK, ABOUT_OK = (100, 260), (44, 260), (76, 144)
SETTLE = 0.35  # seconds before the rule is looked at after a step
# The steps that may end a holding window; after any other it must still be there.
ENDS_A_HOLDER = {"press holder's OK", "key Escape", "key Return", "close holder"}
PATIENCE = 3.0  # how long the program and the window manager have to keep the rule after a step

WINDOW_MANAGERS = {
    "openbox": ["openbox"],
    "xfwm4": ["xfwm4", "--replace", "--compositor=off"],
    "kwin": ["kwin_x11", "--replace"],
    "mutter": ["mutter", "--replace", "--x11"],
    # Wayland compositors in a window of the X server; the program on their XWayland.
    "kwin-wayland": ["kwin_wayland", "--xwayland", "--socket", "tuopora-walk", "--width", "1024",
                     "--height", "768", "--no-lockscreen", "--exit-with-session"],
    "mutter-wayland": ["mutter", "--nested", "--wayland", "--wayland-display=tuopora-walk"],
    "weston": ["weston", "--backend=x11-backend.so", "--width=1024", "--height=768",
               "--socket=tuopora-walk", "--xwayland"],
}
# Each window manager's own keys that act on the active window or the workspaces.
OWN_KEYS = {
    "openbox": ["shift+alt+Right", "ctrl+alt+Right", "ctrl+alt+Left"],
    "xfwm4": ["ctrl+alt+End", "ctrl+alt+Home", "alt+F9", "ctrl+alt+d", "ctrl+F2", "ctrl+F1"],
    "kwin": ["ctrl+F1", "ctrl+F2", "meta+Page_Down", "alt+F3"],
    "mutter": ["super+h", "super+shift+Page_Down", "super+Page_Down", "super+Page_Up"],
}
OWN_KEYS["kwin-wayland"], OWN_KEYS["mutter-wayland"] = OWN_KEYS["kwin"], OWN_KEYS["mutter"]
# weston's window switcher, maximise and full screen.
OWN_KEYS["weston"] = ["super+Tab", "super+shift+m", "super+shift+f"]
# Steps a user cannot take there. weston's window manager has no task bar and puts no minimise
# button on an X window's frame; weston 14 hides a window a pager asks to minimise without
# marking it minimised (its WM_STATE stays normal), and nothing brings it back.
NOT_OFFERED = {"weston": {"minimise"}}
# Paths walks have found, replayed first on every run: each once left a window frozen or nothing
# on screen under some window manager.
FOUND = {
    "all": ["press Tietoja; shade holder",  # xfwm4: rolled up, the main window greyed
            "press OK; move holder; press holder's OK",  # xfwm4: nothing left on the workspace
            "press OK; minimise main; press holder's OK",  # KWin: the main window left down
            "press OK; show desktop; close holder",  # xfwm4: the main window left down
            "press Tietoja; show desktop; key Escape"],  # mutter: the main window left hidden
    "xfwm4": ["press Tietoja; key ctrl+alt+End; switch workspace",  # the keyboard nobody's
              # rolled up while the desktop was shown, the About window still kept once it went,
              # and shown again, black, on the next workspace switch
              "press Tietoja; shade main; shade holder; show desktop; hide desktop; "
              "shade holder; press holder's OK",
              # xfwm4 4.20: both rolled up, the box unrolled with the keyboard left on its frame
              "key ctrl+alt+d; activate main; press OK; key ctrl+F2; key alt+F9; show desktop; "
              "move holder; shade main; activate holder; shade holder; key alt+Tab",
              # the box, rolled up and hidden with the desktop, closed by Escape: the main window
              # named active, and the keyboard nobody's
              "activate main; key ctrl+F2; activate main; key ctrl+alt+d; show desktop; "
              "key alt+Tab; press OK; show desktop; activate holder; shade main; key ctrl+F1; "
              "show desktop; hide desktop; key Escape; show desktop; activate main; "
              "shade holder; key ctrl+F2; show desktop; switch workspace; key ctrl+alt+End; "
              "shade main; hide desktop; key Escape"],
    "kwin": ["press OK; key ctrl+F2",  # the keyboard nobody's after a workspace switch
             # KWin 5: the main window minimised, unrolled, told restored; the box's OK left it down
             "press Tietoja; minimise main; shade main; shade main; key ctrl+F2; "
             "press holder's OK",
             # KWin 6: restored from another workspace, the main window was moved away from it
             "press Tietoja; shade holder; move holder; shade main; shade holder; "
             "switch workspace; minimise holder; hide desktop; close holder",
             # KWin 6: the main window rolled up taken for minimised, the keyboard left on it
             "press Tietoja; shade main; key alt+Tab"],
    # mutter 48: the keyboard on mutter's own window once both windows went away and came back
    "mutter": ["press Tietoja; shade holder; move holder; key Return; key super+shift+Page_Down; "
               "move holder"],
}


class Failure(Exception):
    pass


def own_cookie(sock, dname, protocol, host, dno):
    """The server's cookie: python-xlib looks only for this host's entries, and the test's
    server has one for any host (tests/own_x_server). KWin's XWayland asks for none."""
    if not os.environ.get("XAUTHORITY"):
        return b"", b""
    entry = subprocess.run(["xauth", "nlist"], capture_output=True, text=True).stdout.split()
    return bytes.fromhex(entry[-3]), bytes.fromhex(entry[-1])


unix_connect.get_auth = own_cookie


class Screen:
    """The X server as a task bar and a pager see it."""

    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.atoms = {}
        self.clock = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                             event_mask=X.PropertyChangeMask)

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def cardinals(self, window, name, kind=Xatom.CARDINAL):
        try:
            prop = window.get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return list(prop.value) if prop is not None else None

    def one(self, window, name, kind=Xatom.CARDINAL):
        values = self.cardinals(window, name, kind)
        return values[0] if values else None

    def send(self, window, name, data):
        """A request to the window manager, as a pager sends it."""
        event = protocol.event.ClientMessage(window=window, client_type=self.atom(name),
                                             data=(32, (data + [0] * 5)[:5]))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.d.flush()

    def now(self):
        """The server's time, as the click on a task bar that asks for something carries it."""
        self.clock.change_property(self.atom("_TUOPORA_WALK_TIME"), Xatom.INTEGER, 32, [],
                                   X.PropModeAppend)
        self.d.flush()
        while True:
            event = self.d.next_event()
            if event.type == X.PropertyNotify and event.window == self.clock:
                return event.time

    def window(self, xid):
        return self.d.create_resource_object("window", xid)

    def managed(self):
        listed = self.cardinals(self.root, "_NET_CLIENT_LIST", Xatom.WINDOW)
        return listed if listed is not None else self.with_wm_state()

    def with_wm_state(self):
        """The windows the window manager manages where it keeps no list of them (weston): the
        top-level windows and those it framed, that it has marked normal or minimised."""
        found = []
        try:
            tops = self.root.query_tree().children
            for top in tops:
                for w in [top] + list(top.query_tree().children):
                    state = self.cardinals(w, "WM_STATE", self.atom("WM_STATE"))
                    if state and state[0] in (1, 3):
                        found.append(w.id)
        except error.XError:  # a window gone while looked at: the next look finds the rest
            pass
        return found

    def current_desktop(self):
        return self.one(self.root, "_NET_CURRENT_DESKTOP") or 0

    def desktops(self):
        return self.one(self.root, "_NET_NUMBER_OF_DESKTOPS") or 1

    def at(self, xid, point):
        """A point of a window in the screen's coordinates."""
        where = self.root.translate_coords(self.window(xid), point[0], point[1])
        return where.x, where.y

    def focus(self):
        focus = self.d.get_input_focus().focus
        return focus.id if hasattr(focus, "id") else 0

    def active(self):
        return self.one(self.root, "_NET_ACTIVE_WINDOW", Xatom.WINDOW) or 0

    def showing_desktop(self):
        return bool(self.one(self.root, "_NET_SHOWING_DESKTOP"))


class Program:
    """The program's windows as the window manager shows them."""

    def __init__(self, screen, process, app):
        self.s, self.process, self.app = screen, process, app
        self.main = None

    def windows(self):
        """The main window and the window holding the user (or None), as the window manager
        manages them."""
        main, holder = None, None
        for xid in self.s.managed():
            w = self.s.window(xid)
            if self.s.one(w, "_NET_WM_PID") != self.process.pid:
                continue
            try:
                transient = w.get_wm_transient_for()
            except error.XError:
                continue
            if transient is None:
                main = xid
            else:
                holder = xid
        if main is not None:
            self.main = main
        return main, holder

    def state(self, xid):
        w = self.s.window(xid)
        states = {self.s.d.get_atom_name(a) for a in self.s.cardinals(w, "_NET_WM_STATE",
                                                                      Xatom.ATOM) or []}
        try:
            viewable = w.get_attributes().map_state == X.IsViewable
        except error.XError:
            viewable = False
        wm_state = self.s.cardinals(w, "WM_STATE", self.s.atom("WM_STATE"))
        return {
            "viewable": viewable,
            "minimised": "_NET_WM_STATE_HIDDEN" in states or bool(wm_state and wm_state[0] == 3),
            "shaded": "_NET_WM_STATE_SHADED" in states,
            "desktop": self.s.one(w, "_NET_WM_DESKTOP"),
        }

    def main_enabled(self):
        frame = pyatspi.findDescendant(self.app, lambda n: n is not None and
                                       n.getRole() == pyatspi.ROLE_FRAME)
        return frame is not None and frame.getState().contains(pyatspi.STATE_ENABLED)

    def box_ok(self, box):
        """Where the message box's OK is on the screen, if a box shows: found in the box's X
        window, since Qt may not know where a window manager put it (weston tells no place)."""
        for node in self.app:
            if node is not None and node.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                ok = driver.descendant(node, "OK", pyatspi.ROLE_PUSH_BUTTON)
                if ok is not None and node.name != "Tietoja":
                    e = ok.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    d = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    return self.s.at(box, (e.x - d.x + e.width // 2, e.y - d.y + e.height // 2))
        return None


def on_desktop(desktop, current):
    return desktop is None or desktop == 0xFFFFFFFF or desktop == current


def broken(program, s, holder_went, activated):
    """What the rule lacks now, or None."""
    if program.process.poll() is not None:
        return f"the program ended ({program.process.returncode})"
    main, holder = program.windows()
    if main is None:
        return "no main window managed"
    m = program.state(main)
    focus = s.focus()
    if holder is not None:
        h = program.state(holder)
        if m["viewable"] and not h["viewable"]:
            return f"the main window shows, the holding window does not ({h})"
        if h["shaded"] and not m["shaded"]:
            return "the holding window is rolled up alone"
        if not (h["desktop"] == m["desktop"] or 0xFFFFFFFF in (h["desktop"], m["desktop"])):
            return f"the holding window on workspace {h['desktop']}, the main window on " \
                   f"{m['desktop']}"
        # mutter keeps hidden windows mapped: down, on another workspace, or behind the desktop.
        shows = h["viewable"] and not h["minimised"] and \
            on_desktop(h["desktop"], s.current_desktop())
        if shows and focus != holder:
            where = "the main window" if focus == main else f"0x{focus:x}"
            return f"the holding window shows but the keyboard is on {where}"
        return None
    # With the desktop shown (openbox hides the windows without minimising them), the main
    # window is restored but not on screen until the user leaves the desktop.
    showing = s.showing_desktop()
    if holder_went:
        if (not m["viewable"] and not showing) or m["minimised"] or m["shaded"]:
            return f"the holding window went, the main window is not on screen ({m})"
        if not on_desktop(m["desktop"], s.current_desktop()):
            return f"the holding window went, the main window is on workspace {m['desktop']}, " \
                   "not the current one"
    if (holder_went and not showing or activated) and m["viewable"]:
        if focus != main:
            return f"the main window has not the keyboard (0x{focus:x} has it)"
        if not program.main_enabled():
            return "the main window is greyed"
    return None


class Hand:
    """A user's pointer and keys: xdotool on the X server the walk was given, or, given the
    runtime directory of a headless compositor's hand, the same commands passed to it."""

    def __init__(self, env, headless_runtime=None):
        self.env, self.runtime = env, headless_runtime

    def __call__(self, *words):
        if self.runtime is None:
            subprocess.run(["xdotool", *words], env=self.env, check=True)
            return
        with open(os.path.join(self.runtime, "hand.in"), "w") as request:
            request.write(" ".join(word for word in words if word != "--clearmodifiers") + "\n")
        with open(os.path.join(self.runtime, "hand.out")) as answer:
            said = answer.readline().strip()
        if said != "ok":
            raise AssertionError(f"hand {' '.join(words)}: {said}")


class Walk:
    def __init__(self, wm, binary, hand, verbose=False):
        self.wm, self.binary, self.hand, self.verbose = wm, binary, hand, verbose
        self.s = Screen()
        self.program = None

    def start(self):
        if self.program is not None:
            self.stop()
        env = driver.program_env(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        if self.wm.endswith("-wayland") or self.wm == "weston":  # as a desktop starts a program
            # that speaks X11
            env.update(WAYLAND_DISPLAY="tuopora-walk", XDG_SESSION_TYPE="wayland",
                       QT_QPA_PLATFORM="xcb",
                       XDG_CURRENT_DESKTOP={"kwin-wayland": "KDE", "mutter-wayland": "GNOME",
                                            "weston": "weston"}[self.wm])
        process, app = driver.start(self.binary, env)
        self.program = Program(self.s, process, app)
        driver.wait_for("the main window", lambda: self.program.windows()[0] and
                        self.program.state(self.program.windows()[0])["viewable"] and
                        self.s.focus() == self.program.windows()[0])
        # The program centres the main window once the window manager has framed it, which a
        # nested compositor does late: the first click waits until the window stays in place.
        main, places = self.program.windows()[0], []
        end = time.monotonic() + 5
        while len(places) < 4 or len(set(places[-4:])) > 1 and time.monotonic() < end:
            places.append(self.s.at(main, (0, 0)))
            time.sleep(0.1)

    def stop(self):
        if self.program.process.poll() is None:
            self.program.process.kill()
            self.program.process.wait()
        self.program = None
        self.s.send(self.s.root, "_NET_SHOWING_DESKTOP", [0])
        self.s.send(self.s.root, "_NET_CURRENT_DESKTOP", [0, self.s.now()])
        time.sleep(0.3)

    def key(self, keys):
        self.hand("key", "--clearmodifiers", keys)

    def click(self, where):
        x, y = where
        if self.wm == "weston":
            # weston's X11 backend moves its pointer by how far the X pointer moved: pinned to the
            # top left first, then moved within the target last, where weston 14 on tells the
            # place (as wayland_test does).
            self.hand("mousemove", "1023", "767", "sleep", "0.1", "mousemove", "0", "0", "sleep",
                      "0.1", "mousemove", str(x + 1), str(y), "sleep", "0.1")
        self.hand("mousemove", str(x), str(y), "click", "1")

    def click_in(self, xid, point):
        self.click(self.s.at(xid, point))

    def on_main(self, main, holder):
        """A point of the main window that the holding window's frame, its close button among it,
        does not cover: weston places a dialog where it likes, and places it again."""
        points = [(220, 40), (400, 40), (30, 150), (400, 250)]
        if holder is not None:
            left, top = self.s.at(holder, (0, 0))
            size = self.s.window(holder).get_geometry()

            def covered(x, y):
                return left - 20 <= x < left + size.width + 20 and \
                    top - 50 <= y < top + size.height + 20
            points = [p for p in points if not covered(*self.s.at(main, p))] or points
        return self.s.at(main, points[0])

    def choices(self):
        """The steps open to a user now."""
        main, holder = self.program.windows()
        p = self.program
        m = p.state(main) if main else None
        h = p.state(holder) if holder else None
        steps = ["key Escape", "key Return", "key alt+Tab", "show desktop", "hide desktop",
                 "switch workspace"] + [f"key {k}" for k in OWN_KEYS[self.wm]]
        for name, state in (("main", m), ("holder", h)):
            if state is None:
                continue
            steps += [f"minimise {name}", f"activate {name}", f"move {name}", f"shade {name}"]
            if state["viewable"]:
                steps.append(f"click {name}")
        if h is not None:
            steps.append("close holder")
            if h["viewable"]:
                steps.append("press holder's OK")
        elif m is not None and m["viewable"]:
            steps += ["press Tietoja", "press OK"]
        return [step for step in steps if step.split()[0] not in NOT_OFFERED.get(self.wm, ())]

    def do(self, step):
        """Does one step; says whether the holding window went and whether a window was
        activated."""
        main, holder = self.program.windows()
        s = self.s
        target = holder if step.endswith("holder") else main
        verb = step.split()[0]
        if verb == "key":
            self.key(step.split()[1])
        elif step == "show desktop":
            s.send(s.root, "_NET_SHOWING_DESKTOP", [1])
        elif step == "hide desktop":
            s.send(s.root, "_NET_SHOWING_DESKTOP", [0])
        elif step == "switch workspace":
            s.send(s.root, "_NET_CURRENT_DESKTOP",
                   [(s.current_desktop() + 1) % max(s.desktops(), 2), s.now()])
        elif target is None:
            return False, False
        elif verb == "minimise":
            s.send(s.window(target), "WM_CHANGE_STATE", [3])  # IconicState, as a task bar asks
        elif verb == "activate":
            s.send(s.window(target), "_NET_ACTIVE_WINDOW", [2, s.now(), 0])
        elif verb == "move":
            desktop = self.program.state(target)["desktop"] or 0
            s.send(s.window(target), "_NET_WM_DESKTOP", [(desktop + 1) % 2, 2])
        elif verb == "shade":
            s.send(s.window(target), "_NET_WM_STATE", [2, s.atom("_NET_WM_STATE_SHADED"), 0, 2])
        elif verb == "click":
            self.click(s.at(holder, (10, 10)) if target == holder else self.on_main(main, holder))
        elif verb == "close":
            s.send(s.window(target), "_NET_CLOSE_WINDOW", [s.now(), 2])
        elif step == "press holder's OK":
            if holder is None:
                return False, False
            name = s.window(holder).get_wm_name()
            if name == "Tietoja":
                self.click_in(holder, ABOUT_OK)
            else:
                where = self.program.box_ok(holder)
                if where is not None:
                    self.click(where)
        elif step in ("press Tietoja", "press OK"):
            self.click_in(main, TIETOJA if step == "press Tietoja" else MAIN_OK)
            # The window it opens, once the window manager manages it (if the main window took
            # the click: it may have been covered or greyed).
            end = time.monotonic() + 2
            while self.program.windows()[1] is None and time.monotonic() < end:
                time.sleep(0.05)
        time.sleep(SETTLE)
        if self.verbose:
            main, holder_now = self.program.windows()
            for name, xid in (("main", main), ("holder", holder_now)):
                if xid is not None:
                    print(f"     {name} 0x{xid:x}: {self.program.state(xid)}")
            print(f"     keyboard: 0x{s.focus():x}, active: 0x{s.active():x}, desktop shown: "
                  f"{bool(s.one(s.root, '_NET_SHOWING_DESKTOP'))}", flush=True)
        went = holder is not None and self.program.windows()[1] is None
        return went, verb == "activate"

    def check(self, step, holder_went, activated):
        """Fails unless the rule holds within PATIENCE and still holds a moment later."""
        if holder_went and step not in ENDS_A_HOLDER and self.program.process.poll() is None:
            raise Failure("the holding window ended by itself")
        end = time.monotonic() + PATIENCE
        while True:
            what = broken(self.program, self.s, holder_went, activated)
            if what is None:
                time.sleep(0.3)
                what = broken(self.program, self.s, holder_went, activated)
                if what is None:
                    return
            if time.monotonic() > end:
                raise Failure(what)
            time.sleep(0.1)

    def play(self, steps, log=print):
        """Plays the steps from a fresh start; the failure and the steps up to it, or None."""
        self.start()
        for i, step in enumerate(steps):
            log(f"  {i + 1}. {step}")
            went, activated = self.do(step)
            try:
                self.check(step, went, activated)
            except Failure as failure:
                return str(failure), steps[:i + 1]
        return None

    def walk(self, seed, count):
        rng = random.Random(seed)
        self.start()
        steps = []
        for _ in range(count):
            step = rng.choice(self.choices())
            steps.append(step)
            print(f"  {len(steps)}. {step}", flush=True)
            went, activated = self.do(step)
            try:
                self.check(step, went, activated)
            except Failure as failure:
                return str(failure), steps
            if self.program.process.poll() is not None:
                self.start()
        return None

    def shrink(self, failing, budget):
        """A shorter sequence that still fails: runs of steps left out, halves first, then
        smaller runs down to single steps (delta debugging), each replayed from a fresh start."""
        what, steps = failing
        end = time.monotonic() + budget
        parts = 2
        while len(steps) > 1 and time.monotonic() < end:
            size = -(-len(steps) // parts)
            for start in range(0, len(steps), size):
                shorter = steps[:start] + steps[start + size:]
                result = self.play(shorter, log=lambda _: None) if shorter else None
                if result is not None:
                    what, steps = result
                    parts = max(parts - 1, 2)
                    break
                if time.monotonic() > end:
                    break
            else:
                if size == 1:
                    break
                parts = min(parts * 2, len(steps))
        return what, steps


def xwayland(wm, runtime, log_path):
    """The nested compositor's XWayland display and its authority file, once it has started."""
    if wm == "kwin-wayland":  # its session script writes the environment KWin gives clients
        try:
            with open(os.path.join(runtime, "session.env")) as session:
                env = dict(line.rstrip("\n").split("=", 1) for line in session if "=" in line)
        except FileNotFoundError:
            return None
        return env.get("DISPLAY"), env.get("XAUTHORITY", "")
    if wm == "weston":  # its XWayland asks for no authority
        with open(log_path) as log:
            said = re.findall(r"xserver listening on display (:[0-9]+)", log.read())
        return (said[-1], "") if said else None
    with open(log_path) as log:
        said = re.findall(r"Using public X11 display (:[0-9]+)", log.read())
    authority = [f for f in os.listdir(runtime) if f.startswith(".mutter-Xwaylandauth.")]
    if not said or not authority:
        return None
    return said[-1], os.path.join(runtime, authority[0])


def start_window_manager(wm):
    runtime = os.environ["XDG_RUNTIME_DIR"]
    log_path = os.path.join(runtime, f"{wm}.log")
    log = open(log_path, "w")
    command = list(WINDOW_MANAGERS[wm])
    if wm == "kwin-wayland":
        # A copy of the binary: the installed one carries a file capability a container may
        # refuse. The session script tells the walk KWin's XWayland display.
        os.makedirs(os.path.join(runtime, "bin"))
        command[0] = shutil.copy(shutil.which(command[0]), os.path.join(runtime, "bin"))
        command[1:1] = ["--x11-display", os.environ["DISPLAY"]]
        command.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "kwin_session.sh"))
    env = dict(os.environ)
    if wm == "weston":
        with open(os.path.join(runtime, "weston.ini"), "w") as ini:
            ini.write(driver.weston_ini((0x20, 0x40, 0x60)))
        command += [f"--config={os.path.join(runtime, 'weston.ini')}", f"--log={log_path}"]
    if wm == "mutter-wayland":
        env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = "1024x768"
        if not headless_gnome.has_nested_mode():
            command = [sys.executable, headless_gnome.__file__, "hand", runtime, "tuopora-walk",
                       "1024x768"]
    process = subprocess.Popen(command, stdout=log, stderr=log, env=env)
    if wm.endswith("-wayland") or wm == "weston":
        display_and_authority = driver.wait_for(f"{wm}'s XWayland",
                                                lambda: xwayland(wm, runtime, log_path))
        os.environ["DISPLAY"], os.environ["XAUTHORITY"] = display_and_authority
        if not os.environ["XAUTHORITY"]:
            del os.environ["XAUTHORITY"]
    s = Screen()
    driver.wait_for(f"{wm} managing the screen",
                    lambda: s.one(s.root, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW))
    subprocess.run(["wmctrl", "-n", "2"], check=False)
    time.sleep(1)
    return process


def replay(walk, name, sequence, shrink_seconds):
    """Plays "STEP; STEP; ..." from a fresh start; on a failure prints the shortest sequence that
    still fails, with the command that replays it. Returns the exit status."""
    steps = [s.strip() for s in sequence.split(";") if s.strip()]
    result = walk.play(steps)
    if result:
        print(f"walk ({name}): fails: {result[0]}; shrinking", flush=True)
        what, shortest = walk.shrink(result, shrink_seconds)
        print(f"walk ({name}): shortest failing sequence ({what}):\n"
              f"  script/walk {name} --replay \"{'; '.join(shortest)}\"")
        return 1
    print(f"walk ({name}): the replay keeps the rule")
    return 0


def walk_seeds(walk, name, args):
    """Walks each of args.seeds (and a new one) for args.steps steps, printing how each ended and,
    for a failure, the shortest sequence that still fails. Returns how many failed."""
    seeds = [int(s) for s in args.seeds.split(",") if s]
    if args.new_seed:
        seeds.append(random.SystemRandom().randrange(1, 1 << 31))
    failures = 0
    for seed in seeds:
        print(f"walk ({name}): seed {seed}, {args.steps} steps", flush=True)
        result = walk.walk(seed, args.steps)
        if result is None:
            print(f"walk ({name}): seed {seed} kept the rule")
            continue
        failures += 1
        print(f"walk ({name}): seed {seed} fails after {len(result[1])} steps: "
              f"{result[0]}; shrinking", flush=True)
        what, steps = walk.shrink(result, args.shrink_seconds)
        print(f"walk ({name}): seed {seed}, shortest failing sequence ({what}):\n"
              f"  script/walk {name} --replay \"{'; '.join(steps)}\"")
    return failures


def walk_options(parser):
    """The options of a walk, after the arguments `parser` already has."""
    parser.add_argument("--seeds", default="1")
    parser.add_argument("--new-seed", action="store_true")
    parser.add_argument("--steps", type=int, default=40)
    parser.add_argument("--shrink-seconds", type=float, default=120)
    parser.add_argument("--replay")
    parser.add_argument("--verbose", action="store_true", help="the windows after each step")
    return parser.parse_args()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("wm", choices=WINDOW_MANAGERS)
    parser.add_argument("program")
    args = walk_options(parser)
    runtime = tempfile.mkdtemp()
    os.environ.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(runtime, "config"))
    hand_env = dict(os.environ)  # the outer X server's input, before a compositor nests in it
    wm = start_window_manager(args.wm)
    headless = os.path.exists(os.path.join(runtime, "hand.in"))
    walk = Walk(args.wm, args.program, Hand(hand_env, runtime if headless else None),
                args.verbose)
    failures = 0
    try:
        if args.replay:
            return replay(walk, args.wm, args.replay, args.shrink_seconds)
        for path in FOUND["all"] + FOUND.get(args.wm.removesuffix("-wayland"), []):
            if any(step.split()[0] in NOT_OFFERED.get(args.wm, ()) for step in path.split("; ")):
                print(f"walk ({args.wm}): not offered there: \"{path}\"")
                continue
            result = walk.play([step.strip() for step in path.split(";")], log=lambda _: None)
            if result is not None:
                failures += 1
                print(f"walk ({args.wm}): a path found before fails ({result[0]}):\n"
                      f"  script/walk {args.wm} --replay \"{path}\"")
            else:
                print(f"walk ({args.wm}): kept the rule on \"{path}\"")
        failures += walk_seeds(walk, args.wm, args)
        return 1 if failures else 0
    finally:
        if walk.program is not None:
            walk.program.process.kill()
        wm.kill()


if __name__ == "__main__":
    sys.exit(main())
