"""Driving the real windows as a person does: the accessibility tree (AT-SPI) finds a control and
its place on the screen, xdotool moves the mouse there and clicks or types, ImageMagick's import
keeps a screenshot of the screen.
"""

import os
import subprocess
import time

import pyatspi

DEFAULT_WAIT = 15.0


class DriveError(AssertionError):
    pass


def states_of(node):
    try:
        return node.getState()
    except Exception:  # a window that has just gone
        return None


def showing(node):
    state = states_of(node)
    return state is not None and state.contains(pyatspi.STATE_SHOWING)


def enabled(node):
    state = states_of(node)
    return state is not None and state.contains(pyatspi.STATE_ENABLED)


def role(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node, depth=0, limit=40):
    """Every node under node, itself first."""
    if node is None or depth > limit:
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1, limit)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


def text_of(node):
    """The text a control shows: its text interface, else its name."""
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return name(node)


class Screen:
    """The virtual display's mouse, keyboard and camera."""

    def __init__(self, shots_dir):
        self.shots_dir = shots_dir
        self.shots = []
        os.makedirs(shots_dir, exist_ok=True)

    def click_at(self, x, y, button=1):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
        time.sleep(0.15)
        subprocess.run(["xdotool", "click", str(button)], check=True)
        time.sleep(0.4)

    def click(self, node):
        x, y = centre(node)
        self.click_at(x, y)

    def wheel(self, node, notches):
        x, y = centre(node)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
        button = "5" if notches > 0 else "4"
        for _ in range(abs(notches)):
            subprocess.run(["xdotool", "click", button], check=True)
            time.sleep(0.15)
        time.sleep(0.4)

    def key(self, *keys):
        for k in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", k], check=True)
            time.sleep(0.3)
        time.sleep(0.3)

    def shot(self, label):
        time.sleep(0.5)
        path = os.path.join(self.shots_dir, "%02d-%s.png" % (len(self.shots) + 1, label))
        subprocess.run(["import", "-window", "root", path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.shots.append(path)
        print("  screenshot", path, flush=True)
        return path


def desktop():
    return pyatspi.Registry.getDesktop(0)


def windows():
    """The top-level windows of every application on the bus."""
    for app in children(desktop()):
        for window in children(app):
            yield window


def wait_for(what, find, timeout=DEFAULT_WAIT):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.25)
    raise DriveError("not seen within %.0f s: %s" % (timeout, what))


def wait_window(title, timeout=DEFAULT_WAIT):
    def find():
        for window in windows():
            if name(window) == title and showing(window):
                return window
        return None

    return wait_for("window " + repr(title), find, timeout)


def wait_program_window(program, timeout=DEFAULT_WAIT):
    """The first shown window of the program (an application named after its executable)."""

    def find():
        for app in children(desktop()):
            if program in name(app):
                for window in children(app):
                    if showing(window):
                        return window
        return None

    return wait_for("a window of " + program, find, timeout)


def wait_gone(title, timeout=DEFAULT_WAIT):
    def find():
        for window in windows():
            if name(window) == title and showing(window):
                return None
        return True

    wait_for("window %r closed" % title, find, timeout)


def find_all(root, role_name=None, name_is=None, visible=True):
    found = []
    for node in walk(root):
        if role_name is not None and role(node) != role_name:
            continue
        if name_is is not None and name(node) != name_is:
            continue
        if visible and not showing(node):
            continue
        found.append(node)
    return found


def find_one(root, role_name=None, name_is=None):
    found = find_all(root, role_name, name_is)
    if not found:
        raise DriveError("no %s named %r" % (role_name or "control", name_is))
    return found[0]


def on_line_of(root, anchor, role_name):
    """The control of the role that stands on the same line as the anchor, right of it."""
    ax, ay, aw, ah = extents(anchor)
    best = None
    for node in find_all(root, role_name):
        x, y, w, h = extents(node)
        if x > ax and abs((y + h / 2) - (ay + ah / 2)) < max(h, ah) / 2:
            if best is None or x < extents(best)[0]:
                best = node
    if best is None:
        raise DriveError("no %s on the line of %r" % (role_name, name(anchor)))
    return best


def popup_items(timeout=5.0):
    """The rows of an open drop-down list (a combo box's popup), in their order."""

    def find():
        for window in windows():
            for node in walk(window):
                if role(node) in ("list", "tree", "table", "tree table") and showing(node):
                    items = [n for n in walk(node) if role(n) in ("list item", "table cell")
                             and showing(n) and name(n)]
                    if items and extents(node)[3] > 10:
                        return items
        return None

    return wait_for("an open drop-down list", find, timeout)
