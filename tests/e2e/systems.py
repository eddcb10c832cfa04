"""The systems the end-to-end scenarios run on, and what each does its own way.

Linux: the program itself on an Xvfb display of the scenario's own, in a
fresh working directory, where C:\\PROTOKOL.TXT is ./PROTOKOL.TXT.

Wine: the Windows program under Wine, on the display and in the Wine prefix
that scripts/wine-display.sh made (DISPLAY and WINEPREFIX name them),
where C:\\PROTOKOL.TXT is drive_c/PROTOKOL.TXT in the prefix. window_probe,
a Windows helper, reads what the system knows of the windows (their classes
and texts, the task bar) and sends what the system would (the end of the
session). Scenarios on Wine run one at a time: they share that prefix.
"""

import contextlib
import os
import re
import subprocess
import tempfile

from xdisplay import Display, Program, ScenarioFailure, check

# German dates and times, as the program's users have them.
LOCALE = "de_DE.UTF-8"


class Linux:
    name = "linux"
    # " 22.12.26 | 2:09:27 | text": the date and time as the locale has them.
    entry = re.compile(rb"^ (\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4}) \| (\d{1,2}):(\d{2}):(\d{2})"
                       rb" \| (.*)$")
    has_window_manager = True

    def __init__(self, program):
        self.program = program

    def program_file(self, without_description=False):
        if not without_description:
            return self.program
        return os.path.join(os.path.dirname(self.program), "protokolltest_without_description")

    @contextlib.contextmanager
    def started(self, without_description=False, window_manager=False, prepare=None):
        """The program on a display of its own; (display, program)."""
        with Display(window_manager=window_manager) as display:
            with Program(self.program_file(without_description), display.env(LC_ALL=LOCALE),
                         prepare=prepare) as program:
                yield display, program

    @staticmethod
    def visible_windows(display, pattern):
        return display.visible_windows(pattern)

    @staticmethod
    def click(display, window, caption, x, y):
        display.click(window, x, y)

    @staticmethod
    def key(display, *keys):
        display.key(*keys)

    @staticmethod
    def box_contents(title):
        """What the system can tell of a box's controls: nothing on X."""
        return None

    def no_display_runs(self):
        """The program started without a display: (case, exit code, standard
        output, standard error, files) for each way of lacking one."""
        runs = []
        for case, value in (("DISPLAY unset", None), ("DISPLAY names no server", ":1999")):
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            if value is not None:
                env["DISPLAY"] = value
            with Program(self.program, env) as program:
                code, out, err = program.exit_code()
                runs.append((case, code, out, err, program.files()))
        return runs

    # What says why the program cannot start without a display.
    no_display_reason = re.compile(r"display", re.I)


class Wine:
    name = "wine"
    # " 22.12.2026 | 02:09:27 | text": German regional settings under Wine.
    entry = re.compile(rb"^ (\d{1,2})\.(\d{1,2})\.(\d{4}) \| (\d{2}):(\d{2}):(\d{2}) \| (.*)$")
    has_window_manager = False

    def __init__(self, program, wine_run, probe):
        self.program = program
        self.wine_run = wine_run
        self.probe_file = probe
        check("DISPLAY" in os.environ and "WINEPREFIX" in os.environ,
              "run under scripts/wine-display.sh, which sets DISPLAY and WINEPREFIX")
        self.prefix = os.environ["WINEPREFIX"]
        self.drive_c = os.path.join(self.prefix, "drive_c")
        self.display = Display.attached(os.environ["DISPLAY"])

    def program_file(self, without_description=False):
        if not without_description:
            return self.program
        return os.path.join(os.path.dirname(self.program),
                            "protokolltest_without_description.exe")

    @contextlib.contextmanager
    def started(self, without_description=False, window_manager=False, prepare=None,
                locale=None):
        """The program in the prefix; with `locale`, in that one's regional
        settings and ANSI code page, which Wine takes from LANG."""
        check(not window_manager, "no window manager runs on the display of the Wine tests")
        with Program(self.program_file(without_description), self.environment(locale),
                     command=[self.wine_run], files_in=self.drive_c, files_named="PROTOKOL",
                     prepare=prepare) as program:
            yield self.display, program

    @staticmethod
    def environment(locale=None):
        """Wine's environment; with `locale`, that one's regional settings and
        ANSI code page, which Wine takes from LANG."""
        return dict(os.environ, LANG=locale, LC_ALL=locale) if locale else os.environ

    def run(self, *command, env=None, locale=None, encoding="cp1252"):
        """A Windows program of the prefix (reg, winepath, ...), in `env` or in
        `locale`'s environment; its exit code and output, which is
        Windows-1252 text unless told otherwise."""
        result = subprocess.run([self.wine_run, *command], capture_output=True,
                                env=env if env is not None else self.environment(locale),
                                timeout=60)
        return result.returncode, result.stdout.decode(encoding).replace("\r", "")

    def probe(self, *args):
        """window_probe's answer, which it gives in UTF-8."""
        code, output = self.run(self.probe_file, *args, encoding="utf-8")
        check(code == 0, f"window_probe {' '.join(args)} found no such window")
        return output

    @staticmethod
    def visible_windows(display, pattern):
        """The application's window, captioned with the title like the
        message boxes, has no size; Wine still maps an X window of 1 x 1
        pixels for it, which is left out."""
        def wider_than_1(window):
            info = display.run("xwininfo", "-id", str(window), check_status=False)
            width = re.search(r"Width:\s+(\d+)", info)
            return width is not None and int(width.group(1)) > 1

        return [window for window in display.visible_windows(pattern) if wider_than_1(window)]

    def click(self, display, window, caption, x, y):
        """A left click at (x, y) of the client area of the window captioned
        `caption`, which the system places on the screen."""
        left, top = (int(n) for n in self.probe("client", caption).split())
        display.xdotool("mousemove", str(left + x), str(top + y), "click", "1")

    @staticmethod
    def key(display, *keys):
        display.xdotool("key", "--clearmodifiers", "--delay", "30", *keys)

    def box_contents(self, title):
        """The box captioned `title`: its window class, then a line for each
        of its controls: class, "shown" or "hidden", text ("(icon)" for an
        icon)."""
        return self.probe("texts", title).splitlines()

    def end_programs(self):
        """Ends every program of the prefix and its server, and with them a
        desktop of the prefix's own (a Wine desktop window), which lasts as
        long as the server: the next program starts on the whole screen."""
        subprocess.run(["wineserver", "-k"], env=self.environment(), capture_output=True,
                       timeout=60)

    def set_resolution(self, pixels_per_inch):
        self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                 "REG_DWORD", "/d", str(pixels_per_inch), "/f")

    def no_display_runs(self):
        """Under Wine without an X display, in a prefix of its own whose server
        never had one."""
        prefix = tempfile.mkdtemp(prefix="protokoll-wine-nodisplay.")
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env["WINEPREFIX"] = prefix
        try:
            self.run(env=env)  # the prefix, before the program's time starts
            with Program(self.program, env, command=[self.wine_run],
                         files_in=os.path.join(prefix, "drive_c"),
                         files_named="PROTOKOL") as program:
                code, out, err = program.exit_code(timeout=60)
                return [("no X display", code, out, err, program.files())]
        finally:
            subprocess.run([self.wine_run, "--remove"], env=env, capture_output=True)

    no_display_reason = re.compile(r"cannot create a window.*DISPLAY")


def system_named(name, program, wine_run=None, probe=None):
    if name == "linux":
        return Linux(program)
    if not wine_run or not probe:
        raise ScenarioFailure("on Wine give --wine-run and --probe")
    return Wine(program, wine_run, probe)

