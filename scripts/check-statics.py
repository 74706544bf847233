#!/usr/bin/env python3
"""Lists the mutable process-wide variables of the source folders and fails on a bare one.

A variable with static storage (namespace scope, a class's static member, a function's static) that
can change must be an engine::ProcessState (it registers its reset where it is made), a mutex, an
atomic, a thread_local, or be reset by a registration of its own file pair (the .h and .cpp of one
name): a class or namespace static is named by the reset a registration runs (its lambda, or a
function of the pair the reset calls, followed through the pair's functions); a function's static
sits in a function that registers a ResetOnce itself. Each declarator of a declaration is its own
static, and a reset covers what it assigns (or clears, moves from or hands out by address) as the
qualified entity it is: reading a static, or assigning another class's static of the same name,
covers nothing. Anything else is state a test (or a second boot in one process) inherits from the
one before. A pointer to const (`static const T* p`) is
mutable: the pointer changes.

  check-statics.py            names each bare one as file:line and exits 1 if there is any
  check-statics.py --all      lists every mutable static, each with where its reset is (a count)
  check-statics.py --prune    takes the moved ones off the list of those waiting
"""
import os
import re
import sys

FOLDERS = ["engine", "runtime", "game", "localisation", "ui", "mediation", "analytics", "store",
           "progression", "tutorials", "devtools", "app"]

# The few that stay bare, each with its reason.
ALLOWED = {
    # Registries of the objects alive: each removes itself in its destructor, so a reset would
    # leave it pointing nowhere; ids keep counting so no two objects of a process share one.
    "engine/scene/Object.cpp:registry": "the live objects",
    "engine/scene/Object.cpp:g_nextId": "ids unique in the process",
    "engine/scene/SceneObject.cpp:holders": "the live objects holding a tag",
    # Facts of the program's classes (a number for each class of component), never stale.
    "engine/scene/SceneObject.cpp:slots": "the classes of components",
    "engine/formats/Guid.cpp:generator": "ids unique in the process",
    "engine/core/Engine.cpp:g_current": "the live engine",
    "engine/core/Application.cpp:g_scopedDataDirs": "the live temporary data folders, each removes its own",
    "engine/core/Console.cpp:state": "the live sinks and handlers, each owner removes its own",
    "engine/sdl/GuiSdl.cpp:g_owner": "the live window's interface",
    "game/foundation/hub/ILoopManager.h:s_current": "the live loop manager",
    # Never destroyed: the live dispatchers leave it as they go, each round starts its count again.
    "game/field/rounds/RoundManager.cpp:instance": "the live dispatchers",
    "game/field/rounds/RoundManager.cpp:s_instance": "the live dispatchers",
    "game/field/bubbles/IHittable.h:live": "the live hittables",
    "game/field/rounds/RoundSingleDispatcher.cpp:list": "the live dispatchers",
    "mediation/formats/SimulatedAdViews.cpp:pages": "the live ad pages",
    "runtime/core/Hooks.cpp:sets": "the live seam sets",
    # The registry itself: what it holds are the resets.
    "engine/core/ResetRegistry.cpp:entries": "the resets",
    # Scratch space emptied at the start of every use: nothing is carried from one call to the next.
    "game/field/board/TableAlgorithm.cpp:stack": "scratch",
    "game/play/Install.cpp:discarded": "scratch",
    "engine/physics/Physics2D.cpp:entries": "scratch",
    "engine/physics/Physics2D.cpp:withBody": "scratch",
    "engine/physics/Physics2D.cpp:approaches": "scratch",
    "engine/physics/Physics2D.cpp:hits": "scratch, emptied by every cast",
    "ui/map/LevelOperators.cpp:random": "scratch, seeded on every use",
    "engine/ui/Gui.cpp:held": "scratch, the clipboard's text as last read",
    # The glyph ranges the font atlas was built from: the atlas outlives the interface's reset.
    "engine/ui/Gui.cpp:ranges": "the atlas's, kept for the process",
    # A cache of the layout files as parsed, checked against each file's time and size on every read.
    "engine/io/Layout.cpp:parsed": "a cache that follows its files",
    # Worker threads: their queue is the pool's own, behind its mutex, and empties as it runs.
    "engine/core/ThreadPool.cpp:pool": "worker threads",
    # The component kinds of the layout files, each library's install adds its own once a process.
    "engine/io/Layout.cpp:registry": "kinds added once a process",
    "devtools/overlay/DebugInjector.cpp:registry": "panel kinds added by static initialisers",
    # Hold no data: they forward to the files or to the current play's pools.
    "engine/io/Files.cpp:posix": "stateless",
    "game/effects/Install.cpp:pool": "stateless",
    "game/foundation/hub/Analytics.cpp:nothing": "stateless, the null catalogue",
    "mediation/formats/MediationAnalytics.cpp:handler": "stateless, forwards to the analytics",
    # The settings managers keep pointers into the loaded asset, so it lives for the process.
    "game/foundation/startup/LoadModules.cpp:loaded": "outlives its readers",
}

