"""The windows follow the desktop's light or dark preference, as the program starts and when the
user switches, and stay legible in both, measured in screenshots of the real program on an X
server and a D-Bus session of the test's own:
- GNOME's Style (org.gnome.desktop.interface color-scheme, kept by dconf), which the real desktop
  portal tells the program: dark at start, then light, then no preference;
- a KDE colour scheme (Breeze Dark, then Breeze, in kdeglobals), which Qt reads itself, with no
  preference told;
- Xfce's GTK theme (xfconf's Net/ThemeName, published by xfsettingsd): dark, light, dark again.
Legible: in each window, every caption stands out from its background by 4.5:1 and the outline of
every check box, option circle, text box and the list by 3:1, enabled and disabled (the main
window while the About window shows).
    colour_scheme_test.py TUOPORA   (on an X server: each desktop starts its own D-Bus session)"""
import os
import re
import subprocess
import sys
import tempfile

import numpy
import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import driver  # noqa: E402

TEXT, OUTLINE = 4.5, 3.0

BREEZE_DARK = """[General]
ColorScheme=BreezeDark

[Colors:Window]
BackgroundNormal=32,35,38
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177

[Colors:View]
BackgroundNormal=20,22,24
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177

[Colors:Button]
BackgroundNormal=41,44,48
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=41,44,48
ForegroundNormal=252,252,252

[ColorEffects:Disabled]
Color=56,56,56
ColorAmount=0
ColorEffect=0
ContrastAmount=0.65
ContrastEffect=1
IntensityAmount=0.1
IntensityEffect=2
"""

BREEZE = """[General]
ColorScheme=BreezeLight

[Colors:Window]
BackgroundNormal=239,240,241
ForegroundNormal=35,38,39
ForegroundInactive=112,125,138

[Colors:View]
BackgroundNormal=252,252,252
ForegroundNormal=35,38,39
ForegroundInactive=112,125,138

[Colors:Button]
BackgroundNormal=239,240,241
ForegroundNormal=35,38,39
ForegroundInactive=112,125,138

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=247,247,247
ForegroundNormal=35,38,39
"""


def luminance(rgb):
    channel = numpy.asarray(rgb, float) / 255
    linear = numpy.where(channel <= 0.04045, channel / 12.92, ((channel + 0.055) / 1.055) ** 2.4)
    return linear @ numpy.array([0.2126, 0.7152, 0.0722])


def contrast(pixels, background):
    """WCAG's contrast ratio of each pixel with the background."""
    a, b = luminance(pixels) + 0.05, luminance(background) + 0.05
    return numpy.maximum(a, b) / numpy.minimum(a, b)


def commonest(area):
    colours, counts = numpy.unique(area.reshape(-1, 3), axis=0, return_counts=True)
    return colours[counts.argmax()]


def screen():
    size = re.search(r"(\d+)x(\d+)", driver.run("xdpyinfo").split("dimensions:")[1])
    return driver.screenshot(int(size.group(1)), int(size.group(2)))


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def window(app, role):
    return driver.wait_for(role, lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() == role and
        n.getState().contains(pyatspi.STATE_SHOWING)))


def is_dark(image, node):
    x, y, w, h = extents(node)
    return luminance(commonest(image[y:y + h, x:x + w])) < 0.179


def overlap(one, other):
    x, y, w, h = one
    u, v, p, q = other
    return x < u + p and u < x + w and y < v + q and v < y + h


def faint(image, frame, beneath=None):
    """What falls short in one window's picture, as lines of text; controls that the window
    `beneath` covers are passed over."""
    found = []
    text_roles = (pyatspi.ROLE_LABEL, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX,
                  pyatspi.ROLE_RADIO_BUTTON)
    outlined = (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT,
                pyatspi.ROLE_LIST)
    controls = pyatspi.findAllDescendants(
        frame, lambda n: n is not None and n.getRole() in text_roles + outlined and
        n.getState().contains(pyatspi.STATE_SHOWING))
    for node in controls:
        x, y, w, h = extents(node)
        if beneath is not None and overlap((x - 3, y, w + 3, h), extents(beneath)):
            continue
        state = "enabled" if node.getState().contains(pyatspi.STATE_ENABLED) else "disabled"
        what = f"{node.getRoleName()} {node.name!r} {state}"
        if node.getRole() in text_roles and node.name:
            area = image[y:y + h, x:x + w]
            ratio = contrast(area.reshape(-1, 3), commonest(area)).max()
            if ratio < TEXT:
                found.append(f"{what}: text {ratio:.2f}:1")
        if node.getRole() in outlined:
            middle = y + h // 2
            ratio = contrast(image[middle, x - 1:x + 2], image[middle, x - 3]).max()
            if ratio < OUTLINE:
                found.append(f"{what}: outline {ratio:.2f}:1")
    return found


