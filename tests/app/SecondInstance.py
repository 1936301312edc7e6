#!/usr/bin/env python3
"""One game per data folder, with real processes: while a first game runs, a second one on the
same folder is refused (exit 1, the folder and the holder's pid on stderr), headless or windowed,
and touches nothing in the folder; `inward-save write` into the folder is refused too. A SIGKILL
of the first frees the folder: the next game starts.

usage: SecondInstance.py INWARD INWARD_SAVE WORKDIR
"""
import os
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

inward, inward_save, work = sys.argv[1], sys.argv[2], Path(sys.argv[3])
shutil.rmtree(work, ignore_errors=True)
data = work / "data"
lock = data / "inward.lock"
failures = []


def snapshot():
    """Every file under the folder with its size, change time and bytes."""
    out = {}
    for p in sorted(data.rglob("*")):
        st = p.lstat()
        out[str(p.relative_to(data))] = (st.st_size, st.st_mtime_ns, p.read_bytes() if p.is_file() else b"")
    return out


# The first game, windowed on SDL's dummy driver (real time), at the menu for a while.
first = subprocess.Popen([inward, "--seconds", "60", "--data-dir", str(data)], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
try:
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if lock.exists() and lock.read_text().strip() == str(first.pid) and (data / "SaveData" / "FirstInfo.save").exists():
            break
        time.sleep(0.05)
    else:
        sys.exit(f"the first game never named itself in {lock}")
    time.sleep(1.0)  # well into the menu: its start-up saves are made
    # Frozen, the first game writes nothing more: any change is the second one's.
    first.send_signal(signal.SIGSTOP)
    before = snapshot()
    env = dict(os.environ, DISPLAY="", WAYLAND_DISPLAY="")  # the message box fails at once
    for mode in (["--headless", "--seconds", "1"], ["--seconds", "1"]):
        done = subprocess.run([inward, *mode, "--data-dir", str(data)], capture_output=True, text=True, timeout=60, env=env)
        name = " ".join(mode)
        if done.returncode != 1:
            failures.append(f"{name}: the second game exited with {done.returncode}, not 1")
        expected = f"({data}) is in use by another Inward (pid {first.pid})"
        if expected not in done.stderr:
            failures.append(f"{name}: stderr does not say {expected!r}:\n{done.stderr[-1500:]}")
    json_file = work / "record.json"
    dumped = subprocess.run([inward_save, "dump", str(data / "SaveData" / "FirstInfo.save")], capture_output=True,
                            text=True, timeout=60)
    if dumped.returncode != 0:
        failures.append(f"inward-save dump failed: {dumped.stderr}")
    else:
        json_file.write_text(dumped.stdout)
        wrote = subprocess.run([inward_save, "write", str(json_file), str(data / "SaveData" / "FirstInfo.save")],
                               capture_output=True, text=True, timeout=60)
        if wrote.returncode != 1 or f"pid {first.pid}" not in wrote.stderr:
            failures.append(f"inward-save write into the held folder: exit {wrote.returncode}: {wrote.stderr}")
    after = snapshot()
    if before != after:
        changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
        failures.append(f"the refused programs changed the folder: {changed}")
    first.send_signal(signal.SIGCONT)
    # A crash frees the folder: the kernel drops the lock with the process.
    first.send_signal(signal.SIGKILL)
    first.wait(timeout=30)
    done = subprocess.run([inward, "--headless", "--seconds", "0.5", "--data-dir", str(data)], capture_output=True, text=True,
                          timeout=120)
    if done.returncode != 0:
        failures.append(f"after SIGKILL of the first, a new game exited with {done.returncode}:\n{done.stderr[-1500:]}")
finally:
    if first.poll() is None:
        first.send_signal(signal.SIGCONT)
        first.kill()
        first.wait()

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