# The bare ones still waiting for their move, one path:name a line; the list only shrinks.
BACKLOG = "scripts/statics-to-move.txt"

# Types that are safe across tests or threads on their own.
SAFE_TYPES = re.compile(r"\b(ProcessState|ResetOnce|mutex|shared_mutex|recursive_mutex|timed_mutex|"
                        r"atomic|atomic_flag|atomic_bool|atomic_int|once_flag|condition_variable|"
                        r"condition_variable_any)\b")
# A layer's seam set (derives from hooks::SeamSet) clears itself through the reset registry.
SEAM_SET = re.compile(r"\b(?:struct|class)\s+(\w+)\s+(?:final\s*)?:\s*(?:public\s+)?hooks::SeamSet\b")
SEAM_SETS = set()
RESET_MARK = re.compile(r"\bResetOnce\b|\bResetRegistry::Add\b")
TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|&&|\|\||<<=|>>=|[<>=!+\-*/%&|^]=|\S")


def strip(text):
    """Comments, strings and preprocessor lines out; newlines kept so lines still count."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # a directive runs to the end of the line, continued by backslashes
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        m = re.match(r'R"([^(\s]*)\(', text[i:i + 20])
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + m.group(1) + '"'
            end = text.find(close, i + len(m.group(0)))
            end = n if end < 0 else end + len(close)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def tokens(text):
    result = []
    for number, line in enumerate(text.split("\n"), 1):
        for m in TOKEN.finditer(line):
            result.append((m.group(0), number))
    return result


class Scanner:
    def __init__(self, toks):
        self.toks = toks
        self.pos = 0
        # (line, name, kind, held, entity): held is None for a class or namespace static; for a
        # function's static, True when its function registers a ResetOnce, else the function's name
        # ("" unnamed); entity is the qualified name, `("game", "Door", "s_open")`
        self.found = []
        self.bodies = {}  # function name -> the names its bodies use
        self.assigned = {}  # function name -> [(its scope, a qualified name its bodies assign)]
        self.path = []  # the enclosing namespaces and classes (None for an anonymous one)
        self.context = [()] * len(toks)  # the scope each token is read in

    def here(self):
        return tuple(name for part in self.path for name in part)

    def scope(self, kind):
        """Reads the declarations of a namespace or class body up to its closing brace."""
        stmt = []
        while self.pos < len(self.toks):
            tok, line = self.toks[self.pos]
            self.context[self.pos] = self.here()
            self.pos += 1
            if tok == "}":
                return
            if tok == ";":
                self.declaration(stmt, kind)
                stmt = []
                continue
            if tok == ":" and kind == "class" and len(stmt) == 1 and stmt[0][0] in ("public", "private", "protected"):
                stmt = []
                continue
            if tok == "{":
                words = [t for t, _ in stmt]
                open_parens = words.count("(") - words.count(")")
                what = "init" if open_parens > 0 else self.opening(stmt)
                if what == "namespace":
                    self.path.append(namespace_name(stmt))
                    self.scope("namespace")
                    self.path.pop()
                    stmt = []
                elif what == "class":
                    self.path.append(class_name(stmt))
                    self.scope("class")
                    self.path.pop()
                    stmt.append(("{}", line))
                elif what == "function":
                    self.body(function_name(stmt), self.here() + function_scope(stmt))
                    stmt = []
                else:  # an initialiser or an enumeration
                    self.skip()
                    stmt.append(("{}", line))
                continue
            stmt.append((tok, line))

    def opening(self, stmt):
        words = [t for t, _ in drop_attributes(drop_template(stmt))]
        if not words or words[0] in ("namespace", "extern") or words[:2] == ["inline", "namespace"]:
            return "namespace"
        if "enum" in words:
            return "enum"
        if "operator" in words:
            return "function"
        outer = outside_angles(words)
        if "=" in top_level(words):
            return "init"
        if any(w in ("class", "struct", "union") for w in outer) and "(" not in outer:
            return "class"
        if "(" not in outer:
            return "init"
        after = outer[outer.index("("):]
        if ":" in after and outer[-1] not in (")", "{}", "const", "noexcept", "override", "final"):
            return "init"  # a constructor's member initialiser `: m{...}`
        return "function"

    def skip(self):
        depth = 1
        while self.pos < len(self.toks) and depth:
            tok = self.toks[self.pos][0]
            self.context[self.pos] = self.here()
            depth += tok == "{"
            depth -= tok == "}"
            self.pos += 1

    def body(self, name, where):
        """A function body: its `static` locals, whether it registers a reset, the names it uses and
        the qualified names it assigns, looked up from `where` (its namespaces and class)."""
        depth = 1
        prev = "{"
        start = self.pos
        first = len(self.found)
        while self.pos < len(self.toks) and depth:
            tok, line = self.toks[self.pos]
            self.context[self.pos] = where
            self.pos += 1
            if tok == "{":
                depth += 1
            elif tok == "}":
                depth -= 1
            elif tok in ("static", "thread_local") and prev in (";", "{", "}", ")", ":", "else"):
                stmt = [(tok, line)]
                inner = 0
                while self.pos < len(self.toks):
                    t, l = self.toks[self.pos]
                    self.pos += 1
                    if t == "{":
                        inner += 1
                    elif t == "}":
                        inner -= 1
                    elif t == ";" and inner == 0:
                        break
                    self.context[self.pos - 1] = where
                    if inner == 0 or (t == "{" and inner == 1):
                        stmt.append(("{}" if t == "{" else t, l))
                self.declaration(stmt, "function")
                tok = ";"
            prev = tok
        words = [t for t, _ in self.toks[start:self.pos]]
        # a local is reset when its function registers a ResetOnce, or by a reset that calls it
        held = True if "ResetOnce" in words else name or ""
        self.found[first:] = [(line, static, kind, held, entity)
                              for line, static, kind, _, entity in self.found[first:]]
        if name:
            self.bodies.setdefault(name, set()).update(w for w in words if IDENTIFIER.match(w))
            self.assigned.setdefault(name, []).extend((where, ref) for ref in assignments(words))

    def declaration(self, stmt, kind):
        toks = [(t, l) for t, l in drop_template(stmt) if t != "}"]
        toks = drop_attributes(toks)
        if not toks:
            return
        words = [t for t, _ in toks]
        if "{}" in words and any(w in ("class", "struct", "union", "enum") for w in words[:words.index("{}")]):
            # a type's definition; what follows its body declares a variable of it
            last = len(words) - 1 - words[::-1].index("{}")
            if last == len(words) - 1:
                return
            static = [t for t in toks[:words.index("{}")] if t[0] in ("static", "thread_local", "inline")]
            toks = static + [("struct", toks[last][1])] + toks[last + 1:]
            words = [t for t, _ in toks]
        if words[0] in ("using", "typedef", "friend", "static_assert", "namespace", "extern", "return",
                        "template", "enum", "concept", "export", "module", "import"):
            return
        # `static int a = 0, *b;`: each declarator with the type the first one spells
        chunks = declarators(toks)
        self.declarator(chunks[0], kind)
        prefix = type_prefix(chunks[0])
        for chunk in chunks[1:]:
            if chunk:
                self.declarator(prefix + chunk, kind)

    def declarator(self, toks, kind):
        # the part before the initialiser
        head = []
        depth = 0
        for t, l in toks:
            if t in ("(", "["):
                depth += 1
            elif t in (")", "]"):
                depth -= 1
            if depth == 0 and t in ("=", "{}"):
                break
            head.append((t, l))
        hw = [t for t, _ in head]
        flat = top_level(hw)
        is_static = "static" in flat
        if kind == "class" and not is_static:
            return
        if kind == "function" and not is_static and "thread_local" not in flat:
            return
        if "operator" in hw:
            return
        outer = outside_angles(hw)
        if kind == "function" and "(" in outer and len(head) < len(toks) and toks[len(head)][0] == "{}":
            return  # a local class's static member function
        if "(" in outer:
            i = outer.index("(")
            pointer = i + 1 < len(outer) and outer[i + 1] in ("*", "&", "&&")
            if kind != "function" and not pointer:
                return  # a function
        if hw[0] in ("class", "struct", "union") and len(flat) <= 2:
            return  # a forward declaration
        if "constexpr" in flat or ("const" in flat and not pointer_to_const(flat)):
            return
        if "&" in flat or "&&" in flat:
            return  # a reference names state held elsewhere
        if SAFE_TYPES.search(" ".join(hw)) or "thread_local" in flat or SEAM_SETS.intersection(hw):
            return  # a thread's own state is its thread's to keep; the registry runs on the main thread
        names = [t for t in flat if re.match(r"[A-Za-z_]\w*$", t) and t not in KEYWORDS]
        if not names:
            return
        name = names[-1]
        if len([t for t in flat if t not in SPECIFIERS and t not in ("*", "::")]) < 2:
            return  # a lone name: an expression, not a declaration
        entity = None if kind == "function" else self.here() + qualifier(flat, name) + (name,)
        self.found.append((head[0][1], name, kind, None, entity))


IDENTIFIER = re.compile(r"[A-Za-z_]\w*$")
# What a reset does to a static besides assigning it: `x.clear()`, `x->reset()`, `x.Reset()`.
MUTATORS = {"clear", "reset", "assign", "store", "swap", "fill"}


def declarators(toks):
    """The declaration's declarators: split at the commas outside brackets and template arguments."""
    chunks = [[]]
    depth = angle = 0
    for i, (t, l) in enumerate(toks):
        if t in ("(", "["):
            depth += 1
        elif t in (")", "]"):
            depth -= 1
        elif t == "<" and not (i + 1 < len(toks) and toks[i + 1][0] == "<") and not (i and toks[i - 1][0] == "<"):
            angle += 1
        elif t == ">" and angle:
            angle -= 1
        elif t == "," and depth == 0 and angle == 0:
            chunks.append([])
            continue
        chunks[-1].append((t, l))
    return chunks


