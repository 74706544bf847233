#!/usr/bin/env python3
"""scripts/check-callbacks.py finds every static callback by its type as clang sees it, through an
alias of an alias, a function-pointer alias, a declaration over two lines, `auto`, a callback list and
a template holding one, in a header and in a source; it leaves functions, members, locals and const
ones; and it holds the statics to the index: a header's always fails, a source's needs its row, a
row needs its static."""
import importlib.util
import json
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
spec = importlib.util.spec_from_file_location("check_callbacks", ROOT / "scripts" / "check-callbacks.py")
check_callbacks = importlib.util.module_from_spec(spec)
sys.modules["check_callbacks"] = check_callbacks
spec.loader.exec_module(check_callbacks)

FIXTURE = ROOT / "tests" / "scripts" / "callbacks"

EXPECTED = {
    ("Holders.h", "fixture::Door::s_sink"),      # an alias of an alias
    ("Holders.h", "fixture::Door::s_hook"),      # a function-pointer alias
    ("Holders.h", "fixture::Door::s_twoLines"),  # over two lines
    ("Holders.h", "fixture::Door::s_made"),      # static inline auto x = Alias{}
    ("Holders.h", "fixture::Door::s_list"),      # a callback list
    ("Holders.h", "fixture::Door::s_held"),      # a template holding one, through a typedef
    ("Holders.h", "fixture::Door::s_method"),    # a pointer to a member function
    ("Holders.cpp", "fixture::g_sink"),
    ("Holders.cpp", "fixture::g_hook"),
    ("Holders.cpp", "fixture::g_twoLines"),
    ("Holders.cpp", "fixture::g_made"),
    ("Holders.cpp", "fixture::g_list"),
    ("Holders.cpp", "fixture::g_held"),
    ("Holders.cpp", "fixture::Installed::made"),  # a function's static through auto
    ("Holders.cpp", "fixture::Installed::hook"),
    ("Holders.cpp", "fixture::Installed::perThread"),  # a thread's, as hidden as a static
    ("Holders.cpp", "fixture::Door::Run::waiting"),
    ("Holders.cpp", "fixture::Door::Run::inner"),  # a lambda's static
}


def main():
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        database = pathlib.Path(folder) / "compile_commands.json"
        source = FIXTURE / "Holders.cpp"
        database.write_text(json.dumps([{"directory": folder, "file": str(source),
                                         "command": f"c++ -std=gnu++20 -O2 -Wall -Werror -I{FIXTURE} -o x.o -c {source}"}]))
        # Twice: with more than one unit the check reads them over its precompiled system headers.
        entries = json.loads(database.read_text()) * 2
        statics, errors = check_callbacks.find(entries, str(FIXTURE), jobs=1)
    found = set(statics)
    if errors or found != EXPECTED:
        print(f"errors   {errors}\nmissed   {sorted(EXPECTED - found)}\nextra    {sorted(found - EXPECTED)}")
        failed = True

    # The index: a source's static with its row passes, a header's fails with or without one, a
    # source's without its row fails, a row naming no static fails, and a row's "Filled by" fails when
    # a caller of its setter says otherwise (a caller elsewhere of a "tests" one, of an "inside" one
    # from another library, an "across" one without its Interfaces row).
    index = "\n".join([
        "## Interfaces", "| `fixture::Door::Run`: x | y |", "",
        "## Callbacks held in statics", "",
        "| Static | Held in | Set through | Filled by |", "|---|---|---|---|",
        "| `fixture::g_sink` | `engine/Holders.cpp` | `fixture::Door::Run` | across |",
        "| `fixture::g_list` | `engine/Holders.cpp` | `fixture::Door::Make` | across |",
        "| `fixture::g_made` | `engine/Holders.cpp` | `fixture::Door::Run` | tests |",
        "| `fixture::g_held` | `engine/Holders.cpp` | `fixture::Door::Run` | inside |",
        "| `fixture::g_twoLines` | `engine/Holders.cpp` | `fixture::Installed` | inside |",
        "| `fixture::Door::s_sink` | `engine/Holders.h` | — | posted |",
        "| `fixture::g_gone` | `engine/Holders.cpp` | — | posted |", "",
        "## Next", "| `fixture::g_hook` | `engine/Holders.cpp` | — | tests |", ""])
    sources = {"engine/Holders.h": (FIXTURE / "Holders.h").read_text(), "engine/Holders.cpp": source.read_text(),
               "engine/Near.cpp": "void A() { fixture::Installed(); }",
               "ui/Far.cpp": "void B() { fixture::Door::Run({}); Run(); }"}
    chosen = {("engine/" + path, name): statics.get((path, name), (0, "")) for path, name in
              [("Holders.cpp", f"fixture::{n}") for n in ("g_sink", "g_list", "g_made", "g_held", "g_twoLines", "g_hook")]
              + [("Holders.h", "fixture::Door::s_sink")]}
    faults = check_callbacks.compare(chosen, check_callbacks.index_rows(index), sources)
    expected = [("s_sink", "header"), ("g_hook", "no row"), ("g_gone", "names no static"),
                ("g_list", "no row under"), ("g_made", "tests only, but ui/Far.cpp"),
                ("g_held", "inside engine, but ui/Far.cpp")]
    missing = [e for e in expected if not any(e[0] in f and e[1] in f for f in faults)]
    if missing or len(faults) != len(expected):
        print("index faults:\n  " + "\n  ".join(faults) + f"\nexpected {expected}")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
