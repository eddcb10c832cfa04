#!/usr/bin/env python3
"""Lists every test that a CTest run did not run, by name and reason.

    skipped-tests.py NAME=RESULTS.xml [NAME=RESULTS.xml ...]

Each RESULTS.xml is what `ctest --output-junit` wrote; NAME says which run it
was (release, sanitizer, windows). CTest knows only that a test skipped; the
reason stands in the test's output: after GoogleTest's "file:line: Skipped"
line, or in what a script printed before it exited with SKIP_RETURN_CODE.
A test program that CTest runs as a whole may skip several GoogleTest cases,
so each case is listed under its own name.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# Characters that XML 1.0 forbids; a test's raw output may hold them.
NOT_XML = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f]")
GTEST_RUN = re.compile(r"^\[ RUN      \] (\S+)")
GTEST_SKIPPED_AT = re.compile(r"^\S+:\d+: Skipped$")
GTEST_SKIPPED_END = re.compile(r"^\[  SKIPPED \] ")


def gtest_skips(output):
    """(case, reason) for each GTEST_SKIP in a GoogleTest program's output."""
    skips, case, reason = [], None, None
    for line in output.splitlines():
        line = line.rstrip("\r")
        if match := GTEST_RUN.match(line):
            case, reason = match.group(1), None
        elif GTEST_SKIPPED_AT.match(line):
            reason = []
        elif GTEST_SKIPPED_END.match(line) and reason is not None:
            skips.append((case, " ".join(part for part in reason if part) or "no reason given"))
            reason = None
        elif reason is not None:
            reason.append(line.strip())
    return skips


def last_lines(output, count=3):
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    return " / ".join(lines[-count:])


def shown_name(test, gtest_case):
    """The test's name; a GoogleTest case of a program run whole follows it.
    CTest's names of parameterised cases end in "  # GetParam() = ...", which
    the case's own name leaves out."""
    if gtest_case is None or test.startswith(gtest_case):
        return gtest_case or test
    return f"{test}: {gtest_case}"


def not_run(results):
    """(test, reason) for each test of one JUnit file that did not run."""
    with open(results, encoding="utf-8", errors="replace") as file:
        root = ElementTree.fromstring(NOT_XML.sub("", file.read()))
    for case in root.iter("testcase"):
        status = case.get("status")
        if status not in ("notrun", "disabled"):
            continue
        name = case.get("name")
        output = case.findtext("system-out") or ""
        skipped = case.find("skipped")
        message = skipped.get("message", "") if skipped is not None else ""
        skips = gtest_skips(output) if message == "SKIP_REGULAR_EXPRESSION_MATCHED" else []
        if status == "disabled":
            yield name, "disabled"
        elif skips:
            for gtest_case, reason in skips:
                yield shown_name(name, gtest_case), reason
        else:
            yield name, "; ".join(part for part in (message, last_lines(output)) if part)


def main(arguments):
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    rows = []
    for argument in arguments:
        run, _, results = argument.partition("=")
        try:
            rows += [(run, test, reason) for test, reason in not_run(results)]
        except FileNotFoundError:
            rows.append((run, "(all)", f"no results in {results}: this run did not take place"))
        except ElementTree.ParseError as error:
            rows.append((run, "(all)", f"{results} cannot be read: {error}"))
    print(f"Skipped tests: {len(rows) or 'none'}")
    for run, test, reason in rows:
        print(f"  [{run}] {test}: {reason}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