def type_prefix(toks):
    """The type a first declarator spells, without its name and its own `*`, `&` or `* const`."""
    head = []
    depth = 0
    for t, l in toks:
        depth += t in ("(", "[")
        depth -= t in (")", "]")
        if depth == 0 and t in ("=", "{}"):
            break
        head.append((t, l))
    words = [t for t, _ in head]
    names = [i for i, w in enumerate(words) if IDENTIFIER.match(w) and w not in KEYWORDS]
    if not names:
        return []
    cut = names[-1]
    while cut > 0 and words[cut - 1] == "::":  # `Door::s_count`: the qualifier is the declarator's
        cut -= 2
    while cut > 0 and (words[cut - 1] in ("*", "&", "&&") or (words[cut - 1] == "const" and "*" in words[:cut - 1])):
        cut -= 1
    return head[:cut]


def qualifier(flat, name):
    """The classes or namespaces a declarator names before its name: `int Door::s_count` → (Door,)."""
    at = len(flat) - 1 - flat[::-1].index(name)
    names = []
    while at >= 2 and flat[at - 1] == "::" and IDENTIFIER.match(flat[at - 2]):
        names.insert(0, flat[at - 2])
        at -= 2
    return tuple(names)


def namespace_name(stmt):
    words = [t for t, _ in stmt]
    if "namespace" not in words:
        return ()  # extern "C" and the like
    return tuple(w for w in words[words.index("namespace") + 1:] if IDENTIFIER.match(w) and w != "inline")


