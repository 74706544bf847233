#!/usr/bin/env python3
"""check_screenshot.py SHOT.png: checks a screenshot of the play by properties a blank or wrong frame fails.

SHOT.png.json (written by the game beside it) lists the bubbles drawn, in game pixels. The picture may
be smaller than the game's screen (a window shows it scaled); positions are scaled to it.
  - at least 10 bubbles of the plain colours were drawn, and at 90 % of them the pixel at the bubble's
    centre has that bubble's colour (from the shipped settings);
  - the background is not flat: the pixels away from the bubbles spread over many shades.
No pixel-exact golden picture: the art may change without breaking this.
"""

import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from generate_art import png_pixels  # noqa: E402

PLAIN = ("red", "yellow", "blue", "pink", "orange", "cyan", "green")


def main():
    shot = Path(sys.argv[1])
    listing = json.loads(Path(str(shot) + ".json").read_text())
    decoded = png_pixels(shot.read_bytes())
    if decoded is None:
        print("check_screenshot: not an 8-bit RGBA PNG:", shot)
        return 1
    width, height, pixels = decoded
    sx, sy = width / listing["width"], height / listing["height"]
    settings = json.loads((ROOT / "data" / "asset_GameSettings.json").read_text())
    colours = {b["sprite"]: b["color"][:3] for b in settings["staticBubblesOpt"]["staticBubbles"]}

    def at(x, y):
        i = (int(y) * width + int(x)) * 4
        return tuple(c / 255 for c in pixels[i:i + 3])

    checked = matched = 0
    for bubble in listing["bubbles"]:
        name = bubble["sprite"]
        if name[len("bubble_"):] not in PLAIN:
            continue
        x, y = bubble["x"] * sx, bubble["y"] * sy
        if not (0 <= x < width and 0 <= y < height):
            continue
        checked += 1
        got, want = at(x, y), colours[name]
        if max(abs(g - w) for g, w in zip(got, want)) < 0.12:
            matched += 1
    if checked < 10:
        print(f"check_screenshot: only {checked} bubbles of plain colours were drawn")
        return 1
    if matched < 0.9 * checked:
        print(f"check_screenshot: {checked - matched} of {checked} bubble seats do not show their bubble's colour")
        return 1

    shades = set()
    for y in range(0, height, max(1, height // 64)):
        for x in range(0, width, max(1, width // 36)):
            r, g, b = at(x, y)
            shades.add((round(r * 64), round(g * 64), round(b * 64)))
    if len(shades) < 40:
        print(f"check_screenshot: the frame is nearly flat ({len(shades)} shades)")
        return 1
    print(f"check_screenshot: {matched} of {checked} bubble seats match; {len(shades)} shades")
    return 0


if __name__ == "__main__":
    sys.exit(main())
