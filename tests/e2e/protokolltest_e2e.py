#!/usr/bin/env python3
"""End-to-end scenarios of protokolltest in a real window, on Linux and on Windows.

    protokolltest_e2e.py --system linux --program build/bin/protokolltest SCENARIO...
    protokolltest_e2e.py --system wine --program build-win32/bin/protokolltest.exe \
        --wine-run scripts/wine-run.sh --probe build-win32/bin/window_probe.exe SCENARIO...
    protokolltest_e2e.py --system linux|wine --list

Each scenario starts the program with no log file, drives it with xdotool as a
user would (clicks at the controls' positions, keys on the focused window)
and looks at what the user would see: the windows on the screen, the exit
code, and the log file C:\PROTOKOL.TXT. Most scenarios run on both systems;
some look at what only one of them has (signals and the window manager's
frame on Linux, the end of the session and the task bar on Windows).
systems.py says where each system keeps the program's files.

An action that must write nothing is followed by one that must write, so the
program has provably handled the first before the log is looked at.
"""

import argparse
import datetime
import os
import re
import signal
import subprocess
import sys
import time

from systems import system_named
from xdisplay import ScenarioFailure, check, wait_until

CAPTION = "Test der Komponente TProtokoll (32-Bit-Version)"
TITLE = "protokolltest"  # the program file's name: the caption of its message boxes
START_TEXT = "Testeintrag fuer die PROTOKOL.TXT"
CYRILLIC = "ru_RU.UTF-8"  # under Wine: the ANSI code page Windows-1251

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


def ere(text):
    """text as an anchored POSIX extended regular expression (xdotool --name)."""
    return "^" + re.sub(r"([][().*+?{}|^$\\])", r"\\\1", text) + "$"


class RunningProgram:
    """The program on its display, its main window found by the caption."""

    def __init__(self, system, display, program):
        self.system = system
        self.display = display
        self.program = program
        try:
            self.window = self.find_window(ere(CAPTION))
        except ScenarioFailure as failure:
            state = "running" if program.running() else f"ended with {program.process.returncode}"
            raise ScenarioFailure(f"{failure}; the program is {state}, "
                                  f"stderr: {program.stderr()!r}") from None
        check(display.window_name(self.window) == CAPTION,
              f"the main window is captioned {display.window_name(self.window)!r}")

    def visible_windows(self, pattern):
        return self.system.visible_windows(self.display, pattern)

    def find_window(self, pattern):
        """Waits for one shown window whose name matches; its id."""
        return self.display.find_window(pattern, visible=self.visible_windows)

    def wait_gone(self, window, pattern):
        self.display.wait_gone(window, pattern, visible=self.visible_windows)

    def click(self, position):
        self.system.click(self.display, self.window, CAPTION, *position)

    def keys(self, *keys, window=None):
        """Keys on the main window (or `window`), which gets the keyboard
        focus first."""
        self.display.focus(window or self.window)
        self.system.key(self.display, *keys)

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

    def end_with_button2(self):
        """Tab from Button1, which has the focus, to Button2; Space presses it."""
        self.keys("Tab", "space")
        code, err = self.exit_code()
        check(code == 0, f"Button2 ended the program with exit code {code}; stderr: {err!r}")

    def check_entry(self, line, text, before, after):
        check_entry(self.system.entry, line, text, before, after)

    def check_new_log(self, lines, first_entry, text, before, after):
        check(len(lines) == 7, f"a new log holds 7 lines, this one {len(lines)}: {lines!r}")
        for number, (line, expected) in enumerate(zip(lines, HEADER), start=1):
            check(line == expected, f"header line {number} is {line!r}, expected {expected!r}")
        self.check_entry(lines[5], first_entry, before, after)
        self.check_entry(lines[6], text, before, after)


class started:
    """The program started on `system`, as a RunningProgram."""

    def __init__(self, system, **options):
        self._context = system.started(**options)
        self._system = system

    def __enter__(self):
        display, program = self._context.__enter__()
        try:
            return RunningProgram(self._system, display, program)
        except BaseException:
            self._context.__exit__(None, None, None)
            raise

    def __exit__(self, *exc):
        return self._context.__exit__(*exc)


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


