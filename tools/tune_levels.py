#!/usr/bin/env python3
"""Sets the shipped levels' bullet counts and star thresholds from simulated plays, and writes the tuning table.

    tools/tune_levels.py --tuner build/app/bubble_level_tuner [--seeds 100] [--jobs N] [--levels 73,128]
    tools/tune_levels.py --check        exit 1, naming the levels, where the table breaks the rule

--jobs defaults to every core of the machine; levels done and shots a second are printed to
standard error as the plays run.

The scripted player, trying a level as a new player would, first plays every level with bullets to
spare (at most SPARE_SEEDS seeds: they only place the first count); each level gets the fewest
bullets with which the wanted share of those plays still wins: about 0.95 on the first levels,
falling to about 0.55 on the last, less on the difficult and the extra-hard ones. The catalogue is
written again with those counts (tools/generate_levels.py reads the table) and every level is played
again with them, once per seed; a level whose share of wins strays from its aim gets more or fewer
bullets and is played again, until the rule holds. The star thresholds come from the scores of the
wins: three stars for the better third of them, two for the better two thirds. The table
data/LevelTuning.json records, per level, the bullet count, the thresholds, the win rate, the mean
shots and stars of the wins, and a seed that wins (the shipped-levels replay test plays it). The
coin levels are tuned the same way, listed as 1000001 on. With --levels only the levels named are
tuned again; the table keeps every other level's entry. Standard library only.

The rule every entry of the table holds: a winning seed is recorded, the win rate of its plays is
within TOLERANCE of the level's aim, and below 0.3 only on a level marked difficult.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "data" / "LevelTuning.json"
CATALOGUE = ROOT / "data" / "OriginalLevels.json"
COIN_CATALOGUE = ROOT / "data" / "CoinLevels.json"
COIN_LEVEL_START = 1000000  # coin levels are listed as 1000001 on
COIN_RATE = 0.85
SPARE_BULLETS = 999
SPARE_SEEDS = 24
MIN_BULLETS = 5
# How far a level's win rate may stray from its aim, and how near the tuner tries to bring it.
TOLERANCE = 0.15
AIM = 0.07
FLOOR = 0.3
ROUNDS = 10
# Only the bubbles' part of a score follows the third star (a bubble scores star3 / bubbles times a
# factor); each bullet left at a victory adds this much.
SCORE_PER_BULLET = 500
STAR3_CAP = 2


def target(level, count, difficult, ex_hard):
    """The share of first tries that should win: about 0.95 first, about 0.55 at the end."""
    if level > COIN_LEVEL_START:
        return COIN_RATE
    t = (level - 1) / max(1, count - 1)
    rate = 0.95 - 0.40 * t
    if difficult:
        rate -= 0.15
    if ex_hard:
        rate -= 0.1
    return max(FLOOR, rate)


def rule_breaks(entry, info, count):
    """Why the table's entry breaks the rule, or None."""
    if info is None:
        return "is not in the catalogue"
    if "winRate" not in entry or "seed" not in entry:
        return "has no winning seed"
    if entry["bulletCount"] != info["bulletCount"]:
        return f"gives {entry['bulletCount']} bullets, the catalogue {info['bulletCount']}"
    rate = target(entry["level"], count, info["isDifficultLevel"], info["isExHardLevel"])
    if entry["winRate"] < rate - TOLERANCE:
        return f"wins {entry['winRate']} of its plays, tuned for {rate:.3f}"
    if entry["winRate"] < FLOOR and not info["isDifficultLevel"]:
        return f"wins {entry['winRate']} of its plays and is not marked difficult"
    return None


# Levels handed to one tuner process: its start-up is paid once for them, and small runs keep
# every process busy to the end.
LEVELS_PER_RUN = 4


def runs_of(levels):
    """The levels in runs of consecutive numbers, at most LEVELS_PER_RUN each, longest levels first."""
    runs, run = [], []
    for level in sorted(levels):
        if run and (level != run[-1] + 1 or len(run) == LEVELS_PER_RUN):
            runs.append(run)
            run = []
        run.append(level)
    if run:
        runs.append(run)
    # The later levels take longer: start them first so that no process is left with one at the end.
    return sorted(runs, key=lambda r: -r[0])


class Progress:
    """Levels done and shots a second, printed to standard error as the plays come in."""

    def __init__(self, levels, seeds):
        self.levels, self.seeds = levels, seeds
        self.plays = self.shots = 0
        self.start = time.monotonic()
        self.last = 0.0
        self.lock = threading.Lock()

    def play(self, shots):
        with self.lock:
            self.plays += 1
            self.shots += shots
            now = time.monotonic()
            if now - self.last >= 1.0 or self.plays == self.levels * self.seeds:
                self.last = now
                rate = self.shots / max(now - self.start, 1e-9)
                print(f"\r{self.plays // self.seeds}/{self.levels} levels done, {rate:.0f} shots a second",
                      end="", file=sys.stderr, flush=True)

    def done(self):
        print(file=sys.stderr, flush=True)


