#!/usr/bin/env python3
"""Sets the shipped levels' bullet counts from simulated plays, and writes the tuning table.

    tools/tune_levels.py --tuner build/app/bubble_level_tuner [--seeds 24] [--jobs N] [--levels 73,128]

--jobs defaults to every core of the machine; levels done and plays a second are printed to
standard error as the plays run.

The scripted player, trying a level as a new player would, plays every level once per seed with
bullets to spare; each level then gets the fewest bullets with which the wanted share of those
plays still wins: about all of them on the first levels, falling to about two in three on the last,
less on the difficult and the extra-hard ones. The catalogue is written again with those counts
(tools/generate_levels.py reads the table), every level is played again with them, and the table
data/LevelTuning.json records, per level, the bullet count, the win rate, the mean shots and stars
of the wins, and a seed that wins (the shipped-levels replay test plays it). The coin levels are
tuned the same way, listed as 1000001 on. With --levels only the levels named are tuned again; the
table keeps every other level's entry and count. Standard library only.
"""

import argparse
import json
import os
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
MIN_BULLETS = 5


def target(level, count, difficult, ex_hard):
    """The share of first tries that should win: about 1 early, about 0.65 at the end."""
    t = (level - 1) / max(1, count - 1)
    rate = 1.0 - 0.35 * t ** 0.8
    if difficult:
        rate -= 0.12
    if ex_hard:
        rate -= 0.2
    return max(0.3, rate)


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
    """Levels done and plays a second, printed to standard error as the plays come in."""

    def __init__(self, levels, seeds):
        self.levels, self.seeds = levels, seeds
        self.plays = 0
        self.start = time.monotonic()
        self.last = 0.0
        self.lock = threading.Lock()

    def play(self):
        with self.lock:
            self.plays += 1
            now = time.monotonic()
            if now - self.last >= 1.0 or self.plays == self.levels * self.seeds:
                self.last = now
                rate = self.plays / max(now - self.start, 1e-9)
                print(f"\r{self.plays // self.seeds}/{self.levels} levels done, {rate:.0f} plays a second",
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
                    progress.play()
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


def write_table(entries):
    TABLE.write_text(json.dumps({"levels": entries}, indent=1) + "\n", encoding="utf-8")


def regenerate():
    subprocess.run([sys.executable, str(ROOT / "tools" / "generate_levels.py")], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tuner", type=Path, required=True, help="the bubble_level_tuner executable")
    parser.add_argument("--seeds", type=int, default=24)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="tuner processes at a time (default: every core)")
    parser.add_argument("--levels", help="comma-separated level numbers to tune again; the rest are kept")
    args = parser.parse_args()

    levels_info = json.loads(CATALOGUE.read_text(encoding="utf-8"))["levels"]
    count = len(levels_info)
    coins_info = json.loads(COIN_CATALOGUE.read_text(encoding="utf-8"))["levels"]
    info_of = {level: info for level, info in enumerate(levels_info, 1)}
    info_of.update({COIN_LEVEL_START + i: info for i, info in enumerate(coins_info, 1)})
    levels = list(range(1, count + 1)) + [COIN_LEVEL_START + i for i in range(1, len(coins_info) + 1)]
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

    spare = measure(args.tuner, tuned, args.seeds, args.jobs, SPARE_BULLETS)
    counts = {level: kept[level]["bulletCount"] if level in kept else info_of[level]["bulletCount"] for level in levels}
    rates = {}
    for level in tuned:
        info = info_of[level]
        if level > COIN_LEVEL_START:
            rate = COIN_RATE
        else:
            rate = target(level, count, info["isDifficultLevel"], info["isExHardLevel"])
        rates[level] = rate
        counts[level] = bullets_for(spare.get(level, []), rate) or info["bulletCount"]

    # Written, replayed with the counts, and raised where no seed, or far fewer than wanted, win.
    todo = tuned
    final = {level: entry for level, entry in kept.items() if level not in tuned}
    for _ in range(5):
        write_table([{"level": level, "bulletCount": counts[level]} for level in levels])
        regenerate()
        replay = measure(args.tuner, todo, args.seeds, args.jobs)
        again = []
        for level in todo:
            plays = replay.get(level, [])
            wins = [p for p in plays if p["victory"]]
            # Plays with bullets to spare use them differently: a count that wins far less often
            # than wanted on replay is raised too, or a long run can lose it a hundred times.
            if not wins or len(wins) / len(plays) < rates[level] / 2:
                counts[level] += 2
                again.append(level)
                continue
            final[level] = {
                "level": level,
                "bulletCount": counts[level],
                "winRate": round(len(wins) / len(plays), 3),
                "meanShots": round(sum(p["shots"] for p in wins) / len(wins), 2),
                "meanStars": round(sum(p["stars"] for p in wins) / len(wins), 2),
                "seed": wins[0]["seed"],
            }
        todo = again
        if not todo:
            break
    for level in todo:
        print(f"level {level}: no seed wins", file=sys.stderr)
    write_table([final.get(level, {"level": level, "bulletCount": counts[level]}) for level in levels])
    regenerate()
    return 1 if todo else 0


if __name__ == "__main__":
    sys.exit(main())