def check_entry(pattern, line, text, before, after):
    """An entry line with the local date and time of the press and the text."""
    match = pattern.match(line)
    check(match, f"not an entry line with a German date and time: {line!r}")
    day, month, year, hour, minute, second = (int(group) for group in match.groups()[:6])
    if year < 100:
        year += 2000
    stamp = datetime.datetime(year, month, day, hour, minute, second)
    earliest = before.replace(microsecond=0)
    check(earliest <= stamp <= after, f"entry stamped {stamp}, not between {before} and {after}")
    check(match.group(7) == text, f"entry text {match.group(7)!r}, expected {text!r}")


# ---------------------------------------------------------------------------
# The scenarios, in the order a user meets them. SCENARIOS below says on which
# systems each runs.

def window_shows_program_icon(system):
    """The window carries the program's icon for the frame and task bar."""
    with started(system) as s:
        def icon_sizes():
            output = s.display.run("xprop", "-id", str(s.window), "_NET_WM_ICON")
            return re.findall(r"Icon \((\d+) x (\d+)\)", output)

        sizes = wait_until(icon_sizes, "the window's icon (_NET_WM_ICON)")
        check(any(int(w) >= 16 and int(h) >= 16 for w, h in sizes), f"icon sizes {sizes}")


def window_is_named_after_program(system):
    """WM_CLASS, by which task bars and docks name and group the program,
    is the program file's name and the same capitalised."""
    with started(system) as s:
        name = os.path.basename(system.program)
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


def message_box_is_dialog_of_window(system):
    """Under a window manager the message box is a dialog box of the main
    window: transient for it, of the dialog type, asking for neither a
    minimise nor a maximise button, wide enough for its whole caption beside
    the frame's icon and buttons. Minimised all the same (openbox keeps that
    button), it comes back at once with its window."""
    with started(system, window_manager=True) as s:
        s.keys("BackSpace")
        s.click(BUTTON1)
        box = s.find_window(ere(TITLE))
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
        s.keys("Return", window=box)
        s.wait_gone(box, ere(TITLE))
        check(s.program.running(), "the program ended with the box")


def box_contents(system, title):
    """The lines the system tells of the box's controls (None where it
    cannot), and a check that one of them is `line`."""
    lines = system.box_contents(title)
    return lines, (lambda line: lines is None or line in lines)


def last_resort_box_has_no_owner(system):
    """The program without its stored description: the last resort's box,
    captioned Anwendungsfehler, with a stop icon and the exception's class,
    the program file and the message, is a dialog box of no window; after it
    the program ends with exit code 1, its window never shown, the log never
    touched."""
    with system.started(without_description=True,
                        window_manager=system.has_window_manager) as (display, run):
        s = RunningProgramWithoutWindow(system, display, run)
        box = s.find_window("^Anwendungsfehler$")
        if system.has_window_manager:
            props = xprop(display, box, "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE")
            check("not found" in props["WM_TRANSIENT_FOR"],
                  f"the box has an owner: {props['WM_TRANSIENT_FOR']}")
            check(props["_NET_WM_WINDOW_TYPE"].endswith("= _NET_WM_WINDOW_TYPE_DIALOG"),
                  props["_NET_WM_WINDOW_TYPE"])
        lines, shows = box_contents(system, "Anwendungsfehler")
        if lines is not None:
            module = os.path.basename(system.program_file(without_description=True))
            first = re.compile(rf"^Static\tshown\tException EResNotFound im Modul "
                               rf"{re.escape(module)} bei [0-9A-F]{{8}}\.$")
            check(any(first.match(line) for line in lines), f"the first line of the box: {lines}")
            check("Ressource TForm1 nicht gefunden." in lines, f"the second line: {lines}")
            check(shows("Static\tshown\t(icon)"), f"no stop icon: {lines}")
        check(s.visible_windows(ere(CAPTION)) == [], "the test window showed")
        s.keys("Return", window=box)
        code, _, err = run.exit_code()
        check(code == 1, f"exit code {code} after the last resort; stderr: {err!r}")
        check(run.files() == [], f"files after the last resort: {run.files()}")


class RunningProgramWithoutWindow(RunningProgram):
    """A program that shows no main window of its own."""

    def __init__(self, system, display, program):
        self.system = system
        self.display = display
        self.program = program
        self.window = None