def measure(tuner, levels, seeds, jobs, bullets=None):
    """level -> list of play records, the levels shared among `jobs` tuner processes at a time."""
    progress = Progress(len(levels), seeds)

    def run(chunk):
        command = [str(tuner), "measure", "--from", str(chunk[0]), "--to", str(chunk[-1]), "--seeds", str(seeds)]
        if bullets is not None:
            command += ["--bullets", str(bullets)]
        plays = []
        with subprocess.Popen(command, stdout=subprocess.PIPE, text=True) as process:
            for line in process.stdout:
                if line.strip():
                    plays.append(json.loads(line))
                    progress.play(plays[-1]["shots"])
        if process.returncode != 0:
            raise subprocess.CalledProcessError(process.returncode, command)
        return plays

    records = {}
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for plays in pool.map(run, runs_of(levels)):
            for play in plays:
                records.setdefault(play["level"], []).append(play)
    progress.done()
    return records


def bullets_for(plays, rate):
    """The bullet count with which the share of the plays (with bullets to spare) that would have
    won comes nearest `rate`; the larger share when two are as near."""
    needed = sorted(p["bulletsUsed"] for p in plays if p["victory"])
    if not needed:
        return None
    best = None
    for bullets in sorted(set(needed)):
        share = sum(1 for n in needed if n <= bullets) / len(plays)
        key = (abs(share - rate), -share)
        if best is None or key < best[0]:
            best = (key, bullets)
    return max(MIN_BULLETS, best[1])


def next_count(rate, bullets, plays, spare, below, above):
    """The count, between the counts known to win too rarely and too often, whose share of wins
    comes nearest `rate` (the fewer when as near), as the plays with `bullets` tell: a win that used
    fewer bullets would have won with fewer too; above `bullets` the plays with bullets to spare
    tell how many more would win. None when no count is left between them."""
    used = [p["bulletsUsed"] for p in plays if p["victory"]]
    share = len(used) / max(1, len(plays))

    def spare_share(count):
        return sum(1 for p in spare if p["victory"] and p["bulletsUsed"] <= count) / max(1, len(spare))

    def estimate(count):
        if count <= bullets:
            return sum(1 for n in used if n <= count) / max(1, len(plays))
        return share + max(0.0, spare_share(count) - spare_share(bullets))

    counts = range(max(below + 1, MIN_BULLETS), min(above, bullets + 40))
    if not counts:
        return None
    nearest = min(counts, key=lambda count: (abs(estimate(count) - rate), count))
    if nearest > bullets and estimate(nearest) < rate - AIM:
        # The plays tell nothing of counts this far up: a step as long as the share is short.
        return min(counts[-1], bullets + max(1, round(bullets * (rate - share))))
    return nearest


