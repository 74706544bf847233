#!/usr/bin/env python3
"""Writes the shipped level catalogues and their layout parts under data/.

    tools/generate_levels.py            rewrite the files, naming the levels whose play changed
    tools/generate_levels.py --check    exit 1 when the files differ from what would be written
    tools/generate_levels.py --placed FILE    write what it places (its lists below) as JSON, for the tests

Every level comes from its own seeded generator, so the output is the same on every machine and a
change to one level leaves the others alone. Standard library only.

Files (JSON, read by the game's resource loader):
    OriginalLevels.json, CoinLevels.json        catalogues: every level without its cells
    OriginalLevel/level_k.json, CoinLevel/...   parts: the cells of levels 100k .. 100k + 99
    asset_GameSettings.json                     only its pieces "abilityEvaluation10Settings" and
                                                "ddaConfig10Settings", made from the levels' bullet
                                                counts (the rest of the asset is written by hand,
                                                but for "taskConfigSettings": tools/generate_tasks.py)
A layout is dense (index = cell id = row * 11 + column); a cell is its `colors` word, 0 for empty,
or, when it carries attachments or flags, its five-integer record [colors, exColor, attachments,
decorators, flags]. Odd rows hold ten bubbles, so their column 10 stays empty.

Kinds come in at their debut level (data/debut.json), marked as the level's `newBubble`, and mix
into later levels, more of them as the levels go on. Only kinds whose behaviour the game has are
placed (PLACED_KINDS, PLACED_ATTACHMENTS, PLACED_DECORATORS). Bullet counts come from the tuning table
(data/LevelTuning.json, written by the level tuner from simulated plays) when it lists the level.
"""

import argparse
import json
import math
import random
import sys
from pathlib import Path

SEED = 20240611
NORMAL_LEVELS = 240
COIN_LEVELS = 25
COIN_LEVEL_START = 1000000  # coin level numbers; the tuning table lists them 1-based too
PART_SIZE = 100
ROW_SLOTS = 11
ALL_PROPS = 1 | 2 | 4 | 8  # Laser, Rocket, Bomb, Nectar

# The simple colours. ORANGE (5) is marked disabled and stays out.
RED, YELLOW, BLUE, PINK, CYAN, GREEN = 1, 2, 3, 4, 6, 7
PLAIN = [RED, YELLOW, BLUE, GREEN, PINK, CYAN]

# Kinds placed in levels: those the game gives a behaviour. Special kinds of later features join
# this list with their behaviour.
PAINT, STONE, BOOM, TREASURE, RANDOM, HLASER, CHINAWARE, RIPPLE = 8, 9, 10, 11, 12, 13, 14, 15
FREEZING, SWITCH_ARROW, TIMEBOMB, SOIL_BLOCK, ICE_BALL = 18, 19, 22, 24, 25
STATIC_ELECTRICITY, BOUND_CHARGE, HORIZONTAL_WIND, AIR, DIRECTION_ARROW = 26, 28, 100, 110, 111
HURRICANE, CLOUD, MUD_BOTTLE, FURNACE, TORNADO, SILO, DOLPHIN = 20, 29, 101, 102, 103, 104, 109
PLACED_KINDS = [PAINT, STONE, BOOM, TREASURE, RANDOM, HLASER, CHINAWARE, RIPPLE, FREEZING, SWITCH_ARROW,
                TIMEBOMB, SOIL_BLOCK, ICE_BALL, STATIC_ELECTRICITY, BOUND_CHARGE, HORIZONTAL_WIND, AIR,
                DIRECTION_ARROW, HURRICANE, CLOUD, MUD_BOTTLE, FURNACE, TORNADO, SILO, DOLPHIN]
