#!/usr/bin/env python3
"""Replays: a bot's game recorded headless over a data folder that already holds saves plays back
from a fresh copy of that folder to the same result; another build, other assets and other saves
are refused, naming what differs; damaged and hostile files are refused without a crash; a moved
tap stops the replay at the frame where the game went another way; a window's run replays
headless and a headless run in a window.

usage: ReplayGames.py INWARD WORKDIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

inward, work = sys.argv[1], Path(sys.argv[2])
shutil.rmtree(work, ignore_errors=True)
work.mkdir(parents=True)
failures = []
MATCH = re.compile(r"REPLAY MATCHES THE RECORDING AT FRAME (\d+)")
DIFFERS = re.compile(r"REPLAY DIFFERS FROM THE RECORDING AT FRAME (\d+): (.*)")


def check(ok, message):
    if not ok:
        failures.append(message)
    return ok


def run(*args, env=None, timeout=600):
    full = dict(os.environ)
    full.update(env or {})
    return subprocess.run([inward, *map(str, args)], capture_output=True, text=True, timeout=timeout, env=full)


def fresh(name):
    """A copy of the folder the recording started from."""
    target = work / name
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(work / "saved", target)
    return target


def replay(recording, name, *more, env=None):
    return run("--headless", "--replay", recording, "--data-dir", fresh(name), *more, env=env)


# A data folder that already holds saves: one bot game played in it.
seeded = run("--headless", "--autoplay", "--games", "1", "--seed", 5, "--data-dir", work / "saved")
if seeded.returncode != 0 or not (work / "saved" / "SaveData").is_dir():
    sys.exit(f"the seeding game failed ({seeded.returncode}): {seeded.stderr[-2000:]}")
# A settings file of the player's, which the saves' fingerprint covers too.
(work / "saved" / "settings.json").write_text('{"debug": {"upgradeControls": false}}')

# ---- a bot game, recorded, and played back from a fresh copy of the same folder
recording = work / "game.replay"
recorded = run("--headless", "--autoplay", "--games", "1", "--seed", 17, "--data-dir", fresh("recorded"),
               "--record", recording, "--report", work / "recorded.json")
if recorded.returncode != 0 or not recording.is_file():
    sys.exit(f"the recording run failed ({recorded.returncode}): {recorded.stderr[-2000:]}")
data = json.loads(recording.read_text())
frames = sum(n for n, _ in data["deltas"])
check(data["flags"][:3] == ["--autoplay", "--games", "1"], f"recorded flags {data['flags']}")
check(data["seed"] == 17, f"recorded seed {data['seed']}")
check(len(data["checkpoints"]) == frames // 60, f"{len(data['checkpoints'])} checkpoints for {frames} frames")
check(set(data["saves"]) >= {"SaveData/optidat.mzc", "SaveData/stored_data.infovalues", "settings.json"},
      f"the saves fingerprint lists {sorted(data['saves'])}")
check(any(e[1] == 0 for e in data["events"]), "the bot's taps were not recorded")
game = json.loads((work / "recorded.json").read_text())["games"]
check(len(game) == 1 and game[0]["ended"] == "danger", f"the recorded game: {game}")

played = replay(recording, "replayed", "--report", work / "replayed.json")
m = MATCH.search(played.stdout)
if check(played.returncode == 0 and m, f"replay: exit {played.returncode}\n{played.stdout}{played.stderr[-1500:]}"):
    check(int(m.group(1)) == frames, f"matched at frame {m.group(1)}, the recording has {frames}")
    again = json.loads((work / "replayed.json").read_text())
    check(again["games"] == game, f"the replayed game {again['games']}, recorded {game}")
    recorded_stats = json.loads((work / "recorded.json").read_text())["statistics"]
    check(again["statistics"] == recorded_stats, f"statistics {again['statistics']}, recorded {recorded_stats}")

# ---- another build: refused, naming the builds; --replay-force plays it anyway
other = dict(data, build="0123456789abcdef0123456789abcdef01234567")
(work / "other-build.replay").write_text(json.dumps(other))
refused = replay(work / "other-build.replay", "build")
check(refused.returncode == 1 and "recorded by build 0123456789abcdef" in refused.stderr,
      f"another build: exit {refused.returncode}\n{refused.stderr[-800:]}")
forced = replay(work / "other-build.replay", "build-forced", "--replay-force")
check(forced.returncode == 0 and MATCH.search(forced.stdout), f"another build, forced: exit {forced.returncode}\n{forced.stderr[-800:]}")

# ---- other assets: refused, naming the file; forced, a change that does not touch play still matches
assets = work / "assets"
shutil.copytree(Path(__file__).resolve().parents[2] / "assets", assets)
with open(assets / "board" / "levels.json", "a") as f:
    f.write("\n")
refused = replay(recording, "other-assets", env={"INWARD_ASSETS_DIR": str(assets)})
check(refused.returncode == 1 and "asset board/levels.json differs" in refused.stderr,
      f"other assets: exit {refused.returncode}\n{refused.stderr[-800:]}")
forced = replay(recording, "assets-forced", "--replay-force", env={"INWARD_ASSETS_DIR": str(assets)})
check(forced.returncode == 0, f"other assets, forced: exit {forced.returncode}\n{forced.stderr[-800:]}")

# ---- other saves: each differing file named; --replay-force does not lift it
folder = fresh("saves")
target = folder / "SaveData" / "optidat.mzc"
target.write_bytes(target.read_bytes()[:-1] + b"!")
(folder / "SaveData" / "stored_data.infovalues").unlink()
(folder / "SaveData" / "extra.save").write_text("")
(folder / "settings.json").unlink()
for extra in ([], ["--replay-force"]):
    refused = run("--headless", "--replay", recording, "--data-dir", folder, *extra)
    for line in ("save file SaveData/optidat.mzc differs", "save file SaveData/stored_data.infovalues is missing here",
                 "save file SaveData/extra.save was not there", "save file settings.json is missing here"):
        check(refused.returncode == 1 and line in refused.stderr, f"other saves {extra}: no '{line}' (exit {refused.returncode})\n{refused.stderr[-800:]}")

# An environment's setting changes the game as the files do.
refused = replay(recording, "environment", env={"INWARD_SETTING_DEBUG_UPGRADECONTROLS": "true"})
check(refused.returncode == 1 and "the settings in effect" in refused.stderr,
      f"another setting in the environment: exit {refused.returncode}\n{refused.stderr[-800:]}")

# ---- damaged and hostile files: exit 1, a clear message, no crash
text = recording.read_text()


def edited(**changes):
    out = json.loads(text)
    out.update(changes)
    return json.dumps(out)


frame_count = frames
cases = {
    "truncated": text[: len(text) // 2],
    "empty": "",
    "garbage": "\x00\xff\x13garbage",
    "not an object": "[1, 2, 3]",
    "deep nesting": "[" * 5000 + "]" * 5000,
    "format version": edited(inwardReplay=99),
    "seed of the wrong type": edited(seed="seventeen"),
    "deltas of the wrong type": edited(deltas={"a": 1}),
    "a delta out of range": edited(deltas=[[frame_count, 5.0]]),
    "a huge run of frames": edited(deltas=[[10**15, 0.016]]),
    "huge counts of frames, few checkpoints": edited(deltas=[[19_000_000, 0.016]]),
    "a negative frame count": edited(deltas=[[-5, 0.016]]),
    "an event out of order": edited(events=[[30, 0, 1, 1, 0], [10, 1, 1, 1, 0]]),
    "an event past the end": edited(events=[[frame_count + 100, 0, 1, 1, 0]]),
    "an unknown event type": edited(events=[[3, 42]]),
    "a key out of range": edited(events=[[3, 3, 9999]]),
    "a pointer far away": edited(events=[[3, 0, 1e300, 1, 0]]),
    "a checkpoint missing": edited(checkpoints=data["checkpoints"][:-1]),
    "the end elsewhere": edited(end=dict(data["end"], frame=1)),
    "a report flag": edited(flags=data["flags"] + ["--report", str(work / "evil.json")]),
    "a data folder flag": edited(flags=["--data-dir", "/tmp"]),
    "a screenshot flag": edited(flags=["--screenshot", str(work / "evil.png@1")]),
    "a flag without its value": edited(flags=["--games"]),
    "a bad flag value": edited(flags=["--games", "-3"]),
    "too many save files": edited(saves={f"SaveData/{i}": "0" for i in range(5000)}),
    "an oversized file": " " * (33 << 20) + text,
}
for name, body in cases.items():
    path = work / "damaged.replay"
    path.write_text(body)
    done = run("--headless", "--replay", path, "--data-dir", fresh("damaged"), timeout=120)
    check(done.returncode == 1 and "cannot replay" in done.stderr and "runtime error" not in done.stderr,
          f"damaged file '{name}': exit {done.returncode}\n{done.stderr[-600:]}")
check(not (work / "evil.json").exists() and not (work / "evil.png").exists(), "a replay file made the run write elsewhere")
missing = run("--headless", "--replay", work / "no-such.replay", "--data-dir", fresh("damaged"))
check(missing.returncode == 1 and "cannot replay" in missing.stderr, f"a missing file: exit {missing.returncode}")
both = run("--headless", "--replay", recording, "--autoplay", "--data-dir", fresh("damaged"))
check(both.returncode == 2, f"--replay with --autoplay: exit {both.returncode}")

# ---- a moved tap: the first tap on the launcher (the screen's centre: it switches automatic
# shooting on), moved to an empty spot, stops the replay
centre = (data["screen"][0] / 2, data["screen"][1] / 2)
moved = json.loads(text)
first = next(i for i, e in enumerate(moved["events"]) if e[1] == 0 and (e[2], e[3]) == centre)
for e in moved["events"][first : first + 2]:
    e[2], e[3] = 30.0, 300.0
(work / "moved.replay").write_text(json.dumps(moved))
stopped = replay(work / "moved.replay", "moved")
m = DIFFERS.search(stopped.stderr)
if check(stopped.returncode == 3 and m, f"a moved tap: exit {stopped.returncode}\n{stopped.stdout}{stopped.stderr[-800:]}"):
    at = int(m.group(1))
    check(moved["events"][first][0] < at <= frames, f"stopped at frame {at}, the tap was at {moved['events'][first][0]}")

# ---- a window's run (real frame deltas) replays headless, and a headless run replays in a window
window = run("--autoplay", "--play", "time", "--seconds", 4, "--seed", 3, "--data-dir", fresh("window"),
             "--record", work / "window.replay")
if check(window.returncode == 0, f"the windowed recording: exit {window.returncode}\n{window.stderr[-800:]}"):
    w = json.loads((work / "window.replay").read_text())
    check(not w["headless"] and len(w["deltas"]) > 1, f"the window's deltas: {w['deltas'][:3]}")
    played = replay(work / "window.replay", "window-replayed")
    check(played.returncode == 0 and MATCH.search(played.stdout), f"window -> headless: exit {played.returncode}\n{played.stderr[-800:]}")
short = run("--headless", "--autoplay", "--play", "hits", "--seconds", 4, "--seed", 4, "--data-dir", fresh("short"),
            "--record", work / "short.replay")
if check(short.returncode == 0, f"the short recording: exit {short.returncode}"):
    played = run("--replay", work / "short.replay", "--data-dir", fresh("short-window"))
    check(played.returncode == 0 and MATCH.search(played.stdout), f"headless -> window: exit {played.returncode}\n{played.stderr[-800:]}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
