#!/usr/bin/env python3
"""readme_options.py GAME README: the README's option table says what GAME --help says, row by row:
the option with its argument, and its text. Exits 1 naming every row that differs."""
import re
import subprocess
import sys


def help_rows(text):
    """(option, text) pairs of --help, in order. An option's text starts at the help's column, on
    the option's line or, when the option is too long for it, on the next line."""
    lines = text.splitlines()
    # The column is where most options' texts start (two spaces or more after the option).
    starts = [m.end(1) for line in lines if (m := re.match(r"(  -\S+(?: \S+)* {2,})\S", line))]
    column = max(set(starts), key=starts.count) if starts else None
    rows = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if re.match(r"  -", line):
            if column is not None and len(line) > column and line[:column].endswith(" "):
                rows.append((line[:column].strip(), line[column:].strip()))
            else:
                following = lines[i + 1].strip() if i + 1 < len(lines) else ""
                rows.append((line.strip(), following))
                i += 1
        i += 1
    return rows


def readme_rows(text):
    """(option, text) pairs of the table under "## Options"."""
    section = re.search(r"^## Options\n(.*?)(?=^## )", text, re.S | re.M)
    if section is None:
        return None
    rows = []
    for line in section.group(1).splitlines():
        m = re.match(r"\| `([^`]+)` \| (.*) \|$", line)
        if m:
            rows.append((m.group(1), m.group(2).replace("\\|", "|")))
    return rows


def main():
    game, readme = sys.argv[1], sys.argv[2]
    shown = subprocess.run([game, "--help"], capture_output=True, text=True, check=True).stdout
    expected = help_rows(shown)
    with open(readme, encoding="utf-8") as f:
        table = readme_rows(f.read())
    if table is None:
        print(f"FAIL: {readme} has no \"## Options\" section")
        return 1
    if not expected:
        print("FAIL: --help listed no options:\n" + shown)
        return 1
    failures = 0
    for n in range(max(len(expected), len(table))):
        want = expected[n] if n < len(expected) else None
        got = table[n] if n < len(table) else None
        if want != got:
            print(f"FAIL: row {n + 1}: --help has {want}, the README has {got}")
            failures += 1
    if failures == 0:
        print(f"all {len(expected)} options match")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