def first_press_creates_log(system):
    """The first press of Button1 creates the log: header, creation entry and
    the edit box's starting text; ending the program adds nothing."""
    with started(system) as s:
        check(s.program.files() == [], f"files before the first press: {s.program.files()}")
        lines, before, after = s.press_button1(7)
        s.check_new_log(lines, b"Protokolldatei erstellt", START_TEXT.encode(), before, after)
        check(s.program.files() == [LOG], f"files after the first press: {s.program.files()}")
        s.end_with_button2()
        check(len(s.log()) == 7, f"the end wrote to the log: {s.log()!r}")


def next_press_appends(system):
    """Each further press appends one entry with the same text; the lines
    already there stay as they were."""
    with started(system) as s:
        first, _, _ = s.press_button1(7)
        lines, before, after = s.press_button1(8)
        check(lines[:7] == first, f"the first seven lines changed: {first!r} -> {lines[:7]!r}")
        s.check_entry(lines[7], START_TEXT.encode(), before, after)
        lines, before, after = s.press_button1(9)
        s.check_entry(lines[8], START_TEXT.encode(), before, after)


def press_appends_to_a_log_of_another_kind(system):
    """A log that is there already, even one without a header, gets entries
    appended below what it holds: by Space and by Enter on Button1."""
    def old_log(program):
        with open(program.file(LOG), "wb") as file:
            file.write(b"alter Inhalt ohne Kopf\r\n")

    with started(system, prepare=old_log) as s:
        before = datetime.datetime.now()
        s.keys("Tab", "space")  # Edit1 has the focus: Tab to Button1, Space presses it
        s.wait_for_log(2)
        s.keys("Return")  # Enter presses the focused Button1 again
        lines = s.wait_for_log(3)
        after = datetime.datetime.now()
        check(lines[0] == b"alter Inhalt ohne Kopf", f"the old content changed: {lines[0]!r}")
        s.check_entry(lines[1], START_TEXT.encode(), before, after)
        s.check_entry(lines[2], START_TEXT.encode(), before, after)
        s.end_with_button2()


def full_log_becomes_backup(system):
    """The press after the log has reached 1024 bytes turns it into
    PROTOKOL.BAK, byte for byte, and starts a fresh log."""
    with started(system) as s:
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
        s.check_new_log(fresh, b"Protokolldatei erstellt und alte umbenannt",
                        START_TEXT.encode(), before, after)
        check(s.program.files() == [BACKUP, LOG], f"files after rotation: {s.program.files()}")


def full_log_replaces_older_backup(system):
    """A log of exactly 1024 bytes found at the first press replaces the
    backup that was there, byte for byte, and a fresh log starts."""
    full = b"x" * 1022 + b"\r\n"

    def full_log_and_old_backup(program):
        with open(program.file(LOG), "wb") as file:
            file.write(full)
        with open(program.file(BACKUP), "wb") as file:
            file.write(b"alte Sicherung\r\n")

    with started(system, prepare=full_log_and_old_backup) as s:
        before = datetime.datetime.now()
        s.keys("Tab", "space")

        def backup_is_former_log():
            with open(s.program.file(BACKUP), "rb") as file:
                return file.read() == full

        wait_until(backup_is_former_log, "the former log as the backup")
        lines = s.wait_for_log(7)
        s.check_new_log(lines, b"Protokolldatei erstellt und alte umbenannt",
                        START_TEXT.encode(), before, datetime.datetime.now())
        s.end_with_button2()


