#!/usr/bin/env python3
"""Runs bot games of the headless build for the tuning figures, four processes at a time.

    python3 tools/bot_runs.py OUT --mode time --policy auto --games 1000 [--classic] [--seed0 1]
    python3 tools/bot_runs.py OUT --mode hits --policy auto --games 200 --keep   # one long-lived player

Without --keep every game is a process of its own with a fresh data folder: a first-time player.
With --keep the games run one after another on one data folder, so the player's totals grow and the
ball upgrade is earned as a player who keeps playing earns it. Reports go to OUT/NAME-SEED.json, where
NAME is mode-variant-policy(-keep); tools/tuning_table.py reads them.
Standard library only.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(binary, out, name, seed, mode, classic, policy, data_dir, assets=None):
    report = os.path.join(out, "%s-%05d.json" % (name, seed))
    cmd = [binary, "--headless", "--autoplay", "--games", "1", "--seed", str(seed), "--data-dir", data_dir,
           "--play", mode, "--report", report]
    if classic:
        cmd.append("--classic")
    if policy != "auto":
        cmd += ["--bot", policy]
    env = dict(os.environ, INWARD_ASSETS_DIR=assets) if assets else None
    try:
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900, check=False, env=env)
    except subprocess.TimeoutExpired:
        pass
    return report


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "inward"))
    ap.add_argument("--mode", choices=["time", "hits"], required=True)
    ap.add_argument("--classic", action="store_true")
    ap.add_argument("--policy", default="auto", help="auto (automatic shooting) or a --bot policy such as aim")
    ap.add_argument("--games", type=int, default=100)
    ap.add_argument("--seed0", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", action="store_true", help="one data folder for all games, played in order")
    ap.add_argument("--assets", help="play with the assets of this folder (INWARD_ASSETS_DIR), e.g. a snapshot of an older build's")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    name = "%s-%s-%s%s" % (args.mode, "classic" if args.classic else "block", args.policy, "-keep" if args.keep else "")
    seeds = range(args.seed0, args.seed0 + args.games)
    scratch = tempfile.mkdtemp(prefix="inward-bots-")
    try:
        if args.keep:
            folder = os.path.join(scratch, "player")
            for s in seeds:
                run(args.binary, args.out, name, s, args.mode, args.classic, args.policy, folder, args.assets)
        else:
            def one(s):
                folder = os.path.join(scratch, "p%05d" % s)
                r = run(args.binary, args.out, name, s, args.mode, args.classic, args.policy, folder, args.assets)
                shutil.rmtree(folder, ignore_errors=True)
                return r
            with ThreadPoolExecutor(max_workers=args.jobs) as pool:
                list(pool.map(one, seeds))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("%s: %d games in %s" % (name, args.games, args.out))


if __name__ == "__main__":
    sys.exit(main())