def class_name(stmt):
    words = [t for t, _ in drop_attributes(drop_template(stmt))]
    for i, w in enumerate(words):
        if w in ("class", "struct", "union"):
            rest = [x for x in words[i + 1:] if x not in ("alignas",)]
            return (rest[0],) if rest and IDENTIFIER.match(rest[0]) and rest[0] != "final" else ()
    return ()


def function_scope(stmt):
    """The classes a function definition's name is qualified by: `void Door::Reset()` → (Door,)."""
    words = outside_angles([t for t, _ in drop_attributes(drop_template(stmt))])
    if "(" not in words:
        return ()
    before = words[:words.index("(")]
    names = []
    at = len(before) - 1
    while at >= 2 and before[at - 1] == "::" and IDENTIFIER.match(before[at - 2]):
        names.insert(0, before[at - 2])
        at -= 2
    return tuple(names)


def assignments(words):
    """The qualified names the words assign: `x = `, `A::x = `, `*x = `, `x.member = `, `x.clear()`,
    `std::exchange(x, ...)`, `std::move(x)`, `{&x, &y}`; a name only read is not among them."""
    refs = []
    i, n = 0, len(words)
    while i < n:
        w = words[i]
        if not IDENTIFIER.match(w) or w in KEYWORDS or (i and words[i - 1] in (".", "->", "::")):
            i += 1
            continue
        chain = [w]
        j = i + 1
        while j + 1 < n and words[j] == "::" and IDENTIFIER.match(words[j + 1]):
            chain.append(words[j + 1])
            j += 2
        k = j
        while k + 1 < n and words[k] in (".", "->") and IDENTIFIER.match(words[k + 1]):
            k += 2
        assigned = k < n and words[k] == "="
        assigned |= k > j and words[k - 1].lower() in MUTATORS and k < n and words[k] == "("
        # emptied by a move or an exchange, or handed out by its address to be assigned
        assigned |= i >= 2 and words[i - 1] == "(" and words[i - 2] in ("exchange", "swap", "move")
        assigned |= i >= 2 and words[i - 1] == "&" and words[i - 2] in ("(", ",", "{", "=", "return")
        if assigned:
            refs.append(tuple(chain))
        i = j
    return refs


