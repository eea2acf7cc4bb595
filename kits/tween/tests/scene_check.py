#!/usr/bin/env python3
"""Builds a tween scene, runs it in the player headless and checks its log.

    scene_check.py DATABUILD PLAYER SCENES WORK CHECK

SCENES is the folder make_scenes.py wrote; WORK a scratch folder. CHECK:
  eases      the player's ease lines against ease_table.py, and byte-equal
             to the lines of the plain-mono probe (TWEEN_MONO runs
             TWEEN_EASE_PROBE, both named in the environment)
  tweens     the tween table on the reflection road and on the accessor
             road: tween_oracle.py on the first, the same lines from both
  pixels     the tween scene's screenshots against the model's colour and
             position of the quad (pixel_check.py)
  sequences  sequence_oracle.py
  paths      path_oracle.py
  bench      bench-tweens: 10,003 endless tweens (10,000 transforms, two
             material plug-ins, a typed property) allocate no managed byte
             per steady frame beyond what the same scene without tweens
             allocates (TWINE_BENCH_BASELINE: one empty coroutine); prints
             both runs' median frame times
"""

import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "cases")
sys.path.insert(0, HERE)


def build(databuild, sources, work):
    data = os.path.join(work, "Data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit("the data builder refused %s:\n%s%s" % (sources, run.stdout, run.stderr))
    return data


def play(player, data, work, frames, name, environment=None):
    """Runs the player; returns the log's path."""
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    env.update(environment or {})
    scenario = os.path.join(work, "scenario.txt")
    with open(scenario, "w") as out:
        out.write("0 activate\n%d quit\n" % (frames + 2))
    run = subprocess.run([player, "-headless", "-datafolder", data, "-frames", str(frames + 4),
                          "-scenario", scenario], capture_output=True, text=True, timeout=600, env=env)
    log = os.path.join(work, name + ".log")
    with open(log, "w") as out:
        out.write(run.stdout + run.stderr)
    if run.returncode != 0:
        sys.exit("the player exited %d; its log is %s:\n%s" % (run.returncode, log, (run.stdout + run.stderr)[-3000:]))
    for fault in ("Exception", "exception:"):
        if fault in run.stdout + run.stderr:
            sys.exit("the player's log reports an exception; see %s" % log)
    return log


def frames_of(table_name):
    import json
    with open(os.path.join(CASES, table_name)) as source:
        return json.load(source)["frames"]


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, scenes, work, check = sys.argv[1:]
    if check == "eases":
        import ease_table
        data = build(databuild, os.path.join(scenes, "eases"), work)
        log = play(player, data, work, 3, "eases")
        lines = os.path.join(work, "ease-lines.txt")
        with open(log, errors="replace") as source, open(lines, "w") as out:
            for text in source:
                at = text.find("ease-line ")
                if at >= 0:
                    out.write(text[at + len("ease-line "):].rstrip("\n") + "\n")
        plain = os.path.join(work, "plain-mono-lines.txt")
        with open(plain, "w") as out:
            # The probe's own accessor checks are the plain-mono test's; only its lines count here.
            subprocess.run([os.environ["TWEEN_MONO"], os.environ["TWEEN_EASE_PROBE"]], stdout=out, timeout=300)
        sys.argv = ["ease_table.py", lines, plain]
        sys.exit(ease_table.main())
        return
    if check in ("tweens", "pixels"):
        import tween_oracle
        data = build(databuild, os.path.join(scenes, "tweens"), work)
        frames = frames_of("tweens.json")
        if check == "pixels":
            # A small screen keeps the decoding quick.
            shots = play(player, data, work, frames, "pixels", {"VELTO_SCREEN": "240x160@1"})
            import pixel_check
            sys.exit(pixel_check.check(os.path.join(CASES, "tweens.json"), shots,
                                       os.path.join(work, "sandbox"), os.path.join(scenes, "scene.json")))
        reflection = play(player, data, work, frames, "reflection")
        accessors = play(player, data, work, frames, "accessors", {"TWINE_PROBE_ROAD": "accessors"})
        sys.argv = ["tween_oracle.py", os.path.join(CASES, "tweens.json"), reflection, accessors]
        tween_oracle.main()
        return
    if check in ("sequences", "paths"):
        oracle = __import__(check[:-1] + "_oracle")
        data = build(databuild, os.path.join(scenes, check), work)
        log = play(player, data, work, frames_of(check + ".json"), check)
        sys.argv = [check[:-1] + "_oracle.py", os.path.join(CASES, check + ".json"), log]
        oracle.main()
        return
    if check == "bench":
        sys.exit(bench(databuild, player, scenes, work))
    sys.exit("unknown check " + check)


def probe_line(log):
    import json
    with open(log, errors="replace") as source:
        for text in source:
            at = text.find("probe {")
            if at >= 0:
                return json.loads(text[at + len("probe "):])
    sys.exit("no probe line in " + log)


def bench(databuild, player, scenes, work):
    data = build(databuild, os.path.join(scenes, "bench-tweens"), work)
    frames = 135
    tweens = probe_line(play(player, data, work, frames, "bench"))
    empty = probe_line(play(player, data, work, frames, "baseline", {"TWINE_BENCH_BASELINE": "1"}))
    faults = []
    if tweens["transforms"] != 10000 or tweens["tweens"] != 10003:
        faults.append("%d transforms and %d tweens, not 10,000 and 10,003" % (tweens["transforms"], tweens["tweens"]))
    over = [i for i, (a, b) in enumerate(zip(tweens["bytes"], empty["bytes"])) if a > b]
    if over:
        faults.append("%d steady frames allocate more than the scene without tweens (first: %d bytes against %d)"
                      % (len(over), tweens["bytes"][over[0]], empty["bytes"][over[0]]))
    if not 0 < tweens["x"] <= 4 or not 0 < tweens["y"] <= 3:
        faults.append("the sampled transform is at (%r, %r), off its path" % (tweens["x"], tweens["y"]))

    def median(values):
        ordered = sorted(values)
        return ordered[len(ordered) // 2]

    print("bench-tweens: median frame %.2f ms with 10,003 tweens, %.2f ms without; managed bytes per frame %d and %d"
          % (median(tweens["ms"]), median(empty["ms"]), median(tweens["bytes"]), median(empty["bytes"])))
    for fault in faults:
        print("fault: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    main()
