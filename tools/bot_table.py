#!/usr/bin/env python3
"""Tables of the bot's games, one row per policy, mode and variant, from `inward --autoplay --report`
files (any number, each with any number of games).

usage: bot_table.py REPORT.json... [--markdown]

Columns: games; median turns; median minutes of game time (scaled, from the first board to game
over); median and 90th-percentile block reached; median score; balls per turn (all turns' balls over
all turns); the blocks where games end (block: games, most common first); and, for the aiming policy,
the aim cost per turn (mean and max ms over every choice in the reports).
"""
import json
import math
import sys
from collections import Counter, defaultdict


def percentile(values, p):
    """The nearest-rank percentile (p in 0..100) of a non-empty list."""
    s = sorted(values)
    k = max(1, math.ceil(p / 100 * len(s)))
    return s[k - 1]


def median(values):
    s = sorted(values)
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


def load(paths):
    rows = defaultdict(lambda: {"games": [], "aim": []})
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError) as e:
            print(f"bot_table: {path}: {e}", file=sys.stderr)
            continue
        bot = report.get("summary", {}).get("bot", "auto")
        games = [g for g in report.get("games", []) if g.get("ended") != "running"]
        for g in games:
            key = (g.get("bot", bot), g.get("mode", "?"), g.get("variant", "?"))
            rows[key]["games"].append(g)
        for t in report.get("turns", []):
            if "aimMs" in t:
                key = (bot, t.get("mode", "?"), "classic" if t.get("classic") else "block")
                rows[key]["aim"].append(t["aimMs"])
    return rows


def table(rows, markdown):
    head = ["bot", "mode", "variant", "games", "turns", "minutes", "block", "block p90", "score", "balls/turn",
            "aim ms mean", "aim ms max", "games end at block (games)"]
    lines = []
    for key in sorted(rows):
        games = rows[key]["games"]
        if not games:
            continue
        turns = sum(g["turns"] for g in games)
        balls = sum(g["balls"] for g in games)
        ends = Counter(g["blocks"] for g in games).most_common(6)
        aim = rows[key]["aim"]
        lines.append([
            key[0], key[1], key[2], str(len(games)),
            f"{median([g['turns'] for g in games]):g}",
            f"{median([g['gameSeconds'] for g in games]) / 60:.2f}",
            f"{median([g['blocks'] for g in games]):g}",
            str(percentile([g["blocks"] for g in games], 90)),
            f"{median([g['score'] for g in games]):g}",
            f"{balls / turns:.2f}" if turns else "-",
            f"{sum(aim) / len(aim):.1f}" if aim else "-",
            f"{max(aim):.1f}" if aim else "-",
            ", ".join(f"{b}: {n}" for b, n in ends),
        ])
    if markdown:
        out = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
        out += ["| " + " | ".join(l) + " |" for l in lines]
        return "\n".join(out)
    widths = [max(len(r[i]) for r in [head] + lines) for i in range(len(head))]
    return "\n".join("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip() for r in [head] + lines)


def main(argv):
    markdown = "--markdown" in argv
    paths = [a for a in argv if a != "--markdown"]
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    rows = load(paths)
    if not any(r["games"] for r in rows.values()):
        print("bot_table: no finished games in the reports", file=sys.stderr)
        return 1
    print(table(rows, markdown))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