def empty_text_shows_message_box(system):
    """Button1 with an empty edit box shows a box captioned with the title, a
    dialog box with the message and no icon; the main window takes no input
    while it is open, Enter closes it, and nothing has been written."""
    with started(system) as s:
        s.keys("BackSpace")  # the whole starting text is selected at start
        s.click(BUTTON1)
        box = s.find_window(ere(TITLE))
        check(s.display.window_name(box) == TITLE,
              f"the box is captioned {s.display.window_name(box)!r}, expected {TITLE!r}")
        lines, shows = box_contents(system, TITLE)
        if lines is not None:
            check(lines[0] == "#32770", f"the box is no dialog box: {lines}")
            check(shows("Static\tshown\tProtokolldatei wird nicht gef\u00fchrt!"),
                  f"the box's text: {lines}")
            check(not any("(icon)" in line for line in lines), f"the box shows an icon: {lines}")
        check(s.program.files() == [], f"files while the box is open: {s.program.files()}")

        s.click(BUTTON2)  # must not reach the main window while the box is open
        s.keys("Return", window=box)
        s.wait_gone(box, ere(TITLE))
        check(s.program.running(), "the program ended while the message box was open")
        check(s.program.files() == [], f"files after the box closed: {s.program.files()}")

        # The window works again, and the click on Button2 was never handled.
        s.click(EDIT1)
        s.type("Nach der Meldung")
        lines, before, after = s.press_button1(7)
        s.check_new_log(lines, b"Protokolldatei erstellt", b"Nach der Meldung", before, after)
        check(s.program.running(), "the program ended although Button2 was pressed only "
                                   "while the message box was open")
        s.end_with_button2()


def write_failure_shows_stop_box(system):
    """A write that fails (the log leads to a full device): the default
    exception display, a stop box captioned with the title; the program goes
    on, and the window is usable again."""
    def log_on_full_device(program):
        os.symlink("/dev/full", program.file(LOG))

    with started(system, prepare=log_on_full_device) as s:
        s.keys("Tab", "space")
        box = s.find_window(ere(TITLE))
        lines, shows = box_contents(system, TITLE)
        if lines is not None:
            check(shows("Static\tshown\tI/O-Fehler 112."), f"the box's text: {lines}")
            check(shows("Static\tshown\t(icon)"), f"no stop icon: {lines}")
        s.keys("Return", window=box)
        s.wait_gone(box, ere(TITLE))
        check(s.program.running(), "the program ended after the stop box")
        os.unlink(s.program.file(LOG))
        s.keys("space")  # Button1 still has the focus: a new log
        s.wait_for_log(7)
        s.end_with_button2()


def button2_ends_program(system):
    """Button2 ends the program with exit code 0 and writes nothing."""
    with started(system) as s:
        s.click(BUTTON2)
        code, err = s.exit_code()
        check(code == 0, f"exit code {code} after Button2; stderr: {err!r}")
        check(s.program.files() == [], f"files after Button2: {s.program.files()}")


def window_manager_close_ends_program(system):
    """The close box in the window manager's frame, and Alt+F4, end the
    program with exit code 0 and write nothing."""
    for how in ("close box", "Alt+F4"):
        with started(system, window_manager=True) as s:
            if how == "close box":
                s.display.click_close_box(s.window)
            else:
                s.keys("alt+F4")
            code, err = s.exit_code()
            check(code == 0, f"exit code {code} after the {how}; stderr: {err!r}")
            check(s.program.files() == [], f"files after the {how}: {s.program.files()}")


def log_off_signals_end_program(system):
    """SIGTERM and SIGHUP (log-off, shut-down) end the program at once with
    exit code 0, also while a message box is open; nothing is written."""
    for name, number in (("SIGTERM", signal.SIGTERM), ("SIGHUP", signal.SIGHUP)):
        for box_open in (False, True):
            with started(system) as s:
                if box_open:
                    s.keys("BackSpace")
                    s.click(BUTTON1)
                    s.find_window(ere(TITLE))
                s.program.signal(number)
                code, err = s.exit_code()
                where = " with the message box open" if box_open else ""
                check(code == 0, f"exit code {code} after {name}{where}; stderr: {err!r}")
                check(s.program.files() == [], f"files after {name}{where}: {s.program.files()}")


def session_end_ends_program(system):
    """The user logs off: the window answers the query with yes, and the end
    of the session ends the program with exit code 0, writing nothing."""
    with started(system) as s:
        answer = system.probe("end-session", "TForm1").strip()
        check(answer == "1", f"WM_QUERYENDSESSION answered {answer!r}, not yes")
        code, err = s.exit_code()
        check(code == 0, f"the session's end gave exit code {code}; stderr: {err!r}")
        check(s.program.files() == [], f"the session's end wrote {s.program.files()}")


