#!/usr/bin/env python3
"""Finds every callback held in a static, by its type as the compiler sees it, and holds the list to
docs/seams.md.

A variable of static or thread storage (namespace scope, a class's static member, a function's
static) whose type, with every alias and `auto` resolved, is a std::function, a pointer to a function
or to a member function, or a template (a container, a ProcessState, an atomic) or array holding one,
is a callback one end installs and another calls: a way across the index must name. A const one is
fixed where it is made and is not counted. Each translation unit of the layer folders in the build's
compile_commands.json is read by clang (libclang, python3-clang-14); each static is judged where it
is first declared. A header may hold none (a callback handed over is a member or an event on the
bus); each one in a source has its row under "Callbacks held in statics" in docs/seams.md, and each
row names one the sources hold.

  check-callbacks.py [BUILD_DIR]      checks the tree (BUILD_DIR defaults to build-test); exit 1 on a fault
  check-callbacks.py --list [BUILD_DIR]  lists every static callback found
"""
import collections
import functools
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

try:
    import clang.cindex as ci
except ImportError:  # Debian's package, under a Python of its own
    sys.path.append("/usr/lib/python3/dist-packages")
    import clang.cindex as ci

FOLDERS = ["engine", "runtime", "game", "localisation", "ui", "mediation", "analytics", "store",
           "progression", "tutorials", "devtools", "app"]
LLVM = "/usr/lib/llvm-14"
SECTION = "## Callbacks held in statics"

if not ci.Config.loaded:
    ci.Config.set_library_file(os.path.join(LLVM, "lib", "libclang.so.1"))