def resolve(where, ref, known):
    """The entity a name used in scope `where` is, looked up from the innermost scope out."""
    for depth in range(len(where), -1, -1):
        if where[:depth] + ref in known:
            return where[:depth] + ref
    return None


def pointer_to_const(flat):
    """`const T* p`: the const is the pointee's, the pointer itself can change."""
    last_const = len(flat) - 1 - flat[::-1].index("const")
    return "*" in flat[last_const:]


def function_name(stmt):
    """The name a function definition's head declares: the word before its parameter list."""
    words = outside_angles([t for t, _ in drop_attributes(drop_template(stmt))])
    if "(" not in words:
        return None
    before = words[:words.index("(")]
    return before[-1] if before and IDENTIFIER.match(before[-1]) else None


def registrations(toks, context=None):
    """The names each reset registration of a token list uses: `ResetOnce name{"...", reset}`,
    `ResetOnce name("...", reset)` and `ResetRegistry::Add("...", reset)`; with the scanner's
    context, also what each assigns, as (its scope, the qualified name)."""
    used = set()
    assigned = []
    words = [t for t, _ in toks]
    for i, word in enumerate(words):
        if word == "ResetOnce" and i + 2 < len(words) and IDENTIFIER.match(words[i + 1]) \
                and words[i + 2] in ("{", "("):
            opening = i + 2
        elif word == "Add" and i >= 2 and words[i - 1] == "::" and words[i - 2] == "ResetRegistry" \
                and i + 1 < len(words) and words[i + 1] == "(":
            opening = i + 1
        else:
            continue
        depth = 0
        end = opening
        for end, w in enumerate(words[opening:], opening):
            depth += w in ("(", "{", "[")
            depth -= w in (")", "}", "]")
            if depth == 0:
                break
            if IDENTIFIER.match(w):
                used.add(w)
        where = context[opening] if context else ()
        assigned += [(where, ref) for ref in assignments(words[opening:end])]
    return used, assigned


def reached(used, bodies):
    """The names a reset reaches: its own, and those of the pair's functions it calls, and so on."""
    seen = set(used)
    todo = [n for n in used if n in bodies]
    while todo:
        for name in bodies[todo.pop()]:
            if name not in seen:
                seen.add(name)
                if name in bodies:
                    todo.append(name)
    return seen


KEYWORDS = {"static", "inline", "thread_local", "mutable", "volatile", "unsigned", "signed", "long", "short",
            "int", "char", "bool", "float", "double", "auto", "void", "constinit", "struct", "class", "typename",
            "std", "size_t"}


SPECIFIERS = {"static", "inline", "thread_local", "mutable", "volatile", "constinit"}


def outside_angles(words):
    out = []
    angle = 0
    for w in words:
        if w == "<":
            angle += 1
        elif w == ">" and angle:
            angle -= 1
        elif angle == 0:
            out.append(w)
    return out


def top_level(words):
    """The words outside template arguments and brackets."""
    out = []
    angle = paren = 0
    for w in words:
        if w == "<":
            angle += 1
        elif w == ">" and angle:
            angle -= 1
        elif w in ("(", "["):
            paren += 1
        elif w in (")", "]"):
            paren -= 1
        elif angle == 0 and paren == 0:
            out.append(w)
    return out


