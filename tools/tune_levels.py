#!/usr/bin/env python3
"""Sets the shipped levels' bullet counts and star thresholds from simulated plays, and writes the tuning table.

    tools/tune_levels.py --tuner build/app/bubble_level_tuner [--seeds 100] [--jobs N] [--levels 73,128]
    tools/tune_levels.py --check        exit 1, naming the levels, where the table breaks the rule
    tools/tune_levels.py --tuner ... --check-model --levels 13,100 [--seeds 10]

--jobs defaults to every core of the machine; levels done and shots a second are printed to
standard error as the plays run.

The scripted player, trying a level as a new player would, plays every level once per seed with
AMPLE_BULLETS. A play's course turns on its bullet count at one place only: the final flurry,
which clears the last bubbles once at least twice as many bullets as bubbles are left. So a play
that clears the board without it wins with any count from the bullets it used and loses below, and
a play the flurry ended wins with any count that still affords the flurry there; below that, the
seed is played again with one bullet fewer than the flurry needed, and so on (each seed's chain).
The chains tell nearly every seed's play with any count (the last bullets play apart: with one left
there is no next bullet to swap, and with five the few-bullets offer shows), so they place each
level's count, the one whose share of wins comes nearest its aim: about 0.95 on the first levels,
falling to about 0.55 on the last, less on the difficult and the extra-hard ones. A chain is played
on only where its count could be chosen. That count is then played once per seed, and moved by one
while that brings the share nearer the aim: the table holds what was played. --check-model plays
levels with counts round their own and compares the plays with their chains (a CTest runs it).

The star thresholds come from the scores of the wins: three stars for the better third of them,
two for the better two thirds, every win one. A win's score is its bubbles' part, which grows with
the third star (each bubble scores a share of it), and SCORE_PER_BULLET for each bullet left; only
the wins whose bubbles alone score less than the third star can be told apart by it. The table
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
# Bullets enough for any level: each seed's first play has them, and fewer are worked out from it.
AMPLE_BULLETS = 100
MIN_BULLETS = 5
# How far a level's win rate may stray from its aim, and how near the tuner tries to bring it.
TOLERANCE = 0.15
AIM = 0.07
FLOOR = 0.3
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


class Progress:
    """Levels done and shots a second, printed to standard error as the plays come in."""

    def __init__(self, levels):
        self.levels = levels
        self.done_levels = self.shots = 0
        self.start = time.monotonic()
        self.last = 0.0
        self.lock = threading.Lock()

    def play(self, shots, level_done=False):
        with self.lock:
            self.shots += shots
            self.done_levels += 1 if level_done else 0
            now = time.monotonic()
            if now - self.last >= 1.0 or self.done_levels == self.levels:
                self.last = now
                rate = self.shots / max(now - self.start, 1e-9)
                print(f"\r{self.done_levels}/{self.levels} levels done, {rate:.0f} shots a second",
                      end="", file=sys.stderr, flush=True)

    def done(self):
        print(file=sys.stderr, flush=True)


def run(command, lines, progress):
    """The play records a tuner process prints for `command`, fed `lines` on its standard input."""
    plays = []
    with subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as process:
        process.stdin.write("".join(f"{level} {seed} {bullets}\n" for level, seed, bullets in lines))
        process.stdin.close()
        for line in process.stdout:
            if line.strip():
                plays.append(json.loads(line))
                progress.play(plays[-1]["shots"])
    if process.returncode != 0:
        raise subprocess.CalledProcessError(process.returncode, command)
    return plays


def flurry_from(play):
    """The fewest bullets with which the play's final flurry starts where it did, None without one.
    It starts once at least twice as many bullets as bubbles are left, so any count from there
    plays the same; below it the play goes on past that shot."""
    if play["flurryLeft"] < 0:
        return None
    return play["bullets"] - play["flurryLeft"] + 2 * play["flurryBubbles"]


def play_at(chain, bullets):
    """The seed's play with `bullets`, from its chain of plays; None for a defeat, OPEN when no play
    of the chain tells. A play's course turns on its bullet count only where the final flurry may
    start, so fewer bullets play it alike as long as they reach its clear or afford its flurry, and
    lose it once they run out before either."""
    for play in chain:
        if bullets > play["bullets"]:
            continue
        if not play["victory"]:
            return None
        start = flurry_from(play)
        if start is None:
            return play if play["bulletsUsed"] <= bullets else None
        if start <= bullets:
            return play
        if bullets <= play["bullets"] - play["flurryLeft"]:
            return None  # no bullet left at the shot the flurry followed
    return OPEN


OPEN = "open"


def share_at(chains, bullets, optimistic=False):
    """The share of the seeds that win with `bullets`; open chains count as wins when optimistic."""
    wins = 0
    for chain in chains.values():
        play = play_at(chain, bullets)
        wins += 1 if play is not None and (play is not OPEN or optimistic) else 0
    return wins / max(1, len(chains))


def chains_of(tuner, level, seeds, progress, bounds=None, first_bullets=AMPLE_BULLETS):
    """Each seed's chain of plays: the first with `first_bullets`, then, while some count between
    the two `bounds(chains)` gives (every count when None) is open, one with the most such bullets."""
    first = run([str(tuner), "measure", "--from", str(level), "--to", str(level), "--seeds", str(seeds),
                 "--bullets", str(first_bullets)], [], progress)
    chains = {play["seed"]: [dict(play, bullets=first_bullets)] for play in first}
    while True:
        low, high = bounds(chains) if bounds else (MIN_BULLETS, AMPLE_BULLETS)
        again = []
        for seed, chain in sorted(chains.items()):
            open_counts = [count for count in range(low, high + 1) if play_at(chain, count) is OPEN]
            if open_counts:
                again.append((level, seed, open_counts[-1]))
        if not again:
            return chains
        for play in run([str(tuner), "plays"], again, progress):
            chains[play["seed"]].append(play)


COUNTS = range(MIN_BULLETS, AMPLE_BULLETS + 1)


def tune_level(tuner, level, seeds, rate, progress, known=None):
    """The level's bullet count whose share of wins over the seeds comes nearest `rate` (the larger
    share when two are as near), with the wins it gives: (count, share, [(seed, play at count)]).
    `known`, the count it was tuned to before, places the first plays: a little above it, fewer of
    them end in an early flurry, and counts above them are played only if still wanted."""

    def bounds(chains):
        # The count chosen lies between the fewest whose share, with every open chain won, comes
        # within AIM of the aim and the fewest whose share, with every open chain lost, reaches it
        # (the share never falls as the count grows): only chains open there are played on.
        low = next((n for n in COUNTS if share_at(chains, n, optimistic=True) >= rate - AIM), COUNTS[-1])
        high = next((n for n in COUNTS if share_at(chains, n) >= rate), COUNTS[-1])
        return low, max(low, high)

    first = AMPLE_BULLETS if known is None else min(AMPLE_BULLETS, round(known * 1.5) + 5)
    chains = chains_of(tuner, level, seeds, progress, bounds, first)
    low, high = bounds(chains)
    best = None
    for count in range(low, high + 1):
        share = share_at(chains, count)
        key = (abs(share - rate), -share)
        if best is None or key < best[0]:
            best = (key, count, share)
    _, count, share = best
    # The last bullets play apart (no next bullet to swap, the few-bullets offer on the screen), so
    # the chains tell a count's share only nearly: the count is played, and moved while that helps.
    played = {}

    def play(count):
        if count not in played:
            plays = run([str(tuner), "measure", "--from", str(level), "--to", str(level), "--seeds", str(seeds),
                         "--bullets", str(count)], [], progress)
            played[count] = [(p["seed"], p) for p in plays if p["victory"]], len(plays)
        wins, total = played[count]
        return len(wins) / max(1, total)

    for _ in range(3):
        share = play(count)
        if abs(share - rate) <= AIM or (share < rate and count == COUNTS[-1]) or (share > rate and count == MIN_BULLETS):
            break
        other = count + (1 if share < rate else -1)
        if abs(play(other) - rate) >= abs(share - rate):
            break
        count = other
    progress.play(0, level_done=True)
    return count, play(count), played[count][0]


def wins_at(chains, count):
    """(seed, play) of the seeds that win with `count` bullets, each scored as with that count."""
    wins = []
    for seed, chain in sorted(chains.items()):
        play = play_at(chain, count)
        if play is not None and play is not OPEN:
            # Each bullet left at the victory scores SCORE_PER_BULLET.
            wins.append((seed, dict(play, score=play["score"] - (play["bullets"] - count) * SCORE_PER_BULLET)))
    return wins


# How far the share of wins a chain tells may stray from the share played, for --check-model.
MODEL_TOLERANCE = 0.1


def check_model(tuner, levels, seeds, jobs):
    """Plays each level's seeds with its catalogue count and a few counts round it, prints every
    play its chain tells otherwise, and exits 1, naming the level and count, where the share of wins
    the chains tell strays more than MODEL_TOLERANCE from the share played."""
    info_of, _ = catalogue()
    progress = Progress(len(levels))

    def check_level(level):
        chains = chains_of(tuner, level, seeds, progress)
        shipped = info_of[level]["bulletCount"]
        counts = sorted({max(MIN_BULLETS, shipped + step) for step in (-4, 0, 4)})
        apart, wrong = [], []
        for count in counts:
            plays = run([str(tuner), "plays"], [(level, seed, count) for seed in sorted(chains)], progress)
            won = dict(wins_at(chains, count))
            for play in plays:
                told = won.get(play["seed"])
                same = (told is None and not play["victory"]) or (
                    told is not None and play["victory"]
                    and all(told[key] == play[key] for key in ("bulletsUsed", "shots", "score")))
                if not same:
                    apart.append(f"level {level}, seed {play['seed']}, {count} bullets: played "
                                 f"{'a win' if play['victory'] else 'a defeat'} ({play['bulletsUsed']} bullets used, "
                                 f"{play['shots']} shots, score {play['score']}), its chain told "
                                 + (f"a win ({told['bulletsUsed']}, {told['shots']}, {told['score']})" if told else "a defeat"))
            played = sum(1 for play in plays if play["victory"]) / max(1, len(plays))
            told = len(won) / max(1, len(plays))
            if abs(played - told) > MODEL_TOLERANCE:
                wrong.append(f"level {level}, {count} bullets: {played:.3f} of the plays win, the chains tell {told:.3f}")
        progress.play(0, level_done=True)
        return apart, wrong

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(check_level, levels))
    progress.done()
    for apart, _ in results:
        for line in apart:
            print(line, file=sys.stderr)
    wrong = [line for _, lines in results for line in lines]
    for line in wrong:
        print(line, file=sys.stderr)
    return 1 if wrong else 0


def star_thresholds(wins, bullets, star3):
    """Thresholds that give the better third of the wins three stars and the better two thirds two,
    every win one. A win's score is its bubbles' part, which follows the third star, and its bullets
    left; `star3` is the third star the wins were played with. Returns (star1, star2, star3, the
    mean stars the wins would have earned)."""
    parts = [(max(0, p["score"] - (bullets - p["bulletsUsed"]) * SCORE_PER_BULLET),
              (bullets - p["bulletsUsed"]) * SCORE_PER_BULLET) for p in wins]
    # A win keeps three stars while the third star is at most bullets / (1 - bubbles / star3).
    limits = sorted((b / (1 - a / star3) if a < star3 else float("inf") for a, b in parts), reverse=True)
    # Wins whose bubbles alone score past the third star keep three stars wherever it is set (the
    # bubbles' part grows with it): it is raised at most to what STAR3_CAP times all the level's
    # bullets left would score, and more than a third may keep them.
    three = min(limits[(len(limits) + 2) // 3 - 1], bullets * SCORE_PER_BULLET * STAR3_CAP)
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
    parser.add_argument("--check-model", action="store_true",
                        help="play --levels with counts round their own and compare each play with its chain")
    args = parser.parse_args()
    if args.check:
        return check()
    if args.tuner is None:
        parser.error("--tuner is needed to tune")
    if args.check_model:
        if not args.levels:
            parser.error("--check-model needs --levels")
        return check_model(args.tuner, sorted({int(text) for text in args.levels.split(",")}), args.seeds, args.jobs)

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

    before = json.loads(TABLE.read_text(encoding="utf-8"))["levels"] if TABLE.exists() else []
    tuned_before = {entry["level"]: entry["bulletCount"] for entry in before if "winRate" in entry}
    progress = Progress(len(tuned))
    results = {}
    # The later levels take longer: they start first, so that no process is left with one at the end.
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {level: pool.submit(tune_level, args.tuner, level, args.seeds, rates[level], progress,
                                      tuned_before.get(level))
                   for level in sorted(tuned, reverse=True)}
        for level, future in futures.items():
            results[level] = future.result()
    progress.done()
    candidates = {}
    for level in tuned:
        bullets, share, wins = results[level]
        if not wins:
            print(f"level {level}: no seed wins", file=sys.stderr)
            continue
        # The wins with the most bullets left first: a win on the last bullet can turn on the
        # plays before it, and the replay test plays every level after the ones before it.
        ordered = sorted(wins, key=lambda win: (win[1]["bulletsUsed"], win[0]))
        candidates[level] = [seed for seed, _ in ordered]
        plays = [play for _, play in ordered]
        star1, star2, star3, stars = star_thresholds(plays, bullets, info_of[level]["star3"])
        final[level] = {
            "level": level,
            "bulletCount": bullets,
            "star1": star1,
            "star2": star2,
            "star3": star3,
            "winRate": round(share, 3),
            "meanShots": round(sum(p["shots"] for p in plays) / len(plays), 2),
            "meanStars": round(stars, 2),
            "seed": candidates[level][0],
        }
    broken = [level for level in tuned
              if level not in final or rule_breaks(final[level], dict(info_of[level], bulletCount=final[level]["bulletCount"]), count)]
    for level in broken:
        print(f"level {level}: the rule does not hold", file=sys.stderr)
    write_table([final.get(level, {"level": level, "bulletCount": info_of[level]["bulletCount"]}) for level in levels])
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
        write_table([final.get(level, {"level": level, "bulletCount": info_of[level]["bulletCount"]})
                     for level in levels])
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
