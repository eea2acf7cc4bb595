#!/usr/bin/env python3
"""The game controller's flow, driven by the run-flow probe through the
signals: RunReset at the first frame whose float32 sum of 1/60 reaches
2.0 after Start, RunResumed 0.4 s (summed alike) after the one restart
request that counts, the flags after each step, deaths counted only with a
profile, the music pitch winding down by 0.01 a frame while stopped,
PlayerAtRest only while the rider is slow, the handlers of the other
signals, and the tutorial level starting its run at once.
"""

import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

LINE = re.compile(r"RunFlow (\S+)(.*?) frame=(\d+)(.*)")


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def frames_until(seconds):
    """Frames of 1/60 s, summed in float32 as the coroutine sums them, until the sum reaches seconds."""
    elapsed, frames, step = f32(0.0), 0, f32(1.0 / 60.0)
    while elapsed < f32(seconds):
        elapsed = f32(elapsed + step)
        frames += 1
    return frames


def pitch_after(steps):
    pitch = f32(1.0)
    for _ in range(steps):
        pitch = f32(pitch - f32(0.01))
    return pitch


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "run-flow")
    data = game_run.build_data(args, "run-flow", work)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 400)
    failures = []
    if code != 0 or "RunFlow done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    steps, heard = {}, []
    for line in output.splitlines():
        match = LINE.search(line)
        if not match:
            continue
        kind, extra, frame, state = match.groups()
        if kind == "heard":
            heard.append((extra.strip(), int(frame)))
        elif kind != "handler":
            fields = dict(part.split("=", 1) for part in (extra + state).split() if "=" in part)
            fields["frame"] = int(frame)
            steps[kind] = fields
    for name in ("StartRun", "FinishRun", "StopRun", "ReportFlag", "IgnoreFlag"):
        if "RunFlow handler %s True" % name not in output:
            failures.append("the shared handler name %s is no method of the controller" % name)

    def first(name):
        return next((frame for event, frame in heard if event == name), None)

    def count(name):
        return sum(1 for event, _ in heard if event == name)

    start = first("FocusChanged:Rider")
    reset = first("RunReset")
    if start is None or reset is None or reset - start != frames_until(2.0):
        failures.append("RunReset at frame %s, Start at %s: %d frames expected" % (reset, start, frames_until(2.0)))
    expect = {
        "countdown": {"running": "True", "started": "True", "finished": "False"},
        "died-without-profile": {"alive": "False", "running": "True"},
        "died": {"counters": "2,1,0", "alive": "False"},
        "near-while-running": {"running": "True"},
        "stopped": {"running": "False", "alive": "True", "pitch": "1"},
        "near-false": {"running": "False"},
        "restart-requested": {"running": "False"},
        "resumed": {"running": "True"},
        "finished": {"finished": "True"},
        "others": {"finished": "False", "blocked": "True", "checkpoint": "200,1.5"},
        "tutorial": {"running": "True", "started": "True", "finished": "False", "starter": "True"},
    }
    for step, fields in expect.items():
        got = steps.get(step, {})
        for key, value in fields.items():
            if got.get(key) != value:
                failures.append("%s: %s is %s, expected %s" % (step, key, got.get(key), value))
    if count("RunStarted") != 2 or count("RunFinished") != 1 or count("RunResumed") != 1:
        failures.append("RunStarted %d, RunFinished %d, RunResumed %d times" %
                        (count("RunStarted"), count("RunFinished"), count("RunResumed")))
    resumed = first("RunResumed")
    requested = steps.get("restart-requested", {}).get("frame")
    if resumed is None or requested is None or resumed - requested != frames_until(0.4):
        failures.append("RunResumed at %s, requested at %s: %d frames expected" % (resumed, requested, frames_until(0.4)))
    stopped = steps.get("stopped", {}).get("frame")
    for step in ("near-false", "restart-requested", "resumed"):
        got = steps.get(step, {})
        if stopped is None or "pitch" not in got:
            continue
        frames = got["frame"] - stopped
        if f32(float(got["pitch"])) not in {pitch_after(n) for n in range(frames - 1, frames + 1)}:
            failures.append("%s: pitch %s after %d frames stopped" % (step, got["pitch"], frames))
    rest = [frame for event, frame in heard if event == "PlayerAtRest"]
    slowed = steps.get("slowed", {}).get("frame")
    if not rest or slowed is None or min(rest) < slowed or min(rest) > slowed + 1:
        failures.append("PlayerAtRest at frames %s, the rider slowed at %s" % (rest[:5], slowed))
    if rest and steps.get("others") and max(rest) > steps["others"]["frame"]:
        failures.append("PlayerAtRest after the level was rebuilt (finished cleared)")
    exploded = [(event.split(":")[1], frame) for event, frame in heard if event.startswith("Exploded:")]
    if sorted(name for name, _ in exploded) != ["Mine400", "Mine408", "Mine415"] or \
            len({frame for _, frame in exploded}) != 1:
        failures.append("the chain set off %s" % exploded)
    detonated = steps.get("detonated", {})
    with open(os.path.join(HERE, "..", "names.json"), encoding="utf-8") as names:
        thrown = json.load(names)["Layers"]["Thrown"]
    if detonated.get("debris-layer") != thrown or detonated.get("debris-kinematic") != "False":
        failures.append("the loose object near the blast: %s" % detonated)
    if "GameController: ghost upload reached the server: True" not in output:
        failures.append("the upload result was not reported")
    for failure in failures:
        print(failure)
    print("run flow: %s" % ("%d failures" % len(failures) if failures else
                            "%d steps, %d events as the clock says" % (len(steps), len(heard))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