def escape_keeps_window_open(system):
    """Esc neither closes the window nor ends the program."""
    with started(system) as s:
        s.keys("Escape")
        s.click(BUTTON1)  # handled after the Esc, so the window was still there
        s.wait_for_log(7)
        check(s.window in s.visible_windows(ere(CAPTION)), "the window closed on Esc")
        check(s.program.running(), "the program ended on Esc")


def enter_in_edit_box_writes_nothing(system):
    """Enter in the edit box presses no button and brings up no box: the
    first entry comes from the click after it."""
    with started(system) as s:
        s.keys("End", "Return")
        lines, before, after = s.press_button1(7)
        s.check_new_log(lines, b"Protokolldatei erstellt", START_TEXT.encode(), before, after)
        check(s.visible_windows(ere(TITLE)) == [], "Enter in the edit box brought up a box")


def tab_moves_focus_through_controls(system):
    """At start Edit1 has the focus with its whole text selected, so typing
    replaces it; Tab moves to Button1 (Space writes the entry), then to
    Button2 (Space ends the program)."""
    with started(system) as s:
        s.type("Eingabe mit Tastatur")
        before = datetime.datetime.now()
        s.keys("Tab", "space")
        lines = s.wait_for_log(7)
        s.check_entry(lines[6], b"Eingabe mit Tastatur", before, datetime.datetime.now())
        s.keys("Tab", "space")
        code, err = s.exit_code()
        check(code == 0, f"exit code {code} after Space on Button2; stderr: {err!r}")
        check(len(s.log()) == 7, f"Space on Button2 wrote to the log: {s.log()!r}")


def tab_twice_and_space_end_program(system):
    """From Edit1, Tab twice reaches Button2: Space there ends the program
    with exit code 0 and writes nothing."""
    with started(system) as s:
        s.keys("Tab", "Tab", "space")
        code, err = s.exit_code()
        check(code == 0, f"exit code {code}; stderr: {err!r}")
        check(s.program.files() == [], f"ending the program wrote {s.program.files()}")


def enter_on_focused_button1_writes_entry(system):
    """Enter, like Space, presses the button that has the focus."""
    with started(system) as s:
        before = datetime.datetime.now()
        s.keys("Tab", "Return")
        lines = s.wait_for_log(7)
        s.check_entry(lines[6], START_TEXT.encode(), before, datetime.datetime.now())


def tab_back_to_edit_box_selects_text(system):
    """Tab from Button2 comes back to Edit1, which selects its whole text
    again: typing replaces it."""
    with started(system) as s:
        s.keys("Tab", "Tab", "Tab")
        s.type("Ersetzt")
        lines, before, after = s.press_button1(7)
        s.check_entry(lines[6], b"Ersetzt", before, after)


def typed_text_reaches_log_as_windows_1252(system):
    """Typed text reaches the component as Windows-1252: the euro sign is
    0x80 and kept, umlauts (above 0x80) are dropped, a character that
    Windows-1252 lacks arrives as '?'. The log has 57 characters at most."""
    with started(system) as s:
        s.type("Gr\u00fc\u00dfe 5\u20ac \u03a9 ende")
        lines, before, after = s.press_button1(7)
        s.check_entry(lines[6], b"Gre 5\x80 ? ende", before, after)

        long_text = "".join(chr(ord("a") + i % 26) for i in range(70))
        s.click(EDIT1)  # the click on Button1 took the focus
        s.keys("ctrl+a")
        s.type(long_text)
        lines, before, after = s.press_button1(8)
        s.check_entry(lines[7], long_text[:57].encode(), before, after)


