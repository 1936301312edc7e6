#!/usr/bin/env python3
"""One table of every performance figure the game holds itself to, beside its goal and its peer.

    bench/table.py BENCH_JSON [--mono MONO_TXT] [--startup STARTUP_TXT] [--out FILE.md]

BENCH_JSON is Google Benchmark's JSON output of inward_bench (aggregates of repetitions, the
medians are read); MONO_TXT what the .NET peer's `bench` command printed ("mono NAME VALUE" lines);
STARTUP_TXT what scripts/bench-startup printed. A figure whose benchmark did not run reads
"not run"; a goal that is missed is marked MISSED, so the table is read at a glance.
"""
import argparse
import json
import re
import sys


def load_bench(path):
    data = json.load(open(path))
    medians = {}
    for b in data.get('benchmarks', []):
        if b.get('aggregate_name', 'median') != 'median':
            continue
        name = b.get('run_name', b['name'])
        medians[name] = b
    return data.get('context', {}), medians


def to_unit(b, unit):
    scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}
    return b['real_time'] * scale[b['time_unit']] / scale[unit]


def find(medians, pattern):
    rx = re.compile(pattern)
    for name, b in medians.items():
        if rx.search(name):
            return name, b
    return None, None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('bench_json')
    ap.add_argument('--mono')
    ap.add_argument('--startup')
    ap.add_argument('--out')
    args = ap.parse_args()

    context, m = load_bench(args.bench_json)
    mono = {}
    if args.mono:
        for line in open(args.mono):
            parts = line.split()
            if len(parts) == 3 and parts[0] == 'mono':
                mono[parts[1]] = float(parts[2])
    startup = {}
    if args.startup:
        for line in open(args.startup):
            hit = re.match(r'(\w+):\s+([0-9.]+) ms', line)
            if hit:
                startup[hit.group(1)] = float(hit.group(2))

    rows = []

    def row(what, value, unit, goal_text, ok, peer=''):
        if value is None:
            rows.append((what, 'not run', goal_text, peer, ''))
            return
        mark = 'met' if ok else 'MISSED'
        rows.append((what, '%.3g %s' % (value, unit), goal_text, peer, mark))

    def timed(what, pattern, unit, limit, peer='', counter=None):
        _, b = find(m, pattern)
        if b is None:
            row(what, None, unit, '<= %g %s' % (limit, unit), False, peer)
            return None
        v = b[counter] if counter else to_unit(b, unit)
        row(what, v, unit, '<= %g %s' % (limit, unit), v <= limit, peer)
        return v

    # Frames and start-up.
    timed('game-scene frame, software renderer 540x960', r'^BM_GameSceneFrame$', 'ms', 2)
    timed('menu frame with its animations', r'^BM_MenuFrame/1', 'ms', 2)
    timed('scene 1 start-up to its first frame', r'^BM_GameSceneStartup', 'ms', 50)
    if startup:
        w = startup.get('window')
        row('cold start to the menu in a window (Xvfb)', w, 'ms', '<= 300 ms', w is not None and w <= 300,
            'floor %.0f ms' % startup['floor'] if 'floor' in startup else '')
    else:
        row('cold start to the menu in a window (Xvfb)', None, 'ms', '<= 300 ms', False)
    _, hg = find(m, r'^BM_GameSceneHeadlessGame')
    if hg is not None:
        v = hg['game_s_per_wall_s']
        row('headless game, START to game over', v, 'x real time', '>= 300x', v >= 300)
    else:
        row('headless game, START to game over', None, '', '>= 300x', False)
    _, sg = find(m, r'^BM_ShootingHeadlessGame')
    if sg is not None:
        v = sg['game_s_per_wall_s']
        row('headless automatic shooting, 100 turns', v, 'x real time', '>= 300x', v >= 300)
    timed('headless frame, 300 objects, no rendering', r'^BM_HeadlessFrameWithServices/300', 'us', 20)
    timed('300 sprites with numbers, software surface', r'^BM_RenderHexBoardSoftware/300', 'ms', 10)

    # Play.
    _, ours = find(m, r'^BM_CircleCastBoard_Inward$')
    _, box = find(m, r'^BM_CircleCastBoard_Box2D$')
    if ours is not None:
        v = to_unit(ours, 'us')
        if box is not None:
            b = to_unit(box, 'us')
            row('200 circle casts among ~300 hexagons', v, 'us', '<= half of Box2D (%.3g us)' % (b / 2), v <= b / 2,
                'Box2D %.3g us (x%.2f)' % (b, b / v))
        else:
            row('200 circle casts among ~300 hexagons', v, 'us', '<= half of Box2D', False, 'Box2D not run')
    timed('fixed step, 200 balls on a full board', r'^BM_ShootingFixedStep/200', 'us', 250)
    worst = None
    for name, b in m.items():
        if name.startswith('BM_FieldGenerateLevel') and 'worst_ms' in b:
            worst = max(worst or 0, b['worst_ms'])
    med = None
    for name, b in m.items():
        if name.startswith('BM_FieldGenerateLevel') and 'median_ms' in b:
            med = max(med or 0, b['median_ms'])
    row('level generation, worst of 100 seeds (levels 0/10/40)', worst, 'ms', '<= 8 ms', worst is not None and worst <= 8)
    row('level generation, median (levels 0/10/40)', med, 'ms', '<= 2 ms', med is not None and med <= 2)

    # Saves.
    _, lr = find(m, r'^BM_LockRead$')
    _, floor = find(m, r'^BM_Sha1(FloorOfLockRead|Compression4000)$')
    if lr is not None:
        v = to_unit(lr, 'us')
        f = to_unit(floor, 'us') if floor is not None else None
        peer = 'Mono %.0f us' % mono['lock_read_us'] if 'lock_read_us' in mono else ''
        if f is not None:
            row('lock read (decipher + re-encipher)', v, 'us', '<= 2x SHA-1 floor (%.3g us)' % (2 * f), v <= 2 * f, peer)
        else:
            row('lock read (decipher + re-encipher)', v, 'us', '<= 2x SHA-1 floor', False, peer)
    for what, pattern, key in (('named-value store, 50 records: write', r'^BM_NamedValueStoreWrite$', 'store_write_us'),
                               ('named-value store, 50 records: read', r'^BM_NamedValueStoreRead$', 'store_read_us')):
        _, b = find(m, pattern)
        if b is None:
            row(what, None, 'us', '<= 1/20 of Mono', False)
            continue
        v = to_unit(b, 'us')
        if key in mono:
            row(what, v, 'us', '<= 1/20 of Mono (%.3g us)' % (mono[key] / 20), v <= mono[key] / 20,
                'Mono %.0f us (x%.0f)' % (mono[key], mono[key] / v))
        else:
            row(what, v, 'us', '<= 1/20 of Mono', False, 'Mono not run')

    # Online.
    timed('parse of a 1,000-entry leaderboard answer', r'^BM_OnlineProcessFromPipe/1000', 'us', 200)
    _, idle = find(m, r'^BM_GameSceneFrameWithRequests/0$')
    for n in ('1', '16'):
        what = 'game-scene frame with %s HTTP request%s hanging' % (n, '' if n == '1' else 's')
        _, busy = find(m, r'^BM_GameSceneFrameWithRequests/%s$' % n)
        if busy is None or idle is None:
            row(what, None, 'ms', 'no slower than without', False)
            continue
        v, i = to_unit(busy, 'ms'), to_unit(idle, 'ms')
        # Within 10 % (the noise of a shared machine) counts as no slower.
        row(what, v, 'ms', 'no slower than without (%.3g ms)' % i, v <= i * 1.10,
            'without: %.3g ms; worst frame %.3g ms against %.3g' % (i, busy.get('worstMs', 0), idle.get('worstMs', 0)))

    out = []
    out.append('| figure | measured | goal | peer | |')
    out.append('|---|---|---|---|---|')
    for r in rows:
        out.append('| %s | %s | %s | %s | %s |' % r)
    head = '%s, %s cpus, Release, median of the repetitions' % (context.get('date', '?'), context.get('num_cpus', '?'))
    text = head + '\n\n' + '\n'.join(out) + '\n'
    sys.stdout.write(text)
    if args.out:
        open(args.out, 'w').write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
