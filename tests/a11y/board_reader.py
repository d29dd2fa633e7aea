"""Reads Vestrel as a screen reader does, over AT-SPI, and checks what it reads.

Run inside a D-Bus session of its own (dbus-run-session) with DISPLAY set:

  board_reader.py VESTREL FOLDER press WORD1 ... WORD6   the board after a press, Enter, Exit
  board_reader.py VESTREL FOLDER missing                 the box a press without a grid file shows
  board_reader.py VESTREL FOLDER hear WORD1 ... WORD6    what Orca says on a press
  board_reader.py VESTREL FOLDER dump WORD1 ... WORD6    prints the tree after a press
  board_reader.py VESTREL FOLDER bench PRESSES WORD1 ... WORD6
                                                         times a press to its notification showing

Vestrel runs in FOLDER with its accessibility bridge switched on. Exit status 0 when every check
held; otherwise the checks that failed are printed.
"""

import os
import statistics
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from orca_listener import Orca  # noqa: E402

PATIENCE = 10.0  # seconds; far longer than any passing run waits
TILE = 60
ROWS_Y = [100, 220, 340]
COLUMNS_X = [160, 280, 400]
# The desktop's scale, as the test set it: a magnifier takes the extents in the screen's pixels.
SCALE = float(os.environ.get("VESTREL_TEST_SCALE", "1"))


def on_screen(v):
    """A place or edge of the 96-DPI layout in the screen's pixels."""
    return int(v * SCALE + 0.5)


class Failure(Exception):
    pass


def wait_until(what, condition, limit=PATIENCE):
    """Polls a condition of the accessible tree until it holds; fails after the limit."""
    deadline = time.monotonic() + limit
    while True:
        try:
            result = condition()
        except GLib.GError:
            # An object went away while it was asked about: the tree changed, ask again.
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("waited %.0f s in vain for %s" % (limit, what))
        # The tree is another process's; a short pause between questions lets it answer.
        time.sleep(0.01)


