#!/usr/bin/env python3
"""Writes the shooting content: assets/shooting/shooting.json (ball, launcher, turn timer, automatic
shooting) and the five turn-timer pictures assets/shooting/timer-0..4.png.

  tools/make_shooting_content.py           rewrite the files
  tools/make_shooting_content.py --check   fail when the files differ from what this tool makes, or
                                           when a Time-mode turn's launching could outlast its timer

Launch intervals (speedFor5, seconds between two balls, by ball-count class 1-8, 9-16, ..., 57+):
a stream reads as one gesture when balls leave about a ball's length apart, so the interval falls
as the turn holds more balls. The check plays the Time mode's growth (3.8 s and the starting balls
at block 1, then +0.2 s and +1 ball a block; the classic variant 10 balls +4 a block) for 200 blocks,
with up to 20 upgrade balls, and demands that every turn's launching ends before its timer:
launching takes balls x interval.

The timer pictures are a ring around the launcher that empties a quarter at a time (stage k shows
4 - k quarters, clockwise from the top); the last stage is a thin full ring, the time is up.
Only the standard library: the PNGs are written by hand.
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "shooting")

SPEED_FOR5 = [0.12, 0.1, 0.09, 0.08, 0.07, 0.062, 0.055, 0.045]
# Green while there is time, through amber, to red; the last stage a deep red.
WAIT_COLORS = [
    [0.42, 0.86, 0.56, 0.9],
    [0.72, 0.88, 0.42, 0.9],
    [0.98, 0.78, 0.3, 0.9],
    [0.98, 0.44, 0.26, 0.92],
    [0.86, 0.16, 0.18, 0.75],
]

CONTENT = {
    "comment": "Made by tools/make_shooting_content.py; do not edit by hand.",
    "balls": {
        "pool": 200,
        "radial": 0.075,            # cast radius: the ball sprite (1 unit at scale 0.15) is 0.15 across
        "spawnPosition": [0.0, 0.0, 0.0],
        "waitFrame": 0,
        "ballSpeed": 1.8,
        "speedPlus": 0.3,
        "randomColorsLow": 0.475,
        "randomColorsHigh": 0.575,
        "ballSpriteSize": 1.0,
        "ballOrder": 6,
    },
    "launcher": {
        "speedFor5": SPEED_FOR5,
        "disabledTransparency": 0.5,
        "fixBug": True,
        "bodyRadius": 0.17,
        "bodyColor": [0.85, 0.85, 0.85, 1.0],
        "arrowOffset": 0.62,
        "arrowSize": [0.24, 0.62],
        "centreRadius": 0.12,
        "timer": {
            "sprites": ["shooting/timer-%d.png" % k for k in range(5)],
            "colors": WAIT_COLORS,
            "size": 0.74,
        },
    },
    "auto": {
        "labelOffset": [0.0, -0.42],
        "labelSize": 0.2,
        "ringSize": 0.5,
        "ringColor": [0.4, 0.8, 1.0, 0.55],
        "sliderSize": [0.9, 0.06],
        "sliderOffset": [0.0, -0.6],
        "sliderColor": [0.4, 0.8, 1.0, 0.85],
        "buttonSize": [1.2, 0.42],
        "buttonOffset": [-0.2, 0.2],  # from the screen's lower-right corner
    },
    "ballWalls": {
        "thickness": 0.4,
        "comment": "the ball set's own walls, just outside the outer walls: a ball that ever got past an outer wall meets them and is sent back; their contacts do not count towards its next free step",
    },
}

PICTURE = 128


def timer_alpha(stage, x, y):
    cx = cy = PICTURE / 2
    dx, dy = x + 0.5 - cx, cy - (y + 0.5)
    r = math.hypot(dx, dy) / (PICTURE / 2)
    outer, inner = 0.98, (0.9 if stage == 4 else 0.8)
    edge = 1.5 / (PICTURE / 2)
    a = min(1.0, max(0.0, (outer - r) / edge)) * min(1.0, max(0.0, (r - inner) / edge))
    if a == 0 or stage == 4:
        return round(255 * a)
    # Angle clockwise from the top, 0..1; the ring keeps 4 - stage quarters.
    turn = (math.atan2(dx, dy) / (2 * math.pi)) % 1.0
    keep = (4 - stage) / 4
    return round(255 * a) if turn <= keep + 1e-9 else round(255 * a * 0.18)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def files():
    out = {os.path.join(OUT, "shooting.json"): (json.dumps(CONTENT, indent=2) + "\n").encode()}
    for stage in range(5):
        rows = [[v for x in range(PICTURE) for v in (255, 255, 255, timer_alpha(stage, x, y))] for y in range(PICTURE)]
        out[os.path.join(OUT, "timer-%d.png" % stage)] = png(PICTURE, PICTURE, rows)
    return out


def speed_class(balls):
    return 7 if balls >= 57 else (balls - 1) // 8


def timing_problems():
    problems = []
    for classic in (False, True):
        for upgrades in range(0, 21 if not classic else 1):
            balls = 10 if classic else 1 + upgrades
            timer = 3.8
            for block in range(1, 201):
                launching = balls * SPEED_FOR5[speed_class(balls)]
                if launching >= timer:
                    problems.append("%s, %d upgrade balls, block %d: %d balls take %.2f s of a %.2f s turn"
                                    % ("classic" if classic else "block variant", upgrades, block, balls, launching, timer))
                    break
                balls += 4 if classic else (0 if block == 3 else 1)
                timer += 0.2
    return problems


def main():
    check = "--check" in sys.argv
    problems = timing_problems()
    for p in problems:
        print("launching outlasts the timer: " + p)
    status = 1 if problems else 0
    for path, data in files().items():
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print(path + " differs from what this tool makes")
                status = 1
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            print("wrote " + path)
    if check and status == 0:
        print("shooting content is up to date")
    return status


if __name__ == "__main__":
    sys.exit(main())