def expect_look(app, dark, what):
    """Waits for the main window to be as dark or light as expected, then checks it legible."""
    frame = window(app, pyatspi.ROLE_FRAME)
    driver.wait_for(f"{what}: the main window {'dark' if dark else 'light'}",
                    lambda: is_dark(screen(), frame) == dark)
    found = faint(screen(), frame)
    if found:
        raise AssertionError(f"{what}: faint:\n" + "\n".join(found))
    print(f"ok: {what}: {'dark' if dark else 'light'} and legible")


def expect_about_legible(app, dark, what):
    """The About window, and the main window disabled behind it."""
    driver.press(app, "Tietoja", pyatspi.ROLE_PUSH_BUTTON)
    about = driver.wait_for("the About window", lambda: driver.about_window(app))
    driver.wait_for(f"{what}: the About window drawn", lambda: is_dark(screen(), about) == dark)
    image = screen()
    found = faint(image, about) + faint(image, window(app, pyatspi.ROLE_FRAME), beneath=about)
    if found:
        raise AssertionError(f"{what}, About window shown: faint:\n" + "\n".join(found))
    driver.press(about, "OK", pyatspi.ROLE_PUSH_BUTTON)
    driver.wait_for("the main window enabled again", lambda: window(
        app, pyatspi.ROLE_FRAME).getState().contains(pyatspi.STATE_ENABLED))
    print(f"ok: {what}: the About window and the disabled main window legible")


def gsettings(env, scheme):
    driver.run("gsettings", "set", "org.gnome.desktop.interface", "color-scheme", scheme, env=env)


def quit(program, app):
    driver.press(app, "Lopeta", pyatspi.ROLE_PUSH_BUTTON)
    driver.expect("exit code", program.wait(timeout=10), 0)


def gnome(binary):
    env = driver.program_env(os.environ)
    gsettings(env, "prefer-dark")
    program, app = driver.start(binary, env)
    try:
        expect_look(app, True, "GNOME, Style dark")
        driver.worked_run(app)
        expect_look(app, True, "GNOME, Style dark, after a run")
        expect_about_legible(app, True, "GNOME, Style dark")
        gsettings(env, "prefer-light")
        expect_look(app, False, "GNOME, switched to light")
        expect_about_legible(app, False, "GNOME, switched to light")
        gsettings(env, "default")
        expect_look(app, False, "GNOME, no preference")
        quit(program, app)
    finally:
        if program.poll() is None:
            program.kill()


def kde(binary, scheme, dark):
    with open(os.path.join(os.environ["XDG_CONFIG_HOME"], "kdeglobals"), "w") as kdeglobals:
        kdeglobals.write(scheme)
    what = "KDE, Breeze Dark" if dark else "KDE, Breeze"
    program, app = driver.start(binary, driver.program_env(os.environ))
    try:
        expect_look(app, dark, what)
        expect_about_legible(app, dark, what)
        quit(program, app)
    finally:
        if program.poll() is None:
            program.kill()


def xfconf(theme):
    driver.run("xfconf-query", "-c", "xsettings", "-p", "/Net/ThemeName", "-n", "-t", "string",
               "-s", theme)


def xfce(binary):
    xfconf("Adwaita-dark")
    settings = subprocess.Popen(["xfsettingsd", "--disable-wm-check"], stderr=subprocess.DEVNULL)
    try:
        driver.wait_for("Xfce's settings manager", lambda: "_XSETTINGS_S0" in subprocess.run(
            ["xprop", "-root"], capture_output=True, text=True).stdout or
            subprocess.run(["xdotool", "search", "--classname", "xfsettingsd"],
                           capture_output=True).returncode == 0)
        program, app = driver.start(binary, driver.program_env(os.environ))
        try:
            expect_look(app, True, "Xfce, Adwaita-dark")
            xfconf("Greybird")
            expect_look(app, False, "Xfce, switched to Greybird")
            xfconf("Greybird-dark")
            expect_look(app, True, "Xfce, switched to Greybird-dark")
            quit(program, app)
        finally:
            if program.poll() is None:
                program.kill()
    finally:
        settings.kill()


KDE = {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "5"}

# Each desktop in a D-Bus session of its own, started with the desktop's environment: the
# services the session starts (dconf, the portal and its back ends) read the test's settings
# and never the machine's.
DESKTOPS = {
    "gnome": (gnome, {"XDG_CURRENT_DESKTOP": "GNOME"}),
    "kde-dark": (lambda binary: kde(binary, BREEZE_DARK, True), KDE),
    "kde-light": (lambda binary: kde(binary, BREEZE, False), KDE),
    "xfce": (xfce, {"XDG_CURRENT_DESKTOP": "XFCE"}),
}


def main():
    binary = sys.argv[1]
    if len(sys.argv) > 2:
        DESKTOPS[sys.argv[2]][0](binary)
        return
    for name, (_, settings) in DESKTOPS.items():
        # The session's services may still be writing there as they end (xfconfd saves its
        # channels): whatever they leave is not the test's concern.
        with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as config:
            env = dict(os.environ, XDG_CONFIG_HOME=config, **settings)
            subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                            binary, name], env=env, check=True)


if __name__ == "__main__":
    main()
