#!/usr/bin/env python3
"""Writes the shipped level catalogues and their layout parts under data/.

    tools/generate_levels.py            rewrite the files
    tools/generate_levels.py --check    exit 1 when the files differ from what would be written

Every level comes from its own seeded generator, so the output is the same on every machine and a
change to one level leaves the others alone. Standard library only.

Files (JSON, read by the game's resource loader):
    OriginalLevels.json, CoinLevels.json        catalogues: every level without its cells
    OriginalLevel/level_k.json, CoinLevel/...   parts: the cells of levels 100k .. 100k + 99
A layout is dense (index = cell id = row * 11 + column); a cell is its `colors` word, 0 for empty.
Odd rows hold ten bubbles, so their column 10 stays empty.
"""

import argparse
import json
import math
import random
import sys
from pathlib import Path

SEED = 20240611
NORMAL_LEVELS = 120
COIN_LEVELS = 10
PART_SIZE = 100
ROW_SLOTS = 11
ALL_PROPS = 1 | 2 | 4 | 8  # Laser, Rocket, Bomb, Nectar

# The simple colours in the order levels introduce them. ORANGE (5) is marked disabled and stays out.
RED, YELLOW, BLUE, PINK, CYAN, GREEN = 1, 2, 3, 4, 6, 7
PALETTE = [RED, BLUE, YELLOW, GREEN, PINK, CYAN]

DATA = Path(__file__).resolve().parent.parent / "data"


def slots(row):
    return ROW_SLOTS - 1 if row % 2 else ROW_SLOTS


def neighbours(row, col):
    """The hexagonal neighbours; odd rows sit half a bubble to the right."""
    side = [(row, col - 1), (row, col + 1)]
    shift = [col, col + 1] if row % 2 else [col - 1, col]
    vertical = [(r, c) for r in (row - 1, row + 1) for c in shift]
    return [(r, c) for r, c in side + vertical if r >= 0 and 0 <= c < slots(r)]


def hanging(cells):
    """The cells joined to the ceiling row through other cells."""
    keep = {cell for cell in cells if cell[0] == 0}
    todo = list(keep)
    while todo:
        for near in neighbours(*todo.pop()):
            if near in cells and near not in keep:
                keep.add(near)
                todo.append(near)
    return keep


