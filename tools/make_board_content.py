#!/usr/bin/env python3
"""Makes the play field's authored content: assets/board/board.json and assets/board/levels.json.

    python3 tools/make_board_content.py            # regenerate, validate, write
    python3 tools/make_board_content.py --check    # regenerate, validate, fail if the files differ
    python3 tools/make_board_content.py --report   # also print the sector and attempt figures

Everything is computed from the constants below with a fixed seed, so two runs write the same bytes.
Standard library only.

board.json   the hex board: layout values for HexaGrid.Activate, every cell with its position, the
             three neighbour entries the inward casts find (cast A inward, B clockwise, C counter-
             clockwise; -1 where the cast hits nothing), its hex distance from the centre, its sector
             and nearBrick flag; the danger template; walls, warning sign, borders and the decorative
             background grid.
levels.json  maxBricks, the brick ranges per level of each mode (maxBricksLevels), unlockedBlocks,
             addingIntensityColor, the energy and colour tables of both modes and the block lists
             source, sourceHidden, sourceEmpty.

Cell records are written as 3-character tokens, one board row per string:
    ...  empty (powerUpValue -1)        b12  brick, health 12 (powerUpValue 0, isFull)
    g10  gravity brick (1, isFull)      x10  explosive brick (2, isFull)
    DDD  danger cell (-2, dangerFinish)
The block lists hold plain bricks only: the power bricks of a level are the generator's own.

The data is validated against what level generation needs and the tool exits non-zero, naming every
fault, when something does not hold (one record per cell, no power brick in a block, links pointing
inward, every partial sector cover completable by the pool, every target >= 1, colour tables long enough and readable under the numbers, the brick count range reachable,
and every per-level range taking at least MIN_ACCEPT of the simulated attempts).
"""
import argparse
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "board")

# ---------------------------------------------------------------------------------------------
# Board geometry
# ---------------------------------------------------------------------------------------------
# Pointy-top hexagons in staggered rows. Spacing 0.48 keeps the inward cast points (0.35 to 0.394
# from a cell's centre) inside the first ring of neighbours for every direction: the own cell reaches
# at most 0.277 from its centre and the second ring starts at 0.59.
DISTANCE_X = 48.0                       # hundredths of a unit between cells of a row
DISTANCE_Y = 41.569219                  # 48 * sqrt(3) / 2: rows of a regular hex tiling
GRID_X = 11                             # cells in a full row
GRID_Y = 19                             # rows
OTHER = True                            # row 0 short, so the middle row (9) is full: a cell sits at the origin
SPACING = DISTANCE_X / 100.0
ROW_STEP = DISTANCE_Y / 100.0
# Layout puts the first full-row cell at the grid's own position; this centres the board on the origin.
GRID_ORIGIN = (-(GRID_X - 1) * SPACING / 2.0, -(GRID_Y - 1) * ROW_STEP / 2.0)

LINK_SCALE = 0.818                      # local scale of every cell while the links are cast
PLAY_SCALE = 0.75                       # local scale of the cells after linking
FULL_ITEM_SIZE = 0.75                   # scale of a brick (types 0..2)
DANGER_ITEM_SIZE = 0.62                 # scale of a danger cell
# The collider fills 97% of the tiling hexagon at link scale. The small gap between colliders is
# deliberate: on the six lines through the centre that run along cell edges (30, 90, 150... degrees)
# cast A then misses both cells cleanly instead of landing on a shared edge, and casts B and C link
# the two inward cells. 97% keeps every hit 0.009 inside its collider and every miss 0.007 away.
COLLIDER_FILL = 0.97
LINK_APOTHEM = SPACING / 2.0 * COLLIDER_FILL          # world apothem at link scale
LOCAL_CIRCUMRADIUS = LINK_APOTHEM / (math.sqrt(3) / 2) / LINK_SCALE  # local polygon (and sprite) radius
CAST_MARGIN = 0.004                     # a cast must be this far inside its collider, or this far from all

RING = 2                                # hex distance of the danger ring from the centre cell
FIRST_BRICK = RING + 2                  # templates never fill nearBrick cells (distance RING + 1)
# Templates fill the outer cells only: a new board's front row stands FRONT - RING inward steps from the
# ring (five to seven), so each level gives the player at least five turns, more where the bricks stand
# farther out; the first boards were lost in two turns when bricks started two cells from the ring. The
# narrow board's side sectors (left, right) reach only hex 6: their blocks leave them open, and the
# bricks stand above and below the launcher.
FRONT = RING + 5

SECTORS = ["lup", "up", "upr", "right", "rid", "down", "dowl", "left"]
# Sector by angle around the centre in board-normalised coordinates (x / half width, y / half height),
# so the tall board splits into eight pieces of similar size. Centre angle of each sector in degrees.
SECTOR_HEIGHT = 0.9                     # the side sectors are cut by the board's width; this evens the rest
SECTOR_ANGLE = {"right": 0, "upr": 45, "up": 90, "lup": 135, "left": 180, "dowl": -135, "down": -90, "rid": -45}

