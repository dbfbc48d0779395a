#!/usr/bin/env bash
# Both sides of the event viewer's figures in one run: `dealer events` over a log of N events
# (default 1,000,000, two back ends, 4 MiB segments as the game writes them) against a minimal
# streaming reader (Python: each back end's segments line by line, json.loads, merged by the
# order of sending, printed as the same table), with each one's wall time and peak resident
# memory. A smaller log first shows whether the viewer's memory grows with the log.
#
#   bash scripts/bench-events-viewer.sh [EVENTS]      (DEALER=path/to/dealer to pick a build)
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000}
dealer=${DEALER:-build/release/dealer}
if [ ! -x "$dealer" ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target dealer >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$dealer" "$work" "$events" <<'PY'
import heapq, json, os, subprocess, sys, time

dealer, work, total = sys.argv[1], sys.argv[2], int(sys.argv[3])

def write_log(prefs, count):
    """Lines as the game's writer makes them: two back ends, one run, 4 MiB segments."""
    folder = prefs + ".events"
    os.makedirs(folder)
    out, size, index = {}, {}, {}
    install, run, wall = "0123456789abcdef" * 2, "fedcba9876543210" * 2, 1766900000000
    def segment(backend):
        index[backend] = index.get(backend, 0) + 1
        size[backend] = 0
        out[backend] = open(f"{folder}/{backend}-{index[backend]:06d}.jsonl", "w")
    for seq in range(1, count + 1):
        backend = "engine" if seq % 4 == 0 else "firebase"
        if backend not in out:
            segment(backend)
        if backend == "engine":
            params = '[{"name":"1.0.0","text":"BANNER"}]'
            name = "Ads_States"
        else:
            params = '[{"name":"ad_platform","text":"AdMob"},{"name":"value","double":0.0123}]'
            name = "paid_ad_impressions_new"
        line = (f'{{"id":"{run}-{seq}","install":"{install}","run":"{run}","seq":{seq},'
                f'"t":{seq / 100.0},"wall":{wall + seq},"backend":"{backend}","name":"{name}",'
                f'"params":{params}}}\n')
        out[backend].write(line)
        size[backend] += len(line)
        if size[backend] >= 4 << 20:
            out[backend].close()
            segment(backend)
    for f in out.values():
        f.close()

READER = r'''
import heapq, json, os, sys, time
folder = sys.argv[1]
def events(backend):
    names = sorted(n for n in os.listdir(folder) if n.startswith(backend + "-"))
    for n in names:
        with open(os.path.join(folder, n)) as f:
            for line in f:
                if line.endswith("\n"):
                    yield json.loads(line)
def key(e):
    return (e["wall"], e["seq"])
out = sys.stdout
out.write("%-12s %9s  %-8s  %-36s %s\n" % ("wall", "run s", "backend", "event", "parameters"))
for e in heapq.merge(events("engine"), events("firebase"), key=key):
    wall = e["wall"]
    lt = time.localtime(wall // 1000)
    params = ", ".join(p["name"] + "=" + (p["text"] if "text" in p else repr(p["double"]))
                       for p in e["params"])
    out.write("%02d:%02d:%02d.%03d %9.3f  %-8s  %-36s %s\n" % (lt.tm_hour, lt.tm_min, lt.tm_sec,
              wall % 1000, e["t"], e["backend"], e["name"], params))
'''

def measure(argv):
    start = time.monotonic()
    with open(os.devnull, "w") as null:
        child = subprocess.Popen(argv, stdout=null)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"{argv[0]} failed with status {status}")
    return time.monotonic() - start, usage.ru_maxrss / 1024.0

for count in ([total // 10, total] if total >= 1000 else [total]):
    prefs = os.path.join(work, f"log{count}", "prefs.sqlite")
    os.makedirs(os.path.dirname(prefs))
    write_log(prefs, count)
    ours = measure([dealer, "events", "--prefs", prefs])
    theirs = measure(["/usr/bin/python3", "-c", READER, prefs + ".events"])
    print(f"{count:>9} events: dealer events {ours[0]:6.2f} s {ours[1]:7.1f} MiB | "
          f"streaming reader {theirs[0]:6.2f} s {theirs[1]:7.1f} MiB | "
          f"time ratio {ours[0] / theirs[0]:.2f}")
PY