def shape(rng, kind, rows):
    cells = set()
    for row in range(rows):
        width = slots(row)
        for col in range(width):
            if kind == "full":
                take = True
            elif kind == "funnel":  # narrows towards the bottom
                inset = row * 4 // (rows + 1)
                take = inset <= col < width - inset
            elif kind == "hourglass":
                inset = min(row, rows - 1 - row) * 3 // max(1, rows // 2)
                take = inset <= col < width - inset
            elif kind == "pillars":
                take = row < 2 or (col // 2) % 2 == 0
            elif kind == "arches":
                take = row < 2 or row == rows - 1 or col % 4 in (0, 3)
            elif kind == "holes":
                take = row == 0 or rng.random() > 0.18
            else:
                raise ValueError(kind)
            if take:
                cells.add((row, col))
    return hanging(cells)


def colour(rng, cells, palette, cohesion):
    """Clusters: a cell takes a coloured neighbour's colour with probability `cohesion`."""
    colours = {}
    for cell in sorted(cells):
        known = [colours[n] for n in neighbours(*cell) if n in colours]
        if known and rng.random() < cohesion:
            colours[cell] = rng.choice(known)
        else:
            colours[cell] = rng.choice(palette)
    # Every colour of the palette is on the board, in a group of at least three.
    for _ in range(100):
        missing = [c for c in palette if sum(1 for v in colours.values() if v == c) < 3]
        if not missing:
            break
        start = rng.choice(sorted(cells))
        for cell in [start] + [n for n in neighbours(*start) if n in cells][:2]:
            colours[cell] = missing[0]
    return colours


def layout(colours, rows):
    cells = [0] * (rows * ROW_SLOTS)
    for (row, col), value in colours.items():
        cells[row * ROW_SLOTS + col] = value
    return cells


def round_up(value, step=50):
    return int(math.ceil(value / step) * step)


def stars(count, bullets):
    """Thresholds rise with the board: popping every bubble, then the bonus of bullets kept."""
    base = count * 10
    star1 = round_up(base)
    star2 = round_up(base * 1.5 + bullets * 40)
    star3 = round_up(base * 2.0 + bullets * 90)
    return star1, max(star2, star1 + 50), max(star3, star2 + 100)


def presets(rng, colours, rows):
    """The first bullets match colours near the bottom, so the opening shots can pop something."""
    bottom = [value for (row, _), value in sorted(colours.items()) if row >= rows - 2]
    return [rng.choice(bottom) for _ in range(3)]


def normal_level(index):
    rng = random.Random(SEED * 1009 + index)
    t = index / (NORMAL_LEVELS - 1)
    if index < 6:
        palette_size, rows, kind = (2 if index < 3 else 3), 3 + index // 2, "full"
    else:
        palette_size = min(6, 3 + index // 25 + (1 if rng.random() < 0.3 else 0))
        rows = min(13, 5 + round(t * 7) + rng.choice((-1, 0, 0, 1)))
        kind = rng.choice(("full", "funnel", "hourglass", "pillars", "arches", "holes"))
    difficult = index >= 15 and index % 10 == 9
    ex_hard = index >= 40 and index % 25 == 24 and not difficult
    palette = PALETTE[:palette_size]
    cells = shape(rng, kind, rows)
    colours = colour(rng, cells, palette, cohesion=0.78 - 0.3 * t)
    count = len(colours)
    ratio = 0.55 - 0.2 * t
    if difficult or ex_hard:
        ratio *= 0.9
    bullets = max(10, int(math.ceil(count * ratio)))
    return record(rng, colours, rows, bullets, props=0 if index < 3 else ALL_PROPS,
                  difficult=difficult, ex_hard=ex_hard)


def coin_level(index):
    rng = random.Random(SEED * 7919 + index)
    rows = 6 + index % 4
    palette = PALETTE[:3 + index % 3]
    cells = shape(rng, ("full", "funnel", "pillars", "holes")[index % 4], rows)
    colours = colour(rng, cells, palette, cohesion=0.7)
    bullets = max(12, int(math.ceil(len(colours) * 0.5)))
    return record(rng, colours, rows, bullets, props=ALL_PROPS, difficult=False, ex_hard=False)


def record(rng, colours, rows, bullets, props, difficult, ex_hard):
    star1, star2, star3 = stars(len(colours), bullets)
    level = {
        "levelMode": 0,
        "bulletCount": bullets,
        "star1": star1,
        "star2": star2,
        "star3": star3,
        "isDifficultLevel": difficult,
        "isExHardLevel": ex_hard,
        "propsMask": props,
        "bubbles": [],
        "bullets": presets(rng, colours, rows),
        "newBubble": 0,
    }
    return level, layout(colours, rows)


def catalogue_text(levels, description):
    head = {"script": "__LevelAssets", "version": {"version": 1, "description": description}}
    lines = [json.dumps(level, separators=(", ", ": "), ensure_ascii=False) for level in levels]
    return (json.dumps(head, ensure_ascii=False)[:-1] + ', "levels": [\n  ' + ",\n  ".join(lines) + "\n]}\n")


def part_text(layouts):
    entries = []
    for cells in layouts:
        rows = [", ".join(str(v) for v in cells[i:i + ROW_SLOTS]) for i in range(0, len(cells), ROW_SLOTS)]
        entries.append('{"bubbles": [\n    ' + ",\n    ".join(rows) + "\n  ]}")
    return '{"script": "__LevelPartAssets", "levels": [\n  ' + ",\n  ".join(entries) + "\n]}\n"


def outputs():
    files = {}
    for name, part_folder, count, make in (("OriginalLevels", "OriginalLevel", NORMAL_LEVELS, normal_level),
                                           ("CoinLevels", "CoinLevel", COIN_LEVELS, coin_level)):
        made = [make(i) for i in range(count)]
        description = f"{count} levels, generated by tools/generate_levels.py (seed {SEED})"
        files[f"{name}.json"] = catalogue_text([level for level, _ in made], description)
        for part in range(0, count, PART_SIZE):
            layouts = [cells for _, cells in made[part:part + PART_SIZE]]
            files[f"{part_folder}/level_{part // PART_SIZE}.json"] = part_text(layouts)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    parser.add_argument("--out", type=Path, default=DATA, help="the data folder (default: the repository's)")
    args = parser.parse_args()
    stale = []
    for relative, text in outputs().items():
        path = args.out / relative
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(relative)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/generate_levels.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