def texts_stay_german_under_a_cyrillic_code_page(system):
    """Under a Cyrillic ANSI code page (Windows-1251, which Wine takes from a
    Russian LANG) the program's Windows-1252 texts still read as German: the
    two-line message of code 3, for a backup that the rotation cannot delete,
    shows "L\u00f6schen", not the "L\u0446schen" that 1251 makes of its
    bytes. Typed text reaches the window as typed, and the log as
    Windows-1252: the euro sign is 0x80, umlauts are dropped, a letter that
    Windows-1252 lacks is '?'. (The characters are typed as a keyboard
    without their keys types them: Wine's X11 driver gives no character for
    keys that xdotool binds.)"""
    full = b"x" * 1022 + b"\r\n"

    def full_log_and_protected_backup(program):
        with open(program.file(LOG), "wb") as file:
            file.write(full)
        with open(program.file(BACKUP), "wb") as file:
            file.write(b"alte Sicherung\r\n")
        os.chmod(program.file(BACKUP), 0o444)  # Wine's read-only attribute

    with started(system, prepare=full_log_and_protected_backup, locale=CYRILLIC) as s:
        _, code_page = system.run("reg", "query", r"HKLM\System\CurrentControlSet\Control\Nls"
                                  r"\CodePage", "/v", "ACP", locale=CYRILLIC)
        check(re.search(r"ACP\s+REG_SZ\s+1251", code_page),
              f"the program does not run in code page 1251 ({CYRILLIC} missing? "
              f"scripts/install-deps.sh test generates it): {code_page!r}")

        s.keys("Tab", "space")
        box = s.find_window(ere(TITLE))
        lines = system.box_contents(TITLE)
        message = ["Static\tshown\tFehler beim L\u00f6schen der Sicherheits-Protokolldatei!",
                   "Datei moeglicherweise schreibgeschuetzt!"]
        check(any(lines[i:i + 2] == message for i in range(len(lines))),
              f"the box of code 3 does not show {message}: {lines}")
        s.keys("Return", window=box)
        s.wait_gone(box, ere(TITLE))
        check(s.program.files() == [BACKUP, LOG], f"files after code 3: {s.program.files()}")

        os.chmod(s.program.file(BACKUP), 0o644)
        typed = "Gr\u00fc\u00dfe 5\u20ac \u03a9 ende"
        s.keys("shift+Tab")  # back to Edit1, which selects its whole text
        system.probe("type", typed)
        wait_until(lambda: f"Edit\tshown\t{typed}" in system.box_contents(CAPTION),
                   f"the edit box to show {typed!r}")
        lines, _, _ = s.press_button1(7)
        check(lines[6].endswith(b" | Gre 5\x80 ? ende"), f"the entry: {lines[6]!r}")
        with open(s.program.file(BACKUP), "rb") as file:
            check(file.read() == full, "the full log did not become the backup")


def high_resolution_scales_window(system):
    """A screen of 120 pixels per inch: the font grows in the ratio of the
    resolutions (-11 to -14, whose lines are 16 pixels high where the
    design's were 13), and the controls grow in the ratio of the text
    heights, 16 to 13; the label at least as wide as its larger text."""
    system.set_resolution(120)
    try:
        with started(system) as s:
            bounds = system.probe("bounds", CAPTION).splitlines()
            system.set_resolution(96)
            label = [line for line in bounds if line.startswith("Static\t")]
            check(len(label) == 1, f"the controls at 120 pixels per inch: {bounds}")
            label_width = int(label[0].split()[-2])
            check(label_width >= 80, f"the label did not grow with its font: {bounds}")
            expected = [f"Static\tProtokollzeile:\t20 74 {label_width} 16",
                        "Edit\tTesteintrag fuer die PROTOKOL.TXT\t118 69 602 26",
                        "Button\tProtokollzeile schreiben\t89 148 188 31",
                        "Button\tProgrammende\t453 148 178 31"]
            check(bounds == expected, f"the controls at 120 pixels per inch: {bounds}")
            s.keys("Tab")  # to Button1
            s.end_with_button2()
    finally:
        system.set_resolution(96)


def ink_box(picture, left, top, width, height):
    """Where the pixels of the area of `picture` that differ from its corner's
    colour lie, relative to the area: (left, top, right, bottom), right and
    bottom the first column and row past them; None when there are none."""
    trimmed = subprocess.run(["convert", picture, "-crop", f"{width}x{height}+{left}+{top}",
                              "+repage", "-fuzz", "20%", "-trim", "-format", "%X %Y %w %h",
                              "info:"], capture_output=True, text=True, check=True)
    if "geometry does not contain image" in trimmed.stderr:  # nothing but the corner's colour
        return None
    x, y, w, h = (int(n) for n in trimmed.stdout.split())
    return x, y, x + w, y + h


