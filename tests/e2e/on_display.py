#!/usr/bin/env python3
"""Runs a command on an Xvfb display of its own, which goes afterwards.

    on_display.py [--dpi N] [--window-manager] -- COMMAND [ARG...]

Exits with the command's exit code.
"""

import argparse
import subprocess
import sys

from xdisplay import Display, ScenarioFailure


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dpi", type=int, help="the resolution the desktop asks for")
    parser.add_argument("--window-manager", action="store_true", help="openbox runs too")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")
    try:
        with Display(window_manager=args.window_manager, dpi=args.dpi) as display:
            return subprocess.run(command, env=display.env()).returncode
    except ScenarioFailure as failure:
        print(f"on_display: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