# ---------------------------------------------------------------------------------------------
# Level rules (what BricksGenerator uses)
# ---------------------------------------------------------------------------------------------
MAX_BRICKS = (24, 60)                   # used only where a mode has no list below
# Brick ranges per level of each mode (the last entry holds for later levels), applied to maxBricks when
# a level is built. A new player has one ball in both modes: the first blocks are smaller boards whose
# bricks a single ball can clear in the turns before they arrive; later boards fill up, so that balls
# caught among the bricks rack up contacts. Each range must take a good share of the attempts
# (MIN_ACCEPT), so a sparse range never turns into a long rejection loop. The last range is wide: later in
# a game the blocks already used come back only one time in five, and full boards grow rarer.
MAX_BRICKS_LEVELS = {
    "time": [(5, 9), (14, 24), (20, 34), (26, 42), (30, 50), (28, 58)],
    "hits": [(3, 6), (10, 18), (16, 28), (22, 36), (28, 46), (28, 58)],
}
MIN_ACCEPT = 0.08
UNLOCKED_BLOCKS = 5
ADDING_INTENSITY_COLOR = 0.1
TABLE_LENGTH = 30                       # levels 0..29 come from the tables, later ones from the last entry
MULTIPLIER_RANGE = (6, 8)                # past the table: energy weight multiplier; with the templates' mean health of 14
                                        # the bricks start near the target (6 x 0.14 to 8 x 0.14) and the balance is short
HIT_DARKENING_FLOOR = 1.25
NUMBER_COLOR = (0.96, 0.96, 0.96)
MIN_CONTRAST = 3.0                      # white number on the brightest brick of a level's colour
SEED = 20240611


def fail(messages):
    for m in messages:
        print("make_board_content: " + m, file=sys.stderr)
    sys.exit(1)


def f32(v):
    """Rounds through a 32-bit float, as the game holds positions."""
    import struct
    return struct.unpack("f", struct.pack("f", v))[0]


# ---------------------------------------------------------------------------------------------
# Layout and links
# ---------------------------------------------------------------------------------------------
def layout():
    """Cells in creation order, as HexaGrid.Activate makes them (float32 accumulation)."""
    cells = []
    short = OTHER
    y = f32(GRID_ORIGIN[1])
    for row in range(GRID_Y):
        count = GRID_X - 1 if short else GRID_X
        x = f32(GRID_ORIGIN[0] + (DISTANCE_X * 0.5 / 100.0 if short else 0.0))
        for col in range(count):
            cells.append({"row": row, "col": col, "short": short, "x": x, "y": y})
            x = f32(x + f32(DISTANCE_X / 100.0))
        y = f32(y + f32(DISTANCE_Y / 100.0))
        short = not short
    return cells


def hex_distance(x, y):
    """Hex distance from the centre cell of a pointy-top tiling with this spacing."""
    r_size = SPACING / math.sqrt(3)
    q = (math.sqrt(3) / 3 * x - y / 3) / r_size
    r = (2.0 / 3 * y) / r_size
    s = -q - r
    rq, rr, rs = round(q), round(r), round(s)
    dq, dr, ds = abs(rq - q), abs(rr - r), abs(rs - s)
    if dq > dr and dq > ds:
        rq = -rr - rs
    elif dr > ds:
        rr = -rq - rs
    else:
        rs = -rq - rr
    return int(max(abs(rq), abs(rr), abs(rs))), (int(rq), int(rr), int(rs))


def edge_margin(px, py, cx, cy, apothem):
    """Signed distance-like margin of a point to a pointy-top hexagon (positive inside)."""
    x, y = px - cx, py - cy
    return min(apothem - (x * math.cos(math.radians(60 * k)) + y * math.sin(math.radians(60 * k)))
               for k in range(6))


def cast(cells, start, end):
    """The cell a line cast from start to end meets (index or -1) and whether the result is clean:
    the whole segment well inside one collider, or well away from all of them."""
    samples = [(start[0] + (end[0] - start[0]) * t / 4.0, start[1] + (end[1] - start[1]) * t / 4.0) for t in range(5)]
    touched = []
    for j, c in enumerate(cells):
        margins = [edge_margin(px, py, c["x"], c["y"], LINK_APOTHEM) for px, py in samples]
        if max(margins) > -CAST_MARGIN:
            touched.append((j, min(margins)))
    if not touched:
        return -1, True
    if len(touched) == 1 and touched[0][1] >= CAST_MARGIN:
        return touched[0][0], True
    return touched[0][0], False


def link_cells(cells):
    """The three entries GetNeighbor finds for every cell (target: the origin)."""
    faults = []
    for i, c in enumerate(cells):
        px, py = c["x"], c["y"]
        length = math.hypot(px, py)
        if length < 1e-6:
            c["casts"] = [-1, -1, -1]  # the centre cell: no inward direction, no links
            continue
        dx, dy = px / length, py / length
        p_in = (px - 0.35 * dx, py - 0.35 * dy)
        side = (dy, -dx)
        segs = [
            (p_in, (px - 0.375 * dx, py - 0.375 * dy)),
            ((p_in[0] + 0.175 * side[0], p_in[1] + 0.175 * side[1]), (p_in[0] + 0.18 * side[0], p_in[1] + 0.18 * side[1])),
            ((p_in[0] - 0.175 * side[0], p_in[1] - 0.175 * side[1]), (p_in[0] - 0.18 * side[0], p_in[1] - 0.18 * side[1])),
        ]
        entries = []
        for k, (a, b) in enumerate(segs):
            j, clean = cast(cells, a, b)
            if not clean:
                faults.append("cell %03d: cast %s lies on a collider edge" % (i, "ABC"[k]))
            entries.append(j)
        c["casts"] = entries
    return faults