def texts_fit_their_boxes(system):
    """At 96 and at 144 pixels per inch each control's text, as the screen
    shows it in the controls' visual style, lies within the control's box and
    clear of its frame, so none is cut: a button's on every side, the edit
    box's text (selected, at start) above, below and to its right, the
    label's to its right, at least 4 pixels before the edit box."""
    frames = {"Static": 0, "Edit": 2, "Button": 2}
    for dpi in (96, 144):
        system.set_resolution(dpi)
        try:
            with started(system) as s:
                system.set_resolution(96)
                # The stored place would put a part of the larger window off
                # the screen.
                s.display.xdotool("windowmove", str(s.window), "0", "0")
                controls = []
                for line in system.probe("bounds", CAPTION).splitlines():
                    kind, text, bounds = line.split("\t")
                    controls.append((kind, text, *(int(n) for n in bounds.split())))
                picture = os.path.join(s.program.directory, "window.png")
                pictures = [None]

                def steady():
                    s.display.run("import", "-window", str(s.window), "-strip", picture)
                    with open(picture, "rb") as file:
                        pictures.append(file.read())
                    return pictures[-1] == pictures[-2]

                wait_until(steady, "the window's picture to settle")
                edit_left = next(c[2] for c in controls if c[0] == "Edit")
                for kind, text, left, top, width, height in controls:
                    frame = frames[kind]
                    inner = (width - 2 * frame, height - 2 * frame)
                    ink = ink_box(picture, left + frame, top + frame, *inner)
                    where = f"at {dpi} dpi, {kind} {text!r} ({width}x{height}): ink {ink}"
                    check(ink is not None, f"{where}: no text to be seen")
                    check(ink[1] > 0 and ink[3] < inner[1], f"{where}: cut above or below")
                    check(ink[2] < inner[0], f"{where}: cut on the right")
                    if kind == "Button":
                        check(ink[0] > 0, f"{where}: cut on the left")
                    if kind == "Static":
                        check(left + ink[2] + 4 <= edit_left,
                              f"{where}: ends less than 4 pixels before the edit box")
                s.keys("Tab")  # to Button1
                s.end_with_button2()
        finally:
            system.set_resolution(96)


