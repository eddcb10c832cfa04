#!/usr/bin/env python3
"""Saves a picture of protokolltest's window, frame and caption included, as
a user sees it right after the start.

    take_screenshot.py --program build/bin/protokolltest docs/screenshot-linux.png

The window runs on an Xvfb display of its own under openbox, in a German
locale, in a fresh working directory.
"""

import argparse
import os
import sys

import protokolltest_e2e as scenarios
from xdisplay import ScenarioFailure, wait_until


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the protokolltest executable")
    parser.add_argument("output", help="the PNG file to write")
    args = parser.parse_args()
    try:
        with scenarios.started(os.path.abspath(args.program), window_manager=True) as s:
            take_steady_picture(s, args.output)
    except ScenarioFailure as failure:
        print(f"take_screenshot: {failure}", file=sys.stderr)
        return 1
    print(f"take_screenshot: wrote {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