def compact(entries):
    out = []
    for e in entries:
        if e >= 0 and e not in out:
            out.append(e)
    return out


def sector_of(x, y, half_w, half_h):
    angle = math.degrees(math.atan2(y / half_h, x / half_w))
    best = min(SECTORS, key=lambda s: (abs(((angle - SECTOR_ANGLE[s]) + 180) % 360 - 180), SECTORS.index(s)))
    return SECTORS.index(best)


def build_board():
    cells = layout()
    faults = link_cells(cells)
    half_w = max(abs(c["x"]) for c in cells)
    half_h = max(abs(c["y"]) for c in cells) * SECTOR_HEIGHT
    for c in cells:
        c["hex"], c["cube"] = hex_distance(c["x"], c["y"])
        c["danger"] = c["hex"] == RING
        c["nearBrick"] = c["hex"] == RING + 1
        c["sector"] = sector_of(c["x"], c["y"], half_w, half_h) if c["hex"] > RING else -1
    return cells, faults


def check_board(cells):
    faults = []
    n = len(cells)
    if n != sum(GRID_X - 1 if ((r + (1 if OTHER else 0)) % 2 == 1) else GRID_X for r in range(GRID_Y)):
        faults.append("cell count does not match the layout rule")
    centre = [i for i, c in enumerate(cells) if math.hypot(c["x"], c["y"]) < 1e-6]
    if len(centre) != 1:
        faults.append("exactly one cell must sit at the origin (the launcher), found %d" % len(centre))
    for i, c in enumerate(cells):
        links = compact(c["casts"])
        if i in links:
            faults.append("cell %03d links to itself" % i)
        for j in links:
            o = cells[j]
            d = math.hypot(o["x"] - c["x"], o["y"] - c["y"])
            if abs(d - SPACING) > 0.01:
                faults.append("cell %03d links to %03d, which is not a neighbour" % (i, j))
            if math.hypot(o["x"], o["y"]) >= math.hypot(c["x"], c["y"]) - 1e-6:
                faults.append("cell %03d links to %03d, which is not nearer the centre" % (i, j))
        if c["hex"] > 0 and not links:
            faults.append("cell %03d has no inward link" % i)
    # Every brick's way inward ends in the ring: follow every link from every cell outside it.
    for i, c in enumerate(cells):
        if c["hex"] <= RING:
            continue
        todo, seen = [i], set()
        while todo:
            k = todo.pop()
            if k in seen:
                continue
            seen.add(k)
            for j in compact(cells[k]["casts"]):
                if cells[j]["hex"] < RING:
                    faults.append("cell %03d: a way inward passes the ring at %03d" % (i, j))
                elif cells[j]["hex"] > RING:
                    todo.append(j)
        if not any(cells[j]["danger"] for k in seen for j in compact(cells[k]["casts"])):
            faults.append("cell %03d never reaches the ring" % i)
    per_sector = [sum(1 for c in cells if c["sector"] == s and c["hex"] >= FIRST_BRICK) for s in range(8)]
    if min(per_sector) < 8:
        faults.append("a sector has fewer than 8 brick cells: %s" % per_sector)
    free = sum(per_sector)
    if free < MAX_BRICKS[1]:
        faults.append("only %d brick cells for maxBricks %s" % (free, MAX_BRICKS))
    return faults


# ---------------------------------------------------------------------------------------------
# Block templates
# ---------------------------------------------------------------------------------------------
class Region:
    """Brick cells of a set of sectors, with the features the shapes read."""

    def __init__(self, cells, sector_ids):
        self.sector_ids = sector_ids
        self.idx = [i for i, c in enumerate(cells) if c["sector"] in sector_ids and c["hex"] >= FRONT]
        self.cells = cells


