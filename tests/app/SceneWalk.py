#!/usr/bin/env python3
"""The bot's walk through the scenes over one data folder: the first start goes through the
tutorial (scenes [0, 2, 0, 1], or [0, 2, 1] should the tutorial open the game itself), a later
start straight from the loading scene to the game ([0, 1]); both play their games in both modes.

usage: SceneWalk.py INWARD WORKDIR
"""
import json
import shutil
import subprocess
import sys
from pathlib import Path

inward, work = sys.argv[1], Path(sys.argv[2])
shutil.rmtree(work, ignore_errors=True)
failures = []


def run(name, seed):
    report = work / f"{name}.json"
    cmd = [inward, "--headless", "--autoplay", "--games", "2", "--seed", str(seed), "--data-dir",
           str(work / "data"), "--report", str(report)]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} exited with {done.returncode}\n{done.stderr[-2000:]}")
    return json.loads(report.read_text())


first, later = run("first", 21), run("later", 22)
if first["scenes"] not in ([0, 2, 0, 1], [0, 2, 1]):
    failures.append(f"first start walked the scenes {first['scenes']}")
if later["scenes"] != [0, 1]:
    failures.append(f"a later start walked the scenes {later['scenes']}")
for name, r in (("first", first), ("later", later)):
    modes = [g["mode"] for g in r["games"]]
    if sorted(modes) != ["hits", "time"]:
        failures.append(f"{name}: the games were played in {modes}, not in both modes")
    panels = r["panels"]
    for panel in ("loading", "menu", "game", "game over"):
        if panel not in panels:
            failures.append(f"{name}: never passed the {panel} panel ({panels})")
if "tutorial" not in first["panels"] or "tutorial" in later["panels"]:
    failures.append(f"the tutorial's panel: first {first['panels']}, later {later['panels']}")
log = (work / "data" / "inward.log").read_text()
if "error" in log.lower():
    failures.append("the log has errors: " + "; ".join(l for l in log.splitlines() if "error" in l.lower())[:2000])
if failures:
    sys.exit("\n".join(failures))
print("scenes", first["scenes"], "then", later["scenes"])