QUICK_SAND, BULLET_NUM, GOLD_NUM = 16, 30, 31
PLACED_KINDS += [QUICK_SAND, BULLET_NUM, GOLD_NUM]
# Kinds the shipped debut table does not list: they come in after its last debut.
EXTRA_DEBUTS = {DOLPHIN: 215, BULLET_NUM: 220, GOLD_NUM: 225}
# The coin levels' big coin: a main bubble ringed by its edge bubbles.
BIG_COIN_MAIN, BIG_COIN_EDGE = 50, 51
# The strikes that pick their own targets, and the held and flying skills.
THREE_SHOOTS, ROUND_WIND, JUMPBOMB, LIGHTING_CHAIN = 17, 21, 23, 27
PLACED_KINDS += [LIGHTING_CHAIN, THREE_SHOOTS, ROUND_WIND, JUMPBOMB]
ARROWS = (SWITCH_ARROW, DIRECTION_ARROW)
# Kinds that burst with the shot next to them or help it: a level may hold more of them.
HELPERS = (BOOM, HLASER, RIPPLE, FREEZING, SWITCH_ARROW, TIMEBOMB, STATIC_ELECTRICITY, HORIZONTAL_WIND,
           DIRECTION_ARROW, AIR)
ICE, SNOW, NEST, MUD, TREE_HOLE, CANARY, METAL, VINE, MEMBRANE = 1, 8, 16, 64, 256, 512, 1024, 4096, 8192
PLACED_ATTACHMENTS = [ICE, SNOW, NEST, MUD, TREE_HOLE, CANARY, METAL, VINE, MEMBRANE]
MESH, BURNING_METEOR = 2, 32
PLACED_ATTACHMENTS += [MESH, BURNING_METEOR]
CLOCKWISE = 4
CLOUD_STATE = 16  # the cloud starts covering its bird
ARROW_SHIFT = 7
# newBubble of an attachment's debut: 1000 + its value.
ATTACHMENT_BADGE = 1000
# Decorators, carried by plain bubbles. The debut table gives them no level (the game does not read
# its decorator columns), so their debuts are set here; newBubble 1000 is the fire-power decorator.
FIRE_POWER = 2
PLACED_DECORATORS = [FIRE_POWER]
DECORATOR_DEBUTS = {FIRE_POWER: 230}
DECORATOR_BADGES = {FIRE_POWER: 1000}

DATA = Path(__file__).resolve().parent.parent / "data"


def debuts():
    """Kind -> 1-based debut level, for colours and attachments, from the shipped debut table."""
    table = json.loads((DATA / "debut.json").read_text(encoding="utf-8"))
    colours = {}
    for value, level in zip(table["colorValue"], table["colorLevel"]):
        colours.setdefault(value, level)
    attachments = {}
    for value, level in zip(table["attachValue"], table["attachLevel"]):
        attachments.setdefault(value, level)
    for value, level in EXTRA_DEBUTS.items():
        colours.setdefault(value, level)
    return colours, attachments


COLOUR_DEBUTS, ATTACHMENT_DEBUTS = debuts()


def tuning():
    """Level number (1-based) -> its entry of the tuner's table (bullet count, star thresholds)."""
    path = DATA / "LevelTuning.json"
    if not path.exists():
        return {}
    table = json.loads(path.read_text(encoding="utf-8"))
    return {entry["level"]: entry for entry in table.get("levels", [])}


TUNED = tuning()


