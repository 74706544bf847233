#!/usr/bin/env python3
"""Lists the functions longer than a number of lines in the source folders, longest first.

    scripts/long-functions.py [--over N] [--fail-over M [--allow FILE:NAME]...] [FILE_OR_FOLDER...]

A function's length is the line of its closing brace less the line of its opening one, as clang-tidy's
readability-function-size counts it; lambdas count in the function that holds them. The scan reads the
text (comments, strings and preprocessor lines set aside), so it takes seconds and needs no build: it
relies on the layout scripts/format.sh gives. --fail-over M exits 1 when a function is longer than M,
except those --allow names (as listed: engine/physics/Physics2D.cpp:CastAll).
"""
import argparse
import importlib.util
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_FOLDERS = ["analytics", "app", "devtools", "engine", "game", "localisation", "mediation", "progression",
                  "runtime", "store", "tutorials", "ui"]
QUALIFIERS = {"const", "noexcept", "override", "final", "mutable", "try", "volatile", "&", "&&"}


def load_strip():
    """The statics check's reader of C++ text: comments, strings and preprocessor lines out, lines kept."""
    spec = importlib.util.spec_from_file_location("check_statics", ROOT / "scripts" / "check-statics.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.strip


blank_out = load_strip()


def strip_template_prefix(head):
    """The declaration without its leading `template <...>` clauses."""
    while True:
        m = re.match(r"\s*template\s*<", head)
        if not m:
            return head
        depth, i = 1, m.end()
        while i < len(head) and depth:
            depth += {"<": 1, ">": -1}.get(head[i], 0)
            i += 1
        head = head[i:]


def depth_zero(head):
    """The head with everything inside parentheses, brackets and braces removed."""
    out, depth = [], 0
    for ch in head:
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def function_name(head):
    m = re.search(r"([\w:~]*operator\b\s*(\(\)|[^\s(]+))\s*\(", head)
    if m:
        return m.group(1)
    depth = 0
    for i, ch in enumerate(head):
        if ch == "(" and depth == 0:
            m = re.search(r"([\w:~]+)\s*$", head[:i])
            return m.group(1) if m else "?"
        depth += {"<": 1, ">": -1}.get(ch, 0)
    return "?"


def classify(head, previous):
    """What a `{` opens at namespace or class level: 'scope' (namespace, class, enum, extern block),
    'function' (a body), 'init' (a brace in a constructor's initialiser list) or 'other'."""
    decl = strip_template_prefix(head)
    flat = depth_zero(decl)
    if re.search(r"\b(namespace|extern)\b", flat) or re.search(r"\b(class|struct|union|enum)\b", flat):
        if "(" not in decl.split("{")[0] or re.match(r"\s*(class|struct|union|enum)\b", flat.strip() + " "):
            return "scope"
    if "=" in re.sub(r"operator\s*\S+?\s*\(", "", flat + "(").replace("==", "") or "(" not in decl:
        return "other"
    tail = re.sub(r"->.*$", "", decl.rstrip())  # a trailing return type
    if re.search(r"\)\s*:\s*\w", tail):
        # A constructor with an initialiser list: its body opens after `)` or `}`, a member's brace after a name.
        if previous in ")}":
            return "function"
        return "init"
    words = tail.split()
    while words and words[-1] in QUALIFIERS:
        words.pop()
    if words and (words[-1].endswith(")") or re.search(r"\)\s*$", " ".join(words))):
        return "function"
    if re.search(r"\b(requires)\b", tail):
        return "function"
    return "other"


def scan(path):
    text = blank_out(path.read_text(encoding="utf-8", errors="replace"))
    functions = []
    stack = []  # kinds of the open braces
    head_start = 0
    line = 1
    open_line = 0
    init_head = None
    for i, ch in enumerate(text):
        if ch == "\n":
            line += 1
            continue
        if ch not in "{};":
            continue
        in_body = any(kind in ("function", "other") for kind in stack)
        if in_body:
            if ch == "{":
                stack.append("block")
            elif ch == "}":
                kind = stack.pop() if stack else None
                if kind == "function":
                    functions.append((line - open_line, str(path.relative_to(ROOT)), open_line, name))
                if kind in ("function", "other"):
                    head_start = i + 1
            continue
        if ch == ";":
            head_start = i + 1
            init_head = None
            continue
        if ch == "}":
            kind = stack.pop() if stack else None
            if kind != "init":
                head_start = i + 1
            continue
        head = init_head if init_head is not None else text[head_start:i]
        stripped = text[head_start:i].rstrip()
        previous = stripped[-1] if stripped else ""
        kind = classify(head, previous)
        if kind == "function":
            name = function_name(strip_template_prefix(head))
            open_line = line
            init_head = None
        elif kind == "init":
            init_head = head
        else:
            head_start = i + 1
            init_head = None
        stack.append(kind)
    return functions


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--over", type=int, default=80, help="list functions longer than this (default 80)")
    parser.add_argument("--fail-over", type=int, help="exit 1 when a function is longer than this")
    parser.add_argument("--allow", action="append", default=[], metavar="FILE:NAME",
                        help="a function --fail-over lets through")
    parser.add_argument("paths", nargs="*", help="files or folders (default: the source folders)")
    args = parser.parse_args()
    roots = [pathlib.Path(p).resolve() for p in args.paths] or [ROOT / f for f in SOURCE_FOLDERS]
    files = []
    for root in roots:
        files.extend([root] if root.is_file() else sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp")))
    found = []
    for path in files:
        found.extend(scan(path))
    found.sort(key=lambda f: (-f[0], f[1], f[2]))
    listed = [f for f in found if f[0] > args.over]
    for length, file, line, name in listed:
        print(f"{file}:{line}: {name} {length} lines")
    print(f"{len(listed)} function{'' if len(listed) == 1 else 's'} over {args.over} lines", file=sys.stderr)
    if args.fail_over is None:
        return 0
    too_long = [f for f in found if f[0] > args.fail_over and f"{f[1]}:{f[3]}" not in args.allow]
    sys.stdout.flush()
    for length, file, line, name in too_long:
        print(f"{file}:{line}: {name} is {length} lines, over {args.fail_over}: split it where a piece has a name",
              file=sys.stderr)
    return 1 if too_long else 0


if __name__ == "__main__":
    sys.exit(main())
