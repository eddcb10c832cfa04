#!/usr/bin/env python3
"""Saves a picture of protokolltest's window, frame and caption included, as
a user sees it right after the start.

    take_screenshot.py --program build/bin/protokolltest docs/screenshot-linux.png
    take_screenshot.py --system wine --program build-win32/bin/protokolltest.exe \
        --wine-run scripts/wine-run.sh docs/screenshot-windows.png

On Linux the window runs on an Xvfb display of its own under openbox, in a
German locale, in a fresh working directory. On Wine it runs inside
scripts/wine-display.sh, on a Wine desktop of its own, which draws the
frames as Windows does; the display's end ends the program.
"""

import argparse
import os
import subprocess
import sys

import protokolltest_e2e as scenarios
from systems import Linux
from xdisplay import Display, ScenarioFailure, wait_until

# Where the Wine desktop shows the window: its stored position and size.
WINDOW_ON_DESKTOP = "603x194+212+108"


def take_picture(program, output):
    """The window's picture, frame included, as PNG bytes."""
    # -frame takes openbox's frame around the window; no date chunks, so the
    # same picture makes the same file.
    program.display.run("import", "-window", str(program.window), "-frame",
                        "-define", "png:exclude-chunks=date,time", "-strip", output)
    with open(output, "rb") as file:
        return file.read()


def take_steady_picture(program, output):
    """Takes pictures until two in a row are the same, so that a window
    caught before its first drawing is not kept."""
    pictures = [take_picture(program, output)]

    def steady():
        pictures.append(take_picture(program, output))
        return pictures[-1] == pictures[-2]

    wait_until(steady, "the window's picture to settle")


def take_windows_picture(wine_run, program, output):
    """The window on a Wine desktop named Protokoll; pictures are taken until
    two in a row are the same and show the drawn window, not an empty
    desktop."""
    display = Display.attached(os.environ["DISPLAY"])
    # The desktop starts the program by its Windows name.
    windows_name = subprocess.run([wine_run, "winepath", "-w", program], capture_output=True,
                                  text=True, check=True).stdout.strip()
    subprocess.Popen([wine_run, "explorer", "/desktop=Protokoll,830x330", windows_name],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop = display.find_window("^Protokoll - Wine desktop$")
    pictures = [None]

    def steady():
        display.run("import", "-window", str(desktop), "-crop", WINDOW_ON_DESKTOP, "+repage",
                    "-define", "png:exclude-chunks=date,time", "-strip", f"png:{output}")
        with open(output, "rb") as file:
            pictures.append(file.read())
        colours = int(display.run("identify", "-format", "%k", output))
        return pictures[-1] == pictures[-2] and colours > 16

    wait_until(steady, "the window's picture to settle")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--system", choices=("linux", "wine"), default="linux")
    parser.add_argument("--program", required=True, help="the protokolltest executable")
    parser.add_argument("--wine-run", help="on Wine: the script that runs a Windows program")
    parser.add_argument("output", help="the PNG file to write")
    args = parser.parse_args()
    try:
        if args.system == "wine":
            take_windows_picture(args.wine_run, os.path.abspath(args.program), args.output)
        else:
            with scenarios.started(Linux(os.path.abspath(args.program)),
                                   window_manager=True) as s:
                take_steady_picture(s, args.output)
    except ScenarioFailure as failure:
        print(f"take_screenshot: {failure}", file=sys.stderr)
        return 1
    print(f"take_screenshot: wrote {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
