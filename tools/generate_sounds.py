#!/usr/bin/env python3
"""Synthesises the game's sound clips into data/Sounds/ as 16-bit mono WAV.

    tools/generate_sounds.py            rewrite the clips
    tools/generate_sounds.py --check    exit 1 when a committed clip differs from what would be made

Every clip the sound component can play gets a file "sound_<name>.wav": the named effects, the
explosion and detach clips the shipped settings name, and the two background tunes. Each effect is
shaped from its name (a checksum picks pitch, sweep, length and timbre), so the set is the same on
every machine: no randomness, no clock. Standard library only.
"""

import argparse
import json
import math
import re
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
RATE = 22050

# The named operations' clips (the sound component's table, digits appended where it appends them).
EFFECTS = [
    "dialog", "se_st_exchange", "level_message_bubble", "level_message_treasure", "se_st_bub_wall1",
    "se_st_bub_wall2", "se_st_bub_wall3", "se_st_trilight_done", "se_st_trilight_explode", "se_st_chainlight_fly",
    "bubble_be_hit", "se_st_bub_impact", "se_st_stone", "se_st_iceshell", "bubble_drop", "fire_power_release",
    "gem_collected", "star_collected", "se_st_rocket_accumulate", "se_st_rocket_touch", "se_st_rocket_shoot",
    "se_st_rocket_fly", "se_st_bomb_explode", "se_st_bomb_touch", "defeat", "least_bullet_boom",
    "se_st_settlement_star1", "se_st_settlement_star2", "se_st_settlement_star3", "box_open", "bullet_5_left",
    "se_st_lighting", "se_st_laserbub_touch", "se_st_laserbub_shoot", "rainbow_boom", "se_st_colorbomb_explode",
    "se_st_colorbomb_touch", "firepower", "good", "excellent", "box_sound", "Hurricane", "TimeBombReady",
    "turn_table_run", "reward_get", "prop_collected", "gold_collected", "button_click", "button_unable",
    "button_back", "MetalOpen", "etfx_explosion_rocket", "snow", "missile", "Piglets_appear", "pigfull",
    "pignotfull", "meteor_explode", "season_start", "great", "unbelievable", "dragon_boss_beat", "energy_fly",
    "energy_beat", "egg_pop_1", "egg_pop_2", "egg_pop_3", "egg_pop_4", "se_st_shoot", "BubbleFalling",
    "se_st_bub_fall", "boomshow", "se_st_bomb_accumulate1", "se_st_bomb_accumulate2", "se_st_bomb_accumulate3",
    "se_st_bomb_accumulate4", "se_st_bomb_accumulate5", "victorytextreminder", "successfulcustomsclearance",
    "SanQuickBubbleexplosion", "Lightningchain", "se_st_trans1", "se_st_trans2", "task_completed",
    "bubble_show_box", "bubble_collect", "bigcoin",
]
MUSIC = {"sound_background": (0, [0, 4, 7, 12, 7, 4, 2, 5, 9, 5, 2, 7]),
         "sound_battle_bg": (3, [0, 3, 7, 10, 7, 3, 5, 8, 12, 8, 5, 7])}


def settings_clips():
    text = (DATA / "asset_GameSettings.json").read_text(encoding="utf-8")
    return sorted(set(re.findall(r'"(sound_[A-Za-z0-9_]+)"', text)))


def wav(samples):
    body = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    header = (b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(body)))
    return header + body


def effect(name):
    """A short blip shaped by the name: a pitch sweep with a timbre and a decay."""
    h = zlib.crc32(name.encode("utf-8"))
    length = 0.12 + (h & 0xFF) / 255 * 0.45
    start = 220 * 2 ** (((h >> 8) & 0x1F) / 8)          # 220 Hz .. about 3.2 kHz
    sweep = 2 ** ((((h >> 13) & 0x0F) - 7) / 6)        # end pitch over start pitch
    timbre = (h >> 17) & 3
    noisy = "explo" in name.lower() or "boom" in name.lower() or "bomb" in name.lower()
    count = int(length * RATE)
    out = []
    phase = 0.0
    seed = h | 1
    for i in range(count):
        t = i / count
        freq = start * sweep ** t
        phase += 2 * math.pi * freq / RATE
        if timbre == 0:
            tone = math.sin(phase)
        elif timbre == 1:
            tone = 0.7 * math.sin(phase) + 0.3 * math.sin(2 * phase)
        elif timbre == 2:
            tone = 1.0 if math.sin(phase) >= 0 else -1.0
            tone *= 0.5
        else:
            tone = 2 * abs((phase / math.pi) % 2 - 1) - 1
        if noisy:
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            tone = 0.5 * tone + 0.5 * (seed / 0x3FFFFFFF - 1)
        attack = min(1.0, i / (0.005 * RATE))
        out.append(0.45 * attack * (1 - t) ** 2 * tone)
    return out


def tune(root, steps):
    """A looping tune of plucked notes over a soft bass, eight notes a bar."""
    note = 0.25
    base = 262 * 2 ** (root / 12)
    out = []
    for bar in range(2):
        for index, step in enumerate(steps):
            freq = base * 2 ** (step / 12)
            bass = base / 2 * 2 ** ((steps[(index // 4) * 4] if bar == 0 else steps[(index // 4) * 4] - 5) / 12)
            count = int(note * RATE)
            for i in range(count):
                t = i / RATE
                pluck = math.exp(-t * 9) * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))
                pad = 0.35 * math.sin(2 * math.pi * bass * (len(out) / RATE))
                out.append(0.22 * pluck + 0.12 * pad)
    return out


def clips():
    out = {}
    for name in EFFECTS:
        out["sound_" + name] = lambda n=name: effect(n)
    for key in settings_clips():
        out[key] = lambda k=key: effect(k[len("sound_"):])
    for key, (root, steps) in MUSIC.items():
        out[key] = lambda r=root, s=steps: tune(r, s)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the clips instead of writing them")
    parser.add_argument("--out", type=Path, default=DATA / "Sounds", help="the sound folder (default: the repository's)")
    args = parser.parse_args()
    stale = []
    made = set()
    for key, make in sorted(clips().items()):
        path = args.out / (key + ".wav")
        made.add(path.name)
        data = wav(make())
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path.name)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    if args.check and args.out.exists():
        stale += sorted(p.name for p in args.out.glob("*.wav") if p.name not in made)
    if stale:
        print("generate_sounds.py: clips differ from the generator's output (run tools/generate_sounds.py): "
              + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