def star_thresholds(wins, bullets, star3):
    """Thresholds that give the better third of the wins three stars and the better two thirds two,
    every win one. A win's score is its bubbles' part, which follows the third star, and its bullets
    left; `star3` is the third star the wins were played with. Returns (star1, star2, star3, the
    mean stars the wins would have earned)."""
    parts = [(max(0, p["score"] - (bullets - p["bulletsUsed"]) * SCORE_PER_BULLET),
              (bullets - p["bulletsUsed"]) * SCORE_PER_BULLET) for p in wins]
    # A win keeps three stars while the third star is at most bullets / (1 - bubbles / star3).
    limits = sorted((b / (1 - a / star3) if a < star3 else float("inf") for a, b in parts), reverse=True)
    # Wins whose bubbles alone score past the third star keep three stars wherever it is set: it is
    # raised at most to STAR3_CAP times the board's, and more than a third may keep them.
    three = min(limits[(len(limits) + 2) // 3 - 1], star3 * STAR3_CAP)
    # Bubbles score truncated to whole points: a little room keeps the third's last win its stars.
    three = max(150, int(three * 0.995) // 10 * 10)
    scores = sorted((a * three / star3 + b for a, b in parts), reverse=True)
    two = min(int(scores[(2 * len(scores) + 2) // 3 - 1] * 0.995) // 10 * 10, three - 50)
    one = max(50, min(int(scores[-1] * 0.995) // 10 * 10, two - 50))
    earned = [3 if s >= three else 2 if s >= two else 1 if s >= one else 0 for s in scores]
    return one, two, three, sum(earned) / len(earned)


def write_table(entries):
    TABLE.write_text(json.dumps({"levels": entries}, indent=1) + "\n", encoding="utf-8")


def regenerate():
    subprocess.run([sys.executable, str(ROOT / "tools" / "generate_levels.py")], check=True)


def catalogue():
    """Level number -> its catalogue entry, the normal levels and the coin levels."""
    levels = json.loads(CATALOGUE.read_text(encoding="utf-8"))["levels"]
    coins = json.loads(COIN_CATALOGUE.read_text(encoding="utf-8"))["levels"]
    info = {level: entry for level, entry in enumerate(levels, 1)}
    info.update({COIN_LEVEL_START + i: entry for i, entry in enumerate(coins, 1)})
    return info, len(levels)


def check():
    """The table against the rule: every level of the catalogue has an entry that holds it."""
    info_of, count = catalogue()
    entries = {entry["level"]: entry for entry in json.loads(TABLE.read_text(encoding="utf-8"))["levels"]}
    broken = []
    for level in sorted(set(info_of) | set(entries)):
        reason = rule_breaks(entries[level], info_of.get(level), count) if level in entries else "has no entry"
        if reason:
            broken.append(f"level {level} {reason}")
    for line in broken:
        print(line, file=sys.stderr)
    return 1 if broken else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tuner", type=Path, help="the bubble_level_tuner executable")
    parser.add_argument("--seeds", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="tuner processes at a time (default: every core)")
    parser.add_argument("--levels", help="comma-separated level numbers to tune again; the rest are kept")
    parser.add_argument("--check", action="store_true", help="check the table against the rule instead of tuning")
    args = parser.parse_args()
    if args.check:
        return check()
    if args.tuner is None:
        parser.error("--tuner is needed to tune")

    info_of, count = catalogue()
    levels = sorted(info_of)
    kept = {}
    tuned = levels
    if args.levels:
        try:
            tuned = sorted({int(text) for text in args.levels.split(",")})
        except ValueError:
            parser.error("--levels takes comma-separated level numbers")
        if any(level not in info_of for level in tuned):
            parser.error("--levels names a level that is not in the catalogue")
        kept = {entry["level"]: entry for entry in json.loads(TABLE.read_text(encoding="utf-8"))["levels"]}
    final = {level: entry for level, entry in kept.items() if level not in tuned}
    rates = {level: target(level, count, info_of[level]["isDifficultLevel"], info_of[level]["isExHardLevel"])
             for level in tuned}

    spare = measure(args.tuner, tuned, min(args.seeds, SPARE_SEEDS), args.jobs, SPARE_BULLETS)
    counts = {level: bullets_for(spare.get(level, []), rates[level]) or info_of[level]["bulletCount"]
              for level in tuned}

    def entry_of(level):
        if level in final:
            return final[level]
        return {"level": level, "bulletCount": counts.get(level, info_of[level]["bulletCount"])}

    # The counts known to win too rarely (below) and too often (above), so a level does not swing.
    candidates = {}
    below = {level: 0 for level in tuned}
    above = {level: 10 ** 6 for level in tuned}
    todo = tuned
    for round_ in range(ROUNDS):
        # Levels being tuned play with the thresholds that follow their board; the rest keep theirs.
        write_table([entry_of(level) for level in levels])
        regenerate()
        info_of, _ = catalogue()
        replay = measure(args.tuner, todo, args.seeds, args.jobs)
        again = []
        for level in todo:
            plays = replay.get(level, [])
            wins = [p for p in plays if p["victory"]]
            share = len(wins) / max(1, len(plays))
            rate, bullets = rates[level], counts[level]
            holds = bool(wins) and share >= rate - TOLERANCE and (share >= FLOOR or info_of[level]["isDifficultLevel"])
            if not holds or (abs(share - rate) > AIM and round_ < ROUNDS - 1):
                if share < rate:
                    below[level] = max(below[level], bullets)
                else:
                    above[level] = min(above[level], bullets)
                nearest = next_count(rate, bullets, plays, spare.get(level, []), below[level], above[level])
                if nearest is None and not holds:
                    nearest = bullets + 1
                if nearest is not None and nearest != bullets:
                    counts[level] = nearest
                    again.append(level)
                    continue
            # The wins with the most bullets left first: a win on the last bullet can turn on the
            # plays before it, and the replay test plays every level after the ones before it.
            seeds = [p["seed"] for p in sorted(wins, key=lambda p: (p["bulletsUsed"], p["seed"]))]
            candidates[level] = seeds
            star1, star2, star3, stars = star_thresholds(wins, bullets, info_of[level]["star3"])
            final[level] = {
                "level": level,
                "bulletCount": bullets,
                "star1": star1,
                "star2": star2,
                "star3": star3,
                "winRate": round(share, 3),
                "meanShots": round(sum(p["shots"] for p in wins) / len(wins), 2),
                "meanStars": round(stars, 2),
                "seed": seeds[0],
            }
        todo = again
        if not todo:
            break
    for level in todo:
        print(f"level {level}: the rule does not hold after {ROUNDS} rounds", file=sys.stderr)
    write_table([entry_of(level) for level in levels])
    regenerate()
    # The replay test's own run: a level whose seed loses there takes its next winning seed.
    for _ in range(5):
        verify = subprocess.run([str(args.tuner), "verify", "--table", str(TABLE)], capture_output=True, text=True)
        losing = [int(m.group(1)) for m in re.finditer(r"^level (\d+): seed \d+ (?:loses|never ends)",
                                                       verify.stderr, re.M)]
        changed = False
        for level in losing:
            rest = candidates.get(level, [])[1:]
            if rest:
                candidates[level] = rest
                final[level]["seed"] = rest[0]
                changed = True
        if not losing or not changed:
            break
        write_table([entry_of(level) for level in levels])
    return 1 if todo else 0


if __name__ == "__main__":
    sys.exit(main())
