#!/usr/bin/env python3
"""Makes the tutorial's authored content: assets/tutorial/tutorial.json.

    python3 tools/make_tutorial_content.py            # regenerate, validate, write
    python3 tools/make_tutorial_content.py --check    # regenerate, validate, fail if the file differs

The seven stages place five whole-board layouts (the stages use entries 4, 4, 2, 3, 1, 3, 0 of the list)
over the shipped board of assets/board/board.json, so a layout is one record per cell of that board,
written as its board rows in the tokens of tools/make_board_content.py ("..." empty, "b2" a brick of
energy 2). A layout is given below as bricks by hex distance from the centre and direction, and the
tool picks the board's cell nearest to each.

tutorial.json  texts            the seven stage texts and the closing text, in stage order
               tutorialBlocks   {"blocks": [...]}: the layouts, each with nam, quality and bricks

The content is checked against what the tutorial needs, and the tool exits non-zero naming every
fault: one record per cell, plain bricks only (no power bricks: a first-time player learns those in
play), no brick on or inside the danger ring (the ring shows throughout the tutorial), energies 1 to 5,
every brick in plain sight of the launcher (a straight shot from the centre reaches it without
touching another brick, so each stage can be cleared by aiming straight at its bricks), eight texts that
fit the stage text box. Standard library only.
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOARD = os.path.join(ROOT, "assets", "board", "board.json")
OUT = os.path.join(ROOT, "assets", "tutorial", "tutorial.json")

# One idea a stage, short enough for three lines of the text box.
TEXTS = [
    # 1: aim and shoot (1 hit a ball)
    "Touch the board to shoot a ball at your finger. Break all three bricks!",
    # 2: walls (8 hits)
    "Balls bounce off the walls. Bank a shot off a wall to reach a brick.",
    # 3: energy
    "A brick's number is its energy: each hit takes one. At zero it breaks.",
    # 4: the inward step
    "In a game, once every ball is back, the bricks step one cell inward.",
    # 5: the danger ring
    "A brick that steps into the red ring ends the game. Clear these first!",
    # 6: more hits per ball
    "Tap fast! Balls now last many hits while other balls are still flying.",
    # 7: automatic shooting
    "Tap the launcher itself: it aims and fires alone. Tap elsewhere to stop.",
    # closing
    "Well done! Keep the bricks out of the red ring. Have fun!",
]
MAX_TEXT = 72  # characters: three lines of the box at its type size

# Layouts by list index: (hex distance, direction in degrees from +x, energy) per brick.
LAYOUTS = [
    # 0, stage 7 (automatic shooting): three single bricks, one an automatic shot each.
    ("auto", [(4, 0, 1), (4, 180, 1), (4, 270, 1)]),
    # 1, stage 5 (the danger ring): four bricks right at the ring.
    ("ring", [(3, a, 2) for a in (60, 120, 240, 300)]),
    # 2, stage 3 (energy): a row of three with their energies showing.
    ("energy", [(4, 74, 2), (4, 90, 3), (4, 106, 2)]),
    # 3, stages 4 and 6 (the inward step, more hits): a ring of six around the danger ring.
    ("ring of six", [(4, a, 2) for a in (0, 60, 120, 180, 240, 300)]),
    # 4, stages 1 and 2 (aim, walls): three single bricks, one hit each.
    ("three", [(4, 90, 1), (4, 210, 1), (4, 330, 1)]),
]
STAGE_LAYOUTS = [4, 4, 2, 3, 1, 3, 0]
MAX_ENERGY = 5
SIGHT_CLEARANCE = 0.3  # a straight shot passes this far from every other brick's centre


def fail(messages):
    for m in messages:
        print("make_tutorial_content: " + m, file=sys.stderr)
    sys.exit(1)


def load_board():
    with open(BOARD, encoding="utf-8") as f:
        board = json.load(f)
    cells = board["cells"]
    rows = board["grid"]["gridAmmountY"]
    return cells, rows, board["grid"]["ring"]


def pick(cells, hex_distance, degrees):
    best, best_gap = None, None
    for i, c in enumerate(cells):
        if c["hex"] != hex_distance:
            continue
        a = math.degrees(math.atan2(c["y"], c["x"]))
        gap = abs((a - degrees + 180) % 360 - 180)
        if best_gap is None or gap < best_gap - 1e-6:
            best, best_gap = i, gap
    return best


def build(cells, rows):
    blocks, faults = [], []
    for name, bricks in LAYOUTS:
        records = ["..."] * len(cells)
        for hex_distance, degrees, energy in bricks:
            i = pick(cells, hex_distance, degrees)
            if i is None:
                faults.append("layout %s: no cell at hex distance %d" % (name, hex_distance))
                continue
            if records[i] != "...":
                faults.append("layout %s: two bricks on cell %s" % (name, cells[i]["name"]))
            records[i] = "b%d" % energy
        text_rows = []
        for r in range(rows):
            tokens = [records[i] for i, c in enumerate(cells) if c["row"] == r]
            text_rows.append(" ".join(t.rjust(3) for t in tokens))
        blocks.append({"nam": name, "quality": "tutorial", "bricks": text_rows,
                       "_records": records})
    return blocks, faults


def validate(cells, ring, blocks):
    faults = []
    if len(TEXTS) != 8:
        faults.append("eight texts are needed, not %d" % len(TEXTS))
    for n, t in enumerate(TEXTS):
        if not t.strip() or len(t) > MAX_TEXT:
            faults.append("text %d is empty or longer than %d characters" % (n + 1, MAX_TEXT))
    if max(STAGE_LAYOUTS) >= len(blocks):
        faults.append("the stages use layout %d of %d" % (max(STAGE_LAYOUTS), len(blocks)))
    for b in blocks:
        records = b["_records"]
        if len(records) != len(cells):
            faults.append("layout %s: %d records for %d cells" % (b["nam"], len(records), len(cells)))
        full = [i for i, t in enumerate(records) if t != "..."]
        if not full:
            faults.append("layout %s places no brick" % b["nam"])
        if records and records[0] != "...":
            faults.append("layout %s: entry 0 is never applied" % b["nam"])
        for i in full:
            t = records[i]
            if t[0] != "b":
                faults.append("layout %s: cell %s is not a plain brick" % (b["nam"], cells[i]["name"]))
            energy = int(t[1:])
            if not 1 <= energy <= MAX_ENERGY:
                faults.append("layout %s: cell %s has energy %d" % (b["nam"], cells[i]["name"], energy))
            if cells[i]["hex"] <= ring:
                faults.append("layout %s: cell %s lies on or inside the danger ring" % (b["nam"], cells[i]["name"]))
            # In plain sight: the segment from the centre to this brick keeps clear of the others.
            px, py = cells[i]["x"], cells[i]["y"]
            length = math.hypot(px, py)
            for j in full:
                if j == i:
                    continue
                qx, qy = cells[j]["x"], cells[j]["y"]
                t_along = max(0.0, min(1.0, (qx * px + qy * py) / (length * length)))
                d = math.hypot(qx - px * t_along, qy - py * t_along)
                if d < SIGHT_CLEARANCE:
                    faults.append("layout %s: cell %s hides behind cell %s" % (b["nam"], cells[i]["name"], cells[j]["name"]))
    return faults


def render(blocks):
    out = {
        "comment": "Made by tools/make_tutorial_content.py from assets/board/board.json; edit the tool, not this file.",
        "texts": TEXTS,
        "tutorialBlocks": {"blocks": [{k: v for k, v in b.items() if not k.startswith("_")} for b in blocks]},
    }
    return json.dumps(out, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if the shipped file differs")
    args = parser.parse_args()
    cells, rows, ring = load_board()
    blocks, faults = build(cells, rows)
    faults += validate(cells, ring, blocks)
    if faults:
        fail(faults)
    text = render(blocks)
    if args.check:
        try:
            with open(OUT, encoding="utf-8") as f:
                shipped = f.read()
        except OSError:
            shipped = None
        if shipped != text:
            fail([OUT + " is not what the tool makes: run tools/make_tutorial_content.py"])
        return
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
