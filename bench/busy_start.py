#!/usr/bin/env python3
"""A start on a busy machine: the time from starting the game to its first
presented frame (`stormvane --headless --frames 1`, the title), with every core
busy (one busy-loop process per core, at nice 0) and the game free to use all
cores, beside the same start pinned to one core (`taskset -c 0`) under the same
load, and both on the machine as it is. Cold starts (a fresh picture cache) and
warm ones (a cache filled by earlier starts) are measured in turns, so the
machine's own load moves every column alike.

The moment of the first frame is read from outside the game by the probe the
start-up benchmark preloads (bench/bare/first_frame_probe.cpp), on the same
monotonic clock as this script's.

    bench/busy_start.py BUILD_DIR [RUNS] [LOOPS_PER_CORE]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start(build, cache, pinned, data):
    """One start to its end; seconds from the start to the first frame."""
    frame_file = os.path.join(cache, "first-frame")
    env = dict(os.environ, XDG_CACHE_HOME=cache, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               LD_PRELOAD=os.path.join(build, "libsvfirstframe.so"), SV_FIRST_FRAME_FILE=frame_file)
    line = [os.path.join(build, "stormvane"), "--headless", "--frames", "1", "--data-dir", data]
    if pinned:
        line = ["taskset", "-c", "0"] + line
    t0 = time.monotonic()
    subprocess.run(line, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(frame_file) as f:
        sec, nsec = f.read().split()
    os.remove(frame_file)
    return int(sec) + int(nsec) * 1e-9 - t0


def busy_loops(n):
    """One busy loop per core, at nice 0."""
    loops = [subprocess.Popen([sys.executable, "-c", "while True: pass"], preexec_fn=lambda: os.nice(0))
             for _ in range(n)]
    time.sleep(1)  # all of them spinning
    return loops


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    per_core = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    cores = len(os.sched_getaffinity(0))
    work = tempfile.mkdtemp()
    warm = os.path.join(work, "warm")
    os.makedirs(warm)
    results = {}
    try:
        for _ in range(3):  # the warm cache filled
            start(build, warm, False, os.path.join(work, "data"))
        for loaded in (False, True):
            loops = busy_loops(cores * per_core) if loaded else []
            try:
                for i in range(runs):
                    for cache in ("warm", "cold"):
                        for pinned in (False, True):
                            folder = warm if cache == "warm" else tempfile.mkdtemp(dir=work)
                            s = start(build, folder, pinned, os.path.join(work, "data"))
                            if cache == "cold":
                                shutil.rmtree(folder)
                            key = (loaded, cache, pinned)
                            results.setdefault(key, []).append(s * 1000)
                load = os.getloadavg()[0]
                print(f"{'busy' if loaded else 'as it is'}: load average {load:.1f} on {cores} cores at the end"
                      f" ({cores * per_core if loaded else 0} busy loops)")
            finally:
                for p in loops:
                    p.kill()
                    p.wait()
    finally:
        shutil.rmtree(work)
    print(f"time to the first frame, ms: median (best-worst) of {runs}")
    for loaded in (False, True):
        for cache in ("warm", "cold"):
            free = results[(loaded, cache, False)]
            one = results[(loaded, cache, True)]
            print(f"  {'busy' if loaded else 'as it is':8} {cache}: all cores {statistics.median(free):7.1f}"
                  f" ({min(free):.1f}-{max(free):.1f}), one core {statistics.median(one):7.1f}"
                  f" ({min(one):.1f}-{max(one):.1f}), ratio {statistics.median(free) / statistics.median(one):.2f}")


if __name__ == "__main__":
    main()
