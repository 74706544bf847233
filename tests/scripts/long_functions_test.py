#!/usr/bin/env python3
"""scripts/long-functions.py measures each function body, and only function bodies, in a sample that
holds the constructs that look alike: initialiser lists, tables, lambdas, operators, nested classes."""
import importlib.util
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
spec = importlib.util.spec_from_file_location("long_functions", ROOT / "scripts" / "long-functions.py")
long_functions = importlib.util.module_from_spec(spec)
spec.loader.exec_module(long_functions)

SAMPLE = r'''#include "a.h"
#define BODY { not a function }
namespace game::x {
namespace {
const int kTable[] = {
    1, 2, 3,
};
auto kLambda = [](int a) {
    return a;
};
struct Point {
    int x{0};
    int Sum() const { return x; }
    bool operator==(const Point& other) const {
        return x == other.x;
    }
};
} // namespace

Widget::Widget(int a, Point p) : m_a{a}, m_p(p), m_list{{1, 2}} {
    // "a brace { in a string" and a '{' character
    Call(R"(raw { text)");
}

template <typename T>
T Widget::Twice(T value) noexcept {
    auto inner = [value] {
        return value;
    };
    return inner() * 2;
}

enum class Kind : int {
    A,
    B,
};

auto Widget::Name() const -> std::string {
    /* a comment with } and { */
    return "x";
}

extern "C" {
void Exported() {
    return;
}
}
} // namespace game::x
'''

EXPECTED = [
    (3, "Widget::Widget"),
    (5, "Widget::Twice"),
    (3, "Widget::Name"),
    (2, "Exported"),
    (2, "operator=="),
    (0, "Sum"),
]


def main():
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "Sample.cpp"
        path.write_text(SAMPLE)
        long_functions.ROOT = pathlib.Path(folder)
        found = [(length, name) for length, _, _, name in long_functions.scan(path)]
    if sorted(found) != sorted(EXPECTED):
        print(f"measured {sorted(found)}\nexpected {sorted(EXPECTED)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