def drop_template(stmt):
    toks = list(stmt)
    while toks and toks[0][0] == "template" and len(toks) > 1 and toks[1][0] == "<":
        depth = 0
        for i, (t, _) in enumerate(toks[1:], 1):
            depth += t == "<"
            depth -= t == ">"
            if depth == 0:
                toks = toks[i + 1:]
                break
        else:
            return []
    return toks


def drop_attributes(toks):
    out = []
    i = 0
    while i < len(toks):
        if toks[i][0] == "[" and i + 1 < len(toks) and toks[i + 1][0] == "[":
            j = i
            while j < len(toks) and not (toks[j][0] == "]" and j + 1 < len(toks) and toks[j + 1][0] == "]"):
                j += 1
            i = j + 2
            continue
        out.append(toks[i])
        i += 1
    return out


def scan(path):
    """The file's mutable statics, its functions' bodies, and the names its registrations use."""
    with open(path, encoding="utf-8") as source:
        text = source.read()
    toks = tokens(strip(text))
    scanner = Scanner(toks)
    while scanner.pos < len(scanner.toks):
        scanner.scope("namespace")
    used, assigned = registrations(toks, scanner.context)
    return scanner.found, scanner.bodies, scanner.assigned, used, assigned


def judge(files):
    """Each file's statics as (line, name, kind, reset). A class or namespace static is reset when a
    registration of the file's pair assigns it, itself or through the pair's functions it calls, as
    the qualified entity it is (a static of another class or namespace with its name is not it); a
    function's static when its function registers a reset or a registration reaches the function."""
    scanned = {path: scan(path) for path in files}
    pairs = {}
    for path, (found, bodies, assigned, used, registered) in scanned.items():
        pair = pairs.setdefault(os.path.splitext(path)[0], ({}, {}, set(), [], set()))
        for name, names in bodies.items():
            pair[0].setdefault(name, set()).update(names)
        for name, refs in assigned.items():
            pair[1].setdefault(name, []).extend(refs)
        pair[2].update(used)
        pair[3].extend(registered)
        pair[4].update(entity for *_, entity in found if entity)
    reach = {}
    for stem, (bodies, assigned, used, registered, known) in pairs.items():
        names = reached(used, bodies)
        refs = list(registered) + [ref for name in names for ref in assigned.get(name, [])]
        reach[stem] = (names, {resolve(where, ref, known) for where, ref in refs} - {None})
    judged = {}
    for path, (found, *_) in scanned.items():
        names, entities = reach[os.path.splitext(path)[0]]
        judged[path] = [(line, name, kind, held is True or (entity in entities if held is None else held in names))
                        for line, name, kind, held, entity in found]
    return judged


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    os.chdir(root)
    files = []
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(folder):
            files += [os.path.join(dirpath, n) for n in names if n.endswith((".h", ".cpp"))]
    files.sort()
    for path in files:
        with open(path, encoding="utf-8") as source:
            SEAM_SETS.update(SEAM_SET.findall(source.read()))
    found = judge(files)
    listing = "--all" in sys.argv[1:]
    with open(BACKLOG, encoding="utf-8") as backlog:
        waiting = {line.strip() for line in backlog if line.strip() and not line.startswith("#")}
    bare = 0
    total = 0
    seen = set()
    for path in files:
        for line, name, kind, covered in found[path]:
            total += 1
            key = f"{path}:{name}"
            seen.add(key)
            if listing:
                notes = [kind] + (["reset by its registration"] if covered else []) + (["allowed"] if key in ALLOWED else []) \
                    + (["to move"] if key in waiting else [])
                print(f"{path}:{line}: {name} ({', '.join(notes)})")
            elif not covered and key not in ALLOWED and key not in waiting:
                print(f"{path}:{line}: '{name}' is mutable process state without a reset: hold it in an "
                      "engine::ProcessState (or a mutex or an atomic)")
                bare += 1
    if "--prune" in sys.argv[1:]:
        with open(BACKLOG, encoding="utf-8") as backlog:
            kept = [line for line in backlog if line.startswith("#") or line.strip() in seen]
        with open(BACKLOG, "w", encoding="utf-8") as backlog:
            backlog.writelines(kept)
        waiting &= seen
    for key in sorted(waiting - seen):
        if not listing:
            print(f"{BACKLOG}: {key} is gone: take it off the list")
            bare += 1
    if listing:
        print(f"{total} mutable statics")
    return 1 if bare else 0


if __name__ == "__main__":
    sys.exit(main())
