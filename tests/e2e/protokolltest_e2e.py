#!/usr/bin/env python3
"""End-to-end scenarios of protokolltest in a real window under Xvfb.

    protokolltest_e2e.py --program build/bin/protokolltest SCENARIO...
    protokolltest_e2e.py --list

Each scenario starts the program in a fresh working directory on a display of
its own, drives it with xdotool as a user would (clicks at the controls'
positions, keys on the focused window) and looks at what the user would see:
the windows on the screen, the exit code, and the log file PROTOKOL.TXT in the
working directory ("C:" is the current directory on Linux).

An action that must write nothing is followed by one that must write, so the
program has provably handled the first before the log is looked at.
"""

import argparse
import contextlib
import datetime
import os
import re
import signal
import subprocess
import sys
import time

from xdisplay import Display, Program, ScenarioFailure, check, wait_until

CAPTION = "Test der Komponente TProtokoll (32-Bit-Version)"
TITLE = "protokolltest"  # the program file's name: the caption of its message boxes
START_TEXT = "Testeintrag fuer die PROTOKOL.TXT"

# Centres of the controls in the window's client area.
EDIT1 = (96 + 489 // 2, 56 + 21 // 2)
BUTTON1 = (72 + 153 // 2, 120 + 25 // 2)
BUTTON2 = (368 + 145 // 2, 120 + 25 // 2)

LOG = "PROTOKOL.TXT"
BACKUP = "PROTOKOL.BAK"
COUNT = 1024  # the log's size limit in the window's description

HEADER = [
    b"TProtokoll - Protokolldatei-Komponente aus dem Projekt Protokolltest",
    b"-" * 80,
    b" ",
    b" Datum    | Uhrzeit  | Event",
    b"-" * 10 + b"|" + b"-" * 10 + b"|" + b"-" * 58,
]
ENTRY = re.compile(rb"^ (\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4}) \| (\d{1,2}):(\d{2}):(\d{2}) \| (.*)$")

# German dates and times, as the program's users have them.
LOCALE = "de_DE.UTF-8"


def ere(text):
    """text as an anchored POSIX extended regular expression (xdotool --name)."""
    return "^" + re.sub(r"([][().*+?{}|^$\\])", r"\\\1", text) + "$"


class RunningProgram:
    """The program on its display, its main window found by the caption."""

    def __init__(self, display, program):
        self.display = display
        self.program = program
        try:
            self.window = display.find_window(ere(CAPTION))
        except ScenarioFailure as failure:
            state = "running" if program.running() else f"ended with {program.process.returncode}"
            raise ScenarioFailure(f"{failure}; the program is {state}, "
                                  f"stderr: {program.stderr()!r}") from None
        check(display.window_name(self.window) == CAPTION,
              f"the main window is captioned {display.window_name(self.window)!r}")

    def click(self, position):
        self.display.click(self.window, *position)

    def keys(self, *keys):
        """Keys on the main window, which gets the keyboard focus first."""
        self.display.focus(self.window)
        self.display.key(*keys)

    def type(self, text):
        self.display.focus(self.window)
        self.display.type(text)

    def log(self):
        return read_lines(self.program.file(LOG))

    def wait_for_log(self, lines):
        """Waits until the log holds exactly this many complete lines; them."""

        def complete():
            if not self.program.running():
                code, _, err = self.program.exit_code()
                raise ScenarioFailure(f"the program ended (exit code {code}) while a log "
                                      f"of {lines} lines was awaited; stderr: {err!r}")
            found = self.log()
            return found if found is not None and len(found) == lines else None

        try:
            return wait_until(complete, f"{LOG} to hold {lines} lines")
        except ScenarioFailure as failure:
            raise ScenarioFailure(f"{failure}; it holds {self.log()!r}") from None

    def press_button1(self, expected_lines):
        """Clicks Button1; the log lines once the entry is there, with the
        local times just before and just after the press."""
        before = datetime.datetime.now()
        self.click(BUTTON1)
        lines = self.wait_for_log(expected_lines)
        return lines, before, datetime.datetime.now()

    def exit_code(self):
        code, _, err = self.program.exit_code()
        return code, err


@contextlib.contextmanager
def started(program_path, window_manager=False):
    with Display(window_manager=window_manager) as display:
        with Program(program_path, display.env(LC_ALL=LOCALE)) as program:
            yield RunningProgram(display, program)


def read_lines(path):
    """The file's CR LF lines, or None while it is missing or a line is
    unfinished."""
    try:
        with open(path, "rb") as file:
            data = file.read()
    except FileNotFoundError:
        return None
    if not data.endswith(b"\r\n"):
        return None
    lines = data[:-2].split(b"\r\n")
    check(all(b"\n" not in line and b"\r" not in line for line in lines),
          f"{path} holds a line end other than CR LF: {data!r}")
    return lines


def check_entry(line, text, before, after):
    """An entry line with the local date and time of the press and the text."""
    match = ENTRY.match(line)
    check(match, f"not an entry line with a German date and time: {line!r}")
    day, month, year, hour, minute, second = (int(group) for group in match.groups()[:6])
    if year < 100:
        year += 2000
    stamp = datetime.datetime(year, month, day, hour, minute, second)
    earliest = before.replace(microsecond=0)
    check(earliest <= stamp <= after, f"entry stamped {stamp}, not between {before} and {after}")
    check(match.group(7) == text, f"entry text {match.group(7)!r}, expected {text!r}")


def check_new_log(lines, first_entry, text, before, after):
    check(len(lines) == 7, f"a new log holds 7 lines, this one {len(lines)}: {lines!r}")
    for number, (line, expected) in enumerate(zip(lines, HEADER), start=1):
        check(line == expected, f"header line {number} is {line!r}, expected {expected!r}")
    check_entry(lines[5], first_entry, before, after)
    check_entry(lines[6], text, before, after)


# ---------------------------------------------------------------------------
# The scenarios, in the order a user meets them.

def window_shows_program_icon(program_path):
    """The window carries the program's icon for the frame and task bar."""
    with started(program_path) as s:
        def icon_sizes():
            output = s.display.run("xprop", "-id", str(s.window), "_NET_WM_ICON")
            return re.findall(r"Icon \((\d+) x (\d+)\)", output)

        sizes = wait_until(icon_sizes, "the window's icon (_NET_WM_ICON)")
        check(any(int(w) >= 16 and int(h) >= 16 for w, h in sizes), f"icon sizes {sizes}")


def window_is_named_after_program(program_path):
    """WM_CLASS, by which task bars and docks name and group the program,
    is the program file's name and the same capitalised."""
    with started(program_path) as s:
        name = os.path.basename(program_path)
        found = s.display.run("xprop", "-id", str(s.window), "WM_CLASS").strip()
        expected = f'WM_CLASS(STRING) = "{name}", "{name[:1].upper()}{name[1:]}"'
        check(found == expected, f"{found!r}, expected {expected!r}")


def xprop(display, window, *names):
    """The window's properties as xprop prints them, by name."""
    output = display.run("xprop", "-id", str(window), *names)
    return {line.split("(")[0].split(":")[0]: line for line in output.splitlines()}


def title_width(text):
    """The width of text as openbox draws a caption: in its rc.xml's font,
    the desktop's bold sans-serif face at 8 points on a 96 dpi screen."""
    face = subprocess.run(["fc-match", "-f", "%{file}", "sans:bold"], capture_output=True,
                          text=True, check=True).stdout
    width = subprocess.run(["convert", "-font", face, "-pointsize", "8", "-density", "96",
                            f"label:{text}", "-format", "%w", "info:"],
                           capture_output=True, text=True, check=True).stdout
    return int(width)


def message_box_is_dialog_of_window(program_path):
    """Under a window manager the message box is a dialog box of the main
    window: transient for it, of the dialog type, asking for neither a
    minimise nor a maximise button, wide enough for its whole caption beside
    the frame's icon and buttons. Minimised all the same (openbox keeps that
    button), it comes back at once with its window."""
    with started(program_path, window_manager=True) as s:
        s.keys("BackSpace")
        s.click(BUTTON1)
        box = s.display.find_window(ere(TITLE))
        props = xprop(s.display, box, "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE",
                      "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS")
        owner = re.search(r"window id # (0x[0-9a-f]+)", props["WM_TRANSIENT_FOR"])
        check(owner and int(owner.group(1), 16) == s.window,
              f"the box is not transient for the main window {s.window:#x}: "
              f"{props['WM_TRANSIENT_FOR']}")
        check(props["_NET_WM_WINDOW_TYPE"].endswith("= _NET_WM_WINDOW_TYPE_DIALOG"),
              props["_NET_WM_WINDOW_TYPE"])
        flags, functions = (int(n, 16) for n in
                            re.findall(r"0x[0-9a-f]+", props["_MOTIF_WM_HINTS"])[:2])
        check(flags & 1 and not functions & (1 | 8 | 16),
              f"the box asks for minimise or maximise: {props['_MOTIF_WM_HINTS']}")

        # openbox's caption: the icon, the caption, minimise, maximise and
        # close (titleLayout NLIMC), each button a square as high as the bar,
        # and the caption's padding.
        left, right, bar, _ = (int(n) for n in
                               props["_NET_FRAME_EXTENTS"].split("=")[1].split(","))
        info = s.display.run("xwininfo", "-id", str(box))
        outer = int(re.search(r"Width:\s+(\d+)", info).group(1)) + left + right
        needed = title_width(TITLE) + 6 * bar
        check(outer >= needed, f"the box is {outer} pixels wide with its frame; its caption "
                               f"needs {needed}")

        s.display.xdotool("windowminimize", str(box))

        def both_shown():
            return all("IsViewable" in s.display.run("xwininfo", "-id", str(w))
                       for w in (box, s.window))

        wait_until(both_shown, "the box and its window to come back")
        s.display.focus(box)
        s.display.key("Return")
        s.display.wait_gone(box, ere(TITLE))
        check(s.program.running(), "the program ended with the box")


def last_resort_box_has_no_owner(program_path):
    """The program without its stored description: the last resort's box,
    captioned Anwendungsfehler, is a dialog box of no window; after it the
    program ends with exit code 1, its window never shown."""
    program = os.path.join(os.path.dirname(program_path), "protokolltest_without_description")
    with Display(window_manager=True) as display:
        with Program(program, display.env(LC_ALL=LOCALE)) as run:
            box = display.find_window("^Anwendungsfehler$")
            props = xprop(display, box, "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE")
            check("not found" in props["WM_TRANSIENT_FOR"],
                  f"the box has an owner: {props['WM_TRANSIENT_FOR']}")
            check(props["_NET_WM_WINDOW_TYPE"].endswith("= _NET_WM_WINDOW_TYPE_DIALOG"),
                  props["_NET_WM_WINDOW_TYPE"])
            check(display.visible_windows(ere(CAPTION)) == [], "the test window showed")
            display.focus(box)
            display.key("Return")
            code, _, err = run.exit_code()
            check(code == 1, f"exit code {code} after the last resort; stderr: {err!r}")


def first_press_creates_log(program_path):
    """The first press of Button1 creates the log: header, creation entry and
    the edit box's starting text."""
    with started(program_path) as s:
        check(s.program.files() == [], f"files before the first press: {s.program.files()}")
        lines, before, after = s.press_button1(7)
        check_new_log(lines, b"Protokolldatei erstellt", START_TEXT.encode(), before, after)
        check(s.program.files() == [LOG], f"files after the first press: {s.program.files()}")


def next_press_appends(program_path):
    """Each further press appends one entry with the same text; the lines
    already there stay as they were."""
    with started(program_path) as s:
        first, _, _ = s.press_button1(7)
        lines, before, after = s.press_button1(8)
        check(lines[:7] == first, f"the first seven lines changed: {first!r} -> {lines[:7]!r}")
        check_entry(lines[7], START_TEXT.encode(), before, after)
        lines, before, after = s.press_button1(9)
        check_entry(lines[8], START_TEXT.encode(), before, after)


def full_log_becomes_backup(program_path):
    """The press after the log has reached 1024 bytes turns it into
    PROTOKOL.BAK, byte for byte, and starts a fresh log."""
    with started(program_path) as s:
        lines = 7
        s.press_button1(lines)
        while os.path.getsize(s.program.file(LOG)) < COUNT:
            check(s.program.files() == [LOG], f"a backup before the limit: {s.program.files()}")
            lines += 1
            s.press_button1(lines)
        with open(s.program.file(LOG), "rb") as file:
            full = file.read()

        before = datetime.datetime.now()
        s.click(BUTTON1)
        wait_until(lambda: os.path.exists(s.program.file(BACKUP)), BACKUP)
        fresh = s.wait_for_log(7)
        after = datetime.datetime.now()
        with open(s.program.file(BACKUP), "rb") as file:
            backup = file.read()
        check(backup == full, f"{BACKUP} differs from the full log:\n{backup!r}\n{full!r}")
        check_new_log(fresh, b"Protokolldatei erstellt und alte umbenannt", START_TEXT.encode(),
                      before, after)
        check(s.program.files() == [BACKUP, LOG], f"files after rotation: {s.program.files()}")


def empty_text_shows_message_box(program_path):
    """Button1 with an empty edit box shows a box captioned with the title;
    the main window takes no input while it is open, Enter closes it, and
    nothing has been written."""
    with started(program_path) as s:
        s.keys("BackSpace")  # the whole starting text is selected at start
        s.click(BUTTON1)
        box = s.display.find_window(ere(TITLE))
        check(s.display.window_name(box) == TITLE,
              f"the box is captioned {s.display.window_name(box)!r}, expected {TITLE!r}")
        check(s.program.files() == [], f"files while the box is open: {s.program.files()}")

        s.click(BUTTON2)  # must not reach the main window while the box is open
        s.display.focus(box)
        s.display.key("Return")
        s.display.wait_gone(box, ere(TITLE))
        check(s.program.running(), "the program ended while the message box was open")
        check(s.program.files() == [], f"files after the box closed: {s.program.files()}")

        # The window works again, and the click on Button2 was never handled.
        s.click(EDIT1)
        s.type("Nach der Meldung")
        lines, before, after = s.press_button1(7)
        check_new_log(lines, b"Protokolldatei erstellt", b"Nach der Meldung", before, after)
        check(s.program.running(), "the program ended although Button2 was pressed only "
                                   "while the message box was open")


def button2_ends_program(program_path):
    """Button2 ends the program with exit code 0 and writes nothing."""
    with started(program_path) as s:
        s.click(BUTTON2)
        code, err = s.exit_code()
        check(code == 0, f"exit code {code} after Button2; stderr: {err!r}")
        check(s.program.files() == [], f"files after Button2: {s.program.files()}")


def window_manager_close_ends_program(program_path):
    """The close box in the window manager's frame, and Alt+F4, end the
    program with exit code 0 and write nothing."""
    for how in ("close box", "Alt+F4"):
        with started(program_path, window_manager=True) as s:
            if how == "close box":
                s.display.click_close_box(s.window)
            else:
                s.keys("alt+F4")
            code, err = s.exit_code()
            check(code == 0, f"exit code {code} after the {how}; stderr: {err!r}")
            check(s.program.files() == [], f"files after the {how}: {s.program.files()}")


def log_off_signals_end_program(program_path):
    """SIGTERM and SIGHUP (log-off, shut-down) end the program at once with
    exit code 0, also while a message box is open; nothing is written."""
    for name, number in (("SIGTERM", signal.SIGTERM), ("SIGHUP", signal.SIGHUP)):
        for box_open in (False, True):
            with started(program_path) as s:
                if box_open:
                    s.keys("BackSpace")
                    s.click(BUTTON1)
                    s.display.find_window(ere(TITLE))
                s.program.signal(number)
                code, err = s.exit_code()
                where = " with the message box open" if box_open else ""
                check(code == 0, f"exit code {code} after {name}{where}; stderr: {err!r}")
                check(s.program.files() == [], f"files after {name}{where}: {s.program.files()}")


def escape_keeps_window_open(program_path):
    """Esc neither closes the window nor ends the program."""
    with started(program_path) as s:
        s.keys("Escape")
        s.click(BUTTON1)  # handled after the Esc, so the window was still there
        s.wait_for_log(7)
        check(s.window in s.display.visible_windows(ere(CAPTION)), "the window closed on Esc")
        check(s.program.running(), "the program ended on Esc")


def enter_in_edit_box_writes_nothing(program_path):
    """Enter in the edit box presses no button: the first entry comes from
    the click after it."""
    with started(program_path) as s:
        s.keys("End", "Return")
        lines, before, after = s.press_button1(7)
        check_new_log(lines, b"Protokolldatei erstellt", START_TEXT.encode(), before, after)


def tab_moves_focus_through_controls(program_path):
    """At start Edit1 has the focus with its whole text selected, so typing
    replaces it; Tab moves to Button1 (Space writes the entry), then to
    Button2 (Space ends the program)."""
    with started(program_path) as s:
        s.type("Eingabe mit Tastatur")
        before = datetime.datetime.now()
        s.keys("Tab", "space")
        lines = s.wait_for_log(7)
        check_entry(lines[6], b"Eingabe mit Tastatur", before, datetime.datetime.now())
        s.keys("Tab", "space")
        code, err = s.exit_code()
        check(code == 0, f"exit code {code} after Space on Button2; stderr: {err!r}")
        check(len(s.log()) == 7, f"Space on Button2 wrote to the log: {s.log()!r}")


def enter_on_focused_button1_writes_entry(program_path):
    """Enter, like Space, presses the button that has the focus."""
    with started(program_path) as s:
        before = datetime.datetime.now()
        s.keys("Tab", "Return")
        lines = s.wait_for_log(7)
        check_entry(lines[6], START_TEXT.encode(), before, datetime.datetime.now())


def tab_back_to_edit_box_selects_text(program_path):
    """Tab from Button2 comes back to Edit1, which selects its whole text
    again: typing replaces it."""
    with started(program_path) as s:
        s.keys("Tab", "Tab", "Tab")
        s.type("Ersetzt")
        lines, before, after = s.press_button1(7)
        check_entry(lines[6], b"Ersetzt", before, after)


def typed_text_reaches_log_as_windows_1252(program_path):
    """Typed text reaches the component as Windows-1252: the euro sign is
    0x80 and kept, umlauts (above 0x80) are dropped, a character that
    Windows-1252 lacks arrives as '?'. The log has 57 characters at most."""
    with started(program_path) as s:
        s.type("Gr\u00fc\u00dfe 5\u20ac \u03a9 ende")
        lines, before, after = s.press_button1(7)
        check_entry(lines[6], b"Gre 5\x80 ? ende", before, after)

        long_text = "".join(chr(ord("a") + i % 26) for i in range(70))
        s.click(EDIT1)  # the click on Button1 took the focus
        s.keys("ctrl+a")
        s.type(long_text)
        lines, before, after = s.press_button1(8)
        check_entry(lines[7], long_text[:57].encode(), before, after)


def display_lost_ends_program(program_path):
    """When the display goes away the program ends with exit code 0 and
    writes nothing."""
    with started(program_path) as s:
        s.display.stop_server()
        code, err = s.exit_code()
        check(code == 0, f"exit code {code} after the display went away; stderr: {err!r}")
        check(s.program.files() == [], f"files after the display went away: {s.program.files()}")


def no_display_says_how_to_get_one(program_path):
    """Without a display the program says so in one line, with how to get
    one, and ends with a non-zero exit code."""
    cases = (("DISPLAY unset", None), ("DISPLAY names no server", ":1999"))
    for case, value in cases:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        if value is not None:
            env["DISPLAY"] = value
        with Program(program_path, env) as program:
            code, out, err = program.exit_code()
            lines = err.splitlines()
            check(code != 0, f"{case}: exit code 0")
            check(len(lines) == 1, f"{case}: expected one line on stderr, got {err!r}")
            check(re.search(r"display", lines[0], re.I), f"{case}: no word of the display: {err!r}")
            check("xvfb-run" in lines[0] or "DISPLAY=" in lines[0],
                  f"{case}: the line does not say how to get a display: {err!r}")
            check(out == "", f"{case}: printed on stdout: {out!r}")
            check(program.files() == [], f"{case}: files written: {program.files()}")


SCENARIOS = {function.__name__: function for function in (
    window_shows_program_icon,
    window_is_named_after_program,
    message_box_is_dialog_of_window,
    last_resort_box_has_no_owner,
    first_press_creates_log,
    next_press_appends,
    full_log_becomes_backup,
    empty_text_shows_message_box,
    button2_ends_program,
    window_manager_close_ends_program,
    log_off_signals_end_program,
    escape_keeps_window_open,
    enter_in_edit_box_writes_nothing,
    tab_moves_focus_through_controls,
    enter_on_focused_button1_writes_entry,
    tab_back_to_edit_box_selects_text,
    typed_text_reaches_log_as_windows_1252,
    display_lost_ends_program,
    no_display_says_how_to_get_one,
)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", help="the protokolltest executable")
    parser.add_argument("--list", action="store_true", help="print the scenarios' names")
    parser.add_argument("scenarios", nargs="*", metavar="SCENARIO")
    args = parser.parse_args()
    if args.list:
        print("\n".join(SCENARIOS))
        return 0
    if not args.program or not args.scenarios:
        parser.error("give --program and at least one scenario")
    failed = 0
    for name in args.scenarios:
        if name not in SCENARIOS:
            parser.error(f"unknown scenario {name!r}; --list names them")
        started = time.monotonic()
        try:
            SCENARIOS[name](os.path.abspath(args.program))
        except ScenarioFailure as failure:
            failed += 1
            print(f"FAIL {name}: {failure}", file=sys.stderr)
            continue
        print(f"ok   {name} ({time.monotonic() - started:.1f} s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
