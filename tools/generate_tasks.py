#!/usr/bin/env python3
"""Writes the daily tasks' schedule into data/asset_GameSettings.json (its piece "taskConfigSettings").

    tools/generate_tasks.py            rewrite the piece
    tools/generate_tasks.py --check    exit 1 when the piece differs from what would be written

The piece holds three lists:
    tasks     {id, category, number}: a task kind (1 eliminate, 2 drop, 3 bounce, 4 complete levels,
              5 collect stars) and its target; one task per kind and target used
    rewards   {id, category, number}: authored category 1 coins, 2 bomb, 3 rocket, 4 laser, 5 nectar
    datas     one group per ladder, A1 (days 1-7), A2 and B2 (days 8-14), A3 and B3 (days 15-21), each
              day with eight entries {id, day, number, task_id, reward_id}: the day's seven tasks, then
              the big prize (task_id "", reward_id one or more ids joined by ",")
The targets grow with the day; the B ladders (the ones a day left unfinished moves to) ask for the
same kinds in another order with smaller targets. Standard library only; the rest of the asset is
left as it is.
"""

import argparse
import json
import sys
from pathlib import Path

DATA = Path(__file__).resolve().parent.parent / "data"
ASSET = DATA / "asset_GameSettings.json"
START = '  "taskConfigSettings": '
END = '  "levelHardSettings": '

ELIMINATE, DROP, BOUNCE, LEVELS, STARS = 1, 2, 3, 4, 5
KIND_NAMES = {ELIMINATE: "eliminate", DROP: "drop", BOUNCE: "bounce", LEVELS: "levels", STARS: "stars"}

# (authored category, amount) of every reward, by id.
REWARDS = {
    "coin_20": (1, 20), "coin_30": (1, 30), "coin_50": (1, 50), "coin_80": (1, 80),
    "coin_100": (1, 100), "coin_200": (1, 200), "coin_300": (1, 300),
    "bomb_1": (2, 1), "bomb_2": (2, 2), "rocket_1": (3, 1), "rocket_2": (3, 2),
    "laser_1": (4, 1), "laser_2": (4, 2), "nectar_1": (5, 1),
}

# A day's seven tasks: (kind, base target) in ladder order, and the reward of each slot.
LADDER_A = [(ELIMINATE, 20), (LEVELS, 1), (DROP, 8), (BOUNCE, 3), (ELIMINATE, 60), (STARS, 4), (LEVELS, 3)]
LADDER_B = [(LEVELS, 1), (ELIMINATE, 15), (BOUNCE, 2), (DROP, 6), (STARS, 3), (ELIMINATE, 40), (LEVELS, 2)]
SLOT_REWARDS = ["coin_20", "coin_30", "bomb_1", "coin_50", "rocket_1", "laser_1", "coin_80"]
BIG_PRIZES = [
    "coin_200,bomb_1,coin_100",  # one type twice: the box window shows them merged
    "coin_300,rocket_1,laser_1",
    "coin_200,bomb_2,nectar_1",
    "coin_300,rocket_2,laser_2,coin_100",
]

# Group name, first day, ladder, target scale, id base.
GROUPS = [
    ("A1", 1, LADDER_A, 1.0, 1000),
    ("A2", 8, LADDER_A, 1.5, 2000),
    ("A3", 15, LADDER_A, 2.0, 3000),
    ("B2", 8, LADDER_B, 1.25, 4000),
    ("B3", 15, LADDER_B, 1.75, 5000),
]
DAYS_PER_GROUP = 7


def target(kind, base, scale, day_in_group):
    """The target of a task on a day: the base scaled by the group and raised a little each day."""
    grown = base * scale * (1 + 0.1 * day_in_group)
    step = 5 if kind == ELIMINATE else 1
    return max(1, int(round(grown / step)) * step)


def schedule():
    tasks = {}
    groups = []
    for name, first_day, ladder, scale, base_id in GROUPS:
        entries = []
        for d in range(DAYS_PER_GROUP):
            day = first_day + d
            for slot, (kind, base) in enumerate(ladder):
                number = target(kind, base, scale, d)
                task_id = f"{KIND_NAMES[kind]}_{number}"
                tasks[task_id] = (kind, number)
                entries.append({"id": base_id + day * 10 + slot + 1, "day": day, "number": number,
                                "task_id": task_id, "reward_id": SLOT_REWARDS[slot]})
            entries.append({"id": base_id + day * 10 + 8, "day": day, "number": 0, "task_id": "",
                            "reward_id": BIG_PRIZES[(day - 1) % len(BIG_PRIZES)]})
        groups.append((name, entries))
    return tasks, groups


def piece_text():
    tasks, groups = schedule()
    lines = ['  "taskConfigSettings": {', '    "tasks": [']
    ordered = sorted(tasks.items(), key=lambda item: (item[1][0], item[1][1]))
    lines += [f'      {{"id": "{i}", "category": {k}, "number": {n}}}' + ("," if j < len(ordered) - 1 else "")
              for j, (i, (k, n)) in enumerate(ordered)]
    lines += ['    ],', '    "rewards": [']
    rewards = list(REWARDS.items())
    lines += [f'      {{"id": "{i}", "category": {c}, "number": {n}}}' + ("," if j < len(rewards) - 1 else "")
              for j, (i, (c, n)) in enumerate(rewards)]
    lines += ['    ],', '    "datas": [']
    for g, (name, entries) in enumerate(groups):
        lines.append(f'      {{"id": "{name}", "datas": [')
        lines += ['        ' + json.dumps(e, ensure_ascii=False) + ("," if j < len(entries) - 1 else "")
                  for j, e in enumerate(entries)]
        lines.append('      ]}' + ("," if g < len(groups) - 1 else ""))
    lines += ['    ]', '  },']
    return "\n".join(lines) + "\n"


def asset_text(current):
    start = current.index(START)
    end = current.index(END)
    return current[:start] + piece_text() + current[end:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the asset instead of writing it")
    parser.add_argument("--asset", type=Path, default=ASSET, help="the settings asset (default: the repository's)")
    args = parser.parse_args()
    current = args.asset.read_text(encoding="utf-8")
    wanted = asset_text(current)
    if args.check:
        if wanted != current:
            print(f"out of date: {args.asset.name} taskConfigSettings (run tools/generate_tasks.py)", file=sys.stderr)
            return 1
        return 0
    args.asset.write_text(wanted, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
