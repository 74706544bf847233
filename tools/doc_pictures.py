#!/usr/bin/env python3
"""Makes the README's two pictures from the game itself, into docs/:
    tools/doc_pictures.py build/app/bubble_game
level.png is the --screenshot of a returning player's level; map.png is the --frames picture of the
level map that player boots into. Both start from a fresh data folder with one seed, so the same
build draws the same pictures. They are shrunk to a third (360 x 640), six bits a channel, to keep
the files small.
Standard library only.
"""
import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generate_art import png_pixels  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
# Enough won levels that the map shows a few stations with stars and the board has some variety.
LEVELS_BEFORE = 9
SHRINK = 3
# Six bits a channel: no banding shows at this size, and the files are half as large.
LOW_BITS_DROPPED = 0xFC
FRAME_EVERY = 5
# Frames after the first scene before the map is shown settled (its fly-ins done).
MAP_SETTLE_FRAMES = 15


def rgb_png(width, height, rgb):
    """An RGB PNG whose rows each take the filter that leaves the smallest values, as encoders do: the
    pictures are gradients, which the plain rows of the art generator's writer compress poorly."""
    stride = width * 3
    raw = bytearray()
    prev = bytes(stride)
    for y in range(height):
        line = rgb[y * stride:(y + 1) * stride]
        best = None
        for kind in range(5):
            out = bytearray([kind])
            for i in range(stride):
                a = line[i - 3] if i >= 3 else 0
                b = prev[i]
                c = prev[i - 3] if i >= 3 else 0
                if kind == 0:
                    pred = 0
                elif kind == 1:
                    pred = a
                elif kind == 2:
                    pred = b
                elif kind == 3:
                    pred = (a + b) // 2
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                out.append((line[i] - pred) & 0xFF)
            cost = sum(v if v < 128 else 256 - v for v in out[1:])
            if best is None or cost < best[0]:
                best = (cost, out)
        raw += best[1]
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def shrink(data, factor):
    """The PNG averaged over factor x factor blocks, without its alpha (the frames are opaque) and
    with the low bits of each channel dropped."""
    decoded = png_pixels(data)
    if decoded is None:
        raise SystemExit("doc_pictures.py: the game wrote a PNG this script cannot read")
    width, height, pixels = decoded
    w, h = width // factor, height // factor
    out = bytearray(w * h * 3)
    stride = width * 4
    count = factor * factor
    for y in range(h):
        for x in range(w):
            sums = [0, 0, 0]
            for dy in range(factor):
                row = (y * factor + dy) * stride + x * factor * 4
                for dx in range(factor):
                    i = row + dx * 4
                    for k in range(3):
                        sums[k] += pixels[i + k]
            o = (y * w + x) * 3
            for k in range(3):
                out[o + k] = (sums[k] // count) & LOW_BITS_DROPPED
    return rgb_png(w, h, out)


def run(game, *args, env):
    done = subprocess.run([game, *args], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"doc_pictures.py: {' '.join(args)} exited {done.returncode}:\n{done.stderr}")
    return done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game", help="the built bubble_game")
    parser.add_argument("--out", default=str(ROOT / "docs"), help="where level.png and map.png go")
    args = parser.parse_args()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        data, frames, shot = work / "data", work / "frames", work / "level.png"
        run(args.game, "--accept-privacy", "--data-dir", str(data), "--levels", str(LEVELS_BEFORE), env=env)
        out = run(args.game, "--data-dir", str(data), "--frames", str(frames), "--frame-every", str(FRAME_EVERY),
                  "--screenshot", str(shot), env=env)
        first = re.search(r"first scene \S+ \(frame (\d+)", out)
        if first is None:
            raise SystemExit("doc_pictures.py: the run printed no first scene")
        wanted = int(first.group(1)) + MAP_SETTLE_FRAMES
        wanted += -wanted % FRAME_EVERY
        map_frame = frames / f"frame_{wanted:06d}.png"
        target = Path(args.out)
        (target / "level.png").write_bytes(shrink(shot.read_bytes(), SHRINK))
        (target / "map.png").write_bytes(shrink(map_frame.read_bytes(), SHRINK))
    for name in ("level.png", "map.png"):
        print(f"{target / name}: {(target / name).stat().st_size} bytes")


if __name__ == "__main__":
    main()
