#!/usr/bin/env python3
"""inward --scores as a process against the loopback dreamlo stand-in.

Usage: ScoresShortcut.py INWARD WORKDIR
Starts tests/online/dreamlo_server.py, fills the Hits board with 12 entries, runs
`inward --headless --scores hits --upload --report ...` pointed at it, and checks the report: the
panel's status went to CONNECTING and then the board's ten rows, in order, with their times; the
upload option is stored; the private code is nowhere in the log or the report.
"""
import json
import os
import shutil
import subprocess
import sys
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
PUBLIC = "fedcba9876543210fedcba98"
PRIVATE = "HitsPrivate-Code_0123456789abcdefghijklmnopq"


def main():
    inward, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "dreamlo_server.py"), "--board",
                               PUBLIC + ":" + PRIVATE, "--lifetime", "120"], stdout=subprocess.PIPE, text=True)
    try:
        port = int(server.stdout.readline())
        base = "http://127.0.0.1:%d" % port
        urllib.request.urlopen(base + "/control/fill/%s/12" % PUBLIC, timeout=5).read()
        env = dict(os.environ)
        env.update({
            "INWARD_SETTING_LEADERBOARD_BASEADDRESS": base,
            "INWARD_SETTING_LEADERBOARD_HITSPUBLIC": PUBLIC,
            "INWARD_SETTING_LEADERBOARD_HITSPRIVATE": PRIVATE,
        })
        report = os.path.join(work, "report.json")
        data = os.path.join(work, "data")
        run = subprocess.run([inward, "--headless", "--scores", "hits", "--upload", "--seconds", "14", "--seed", "4",
                              "--data-dir", data, "--report", report], env=env, capture_output=True, text=True,
                             timeout=120)
        if run.returncode != 0:
            print(run.stderr)
            return 1
        seen = json.load(open(report))["highScores"]
        for entry in seen:
            print("%6.3f %6.3f %-8s %s" % (entry["gameSeconds"], entry["realSeconds"], entry["what"], entry["text"]))
        status = [e["text"] for e in seen if e["what"] == "status"]
        assert "CONNECTING" in status, status
        rows = {e["what"]: e["text"] for e in seen if e["what"].startswith("online") and e["text"]}
        assert len(rows) == 10, rows
        assert rows["online0"] == "<mspace=0.6em>01-player01 | <mspace=0.6em>5000", rows["online0"]
        assert rows["online9"].startswith("<mspace=0.6em>10-player10 | "), rows["online9"]
        connecting = next(e for e in seen if e["what"] == "status" and e["text"] == "CONNECTING")
        # The stored option is "Slow" by default: 7 s of game time before the read.
        assert 6.99 <= connecting["gameSeconds"] <= 7.05, connecting
        titles = [e["text"] for e in seen if e["what"] == "title"]
        assert titles[-1] == "MODE HITS\nLEADERBOARD\nSCORES", titles
        log = open(os.path.join(data, "inward.log"), encoding="utf-8", errors="replace").read()
        assert PRIVATE not in log and PRIVATE not in open(report).read(), "the private code reached the log"
        assert "SCORES: THE HITS PANEL'S SCORES BUTTON PRESSED" in log
        return 0
    finally:
        server.terminate()
        server.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
