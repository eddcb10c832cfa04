"""A private X display for one end-to-end scenario, and what a user does on it.

Each scenario gets an Xvfb server of its own on a free display number (Xvfb
picks it and reports it through -displayfd), so scenarios run side by side.
The program under test, an optional window manager and every xdotool call run
against that display. Everything waits by polling with a deadline; nothing
sleeps for a fixed time.
"""

import os
import re
import shlex
import signal
import subprocess
import tempfile
import time

from keymap import bind_spare_keys

# Generous, because a sanitizer build starts slowly; a passing scenario never
# waits this long.
TIMEOUT = 20.0
POLL = 0.02


class ScenarioFailure(AssertionError):
    """What the user would have seen differs from what the scenario expects."""


def check(condition, message):
    if not condition:
        raise ScenarioFailure(message)


def wait_until(predicate, what, timeout=TIMEOUT):
    """Polls predicate until it returns a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise ScenarioFailure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL)


class Display:
    """An Xvfb server; with window_manager=True, openbox runs on it too. With
    dpi, the desktop asks programs for that resolution (Xft.dpi), as a
    desktop's font settings do."""

    def __init__(self, window_manager=False, dpi=None):
        self._window_manager = window_manager
        self._dpi = dpi
        self._processes = []
        self.name = None

    def __enter__(self):
        # A server that is still shutting down can leave its number free for
        # a moment while it holds on to its socket; a new server given that
        # number does not answer, so it is replaced by one on another number.
        for attempt in range(3):
            server, number = self._start_server()
            self.name = f":{number}"
            if self._answers(server):
                break
            stop(server)
        else:
            raise ScenarioFailure(f"no Xvfb server answered, the last on {self.name}")
        self._processes.append(server)
        bind_spare_keys(self.name)
        if self._dpi is not None:
            self.run("xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set",
                     "RESOURCE_MANAGER", f"Xft.dpi:\t{self._dpi}\n")
        if self._window_manager:
            self._start_window_manager()
        return self

    @staticmethod
    def _start_server():
        read_end, write_end = os.pipe()
        # -noreset: by default the server resets when its last client leaves
        # (the readiness probe, say) and refuses connections meanwhile.
        try:
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp"],
                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except FileNotFoundError:
            raise ScenarioFailure("Xvfb is not installed (scripts/install-deps.sh display)")
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            number = reader.readline().strip()
        check(number, "Xvfb did not start")
        return server, number

    def _answers(self, server):
        try:
            wait_until(lambda: server.poll() is not None or
                       subprocess.run(["xprop", "-root", "-display", self.name, "_XKB_RULES_NAMES"],
                                      capture_output=True).returncode == 0,
                       f"Xvfb on {self.name} to answer", timeout=5)
        except ScenarioFailure:
            return False
        return server.poll() is None

    def __exit__(self, *exc):
        for process in reversed(self._processes):
            stop(process)
        return False

    @classmethod
    def attached(cls, name):
        """The display `name` that someone else started and ends."""
        display = cls()
        display.name = name
        return display

    def stop_server(self):
        """Ends the X server, as when the desktop goes away under the program."""
        stop(self._processes[0])

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.name)
        env.update(extra)
        return env

    def _start_window_manager(self):
        # openbox runs the --startup command once it manages windows. A window
        # mapped earlier, while it is still starting, can be lost: it stays
        # unmapped for good.
        ready = os.path.join(tempfile.mkdtemp(prefix="openbox-ready."), "ready")
        manager = subprocess.Popen(["openbox", "--sm-disable", "--startup",
                                    f"touch {shlex.quote(ready)}"],
                                   env=self.env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self._processes.append(manager)
        try:
            wait_until(lambda: os.path.exists(ready), "openbox to manage the display")
        finally:
            if os.path.exists(ready):
                os.unlink(ready)
            os.rmdir(os.path.dirname(ready))

    def run(self, *command, check_status=True, timeout=TIMEOUT):
        """Runs an X client (xdotool, xprop, ...) on this display; its output."""
        try:
            result = subprocess.run(command, env=self.env(), capture_output=True, text=True,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            raise ScenarioFailure(f"{' '.join(command)} did not finish within {timeout:.0f} s")
        if check_status and result.returncode != 0:
            raise ScenarioFailure(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *args, **kwargs):
        return self.run("xdotool", *args, **kwargs)

    def visible_windows(self, name_pattern):
        """Ids of the mapped windows whose name matches the regular expression."""
        output = self.xdotool("search", "--onlyvisible", "--name", name_pattern,
                              check_status=False)
        return [int(line) for line in output.split()]

    def find_window(self, name_pattern, timeout=TIMEOUT, visible=None):
        """Waits for one mapped window whose name matches; its id. Polls
        rather than using xdotool's --sync, which can miss a window that a
        window manager reparents while xdotool looks at it. `visible` lists
        the windows that count (by default visible_windows)."""
        visible = visible or self.visible_windows
        ids = wait_until(lambda: visible(name_pattern),
                         f"a window named like {name_pattern!r}", timeout)
        check(len(ids) == 1, f"expected one window named like {name_pattern!r}, found {ids}")
        return ids[0]

    def wait_gone(self, window, name_pattern, visible=None):
        visible = visible or self.visible_windows
        wait_until(lambda: window not in visible(name_pattern),
                   f"window {window} ({name_pattern!r}) to close")

    def window_name(self, window):
        return self.xdotool("getwindowname", str(window)).rstrip("\n")

    def click(self, window, x, y):
        """A left click at (x, y) of the window's client area. The fake motion
        and button go to the server in order, so no --sync (which waits for
        ever when the pointer is already there)."""
        self.xdotool("mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def click_close_box(self, window):
        """A click on the close box of the window manager's frame: openbox
        puts it at the right end of the title bar, a square as high as the
        bar."""
        left, right, top, _ = (int(n) for n in re.findall(
            r"\d+", self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").split("=")[1]))
        # xwininfo, not xdotool's getwindowgeometry, which misplaces a window
        # inside a frame.
        info = self.run("xwininfo", "-id", str(window))
        x, y, width = (int(re.search(pattern + r":\s+(-?\d+)", info).group(1)) for pattern in
                       ("Absolute upper-left X", "Absolute upper-left Y", "Width"))
        self.xdotool("mousemove", str(x + width + right - top // 2 - 1),
                     str(y - top // 2 - 1), "click", "1")

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", str(window))

    def key(self, *keys):
        """Keys pressed on the focused window, as xdotool names them."""
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        # A character missing from the keymap is typed by binding it to a
        # spare key for a moment; the program must read that binding before
        # xdotool undoes it, so such text goes slowly.
        delay = 5 if text.isascii() else 60
        self.xdotool("type", "--clearmodifiers", "--delay", str(delay), text)


class Program:
    """The program under test, started in a fresh working directory. Its files
    are those in `files_in` (by default that directory) whose names start
    with `files_named`; `prepare` may put some there before it starts."""

    def __init__(self, path, display_env, command=(), files_in=None, files_named="",
                 prepare=None):
        self.directory = tempfile.mkdtemp(prefix="protokolltest-e2e.")
        self.files_in = files_in or self.directory
        self._named = files_named
        if prepare:
            prepare(self)
        # Files, not pipes: a program that prints much cannot block on them.
        self._out = tempfile.TemporaryFile("w+")
        self._err = tempfile.TemporaryFile("w+")
        self.process = subprocess.Popen([*command, path], cwd=self.directory, env=display_env,
                                        stdout=self._out, stderr=self._err)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        stop(self.process)
        self._out.close()
        self._err.close()
        for name in self.files():
            os.unlink(self.file(name))
        for name in os.listdir(self.directory):
            os.unlink(os.path.join(self.directory, name))
        os.rmdir(self.directory)
        return False

    def file(self, name):
        return os.path.join(self.files_in, name)

    def files(self):
        return sorted(name for name in os.listdir(self.files_in) if name.startswith(self._named))

    def running(self):
        return self.process.poll() is None

    def exit_code(self, timeout=TIMEOUT):
        """Waits for the program to end; its exit code and what it printed."""
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise ScenarioFailure(f"the program was still running after {timeout:.0f} s")
        return self.process.returncode, self.printed(self._out), self.printed(self._err)

    def stderr(self):
        return self.printed(self._err)

    @staticmethod
    def printed(stream):
        stream.seek(0)
        return stream.read()

    def signal(self, number):
        self.process.send_signal(number)


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