def shape_cells(region, shape, rng):
    """Indexes of the region's cells that the shape fills."""
    out = []
    cells = region.cells
    if shape == "lone":  # one brick for the whole region, in its outermost ring
        far = max((cells[i]["hex"] for i in region.idx), default=None)
        ring = [i for i in region.idx if cells[i]["hex"] == far]
        return [ring[len(ring) // 2]] if ring else []
    if shape in ("one", "two"):  # one brick in each sector, in the outer ring (two: a second one)
        for k in region.sector_ids:
            ring = [i for i in region.idx if cells[i]["sector"] == k and cells[i]["hex"] == FRONT + 2]
            if ring:
                out.append(ring[len(ring) // 2])
                if shape == "two" and len(ring) > 2:
                    out.append(ring[0])
        return out
    for i in region.idx:
        c = cells[i]
        h = c["hex"]
        q, r, s = c["cube"]
        row = c["row"]
        col2 = int(round(c["x"] / (SPACING / 2.0)))  # half-cell column, even on full rows
        ax, ay = abs(c["x"]), abs(c["y"])
        keep = {
            "solid": True,
            "outer": h >= FRONT + 2,
            "inner": h <= FRONT + 1,
            "rings": h % 2 == 0,
            "ringsOdd": h % 2 == 1,
            "rows": row % 2 == 0,
            "rowsOdd": row % 2 == 1,
            "lattice": (q - r) % 3 != 0,
            "lattice2": (q + 2 * r) % 3 != 1,
            "pillars": (col2 // 2) % 2 == 0,
            "pillarsOdd": (col2 // 2) % 2 == 1,
            "spokes": (q % 2 == 0) or h >= FRONT + 3,
            "chevron": (h + row) % 3 != 0,
            "diamond": (ax / SPACING + ay / ROW_STEP / 1.5) % 3.0 < 2.0,
            "thickRings": h % 3 != 0,
            # Light shapes stand in the two outer rings only: the first boards are made of them, and their
            # front row gives six or seven turns.
            "dots": (q - r) % 3 == 0 and h >= FRONT + 1,
            "speck": h >= FRONT + 2 and (q - r) % 3 == 0,
            "edge": h >= FRONT + 2 and (q - r) % 2 == 0,
            "sparse": (q + r) % 2 == 0 and h >= FRONT + 1,
            "blob": None,
        }[shape]
        if keep is None:
            keep = rng.random() < 0.64
        if keep:
            out.append(i)
    return out


def health_for(c, pattern, rng, base):
    h = c["hex"]
    if pattern == "flat":
        e = base
    elif pattern == "far":
        e = base - 4 + 3 * (h - FRONT)
    elif pattern == "near":
        e = base + 10 - 3 * (h - FRONT)
    elif pattern == "rings":
        e = base + (8 if h % 2 == 0 else -4)
    elif pattern == "rows":
        e = base + (7 if c["row"] % 2 == 0 else -3)
    elif pattern == "random":
        e = base + rng.randint(-5, 12)
    else:
        raise ValueError(pattern)
    return max(4, min(40, e))


def make_block(cells, name, quality, sector_ids, shape, pattern, base, rng):
    # Plain bricks only: the power bricks are the generator's (one gravity and one explosive brick per
    # Hits-mode level, none in the Time mode); a template's own would add to them in both modes.
    region = Region(cells, sector_ids)
    chosen = shape_cells(region, shape, rng)
    tokens = ["..."] * len(cells)
    for i in chosen:
        tokens[i] = "b%02d" % health_for(cells[i], pattern, rng, base)
    return {
        "nam": name,
        "quality": quality,
        "positions": {s: (SECTORS.index(s) in sector_ids) for s in SECTORS},
        "tokens": tokens,
    }


def adjacent(k, span):
    return [SECTORS.index(SECTORS[(k + j) % 8]) for j in range(span)]


def build_blocks(cells):
    rng = random.Random(SEED)
    source, hidden, empty = [], [], []
    single_shapes = ["lattice", "rows", "rings", "pillars", "blob", "chevron", "lattice2", "thickRings",
                     "rowsOdd", "ringsOdd", "pillarsOdd", "diamond", "spokes", "outer", "dots", "edge", "sparse"]
    patterns = ["flat", "far", "near", "rings", "rows", "random"]
    n = 0
    # Single sectors: five shapes each, so any sector left free can always be filled.
    for k in range(8):
        if not Region(cells, [k]).idx:  # a side sector: one block that leaves it open
            source.append(make_block(cells, "S%02d-%s-open" % (n, SECTORS[k]), "single", [k], "solid", "flat", 8, rng))
            n += 1
            continue
        for j in range(5):
            # Four light blocks in every sector beside a full one, so that covers range from a handful of
            # bricks (the first hits-mode board) to a full board.
            if j < 4:
                shape = ["one", "one", "two", ["edge", "dots", "sparse"][k % 3]][j]
            else:
                shape = single_shapes[(k * 3 + j * 5) % len(single_shapes)]
            pattern = patterns[(k + j * 2) % len(patterns)]
            base = 8 + ((k * 7 + j * 3) % 9)
            source.append(make_block(cells, "S%02d-%s-%s" % (n, SECTORS[k], shape), "single", [k], shape,
                                     pattern, base, rng))
            n += 1
    # Two neighbouring sectors.
    pair_shapes = ["lattice", "rings", "rows", "chevron", "lattice2", "thickRings", "diamond", "pillars", "dots", "sparse"]
    for k in range(8):
        for j in range(3):
            shape = ["lone", "lone"][j] if j < 2 else pair_shapes[(k + j * 3) % len(pair_shapes)]
            pattern = patterns[(k * 2 + j) % len(patterns)]
            base = 9 + ((k * 5 + j * 4) % 8)
            source.append(make_block(cells, "P%02d-%s+%s-%s" % (n, SECTORS[k], SECTORS[(k + 1) % 8], shape), "pair",
                                     adjacent(k, 2), shape, pattern, base, rng))
            n += 1
    # Three neighbouring sectors: a side of the board.
    tri_shapes = ["rings", "lattice", "chevron", "rows", "thickRings", "lattice2", "diamond", "blob"]
    for k in range(8):
        shape = tri_shapes[k]
        source.append(make_block(cells, "T%02d-%s-%s" % (n, SECTORS[(k + 1) % 8], shape), "side", adjacent(k, 3),
                                 shape, patterns[k % len(patterns)], 10 + (k % 5), rng))
        n += 1
        # and one brick for the whole side: with the pairs' lone bricks, covers of a handful of bricks
        # (the first hits-mode board) take a fair share of the attempts.
        source.append(make_block(cells, "T%02d-%s-lone" % (n, SECTORS[(k + 1) % 8]), "side", adjacent(k, 3),
                                 "lone", "flat", 8, rng))
        n += 1
    # Mirrored opposite pairs.
    for k in range(4):
        for shape in (["rings", "lattice"] if k % 2 == 0 else ["rows", "chevron"]):
            ids = [k, k + 4]
            source.append(make_block(cells, "M%02d-%s+%s-%s" % (n, SECTORS[k], SECTORS[k + 4], shape), "mirror", ids,
                                     shape, "far" if shape in ("rings", "rows") else "flat", 11, rng))
            n += 1
    # Hidden blocks: heavier and denser pieces; the first UNLOCKED_BLOCKS join every game's pool.
    hidden_specs = [
        ([1], "solid", "far", 14), ([5], "solid", "far", 14), ([0], "outer", "flat", 18),
        ([4], "outer", "flat", 18), ([0, 1, 2], "spokes", "random", 12),
        ([4, 5, 6], "spokes", "random", 12), ([2, 3], "solid", "near", 12),
        ([6, 7], "solid", "near", 12), ([0], "solid", "rings", 15), ([4], "solid", "rings", 15),
    ]
    for ids, shape, pattern, base in hidden_specs:
        hidden.append(make_block(cells, "H%02d-%s-%s" % (n, "+".join(SECTORS[i] for i in ids), shape), "hidden",
                                 ids, shape, pattern, base, rng))
        n += 1
    # Empty blocks: one per sector.
    for k in range(8):
        empty.append({"nam": "E-%s" % SECTORS[k], "quality": "empty",
                      "positions": {s: (s == SECTORS[k]) for s in SECTORS}, "tokens": ["..."] * len(cells)})
    return source, hidden, empty


# ---------------------------------------------------------------------------------------------
# Tables
# ---------------------------------------------------------------------------------------------
def round_to(v, step):
    return int(step * round(v / step))


def energy_tables():
    # Time mode: balls have unlimited hits for the turn's 3.8 s (+0.2 s a level); a new player has one
    # ball at block 1 and one more per level (none entering block 5). Most contacts are walls: the bot
    # games break about 16 energy a turn at block 5 and about 8 more each level after (the boards stop
    # growing, so the balls and the speed add less than they did). Each target asks for a number of
    # those turns (five and a half at block 5, seven by block 10) near the five to seven turns a board
    # gives, so later levels end more and more games; past block 11 it grows fast, so that a player with
    # many upgrade balls still meets an end. The classic variant's cut of 900 at level 4 leaves it the
    # target 1 (the generator's floor).
    time_early = [4, 18, 50, 90]
    time = [[t, MULTIPLIER_RANGE[0], MULTIPLIER_RANGE[1]] for t in time_early]
    for n in range(len(time_early), TABLE_LENGTH):
        k = n - 4
        per_turn = 8 * (n - 2)
        turns = 5.6 + 0.25 * k + 0.01 * max(0, k - 6) ** 3
        time.append([round_to(turns * per_turn, 10), MULTIPLIER_RANGE[0], MULTIPLIER_RANGE[1]])
    # Hits mode: a turn's contacts are balls x strength (1 x 1 at block 1, then 2 x 3, 5 x 4, 5 x 7, 5 x 16,
    # and two balls and four hits more a level), but most of them are walls: a ball of one hit breaks
    # about one brick a turn. Blocks 1 and 2 are all ones (the target below the brick count).
    hits_early = [2, 9, 40, 60]
    hits = [[t, MULTIPLIER_RANGE[0], MULTIPLIER_RANGE[1]] for t in hits_early]
    for n in range(len(hits_early), TABLE_LENGTH):
        k = n - 4
        # About two and a half turns of contacts at block 5, rising to near three by block 10; past it the
        # turns asked grow faster, so that a player with many upgrade balls still meets an end.
        turns = 2.4 + 0.08 * min(k, 5) + 0.03 * max(0, k - 5) ** 2
        hits.append([round_to(turns * (5 + 2 * k) * (16 + 4 * k), 10), MULTIPLIER_RANGE[0], MULTIPLIER_RANGE[1]])
    return time, hits


def srgb_lum(c):
    def ch(v):
        v = min(1.0, max(0.0, v))
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * ch(c[0]) + 0.7152 * ch(c[1]) + 0.0722 * ch(c[2])


def contrast(a, b):
    la, lb = srgb_lum(a), srgb_lum(b)
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def brightest_k(max_health):
    return ADDING_INTENSITY_COLOR * (max_health / 25.0 / 2.1 + 0.3 - 0.4)


def hsv(h, s, v):
    h = (h % 360) / 60.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


def colour_table(hue0, hue_step, sat, max_health):
    """One colour per level (table length + 1: the level equal to the length still reads its own).
    Each hue gets the brightest value whose brightest brick keeps the white number readable."""
    out = []
    k = brightest_k(max_health)
    for n in range(TABLE_LENGTH + 1):
        hue = hue0 + hue_step * n
        v = 0.86
        while v > 0.3:
            r, g, b = hsv(hue, sat, v)
            if contrast((r + k, g + k, b + k), NUMBER_COLOR) >= MIN_CONTRAST + 0.05:
                break
            v -= 0.01
        r, g, b = hsv(hue, sat, v)
        out.append([round(r, 4), round(g, 4), round(b, 4), 1.0])
    return out


# ---------------------------------------------------------------------------------------------
# Validation of the level data
# ---------------------------------------------------------------------------------------------
def mask_of(block):
    return sum(1 << SECTORS.index(s) for s in SECTORS if block["positions"][s])


def check_levels(cells, levels):
    faults = []
    n = len(cells)
    rows = [sum(1 for c in cells if c["row"] == r) for r in range(GRID_Y)]
    for list_name in ("source", "sourceHidden", "sourceEmpty"):
        for b in levels[list_name]:
            toks = b["tokens"]
            if len(toks) != n:
                faults.append("%s %s: %d records for %d cells" % (list_name, b["nam"], len(toks), n))
                continue
            for i, t in enumerate(toks):
                if t == "...":
                    continue
                if t[0] not in "bgx" or not t[1:].isdigit():
                    faults.append("%s %s: bad record %r at %03d" % (list_name, b["nam"], t, i))
                    continue
                if t[0] != "b":
                    faults.append("%s %s: a power brick at %03d (power bricks are the generator's own)" %
                                  (list_name, b["nam"], i))
                c = cells[i]
                if list_name == "sourceEmpty":
                    faults.append("%s %s: an empty block holds a brick at %03d" % (list_name, b["nam"], i))
                if c["hex"] < FIRST_BRICK:
                    faults.append("%s %s: brick at %03d, too near the ring" % (list_name, b["nam"], i))
                elif not b["positions"][SECTORS[c["sector"]]]:
                    faults.append("%s %s: brick at %03d outside its sectors" % (list_name, b["nam"], i))
                if not 1 <= int(t[1:]) <= 99:
                    faults.append("%s %s: health %s at %03d outside 1..99" % (list_name, b["nam"], t[1:], i))
            if mask_of(b) == 0:
                faults.append("%s %s: occupies no sector" % (list_name, b["nam"]))
            if toks.count("...") == n and list_name != "sourceEmpty" and Region(cells, [
                    SECTORS.index(x) for x in SECTORS if b["positions"][x]]).idx:
                faults.append("%s %s: places no brick" % (list_name, b["nam"]))
    danger = levels["dangerTokens"]
    if len(danger) != n:
        faults.append("danger template: %d records for %d cells" % (len(danger), n))
    # Any partial cover the sector loop can reach must be completable by brick blocks of the pool: a
    # cover of the free sectors by pool blocks that do not overlap. (Empty blocks are drawn at most twice
    # per attempt and only one time in twenty, so they do not count as a way to finish.)
    pool = levels["source"] + levels["sourceHidden"][:min(UNLOCKED_BLOCKS, len(levels["sourceHidden"]))]
    masks = sorted(set(mask_of(b) for b in pool))
    coverable = {0}
    changed = True
    while changed:  # closure: a set of sectors is coverable if one block plus a coverable rest fills it
        changed = False
        for m in list(range(256)):
            if m in coverable:
                continue
            for bm in masks:
                if bm & m == bm and (m & ~bm) in coverable:
                    coverable.add(m)
                    changed = True
                    break
    missing = [m for m in range(256) if m not in coverable]
    if missing:
        faults.append("%d sector sets cannot be completed by the pool, e.g. %s" %
                      (len(missing), [SECTORS[i] for i in range(8) if missing[0] >> i & 1]))
    # Some complete cover (brick blocks and at most two empty blocks) must land in maxBricks.
    counts = {}
    for b in pool:
        counts.setdefault(mask_of(b), set()).add(sum(1 for t in b["tokens"] if t != "..."))
    empty_masks = set(mask_of(b) for b in levels["sourceEmpty"])
    totals = {(0, 0): {0}}

    def reach(m, used):
        key = (m, used)
        if key in totals:
            return totals[key]
        out = set()
        low = m & -m
        for bm, cs in counts.items():
            if bm & low and bm & m == bm:
                rest = reach(m & ~bm, used)
                out |= {r + c for r in rest for c in cs if r + c <= 512}
        if used > 0:
            for em in empty_masks:
                if em & low and em & m == em:
                    out |= reach(m & ~em, used - 1)
        totals[key] = out
        return out
    if not any(MAX_BRICKS[0] <= t <= MAX_BRICKS[1] for u in range(3) for t in reach(255, u)):
        faults.append("no complete cover of the sectors has between %d and %d bricks" % MAX_BRICKS)
    # Targets.
    for mode, table in (("energyLevel", levels["energyLevel"]), ("energyLevelHits", levels["energyLevelHits"])):
        if not table:
            faults.append("%s is empty" % mode)
            continue
        for lvl, e in enumerate(table):
            if len(e) != 3 or e[0] < 1 or e[1] > e[2] or e[1] < 0:
                faults.append("%s[%d] = %s: target below 1 or multiplier range reversed" % (mode, lvl, e))
        # Past the table every target is storingMaxEnergy (>= 0) + the last entry's x.
        if table[-1][0] < 1:
            faults.append("%s: the last entry's target must be at least 1" % mode)
    for ename, cname in (("energyLevel", "colorLevel"), ("energyLevelHits", "colorLevelHits")):
        if len(levels[cname]) < len(levels[ename]) + 1:
            faults.append("%s holds %d colours; %s needs %d (level = length reads index length)" %
                          (cname, len(levels[cname]), ename, len(levels[ename]) + 1))
        if len(levels[cname]) < 8:
            faults.append("%s needs at least 8 colours to step back by eight" % cname)
    max_health = max(int(t[1:]) for lst in ("source", "sourceHidden") for b in levels[lst] for t in b["tokens"] if t != "...")
    k = brightest_k(max_health)
    for cname in ("colorLevel", "colorLevelHits"):
        for i, c in enumerate(levels[cname]):
            bright = (c[0] + k, c[1] + k, c[2] + k)
            if contrast(bright, NUMBER_COLOR) < MIN_CONTRAST:
                faults.append("%s[%d]: the number reads poorly on it (contrast %.2f)" %
                              (cname, i, contrast(bright, NUMBER_COLOR)))
    return faults


# ---------------------------------------------------------------------------------------------
# Attempt simulation (the sector loop of one attempt), to show the brick count range is reachable
# ---------------------------------------------------------------------------------------------
def quartered(rng, lo, hi):
    """The toolkit's quartered draw, both ends inclusive, over Python's generator."""
    top = hi + 1
    d = top - lo
    half, quarter = d // 2, d // 4

    def uni(a, b):
        return a if b <= a else rng.randrange(a, b)
    b = lo
    for _ in range(uni(5, 20)):
        b = uni(lo, top)
    mid = lo + half
    if b < mid:
        c = uni(lo, mid)
        q = mid - quarter
        return uni(q, mid) if c >= q else uni(lo, q)
    c = uni(mid, top)
    q = mid + quarter
    return uni(mid, q) if c < q else uni(q, top)


def simulate(levels, trials=4000):
    rng = random.Random(SEED + 1)
    pool = levels["source"] + levels["sourceHidden"][:UNLOCKED_BLOCKS]
    masks = [mask_of(b) for b in pool]
    counts = [sum(1 for t in b["tokens"] if t != "...") for b in pool]
    empties = [mask_of(b) for b in levels["sourceEmpty"]]
    accepted = 0
    totals = []
    draws_all = []
    for _ in range(trials):
        taken, empty_generated, total, draws = 0, 0, 0, 0
        while taken != 255 and draws < 100000:
            draws += 1
            a = quartered(rng, 0, len(pool) - 1)
            r = quartered(rng, 0, 100)
            if r >= 5:
                if masks[a] & taken == 0:
                    taken |= masks[a]
                    total += counts[a]
            elif empty_generated <= 1:
                empty_generated += 1
                e = empties[quartered(rng, 0, len(empties) - 1)]
                if e & taken == 0:
                    taken |= e
        totals.append(total)
        draws_all.append(draws)
        if MAX_BRICKS[0] <= total <= MAX_BRICKS[1]:
            accepted += 1
    totals.sort()
    draws_all.sort()
    return {
        "totals": totals,
        "acceptRate": accepted / trials,
        "bricksMedian": totals[len(totals) // 2],
        "bricksP10": totals[len(totals) // 10],
        "bricksP90": totals[len(totals) * 9 // 10],
        "drawsMedian": draws_all[len(draws_all) // 2],
        "drawsP99": draws_all[len(draws_all) * 99 // 100],
    }


# ---------------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------------
def rows_of(cells, tokens):
    out = []
    for r in range(GRID_Y):
        row = [tokens[i] for i, c in enumerate(cells) if c["row"] == r]
        short = cells[[i for i, c in enumerate(cells) if c["row"] == r][0]]["short"]
        out.append(("  " if short else "") + " ".join(row))
    return out


def block_json(cells, b):
    full = [t for t in b["tokens"] if t != "..."]
    return {
        "nam": b["nam"],
        "quality": b["quality"],
        "ammount": len(full),
        "totalEnergy": sum(int(t[1:]) for t in full),
        "positions": dict({"addSpace": False}, **b["positions"]),
        "bricks": rows_of(cells, b["tokens"]),
    }


def board_json(cells):
    half_w = max(abs(c["x"]) for c in cells) + SPACING / 2
    half_h = max(abs(c["y"]) for c in cells) + SPACING / math.sqrt(3)
    wall = 0.12
    inner_x = half_w + 0.05
    inner_y = 4.30
    danger_tokens = ["DDD" if c["danger"] else "..." for c in cells]
    return {
        "comment": "Made by tools/make_board_content.py; do not edit by hand.",
        "grid": {
            "position": [round(GRID_ORIGIN[0], 6), round(GRID_ORIGIN[1], 6), 0.0],
            "distanceX": DISTANCE_X,
            "distanceY": DISTANCE_Y,
            "gridAmmountX": GRID_X,
            "gridAmmountY": GRID_Y,
            "other": OTHER,
            "scale": PLAY_SCALE,
            "linkScale": LINK_SCALE,
            "cellRadius": round(LOCAL_CIRCUMRADIUS, 6),
            "fullItemSize": FULL_ITEM_SIZE,
            "dangerItemSize": DANGER_ITEM_SIZE,
            "dangerItemColor": [0.78, 0.12, 0.16, 0.85],
            "ring": RING,
        },
        "sectors": SECTORS,
        "cells": [{
            "name": "%03d" % i,
            "x": round(c["x"], 6),
            "y": round(c["y"], 6),
            "row": c["row"],
            "links": c["casts"],
            "hex": c["hex"],
            "sector": c["sector"],
            "nearBrick": c["nearBrick"],
        } for i, c in enumerate(cells)],
        "dangerDefault": {"nam": "danger", "quality": "danger", "bricks": rows_of(cells, danger_tokens)},
        "outerWalls": [
            {"name": "WallLeft", "center": [-(inner_x + wall / 2), 0.0], "size": [wall, 2 * inner_y + 2 * wall]},
            {"name": "WallRight", "center": [inner_x + wall / 2, 0.0], "size": [wall, 2 * inner_y + 2 * wall]},
            {"name": "WallTop", "center": [0.0, inner_y + wall / 2], "size": [2 * inner_x + 2 * wall, wall]},
            {"name": "WallBottom", "center": [0.0, -(inner_y + wall / 2)], "size": [2 * inner_x + 2 * wall, wall]},
        ],
        "warning": {"radius": 1.0, "width": 0.06},
        "borders": {"positionsY": [round(inner_y - 0.08, 3), round(half_h - 0.55, 3), round(half_h - 1.4, 3)],
                    "blockerSize": [2 * inner_x, 0.1]},
        "background": {"distanceX": 100.0, "distanceY": 86.60254, "gridAmmountX": 8, "gridAmmountY": 13,
                       "other": False, "position": [-3.5, -5.196152, 0.0], "cellRadius": 0.44,
                       "r": -0.25, "r2": 0.25},
        "camera": {"orthographicSize": 5.0, "aspect": 0.5625},
    }


def levels_json(cells, levels):
    return {
        "comment": "Made by tools/make_board_content.py; do not edit by hand.",
        "maxBricks": list(MAX_BRICKS),
        "maxBricksLevels": {mode: [list(r) for r in ranges] for mode, ranges in MAX_BRICKS_LEVELS.items()},
        "unlockedBlocks": UNLOCKED_BLOCKS,
        "addingIntensityColor": ADDING_INTENSITY_COLOR,
        "energyLevel": levels["energyLevel"],
        "colorLevel": levels["colorLevel"],
        "energyLevelHits": levels["energyLevelHits"],
        "colorLevelHits": levels["colorLevelHits"],
        "source": [block_json(cells, b) for b in levels["source"]],
        "sourceHidden": [block_json(cells, b) for b in levels["sourceHidden"]],
        "sourceEmpty": [block_json(cells, b) for b in levels["sourceEmpty"]],
    }


def dump(obj):
    return json.dumps(obj, indent=1, sort_keys=False) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail when the files on disk differ from what this makes")
    ap.add_argument("--report", action="store_true", help="print sector sizes and the attempt simulation")
    args = ap.parse_args()

    cells, faults = build_board()
    faults += check_board(cells)
    source, hidden, empty = build_blocks(cells)
    time_t, hits_t = energy_tables()
    max_health = max(int(t[1:]) for b in source + hidden for t in b["tokens"] if t != "...")
    levels = {
        "source": source, "sourceHidden": hidden, "sourceEmpty": empty,
        "energyLevel": time_t, "energyLevelHits": hits_t,
        "colorLevel": colour_table(196, 47, 0.62, max_health),
        "colorLevelHits": colour_table(8, 53, 0.66, max_health),
        "dangerTokens": ["DDD" if c["danger"] else "..." for c in cells],
    }
    faults += check_levels(cells, levels)
    sim = simulate(levels)
    for mode, ranges in MAX_BRICKS_LEVELS.items():
        for lvl, (lo, hi) in enumerate(ranges):
            rate = sum(1 for t in sim["totals"] if lo <= t <= hi) / len(sim["totals"])
            if args.report:
                print("maxBricksLevels.%s[%d] = (%d, %d): %.0f%% of attempts land in it" % (mode, lvl, lo, hi, 100 * rate))
            if rate < MIN_ACCEPT:
                faults.append("maxBricksLevels.%s[%d] = (%d, %d): only %.0f%% of attempts land in it" %
                              (mode, lvl, lo, hi, 100 * rate))
    if sim["acceptRate"] < 0.2:
        faults.append("only %.0f%% of attempts land in maxBricks %s (median %d bricks)" %
                      (100 * sim["acceptRate"], MAX_BRICKS, sim["bricksMedian"]))
    if faults:
        fail(faults)

    outputs = {
        os.path.join(OUT_DIR, "board.json"): dump(board_json(cells)),
        os.path.join(OUT_DIR, "levels.json"): dump(levels_json(cells, levels)),
    }
    if args.report or args.check is False:
        per_sector = [sum(1 for c in cells if c["sector"] == s and c["hex"] >= FIRST_BRICK) for s in range(8)]
        sizes = [0, 0, 0, 0]
        for c in cells:
            sizes[len(compact(c["casts"]))] += 1
        print("board: %d cells (%dx%d, other=%s), ring %d cells, nearBrick %d, brick cells per sector %s" %
              (len(cells), GRID_X, GRID_Y, OTHER, sum(c["danger"] for c in cells),
               sum(c["nearBrick"] for c in cells), per_sector))
        print("links: %d cells with 0, %d with 1, %d with 2, %d with 3" % tuple(sizes))
        print("blocks: source %d, sourceHidden %d (first %d join), sourceEmpty %d" %
              (len(source), len(hidden), UNLOCKED_BLOCKS, len(empty)))
        print("attempts: %.0f%% accepted, bricks p10/median/p90 %d/%d/%d, draws median %d p99 %d" %
              (100 * sim["acceptRate"], sim["bricksP10"], sim["bricksMedian"], sim["bricksP90"],
               sim["drawsMedian"], sim["drawsP99"]))
    if args.check:
        stale = [p for p, text in outputs.items() if not os.path.exists(p) or open(p).read() != text]
        if stale:
            fail(["%s is not what the tool makes; run tools/make_board_content.py" % os.path.relpath(p, ROOT)
                  for p in stale])
        print("make_board_content: the shipped content is up to date and valid")
        return
    os.makedirs(OUT_DIR, exist_ok=True)
    for p, text in outputs.items():
        with open(p, "w") as f:
            f.write(text)
        print("wrote %s" % os.path.relpath(p, ROOT))


if __name__ == "__main__":
    main()