def tuned(level, key, default):
    return TUNED.get(level, {}).get(key, default)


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
                inset = min(row, rows - 1 - row) * 2 // max(1, rows // 2)
                take = inset <= col < width - inset
            elif kind == "pillars":  # thick columns under a deep ceiling band
                take = row < 3 or col % 4 != 3
            elif kind == "arches":
                take = row < 3 or row >= rows - 2 or col % 4 != 1
            elif kind == "holes":
                take = row == 0 or rng.random() > 0.18
            elif kind == "diamond":  # widest across the middle row, under a full ceiling band
                inset = abs(row - rows // 2) * 3 // max(1, rows // 2)
                take = row < 2 or inset <= col < width - inset
            elif kind == "wedge":  # widens towards the bottom
                inset = (rows - 1 - row) * 3 // (rows + 1)
                take = row < 2 or inset <= col < width - inset
            elif kind == "frame":  # a thick ring round an empty middle
                take = row < 3 or row >= rows - 3 or col < 3 or col >= width - 3
            elif kind == "zigzag":  # diagonal bands
                take = row < 4 or ((col + row) // 2) % 4 != 3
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


def layout(rng, colours, rows, specials, attached, decorated):
    """Cells as written: a plain word, or the five-integer record when the cell carries attachments,
    decorators or flags. Specials take the cell in place of its colour."""
    cells = [0] * (rows * ROW_SLOTS)
    for cell, value in colours.items():
        row, col = cell
        kind = specials.get(cell, value)
        flags = 0
        if kind in ARROWS:
            flags = rng.randrange(4) << ARROW_SHIFT
            if kind == SWITCH_ARROW and rng.random() < 0.5:
                flags |= CLOCKWISE
        elif kind in (HURRICANE, ROUND_WIND) and rng.random() < 0.5:
            flags = CLOCKWISE
        elif kind == CLOUD and rng.random() < 0.5:
            flags = CLOUD_STATE
        bits = attached.get(cell, 0) if kind in PLAIN else 0
        decorators = decorated.get(cell, 0) if kind in PLAIN else 0
        cells[row * ROW_SLOTS + col] = [kind, 0, bits, decorators, flags] if bits or decorators or flags else kind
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


def presets(rng, colours, rows, specials):
    """The first bullets match plain colours near the bottom, so the opening shots can pop something."""
    plain = {cell: value for cell, value in colours.items() if cell not in specials}
    bottom = [value for (row, _), value in sorted(plain.items()) if row >= rows - 2] or sorted(plain.values())
    return [rng.choice(bottom) for _ in range(3)]


def available(debut_table, placed, level):
    return [kind for kind in placed if debut_table.get(kind, 0) and debut_table[kind] <= level]


def palette_for(rng, level, index):
    """The plain colours of a level: only those that have made their debut, the newest among them."""
    ready = [c for c in PLAIN if COLOUR_DEBUTS.get(c, 1) <= level]
    if index < 6:
        size = 2 if index < 3 else 3
    else:
        size = min(len(ready), 3 + index // 40 + (1 if rng.random() < 0.3 else 0))
    newest = [c for c in ready if COLOUR_DEBUTS.get(c, 1) == level]
    others = [c for c in ready if c not in newest]
    return (newest + others)[:max(size, len(newest))] if newest else ready[:size]


def sprinkle(rng, colours, level, t):
    """Special kinds and attachments: the one that debuts here, then earlier ones mixed in, more
    and more varied as the levels go on. Returns (specials: cell -> kind, attachments: cell -> bits,
    decorators: cell -> bits, newBubble)."""
    cells = sorted(colours)
    kinds = available(COLOUR_DEBUTS, PLACED_KINDS, level)
    new_kind = [k for k in kinds if COLOUR_DEBUTS[k] == level]
    attachments = available(ATTACHMENT_DEBUTS, PLACED_ATTACHMENTS, level)
    new_attachment = [a for a in attachments if ATTACHMENT_DEBUTS[a] == level]
    new_colour = [c for c in PLAIN if level > 1 and COLOUR_DEBUTS.get(c) == level]
    decorators = available(DECORATOR_DEBUTS, PLACED_DECORATORS, level)
    new_decorator = [d for d in decorators if DECORATOR_DEBUTS[d] == level]
    badge = (new_kind or new_colour or [ATTACHMENT_BADGE + a for a in new_attachment]
             or [DECORATOR_BADGES[d] for d in new_decorator] or [0])[0]
    specials, attached, decorated = {}, {}, {}
    free = [c for c in cells]
    rng.shuffle(free)

    def take():
        return free.pop() if free else None

    # The debut: a few of the new kind, where the player meets them.
    for kind in new_kind:
        for _ in range(3):
            cell = take()
            if cell is not None:
                specials[cell] = kind
    for bits in new_attachment:
        for _ in range(4):
            cell = take()
            if cell is not None:
                attached[cell] = bits
    # Earlier kinds mixed in: a choice of them, more per level as the levels go on.
    earlier = [k for k in kinds if k not in new_kind]
    if earlier:
        variety = min(len(earlier), 1 + int(t * 4))
        for kind in rng.sample(earlier, variety):
            for _ in range(rng.randint(1, 2 + int(t * 2))):
                cell = take()
                if cell is not None:
                    specials[cell] = kind
    earlier_attachments = [a for a in attachments if a not in new_attachment]
    if earlier_attachments:
        variety = min(len(earlier_attachments), int(t * 3) + (1 if rng.random() < 0.5 else 0))
        for bits in rng.sample(earlier_attachments, variety):
            for _ in range(rng.randint(1, 2 + int(t * 3))):
                cell = take()
                if cell is not None:
                    attached[cell] = bits
    # Decorators go on plain bubbles: a few at the debut, one or two in the levels after it. No
    # draw is made before the debut, so the earlier levels stay as they were.
    for bits in decorators:
        plain = [cell for cell in free if cell not in specials and cell not in attached]
        for cell in plain[:3 if bits in new_decorator else rng.randint(1, 2)]:
            decorated[cell] = bits
    return specials, attached, decorated, badge


def tutorial_level(index):
    """The short boards the first guides were made on, as they have always been."""
    rng = random.Random(SEED * 1009 + index)
    level = index + 1
    t = index / (NORMAL_LEVELS - 1)
    if index < 6:
        rows, kind = 3 + index // 2, "full"
    else:
        rows = min(13, 5 + round(t * 7) + rng.choice((-1, 0, 0, 1)))
        kind = rng.choice(("full", "funnel", "hourglass", "pillars", "arches", "holes"))
    difficult = index >= 15 and index % 10 == 9
    ex_hard = index >= 40 and index % 25 == 24 and not difficult
    palette = palette_for(rng, level, index)
    cells = shape(rng, kind, rows)
    colours = colour(rng, cells, palette, cohesion=0.78 - 0.25 * t)
    specials, attached, decorated, badge = sprinkle(rng, colours, level, t)
    count = len(colours)
    ratio = 0.55 - 0.2 * t
    if difficult or ex_hard:
        ratio *= 0.9
    bullets = tuned(level, "bulletCount", max(10, int(math.ceil(count * ratio))))
    return record(rng, colours, rows, bullets, props=0 if index < 3 else ALL_PROPS,
                  difficult=difficult, ex_hard=ex_hard, specials=specials, attached=attached, decorated=decorated,
                  badge=badge, number=level)


# Levels whose guides need their short board: the gesture guides and the bullet swap (indices 0-2),
# the bomb charged by falls (3), the rocket charged by a streak (10), the nectar (13) and the laser (18).
TUTORIAL_LEVELS = (0, 1, 2, 3, 10, 13, 18)
# One level in five collects gems from the first gem level on, where the treasure spotlight shows the goal.
FIRST_GEM_LEVEL = 7
GEM_EVERY = 5
TREASURE = 1  # the gem a plain bubble carries (a decorator bit)
SHAPES = ("full", "funnel", "hourglass", "pillars", "arches", "holes", "diamond", "wedge", "frame", "zigzag")


def difficult_level(index):
    """One level in ten, from index 19 on, is marked hard; every fifth of those extra-hard."""
    return index >= 15 and index % 10 == 9


def ex_hard_level(index):
    return difficult_level(index) and index % 50 == 49


def gem_level(index):
    return index >= FIRST_GEM_LEVEL and (index - FIRST_GEM_LEVEL) % GEM_EVERY == 0 and index not in TUTORIAL_LEVELS


def gems(rng, colours, rows, specials, attached, count):
    """Cells of plain bubbles that carry a gem, spread over the upper third of the board below its top row,
    so that the goal is reached about as late as a clear board."""
    plain = [cell for cell in sorted(colours)
             if cell not in specials and cell not in attached and 1 <= cell[0] <= max(2, rows // 3)]
    rng.shuffle(plain)
    return plain[:count]


def normal_level(index):
    if index in TUTORIAL_LEVELS:
        return tutorial_level(index)
    rng = random.Random(SEED * 1013 + index)
    level = index + 1
    t = index / (NORMAL_LEVELS - 1)
    # From 9 rows on the first boards to 13-14 by level 50, where they stay.
    rows = max(6, min(14 if index >= 20 else 9, round(min(13.5, 9.5 + index / 12)) + rng.choice((-1, 0, 0, 1))))
    kind = rng.choice(SHAPES)
    difficult = difficult_level(index)
    ex_hard = ex_hard_level(index)
    ready = [c for c in PLAIN if COLOUR_DEBUTS.get(c, 1) <= level]
    size = min(len(ready), 4 + int(t * 5 + rng.random() * 0.9))
    newest = [c for c in ready if COLOUR_DEBUTS.get(c, 1) == level]
    rng.shuffle(ready)
    palette = (newest + [c for c in ready if c not in newest])[:max(size, len(newest))]
    cells = shape(rng, kind, rows)
    # Colours mixed cell by cell: big one-colour blobs would let one shot drop half the board.
    colours = colour(rng, cells, palette, cohesion=0.05)
    specials, attached, decorated, badge = sprinkle(rng, colours, level, t)
    mode = 0
    if gem_level(index):
        mode = 1
        for cell in gems(rng, colours, rows, specials, attached, 4 + round(t * 6)):
            decorated[cell] = decorated.get(cell, 0) | TREASURE
    bullets = tuned(level, "bulletCount", max(10, int(math.ceil(len(colours) * 0.45))))
    return record(rng, colours, rows, bullets, props=ALL_PROPS, difficult=difficult, ex_hard=ex_hard,
                  specials=specials, attached=attached, decorated=decorated, badge=badge, number=level, mode=mode)


def big_coin(rng, cells, rows):
    """The big coin's cells: a centre whose six neighbours are all on the board, in the lower half,
    so that the player reaches it after clearing some of the board. Centre -> kind."""
    centres = [cell for cell in sorted(cells)
               if cell[0] >= rows // 2 and cell[0] < rows - 1 and len(neighbours(*cell)) == 6
               and all(near in cells for near in neighbours(*cell))]
    if not centres:
        return {}
    centre = rng.choice(centres)
    coin = {near: BIG_COIN_EDGE for near in neighbours(*centre)}
    coin[centre] = BIG_COIN_MAIN
    return coin


def coin_level(index):
    rng = random.Random(SEED * 7919 + index)
    rows = 6 + index % 4
    palette = [RED, BLUE, YELLOW, GREEN, PINK, CYAN][:3 + index % 3]
    cells = shape(rng, ("full", "funnel", "pillars", "holes")[index % 4], rows)
    coin = big_coin(rng, cells, rows)
    if not coin:  # the shape has no room for the coin: a full board has
        cells = shape(rng, "full", rows)
        coin = big_coin(rng, cells, rows)
    colours = colour(rng, cells, palette, cohesion=0.7)
    number = COIN_LEVEL_START + index + 1
    bullets = tuned(number, "bulletCount", max(12, int(math.ceil(len(colours) * 0.5))))
    return record(rng, colours, rows, bullets, props=ALL_PROPS, difficult=False, ex_hard=False, specials=coin,
                  number=number)


def record(rng, colours, rows, bullets, props, difficult, ex_hard, specials=None, attached=None, decorated=None,
           badge=0, number=0, mode=0):
    specials = specials or {}
    attached = attached or {}
    decorated = decorated or {}
    # The tuner sets the thresholds from the scores of its plays; until then they follow the board.
    star1, star2, star3 = (tuned(number, key, made) for key, made in zip(("star1", "star2", "star3"),
                                                                          stars(len(colours), bullets)))
    level = {
        "levelMode": mode,
        "bulletCount": bullets,
        "star1": star1,
        "star2": star2,
        "star3": star3,
        "isDifficultLevel": difficult,
        "isExHardLevel": ex_hard,
        "propsMask": props,
        "bubbles": [],
        "bullets": presets(rng, colours, rows, specials),
        "newBubble": badge,
    }
    return level, layout(rng, colours, rows, specials, attached, decorated)


def catalogue_text(levels, description):
    head = {"script": "__LevelAssets", "version": {"version": 1, "description": description}}
    lines = [json.dumps(level, separators=(", ", ": "), ensure_ascii=False) for level in levels]
    return (json.dumps(head, ensure_ascii=False)[:-1] + ', "levels": [\n  ' + ",\n  ".join(lines) + "\n]}\n")


def part_text(layouts):
    entries = []
    for cells in layouts:
        rows = [", ".join(json.dumps(v, separators=(", ", ": ")) for v in cells[i:i + ROW_SLOTS])
                for i in range(0, len(cells), ROW_SLOTS)]
        entries.append('{"bubbles": [\n    ' + ",\n    ".join(rows) + "\n  ]}")
    return '{"script": "__LevelPartAssets", "levels": [\n  ' + ",\n  ".join(entries) + "\n]}\n"


# The difficulty tables. An ability score comes from the bullets a won evaluation level used:
# within 60 % of its count scores 100, 75 % 80, 90 % 60, the whole count 40, more (after a revive)
# 20. The average of the last ten picks a bracket of the bullet-count tables; bounds are inclusive
# upper bounds, so 20 is the weakest bracket and 100 the strongest.
ABILITY_SCORES = [100, 80, 60, 40, 20]
ABILITY_SHARES = [0.6, 0.75, 0.9, 1.0]
DDA_BRACKETS = [20, 40, 60, 80, 100]
# Bullets added per bracket, weakest first; the last entry is the default (no score yet): the tuned count.
DDA_EXTRA_A = [2, 1, 1, 0, 0]
DDA_EXTRA_B = [3, 2, 1, 0, -1]


def ability_bounds(bullets):
    bounds = []
    for share in ABILITY_SHARES:
        bound = max(1, int(round(bullets * share)))
        bounds.append(max(bound, bounds[-1] + 1) if bounds else bound)
    return bounds


def dda_counts(bullets, extra):
    return [max(MIN_TABLE_BULLETS, bullets + e) for e in extra] + [bullets]


MIN_TABLE_BULLETS = 5


def difficulty_pieces(levels):
    """The two settings pieces, as the asset's text, from the normal levels' bullet counts."""
    counts = [level["bulletCount"] for level in levels]

    def configs(rows):
        if not rows:
            return "[]"
        return "[\n" + ",\n".join('      {"bullets": ' + json.dumps(r) + "}" for r in rows) + "\n    ]"

    def evaluation(first, last):
        return configs([ability_bounds(counts[i]) for i in range(first, min(last, len(counts)))])

    ability = ('  "abilityEvaluation10Settings": {\n'
               f'    "score": {json.dumps(ABILITY_SCORES)},\n'
               f'    "abilityConfig_50": {evaluation(0, 50)},\n'
               f'    "abilityConfig_250": {evaluation(200, 250)},\n'
               f'    "abilityConfig_550": {evaluation(500, 550)},\n'
               f'    "abilityConfig_1050": {evaluation(1000, 1050)}\n'
               '  },\n')
    normal = counts[:1000]
    dda = ('  "ddaConfig10Settings": {\n'
           f'    "abilityScore_200": {json.dumps(DDA_BRACKETS)},\n'
           f'    "abilityScore_500": {json.dumps(DDA_BRACKETS)},\n'
           f'    "abilityScore_1000": {json.dumps(DDA_BRACKETS)},\n'
           f'    "abilityScore_10000": {json.dumps(DDA_BRACKETS)},\n'
           f'    "ddaCongfigListA": {configs([dda_counts(b, DDA_EXTRA_A) for b in normal])},\n'
           f'    "ddaCongfigListB": {configs([dda_counts(b, DDA_EXTRA_B) for b in normal])},\n'
           f'    "ddaCongfigList_10000": {configs([dda_counts(b, DDA_EXTRA_B) for b in counts[1000:]])}\n'
           '  },\n')
    return ability + dda


def settings_text(levels):
    """The settings asset with its two difficulty pieces replaced."""
    text = (DATA / "asset_GameSettings.json").read_text(encoding="utf-8")
    start = text.index('  "abilityEvaluation10Settings": ')
    end = text.index('  "taskConfigSettings": ')
    return text[:start] + difficulty_pieces(levels) + text[end:]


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
        if name == "OriginalLevels":
            files["asset_GameSettings.json"] = settings_text([level for level, _ in made])
    return files


def placed():
    """What the levels may hold, as the shipped-levels test reads it: the kinds (the plain colours
    too), the coin levels' own kinds, the debuts the debut table lacks, the attachments and the
    decorators with their debut levels and badges."""
    return {
        "kinds": sorted(PLAIN + PLACED_KINDS),
        "coinKinds": [BIG_COIN_MAIN, BIG_COIN_EDGE],
        "extraDebuts": [[kind, level] for kind, level in sorted(EXTRA_DEBUTS.items())],
        "attachments": sorted(PLACED_ATTACHMENTS),
        "decorators": [[d, DECORATOR_DEBUTS[d], DECORATOR_BADGES[d]] for d in sorted(PLACED_DECORATORS)],
    }


# What the level tuner sets: a level whose other fields or cells change is tuned again.
TUNED_FIELDS = ("bulletCount", "star1", "star2", "star3")


def played_levels(out, files):
    """Level number (as the tuning table lists it) -> what its plays turn on: its cells and its
    catalogue entry but for the tuned fields, from `files` (relative path -> text) or, where a file
    is not given, from the folder `out`."""
    def read(relative):
        if relative in files:
            return json.loads(files[relative])
        path = out / relative
        return json.loads(path.read_text(encoding="utf-8")) if path.exists() else None

    levels = {}
    for name, part_folder, count, first in (("OriginalLevels", "OriginalLevel", NORMAL_LEVELS, 1),
                                            ("CoinLevels", "CoinLevel", COIN_LEVELS, COIN_LEVEL_START + 1)):
        catalogue = read(f"{name}.json")
        for part in range(0, count, PART_SIZE):
            cells = read(f"{part_folder}/level_{part // PART_SIZE}.json")
            for i, layout in enumerate(cells["levels"] if cells else []):
                entry = catalogue["levels"][part + i] if catalogue and part + i < len(catalogue["levels"]) else {}
                kept = {key: value for key, value in entry.items() if key not in TUNED_FIELDS}
                levels[first + part + i] = (layout, kept)
    return levels


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    parser.add_argument("--out", type=Path, default=DATA, help="the data folder (default: the repository's)")
    parser.add_argument("--placed", type=Path, help="write what the levels may hold to this file and stop")
    args = parser.parse_args()
    if args.placed:
        args.placed.parent.mkdir(parents=True, exist_ok=True)
        args.placed.write_text(json.dumps(placed(), indent=1) + "\n", encoding="utf-8")
        return 0
    stale = []
    files = outputs()
    before = {} if args.check else played_levels(args.out, {})
    for relative, text in files.items():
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
    if not args.check:
        after = played_levels(args.out, files)
        changed = sorted(level for level in after if before.get(level) != after[level])
        if changed:
            # Their recorded seeds and counts were worked out on the old levels: the replay test fails on them.
            listed = ",".join(str(level) for level in changed)
            print(f"levels whose play changed: {listed}; tune them again with tools/tune_levels.py "
                  f"--tuner build-test/app/bubble_level_tuner --levels {listed}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
