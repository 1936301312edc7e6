#!/usr/bin/env python3
"""Whole games played by the bot, in each mode, over one data folder: every game ends, and the
statistics on disk add up to the games played; a second process reads the same statistics back.

usage: AutoplayGames.py INWARD WORKDIR GAMES
"""
import json
import shutil
import subprocess
import sys
from pathlib import Path

inward, work, games = sys.argv[1], Path(sys.argv[2]), int(sys.argv[3])
shutil.rmtree(work, ignore_errors=True)
data = work / "data"
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def run(mode, count, name, seed):
    report = work / f"{name}.json"
    cmd = [inward, "--headless", "--autoplay", "--play", mode, "--games", str(count), "--seed", str(seed),
           "--data-dir", str(data), "--report", str(report)]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=1200)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} exited with {done.returncode}\n{done.stderr[-2000:]}")
    return json.loads(report.read_text())


def stored(stats):
    """What a later process reads of the statistics: block 1 is never stored as furthest."""
    out = json.loads(json.dumps(stats))
    for m in ("time", "hits"):
        if out[m]["furthestBlock"] == 1:
            out[m]["furthestBlock"] = 0
    return out


before = None
turns_before = 0
for mode, seed in (("time", 11), ("hits", 12)):
    r = run(mode, games, mode, seed)
    played = r["games"]
    check(len(played) == games, f"{mode}: {len(played)} games recorded, not {games}")
    for i, g in enumerate(played):
        check(g["ended"] == "danger", f"{mode} game {i}: ended {g['ended']}")
        check(g["mode"] == mode, f"{mode} game {i}: played {g['mode']}")
        check(g["turns"] >= 1 and g["blocks"] >= 1, f"{mode} game {i}: {g['turns']} turns, block {g['blocks']}")
        check(g["score"] >= 0, f"{mode} game {i}: score {g['score']}")
    start, end = r["statisticsAtStart"][mode], r["statistics"][mode]
    scores = sorted((g["score"] for g in played), reverse=True)
    # A game is counted each time the shared turn counter (10 on a fresh folder, back to 0 after
    # 17) comes round to 1, so "games played" follows the turns, not the games.
    counter = (10 + turns_before) % 18
    counted = sum(1 for k in range(1, sum(g["turns"] for g in played) + 1) if (counter + k) % 18 == 1)
    check(end["gamesPlayed"] - start["gamesPlayed"] == counted,
          f"{mode}: games played went {start['gamesPlayed']} -> {end['gamesPlayed']}, the turns count {counted}")
    turns_before += sum(g["turns"] for g in played)
    check(end["totalMoves"] - start["totalMoves"] == sum(g["turns"] for g in played),
          f"{mode}: total moves went {start['totalMoves']} -> {end['totalMoves']}")
    check(end["totalScore"] - start["totalScore"] == sum(scores),
          f"{mode}: total score went {start['totalScore']} -> {end['totalScore']}, the games scored {sum(scores)}")
    best = sorted(start["topThree"] + scores, reverse=True)[:3]
    check(end["topThree"] == best, f"{mode}: top three {end['topThree']}, the scores give {best}")
    # Block 1 is marked in memory only; from block 2 on the mark is stored.
    reached = max(g["blocks"] for g in played)
    check(end["furthestBlock"] == max(start["furthestBlock"], reached),
          f"{mode}: furthest block {end['furthestBlock']}, the games reached {max(g['blocks'] for g in played)}")
    other = "hits" if mode == "time" else "time"
    check(r["statistics"][other] == r["statisticsAtStart"][other], f"{mode} games changed the {other} statistics")
    if before is not None:
        check(r["statisticsAtStart"] == stored(before), f"the {mode} run read {r['statisticsAtStart']}, the last run left {before}")
    before = r["statistics"]

# A second process reads back what the last one left.
again = run("time", 1, "again", 13)
check(again["statisticsAtStart"] == stored(before), f"read back {again['statisticsAtStart']}, left {before}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