K = ci.CursorKind
T = ci.TypeKind
SCOPES = {K.TRANSLATION_UNIT, K.NAMESPACE, K.STRUCT_DECL, K.CLASS_DECL, K.UNION_DECL, K.CLASS_TEMPLATE,
          K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
FUNCTIONS = {K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.CONVERSION_FUNCTION,
             K.FUNCTION_TEMPLATE, K.LAMBDA_EXPR}
CALLABLE_TEMPLATES = ("std::function<", "std::move_only_function<")
# The system headers most units include, read once into a precompiled header: a third off each parse.
PRECOMPILED = ["algorithm", "array", "atomic", "chrono", "cstdint", "deque", "filesystem", "fstream", "functional",
               "iostream", "list", "map", "memory", "mutex", "optional", "random", "set", "sstream", "string",
               "string_view", "thread", "tuple", "unordered_map", "unordered_set", "utility", "variant", "vector",
               "nlohmann/json.hpp"]


def holds_callback(kind, depth=0):
    """Whether the type, desugared, is a callable or holds one in a template argument or an array."""
    kind = kind.get_canonical()
    if depth > 8:
        return False
    if kind.kind in (T.POINTER, T.MEMBERPOINTER, T.LVALUEREFERENCE, T.RVALUEREFERENCE):
        pointee = kind.get_pointee().get_canonical()
        if pointee.kind in (T.FUNCTIONPROTO, T.FUNCTIONNOPROTO):
            return True
        return kind.kind != T.MEMBERPOINTER and depth > 0 and holds_callback(pointee, depth + 1)
    if kind.kind in (T.CONSTANTARRAY, T.INCOMPLETEARRAY, T.VARIABLEARRAY, T.DEPENDENTSIZEDARRAY):
        return holds_callback(kind.element_type, depth + 1)
    if kind.kind == T.RECORD:
        spelling = re.sub(r"^(?:const |volatile )+", "", kind.spelling)
        if spelling.startswith(CALLABLE_TEMPLATES):
            return True
        for i in range(max(kind.get_num_template_arguments(), 0)):
            argument = kind.get_template_argument_type(i)
            if argument.kind != T.INVALID and holds_callback(argument, depth + 1):
                return True
    return False


def fixed(kind):
    """A const variable (or an array of const): made once, nothing installs into it."""
    kind = kind.get_canonical()
    while kind.kind in (T.CONSTANTARRAY, T.INCOMPLETEARRAY):
        kind = kind.element_type.get_canonical()
    return kind.is_const_qualified()


def has_static_storage(cursor):
    parent = cursor.semantic_parent
    if parent is not None and parent.kind in SCOPES:
        return True  # namespace scope or a class's static member
    if cursor.storage_class == ci.StorageClass.STATIC:
        return True  # a function's static
    try:
        return cursor.tls_kind != ci.TLSKind.NONE
    except (AttributeError, ci.LibclangError):
        return False


def qualified_name(cursor):
    """`game::FieldRandom::source`-style: namespaces, classes and functions, anonymous ones left out."""
    parts = [cursor.spelling]
    parent = cursor.semantic_parent
    while parent is not None and parent.kind != K.TRANSLATION_UNIT:
        if parent.spelling and parent.kind != K.LAMBDA_EXPR and not parent.spelling.startswith("operator()"):
            parts.append(parent.spelling)
        parent = parent.semantic_parent
    return "::".join(reversed(parts))


def arguments(entry):
    """The entry's compiler arguments for a parse: no output, no optimisation or debug, no warnings."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = []
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word == entry["file"] or re.match(r"-(?:O|g|W|M)", word):
            continue
        out.append(word)
    # g++'s defaults that clang leaves off
    return out + ["-fsized-deallocation", "-resource-dir", resource_dir(), "-Wno-everything"]


@functools.lru_cache(maxsize=None)
def resource_dir():
    found = [d for d in sorted(os.listdir(os.path.join(LLVM, "lib", "clang")))]
    return os.path.join(LLVM, "lib", "clang", found[-1]) if found else ""


def language(args):
    """The arguments a precompiled header must share with a unit that uses it."""
    return tuple(a for a in args if a.startswith(("-std=", "-f", "-U", "-resource-dir")) or a == "-DNDEBUG"
                 or a == resource_dir())


def precompile(entries, folder):
    """A precompiled header of the common system headers for the language most entries share:
    (its path, that language), or (None, None) when clang cannot make one."""
    if not entries:
        return None, None
    common = collections.Counter(language(arguments(entry)) for entry in entries).most_common(1)[0][0]
    header = os.path.join(folder, "system.h")
    with open(header, "w", encoding="utf-8") as out:
        out.writelines(f"#include <{name}>\n" for name in PRECOMPILED)
    output = os.path.join(folder, "system.pch")
    made = subprocess.run([os.path.join(LLVM, "bin", "clang++"), "-x", "c++-header", *common, header, "-o", output],
                          capture_output=True, check=False)
    return (output, common) if made.returncode == 0 else (None, None)


def parse(path, args):
    unit = ci.Index.create().parse(path, args=args)
    return unit, [f"{d.location.file}:{d.location.line}: {d.spelling}" for d in unit.diagnostics
                  if d.severity >= ci.Diagnostic.Error]


def scan(job):
    """One translation unit: (its statics holding callbacks, its errors). Each static is
    (file relative to root, line, qualified name, type as clang spells it)."""
    entry, root, pch, common = job
    path = os.path.join(entry.get("directory", ""), entry["file"])
    args = arguments(entry)
    try:
        unit, errors = None, ["no precompiled header"]
        if pch and language(args) == common:
            unit, errors = parse(path, ["-include-pch", pch] + args)
        if errors:  # the unit read whole, as its compiler reads it
            unit, errors = parse(path, args)
    except ci.TranslationUnitLoadError as error:
        return [], [f"{path}: clang cannot read it: {error}"]
    prefix = os.path.join(root, "")
    found = []

    def walk(cursor):
        for child in cursor.get_children():
            where = child.location.file
            if where is None or not where.name.startswith(prefix):
                continue
            if child.kind == K.VAR_DECL and has_static_storage(child) and holds_callback(child.type) \
                    and not fixed(child.type):
                first = child.canonical
                found.append((os.path.relpath(first.location.file.name, root), first.location.line,
                              qualified_name(first), child.type.get_canonical().spelling))
            walk(child)

    walk(unit.cursor)
    return found, errors


def units(database, root):
    """The compile database's entries for the layer folders' sources."""
    with open(database, encoding="utf-8") as source:
        entries = json.load(source)
    chosen = []
    for entry in entries:
        path = os.path.relpath(os.path.join(entry.get("directory", ""), entry["file"]), root)
        if path.split(os.sep)[0] in FOLDERS and path.endswith(".cpp"):
            chosen.append(entry)
    return chosen


def find(entries, root, jobs=None):
    """Every static callback the entries' translation units declare, once each, and the parse errors."""
    statics = {}
    errors = []
    with tempfile.TemporaryDirectory() as folder:
        pch, common = precompile(entries, folder) if len(entries) > 1 else (None, None)
        work = [(entry, root, pch, common) for entry in entries]
        if jobs == 1:
            results = list(map(scan, work))
        else:
            with ProcessPoolExecutor(max_workers=jobs or os.cpu_count()) as pool:
                results = list(pool.map(scan, work, chunksize=2))
    for found, failed in results:
        errors += failed
        for path, line, name, kind in found:
            statics.setdefault((path, name), (line, kind))
    return statics, errors


# The layers from the bottom up, as scripts/check-includes.sh orders them.
LAYERS = ["engine", "runtime", "game/foundation", "game/field", "game/play", "game/effects", "localisation", "ui",
          "mediation/engine", "mediation/formats", "analytics", "store", "progression", "tutorials", "devtools", "app"]


def library(path):
    """The deepest layer folder the path lies in."""
    return max((layer for layer in LAYERS if path.startswith(layer + "/")), key=len, default="")


def index_rows(text):
    """The rows of the section, (held in, static name) → (set through, filled by), and the first names
    of the rows under Interfaces and Records."""
    rows = {}
    ways = set()
    section = ""
    for line in text.splitlines():
        if line.startswith("## "):
            section = line.strip()
            continue
        if section == SECTION:
            match = re.match(r"^\| `([\w:~]+)` \| `([\w/.]+)` \| (?:`([\w:~]+)`|—) \| (\w+) \|$", line)
            if match:
                rows[(match.group(2), match.group(1))] = (match.group(3) or "", match.group(4))
        elif section in ("## Interfaces", "## Records"):
            match = re.match(r"^\| `([\w:]+)`", line)
            if match:
                ways.add(match.group(1))
    return rows, ways


def check_filler(held_in, name, through, filled_by, ways, sources):
    """A row's "Filled by" against the sources: who calls its setter."""
    parts = through.split("::")
    setter = parts[-1]
    stem = os.path.splitext(held_in)[0]
    # A class's static member is called through its class from outside; a free function by its name.
    owner = parts[-2] if len(parts) > 1 else ""
    member = owner and re.search(r"\b(?:class|struct)\s+" + re.escape(owner) + r"\b", sources.get(stem + ".h", ""))
    call = re.compile((r"\b" + re.escape(owner) + "::" if member else r"\b") + re.escape(setter) + r"\s*\(")
    callers = sorted(path for path, text in sources.items()
                     if os.path.splitext(path)[0] != stem and setter and call.search(text))
    where = f"docs/seams.md: the row of {name} ({held_in})"
    if filled_by == "across":
        return [] if through in ways else [f"{where} is filled across, but {through or 'its path'} has no row under "
                                           "Interfaces or Records"]
    if filled_by == "inside":
        others = [path for path in callers if library(path) != library(held_in)]
        return [f"{where} is filled inside {library(held_in)}, but {', '.join(others)} call {setter}"] if others else []
    if filled_by == "tests":
        return [f"{where} is filled by the tests only, but {', '.join(callers)} call {setter}"] if callers else []
    if filled_by == "posted":
        return []
    return [f"{where}: \"{filled_by}\" is not across, inside, posted or tests"]


def compare(statics, index, sources):
    """The faults: a header's static callback, a source's without its row, a row without its static, and
    a row whose "Filled by" the sources' callers of its setter contradict."""
    rows, ways = index
    faults = []
    for (path, name), (line, kind) in sorted(statics.items()):
        if path.endswith(".h"):
            faults.append(f"{path}:{line}: {name} ({kind}) is a callback held statically in a header: make "
                          "it a member of the object that arms it, or an event on the bus")
        elif (path, name) not in rows:
            faults.append(f"{path}:{line}: {name} ({kind}) is a callback held statically with no row under "
                          f"\"{SECTION[3:]}\" in docs/seams.md")
    for path, name in sorted(set(rows) - set(statics)):
        faults.append(f"docs/seams.md: the row of {name} ({path}) names no static callback the sources hold")
    for (path, name), (through, filled_by) in sorted(rows.items()):
        faults += check_filler(path, name, through, filled_by, ways, sources)
    return faults


def layer_sources(root):
    """Every .h and .cpp of the layer folders: path relative to root → text."""
    sources = {}
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as source:
                        sources[os.path.relpath(path, root)] = source.read()
    return sources


def main(argv):
    root = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    listing = "--list" in argv
    folders = [a for a in argv if not a.startswith("--")]
    build = os.path.join(root, folders[0] if folders else "build-test")
    database = os.path.join(build, "compile_commands.json")
    if not os.path.exists(database):
        print(f"check-callbacks.py: {database} is missing: configure the build first", file=sys.stderr)
        return 2
    entries = units(database, root)
    if not entries:
        print(f"check-callbacks.py: {database} has no source of the layer folders")
        return 1
    statics, errors = find(entries, root, int(os.environ.get("BUILD_JOBS", "0")) or None)
    for error in errors:
        print(f"clang: {error}")
    if listing:
        for (path, name), (line, kind) in sorted(statics.items()):
            print(f"{path}:{line}: {name}: {kind}")
        return 1 if errors else 0
    with open(os.path.join(root, "docs", "seams.md"), encoding="utf-8") as index:
        faults = compare(statics, index_rows(index.read()), layer_sources(root))
    for fault in faults:
        print(fault)
    return 1 if faults or errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