def children(node):
    # A child that went away between the count and the question is left out.
    found = (node.get_child_at_index(i) for i in range(node.get_child_count()))
    return [c for c in found if c is not None]


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def focused(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


def square(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return (e.x, e.y, e.width, e.height)


def find_application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            # Every question goes to the program: a cached answer could hide a missed event.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def press(button):
    if not Atspi.Action.do_action(button, 0):
        raise Failure("%r could not be pressed through its action" % button.get_name())


class Reader:
    def __init__(self, vestrel, folder):
        env = dict(os.environ)
        env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", PATH="/usr/bin:/bin",
                   WAYLAND_DISPLAY="", QT_QPA_PLATFORM="")
        self.started = time.monotonic()
        self.process = subprocess.Popen([vestrel], cwd=folder, env=env)
        self.app = wait_until("Vestrel on the accessibility bus",
                              lambda: find_application(self.process.pid))

    def control_window(self):
        return wait_until("the control window", lambda: next(
            (c for c in children(self.app) if c.get_role() == Atspi.Role.DIALOG
             and c.get_name() == "Vestrel"), None))

    def button(self, name):
        return wait_until("the button %r" % name, lambda: next(
            (c for c in children(self.control_window())
             if c.get_role() == Atspi.Role.PUSH_BUTTON and c.get_name() == name), None))

    def tiles(self):
        return [c for c in children(self.app) if c.get_role() == Atspi.Role.LABEL]

    def notification(self):
        return next((c for c in children(self.app)
                     if c.get_role() == Atspi.Role.NOTIFICATION), None)

    def showing_squares(self):
        """The name of the tile showing at each square; fails where two tiles show at one."""
        squares = {}
        for tile in self.tiles():
            if showing(tile):
                x, y, w, h = square(tile)
                if (w, h) != (on_screen(TILE), on_screen(TILE)):
                    raise Failure("a tile %d x %d at %d,%d" % (w, h, x, y))
                if (x, y) in squares:
                    raise Failure("two tiles showing at %d,%d" % (x, y))
                squares[(x, y)] = tile.get_name()
        return squares

    def press_and_hear(self, limit=PATIENCE):
        """Presses Update Screen and waits for the notification to become showing; returns its
        name and the seconds from the press to the event."""
        heard = []
        loop = GLib.MainLoop()

        def on_showing(event):
            if event.source.get_role() == Atspi.Role.NOTIFICATION and event.detail1 == 1:
                heard.append((time.monotonic(), event.source.get_name()))
                loop.quit()

        listener = Atspi.EventListener.new(on_showing)
        listener.register("object:state-changed:showing")
        timeout = GLib.timeout_add(int(limit * 1000), loop.quit)
        pressed = time.monotonic()
        press(self.button("Update Screen"))
        loop.run()
        listener.deregister("object:state-changed:showing")
        if not heard:
            raise Failure("no notification became showing within %.0f s of the press" % limit)
        GLib.source_remove(timeout)
        return heard[0][1], heard[0][0] - pressed

    def exit(self):
        press(self.button("Exit"))
        try:
            status = self.process.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("Vestrel did not end after Exit")
        if status != 0:
            raise Failure("Vestrel ended with status %d after Exit" % status)


def expected_board(words):
    """The words as the board shows them: at a crossing the column's letter lies on top."""
    across = [list(w.upper()) for w in words[:3]]
    down = [w.upper() for w in words[3:]]
    for r in range(3):
        for c in range(3):
            across[r][2 * c + 1] = down[c][2 * r + 1]
    return ["".join(w) for w in across], down


def spoken(across, down):
    return "Across: %s; down: %s" % (", ".join(across), ", ".join(down))


def read_words(squares):
    def at(x, y):
        return squares.get((on_screen(x), on_screen(y)), "?")
    across = ["".join(at(100 + TILE * i, y) for i in range(7)) for y in ROWS_Y]
    down = ["".join(at(x, 40 + TILE * i) for i in range(7)) for x in COLUMNS_X]
    return across, down


def check(condition, text):
    if not condition:
        raise Failure(text)


def check_start(reader):
    control = reader.control_window()
    names = sorted(b.get_name() for b in children(control) if b.get_role() == Atspi.Role.PUSH_BUTTON)
    check(names == ["Exit", "Update Screen"], "control window's buttons: %r" % names)
    wait_until("42 tiles", lambda: len(reader.tiles()) == 42)
    names = {t.get_name() for t in reader.tiles()}
    check(names == {"blank"}, "tile names at start: %r" % names)
    # Nine row tiles lie under column tiles at the crossings.
    wait_until("33 tiles showing at 33 squares", lambda: len(reader.showing_squares()) == 33)


def scenario_press(reader, words):
    check_start(reader)
    across, down = expected_board(words)
    text, _ = reader.press_and_hear()
    check(text == spoken(across, down), "notification %r, board %r" % (text, spoken(across, down)))
    check(reader.control_window().get_description() == text,
          "control window's description %r" % reader.control_window().get_description())
    squares = reader.showing_squares()
    check(len(squares) == 33, "%d tiles showing" % len(squares))
    check(read_words(squares) == (across, down),
          "tiles read %r, board shows %r" % (read_words(squares), (across, down)))
    tile41 = next(t for t in reader.tiles() if square(t)[:2] == (on_screen(400), on_screen(400)))
    check(tile41.get_description() == "down word 3, letter 7",
          "tile 41's description %r" % tile41.get_description())
    wait_until("tile 41 to have the keyboard focus", lambda: focused(tile41))
    subprocess.run(["xdotool", "key", "Return"], check=True)
    wait_until("tile 41 to stop showing after Enter", lambda: not showing(tile41))
    reader.exit()


def scenario_missing(reader):
    check_start(reader)
    press(reader.button("Update Screen"))

    def box():
        return next((c for c in children(reader.app) if c.get_role() == Atspi.Role.ALERT), None)

    alert = wait_until("the message box", box)
    texts = [d.get_name() for d in descendants(alert) if d.get_role() == Atspi.Role.LABEL]
    check(texts == ["outfile05.txt was not found."], "the box reads %r" % texts)
    ok = next((d for d in descendants(alert)
               if d.get_role() == Atspi.Role.PUSH_BUTTON and d.get_name() == "OK"), None)
    check(ok is not None, "the box has no OK button")
    press(ok)
    wait_until("the box to go", lambda: box() is None)
    check(reader.notification() is None, "a press that failed announced something")
    check(reader.control_window().get_description() == "",
          "a press that failed set the description %r" % reader.control_window().get_description())
    reader.exit()


def scenario_hear(reader, orca, words):
    """A listener hears the words once on a press: Orca says the notification, and neither the
    control window's description nor anything else repeats them. Orca handles the events in the
    order they came, so once it has spoken for tile 41, which takes the keyboard last, it has
    said all it will of the press."""
    check_start(reader)
    across, down = expected_board(words)
    text = spoken(across, down)
    tile41 = "%s label" % down[2][6]
    # A listener presses after hearing the control window. Orca reads a window's description
    # when it comes to the window's activation, which on a loaded machine can be after a press
    # that followed at once.
    orca.wait_to_say("the control window", 0, lambda u: u.startswith("Vestrel dialog"))
    since = orca.mark()
    press(reader.button("Update Screen"))
    orca.wait_to_say("the words", since, lambda u: text in u)
    orca.wait_to_say("tile 41", since, lambda u: u.startswith(tile41))
    saying = [u for u in orca.said(since) if text in u]
    check(saying == ["notification %s." % text],
          "Orca said the words %d times: %r" % (len(saying), saying))
    # Orca goes before Vestrel does. Still asking a program about its windows as it ends, it
    # leaves a message in the program's D-Bus library, which the leak checker of a sanitized
    # build reports now and then.
    orca.stop()
    reader.exit()


def dump(node, depth=0, out=sys.stdout):
    state = "showing" if showing(node) else "not showing"
    if focused(node):
        state += ", focused"
    where = " at %d,%d" % square(node)[:2] if depth > 0 else ""
    description = node.get_description()
    out.write("%s[%s] %r%s%s (%s)\n" % ("  " * depth, node.get_role_name(), node.get_name(),
                                         " %r" % description if description else "", where, state))
    for child in children(node):
        dump(child, depth + 1, out)


def scenario_dump(reader, words):
    check_start(reader)
    reader.press_and_hear()
    dump(reader.app)
    reader.exit()


def scenario_bench(reader, presses, words):
    check_start(reader)
    times = [reader.press_and_hear()[1] * 1000 for _ in range(presses)]
    print("press to notification showing: median %.1f ms, max %.1f ms over %d presses"
          % (statistics.median(times), max(times), presses))
    reader.exit()


def read(vestrel, folder, scenario, rest, orca):
    reader = Reader(vestrel, folder)
    try:
        if scenario == "press":
            scenario_press(reader, rest)
        elif scenario == "missing":
            scenario_missing(reader)
        elif scenario == "hear":
            scenario_hear(reader, orca, rest)
        elif scenario == "dump":
            scenario_dump(reader, rest)
        elif scenario == "bench":
            scenario_bench(reader, int(rest[0]), rest[1:])
        else:
            raise Failure("no scenario %r" % scenario)
    except Failure as failure:
        print("FAILED:", failure)
        dump(reader.app)
        return 1
    finally:
        if reader.process.poll() is None:
            reader.process.kill()
    return 0


def main(argv):
    vestrel, folder, scenario = argv[1:4]
    # Orca listens from the start, as it would on a desktop where Vestrel is started after it.
    orca = Orca(wait_until) if scenario == "hear" else None
    try:
        return read(vestrel, folder, scenario, argv[4:], orca)
    finally:
        if orca is not None:
            orca.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
