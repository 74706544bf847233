#!/usr/bin/env python3
"""scripts/check-statics.py judges each static by itself: a file pair that registers a reset covers
only the statics its reset assigns, as qualified entities (another class's static of the same name,
or one the reset only reads, stays bare), each declarator of `static int a = 0, b = 0;` is judged on
its own, a function's static needs a ResetOnce in its own function or a reset that calls the
function, and a pointer to const is mutable."""
import importlib.util
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
spec = importlib.util.spec_from_file_location("check_statics", ROOT / "scripts" / "check-statics.py")
check_statics = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_statics)

HEADER = r'''#pragma once
#include <functional>
namespace game {
class Door {
public:
    static void ResetForTests();
    static inline bool s_open = false;          // reset by ResetForTests
    static inline int s_nextId = 1;             // never reset
    using Feed = std::function<void(int)>;
    static inline Feed s_feed;                  // never reset
    static constexpr int Limit = 3;
    static const char* const Name;
    static inline int s_a = 0, s_b = 0;         // s_a reset by ResetForTests, s_b never
};
class Other {
public:
    static inline bool s_open = false;          // Door's name, but never reset
    static inline int s_read = 0;               // the reset only reads it
};
} // namespace game
'''

SOURCE = r'''#include "Door.h"
#include "engine/core/ResetRegistry.h"
namespace game {
namespace {
int g_count = 0;                                // reset in the lambda
int g_landed = 0;                               // never reset
const Door* g_owner = nullptr;                  // a mutable pointer to const, never reset
const Door* const g_fixed = nullptr;
int g_first = 0, g_second = 0;                  // the reset assigns the first only
std::vector<int> g_moved;                       // the reset moves it out
int g_pointed = 0;                              // the reset assigns it through its address
std::vector<int>& Slot() {
    static std::vector<int> slot;               // reset: the lambda calls Slot
    return slot;
}
const Door*& Owner() {
    static const Door* owner = nullptr;         // never reset
    return owner;
}
int& Counter() {
    static int counter = 0;                     // its own function registers the reset
    static const engine::ResetOnce once{"game::Counter", [] { counter = 0; }};
    return counter;
}
const engine::ResetOnce reset{"game::Door", [] {
    g_count = 0;
    Slot().clear();
    Door::ResetForTests();
    g_first = 0;
    auto gone = std::move(g_moved);
    for (int* p : {&g_pointed}) {
        *p = Other::s_read;
    }
}};
} // namespace

void Door::ResetForTests() {
    s_open = false;
    s_a = 0;
}
} // namespace game
'''

ALONE = r'''namespace game {
int g_alone = 0;
}
'''

EXPECTED = {
    ("Door.h", "s_open", True),
    ("Door.h", "s_nextId", False),
    ("Door.h", "s_feed", False),
    ("Door.h", "s_a", True),
    ("Door.h", "s_b", False),
    ("Door.h", "s_open", False),   # Other's
    ("Door.h", "s_read", False),
    ("Door.cpp", "g_first", True),
    ("Door.cpp", "g_second", False),
    ("Door.cpp", "g_moved", True),
    ("Door.cpp", "g_pointed", True),
    ("Door.cpp", "g_count", True),
    ("Door.cpp", "g_landed", False),
    ("Door.cpp", "g_owner", False),
    ("Door.cpp", "slot", True),
    ("Door.cpp", "owner", False),
    ("Door.cpp", "counter", True),
    ("Alone.cpp", "g_alone", False),
}


def main():
    with tempfile.TemporaryDirectory() as folder:
        files = {"Door.h": HEADER, "Door.cpp": SOURCE, "Alone.cpp": ALONE}
        paths = []
        for name, text in files.items():
            path = pathlib.Path(folder) / name
            path.write_text(text)
            paths.append(str(path))
        judged = check_statics.judge(paths)
        found = {(pathlib.Path(path).name, name, covered)
                 for path, statics in judged.items() for _, name, _, covered in statics}
    if found != EXPECTED:
        print(f"judged   {sorted(found)}\nexpected {sorted(EXPECTED)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