def task_bar_lists_the_title(system):
    """On a Wine desktop with the shell's task bar (a desktop named "shell"):
    the task bar lists the application's window, captioned with the title,
    not the main form; the form's minimise box takes the program to the task
    bar, a click on its entry brings the form back; its close box still ends
    the program with exit code 0."""
    explorer = r"HKCU\Software\Wine\Explorer"
    system.run("reg", "add", explorer, "/v", "Desktop", "/d", "shell", "/f")
    system.run("reg", "add", explorer + r"\Desktops", "/v", "shell", "/d", "1000x700", "/f")
    try:
        with system.started() as (display, program):
            def form_is(state):
                code, output = system.run(system.probe_file, "shown", CAPTION)
                return code == 0 and output.strip() == state

            wait_until(lambda: form_is("shown"), "the window on the shell's desktop")
            s = RunningProgramWithoutWindow(system, display, program)
            desktop = s.find_window("^shell - Wine desktop$")
            bar = system.probe("task-bar").splitlines()
            listed = [line.split("\t", 1)[1] for line in bar if line.startswith("window\t")]
            check(listed == [TITLE], f"the task bar lists {listed}, not the title alone: {bar}")
            entries = [line.split("\t")[1] for line in bar if line.startswith("entry\t")]
            check(len(entries) == 2,
                  f"{len(entries)} buttons on the task bar (Start and the program's): {bar}")

            system.probe("minimise", CAPTION)
            wait_until(lambda: form_is("hidden"), "the form to go to the task bar")
            left, top, width, height = (int(n) for n in entries[-1].split())
            display.xdotool("mousemove", "--window", str(desktop), str(left + width // 2),
                            str(top + height // 2), "click", "1")
            wait_until(lambda: form_is("shown"), "the form to come back")
            system.probe("close", CAPTION)
            code, _, err = program.exit_code()
            check(code == 0, f"the close box ended the program with exit code {code}; "
                             f"stderr: {err!r}")
    finally:
        system.run("reg", "delete", explorer, "/v", "Desktop", "/f")
        # The desktop of 1000 x 700 would stay the screen of every later
        # program while the server runs.
        system.end_programs()


def display_lost_ends_program(system):
    """When the display goes away the program ends with exit code 0 and
    writes nothing."""
    with started(system) as s:
        s.display.stop_server()
        code, err = s.exit_code()
        check(code == 0, f"exit code {code} after the display went away; stderr: {err!r}")
        check(s.program.files() == [], f"files after the display went away: {s.program.files()}")


def no_display_says_how_to_get_one(system):
    """Without a display the program says so in one line, with how to get
    one, and ends at once with exit code 1, writing nothing."""
    for case, code, out, err, files in system.no_display_runs():
        lines = err.splitlines()
        check(code == 1, f"{case}: exit code {code}, not 1; stderr: {err!r}")
        check(len(lines) == 1, f"{case}: expected one line on stderr, got {err!r}")
        check(re.search(r"display", lines[0], re.I), f"{case}: no word of the display: {err!r}")
        check(system.no_display_reason.search(lines[0]), f"{case}: no reason given: {err!r}")
        check("xvfb-run" in lines[0] or "DISPLAY=" in lines[0],
              f"{case}: the line does not say how to get a display: {err!r}")
        check(out == "", f"{case}: printed on stdout: {out!r}")
        check(files == [], f"{case}: files written: {files}")


BOTH = ("linux", "wine")
SCENARIOS = {function.__name__: (function, systems) for function, systems in (
    (window_shows_program_icon, ("linux",)),
    (window_is_named_after_program, ("linux",)),
    (message_box_is_dialog_of_window, ("linux",)),
    (last_resort_box_has_no_owner, BOTH),
    (first_press_creates_log, BOTH),
    (next_press_appends, BOTH),
    (press_appends_to_a_log_of_another_kind, BOTH),
    (full_log_becomes_backup, BOTH),
    (full_log_replaces_older_backup, BOTH),
    (empty_text_shows_message_box, BOTH),
    (write_failure_shows_stop_box, BOTH),
    (button2_ends_program, BOTH),
    (window_manager_close_ends_program, ("linux",)),
    (log_off_signals_end_program, ("linux",)),
    (session_end_ends_program, ("wine",)),
    (escape_keeps_window_open, BOTH),
    (enter_in_edit_box_writes_nothing, BOTH),
    (tab_moves_focus_through_controls, BOTH),
    (tab_twice_and_space_end_program, BOTH),
    (enter_on_focused_button1_writes_entry, BOTH),
    (tab_back_to_edit_box_selects_text, BOTH),
    (typed_text_reaches_log_as_windows_1252, ("linux",)),
    (texts_stay_german_under_a_cyrillic_code_page, ("wine",)),
    (high_resolution_scales_window, ("wine",)),
    (texts_fit_their_boxes, ("wine",)),
    (task_bar_lists_the_title, ("wine",)),
    (display_lost_ends_program, ("linux",)),
    (no_display_says_how_to_get_one, BOTH),
)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--system", choices=("linux", "wine"), default="linux")
    parser.add_argument("--program", help="the protokolltest executable")
    parser.add_argument("--wine-run", help="on Wine: the script that runs a Windows program")
    parser.add_argument("--probe", help="on Wine: window_probe.exe")
    parser.add_argument("--list", action="store_true", help="print the system's scenarios")
    parser.add_argument("scenarios", nargs="*", metavar="SCENARIO")
    args = parser.parse_args()
    names = [name for name, (_, systems) in SCENARIOS.items() if args.system in systems]
    if args.list:
        print("\n".join(names))
        return 0
    if not args.program or not args.scenarios:
        parser.error("give --program and at least one scenario")
    for name in args.scenarios:
        if name not in names:
            parser.error(f"no scenario {name!r} on {args.system}; --list names them")
    try:
        system = system_named(args.system, os.path.abspath(args.program), args.wine_run,
                              args.probe and os.path.abspath(args.probe))
    except ScenarioFailure as failure:
        parser.error(str(failure))
    failed = 0
    for name in args.scenarios:
        began = time.monotonic()
        try:
            SCENARIOS[name][0](system)
        except ScenarioFailure as failure:
            failed += 1
            print(f"FAIL {name}: {failure}", file=sys.stderr)
            continue
        print(f"ok   {name} ({time.monotonic() - began:.1f} s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
