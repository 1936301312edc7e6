#!/usr/bin/env python3
"""Makes the tuning tables from bot reports (tools/bot_runs.py, or any inward --report files).

    python3 tools/tuning_table.py DIR [DIR ...]            # Markdown tables on stdout
    python3 tools/tuning_table.py DIR --histogram          # also where games end, by block

One row per mode, variant and policy (the report file name's first three dash-separated fields, plus
"keep" for a long-lived player): games, turns and minutes of game time per game (median and the
10th-90th percentiles), blocks reached, score, balls per turn, the share of games that reached the
first level-cleared panel (block 3 or later, i.e. block 2 was cleared) and the block where most games
end. Standard library only.
"""
import argparse
import collections
import glob
import json
import os
import sys


def pct(values, p):
    if not values:
        return 0
    v = sorted(values)
    return v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))]


def spread(values, fmt="%d"):
    if not values:
        return "-"
    return (fmt + " (" + fmt + "-" + fmt + ")") % (pct(values, 0.5), pct(values, 0.1), pct(values, 0.9))


def load(dirs):
    groups = collections.OrderedDict()
    for d in dirs:
        for path in sorted(glob.glob(os.path.join(d, "*.json"))):
            parts = os.path.basename(path)[:-5].split("-")
            key = "-".join(parts[:4] if len(parts) > 4 else parts[:3])
            try:
                with open(path) as f:
                    r = json.load(f)
            except (OSError, ValueError):
                continue
            games = [g for g in r.get("games", []) if g.get("ended") != "running"]
            if not games:
                continue
            g = games[0]
            balls = [t["balls"] for t in r.get("turns", []) if t.get("balls", 0) > 0]
            groups.setdefault(key, []).append({
                "turns": g["turns"], "minutes": g["gameSeconds"] / 60.0, "blocks": g["blocks"],
                "score": g["score"], "ballsPerTurn": sum(balls) / len(balls) if balls else 0,
                "ended": g["ended"]})
    return groups


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dirs", nargs="+")
    ap.add_argument("--histogram", action="store_true")
    args = ap.parse_args()
    groups = load(args.dirs)
    print("| mode-variant-policy | games | turns | minutes | blocks reached | score | balls/turn | cleared block 2 | most end at |")
    print("|---|---|---|---|---|---|---|---|---|")
    for key, gs in groups.items():
        ends = collections.Counter(g["blocks"] for g in gs)
        block, count = ends.most_common(1)[0]
        print("| %s | %d | %s | %s | %s | %s | %s | %d%% | block %d (%d%%) |" % (
            key, len(gs), spread([g["turns"] for g in gs]), spread([g["minutes"] for g in gs], "%.1f"),
            spread([g["blocks"] for g in gs]), spread([g["score"] for g in gs]),
            spread([g["ballsPerTurn"] for g in gs], "%.1f"),
            round(100.0 * sum(1 for g in gs if g["blocks"] >= 3) / len(gs)), block, round(100.0 * count / len(gs))))
    if args.histogram:
        for key, gs in groups.items():
            ends = collections.Counter(g["blocks"] for g in gs)
            top = max(ends)
            print("\n%s: games ending at each block (a level is a wall when most of the games that reach it end there)\n" % key)
            print("| block | games ending | of those reaching it |")
            print("|---|---|---|")
            reaching = len(gs)
            for b in range(1, top + 1):
                n = ends.get(b, 0)
                if reaching:
                    print("| %d | %d | %d%% |" % (b, n, round(100.0 * n / reaching)))
                reaching -= n
    return 0


if __name__ == "__main__":
    sys.exit(main())
