#!/usr/bin/env python3
"""The rider on flat ground, from the rider probe's log (velocities and
times as float32 bits): the speed limits hold exactly (at most 90 while
running, at least 35 on the ground while running and not finished), the
statistics equal what is recounted here from the logged events (jumps
from the ground, boosts, the one crash, the longest air time, itself the
float32 sum of the fixed steps spent airborne), a coin and a checkpoint met
through their triggers, four boosts empty the meter
by float32 fifths and the fifth is refused, the restart puts the body at
the checkpoint's x - 14 exactly, and the final time is the float32 sum of
the fixed steps the run was timed for, rounded once to hundredths, and
both time labels show it in the one time format. A second run, with a follow camera
and the run log, holds the camera's position and zoom to Python's float32
recomputation from the logged body states; it runs twice with -seed 7 and
the two run logs must be identical.
"""

import json
import math
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import camera_follow  # noqa: E402
from lzma_check import time_text  # noqa: E402  (the one time format)

STEP_LINE = re.compile(r"Rider (\S+) (.*?) ?step=(\d+)(.*)")


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def float_sum(step, count):
    total = f32(0.0)
    for _ in range(count):
        total = f32(total + step)
    return total


def kept_time(seconds):
    """The time the timer announces: the float32 sum's nearest hundredths
    (from its double), as a float32."""
    return f32(math.floor(float(seconds) * 100.0 + 0.5) / 100.0)


def quadratic_out(t, b, c, d):
    """The tweens' default ease: double precision from the float inputs,
    rounded to float32 where assigned and on return."""
    u = f32(t / d)
    return f32(-c * u * (u - 2.0) + b)


def boost_fills(output):
    """The meter's fill during the four boosts' tweens against the ease at
    the tweens' own logged times: each spends 0.2 of the level it started
    from over 0.5 s. The run has no other tween of the level."""
    failures, runs = [], []
    for line in output.splitlines():
        start = re.search(r"Rider fill-start frame=(\d+) from=([0-9a-f]{8})", line)
        if start:
            runs.append((from_bits(start.group(2)), []))
            continue
        fill = re.search(r"Rider fill frame=(\d+) elapsed=([0-9a-f]{8}) duration=([0-9a-f]{8}) level=([0-9a-f]{8})", line)
        if fill and runs:
            runs[-1][1].append(tuple(from_bits(fill.group(i)) for i in (2, 3, 4)))
    if len(runs) != 4:
        return 0, ["%d tweens moved the meter, expected the four boosts' (the refused one none)" % len(runs)]
    checked = 0
    for number, (begin, steps) in enumerate(runs):
        end = f32(begin - f32(0.2))
        change = f32(end - begin)
        for elapsed, duration, level in steps:
            expected = quadratic_out(elapsed, begin, change, duration)
            if duration != f32(0.5) or level != expected and not (elapsed >= duration and level == end):
                failures.append("boost %d at %r of %r s: level %r, the ease gives %r" %
                                (number + 1, elapsed, duration, level, expected))
            checked += 1
        if not steps or steps[-1][0] < f32(0.4):
            failures.append("boost %d: the tween was seen only until %s" % (number + 1, steps[-1:]))
    return checked, failures[:10]


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "rider-run")
    data = game_run.build_data(args, "rider-run", work)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 1500)
    failures = []
    if code != 0 or "Rider done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    fixed = f32(0.02)
    match = re.search(r"Rider fixed=([0-9a-f]{8})", output)
    if not match or from_bits(match.group(1)) != fixed:
        failures.append("the fixed step is not 0.02")
    events = []
    for line in output.splitlines():
        found = STEP_LINE.search(line)
        if found:
            kind, value, step, rest = found.groups()
            events.append((kind, value, int(step), rest))

    previous_grounded, checked = False, 0
    for kind, value, step, rest in events:
        if kind != "velocity":
            continue
        vx = from_bits(value.split()[0])
        flags = dict(part.split("=") for part in (value + " " + rest).split() if "=" in part)
        if flags["running"] == "True" and vx > 90.0:
            failures.append("step %d: x velocity %r above 90" % (step, vx))
        if flags["running"] == "True" and flags["finished"] == "False" and previous_grounded and vx < 35.0:
            failures.append("step %d: x velocity %r below 35 on the ground" % (step, vx))
        previous_grounded = flags["grounded"] == "True"
        checked += 1

    acts = [(value, step) for kind, value, step, _ in events if kind == "act"]
    takeoffs = [step for kind, value, step, _ in events if kind == "grounded" and value == "False"]
    landings = [step for kind, value, step, _ in events if kind == "grounded" and value == "True"]
    jumps = sum(1 for name, step in acts if name == "jump" and any(step <= t <= step + 3 for t in takeoffs))
    boosts = sum(1 for kind, value, _, _ in events if kind == "boost" and value == "True")
    crashes = sum(1 for name, _ in acts if name == "died")
    died = next((step for name, step in acts if name == "died"), None)
    airs = []
    for start in takeoffs:
        end = next((t for t in landings if t > start), None)
        if end is not None:
            airs.append((start, end))
    reported = [from_bits(value) for kind, value, _, _ in events if kind == "airtime"]
    # A death parks the rider and forgets the air time so far; a short hop keeps adding up.
    expected_air = [float_sum(fixed, end - start) for start, end in airs]
    if sorted(reported) != sorted(a for a in expected_air if a > 0.5):
        failures.append("air times %s, recounted %s" % (reported, expected_air))
    stats = next((rest_value for kind, rest_value, _, _ in events if kind == "stats"), "")
    fields = dict(part.split("=") for part in stats.split())
    expected = {"crashes": str(crashes), "boosts": str(boosts), "flips": "0", "jumps": str(jumps)}
    for name, value in expected.items():
        if fields.get(name) != value:
            failures.append("stats %s = %s, recounted %s" % (name, fields.get(name), value))
    if not reported or from_bits(fields.get("air", "0")) != max(reported):
        failures.append("longest air time %s, reported %s" % (fields.get("air"), reported))
    if (jumps, boosts, crashes) != (2, 4, 1):
        failures.append("the script gave %d jumps, %d boosts, %d crashes" % (jumps, boosts, crashes))

    levels = [from_bits(m) for m in re.findall(r"Rider ready=\S+ level=([0-9a-f]{8})", output)]
    ready = re.findall(r"Rider ready=(\S+)", output)
    chain = [f32(0.0)]
    for _ in range(4):
        chain.append(f32(chain[-1] - f32(0.2)))
    if levels != chain or ready != ["True"] * 4 + ["False"]:
        failures.append("meter levels %s ready %s, expected %s" % (levels, ready, chain))
    eased, ease_failures = boost_fills(output)
    failures += ease_failures

    # The course's own checkpoint, met on the way, is where a restart puts the rider.
    touched = [value.split() for kind, value, _, _ in events if kind == "checkpoint"]
    reached = [step for kind, _, step, _ in events if kind == "reached"]
    items = [value for kind, value, _, _ in events if kind == "item"]
    if len(touched) < 1 or len(reached) != 1 or items != ["0"]:
        failures.append("checkpoint touched %s, reached %s, items %s" % (touched, reached, items))
    restarted = re.search(r"Rider restarted at ([0-9a-f]{8}) ([0-9a-f]{8})", output)
    if touched and restarted:
        expected_at = (f32(from_bits(touched[-1][0]) - 14.0), from_bits(touched[-1][1]))
        if (from_bits(restarted.group(1)), from_bits(restarted.group(2))) != expected_at:
            failures.append("restarted at %s, not the checkpoint's x - 14: %s" % (restarted.groups(), expected_at))
    else:
        failures.append("no restart position")

    started = re.search(r"Rider started step=(\d+)", output)
    finished = next((step for name, step in acts if name == "finish"), None)
    final = next((from_bits(value) for kind, value, _, _ in events if kind == "time"), None)
    if started and finished is not None and final is not None:
        counts = [finished - int(started.group(1)) - extra for extra in (0, 1)]
        if final not in [kept_time(float_sum(fixed, n)) for n in counts]:
            failures.append("final time %r is no float sum of %s steps rounded to hundredths" % (final, counts))
    else:
        failures.append("no start, finish or final time")
    shown = re.search(r"Rider shown live=(\S*) final=(\S*)", output)
    if final is None or not shown or shown.groups() != (time_text(final), time_text(final)):
        failures.append("the time labels show %s for the final time %r, expected %s" %
                        (shown.groups() if shown else None, final, time_text(final) if final is not None else None))
    if died is None:
        failures.append("no death")
    camera_failures, camera_steps = camera_run(args)
    failures += camera_failures
    for failure in failures:
        print(failure)
    print("rider run: %s" % ("%d failures" % len(failures) if failures else
                             "%d velocities within the limits, %d eased fills; stats, meter, restart and time as recounted" %
                             (checked, eased)))
    return 1 if failures else 0


def add_camera_marker(source):
    """The probe adds its follow camera when the scene holds this object."""
    path = os.path.join(source, "mainData.json")
    with open(path) as handle:
        document = json.load(handle)
    document["objects"] += [
        {"id": 900, "class": "GameObject",
         "fields": {"m_Name": "WithCamera", "m_IsActive": True,
                    "m_Component": [{"first": 4, "second": {"id": 901}}]}},
        {"id": 901, "class": "Transform", "fields": {"m_GameObject": {"id": 900}}},
    ]
    with open(path, "w") as handle:
        json.dump(document, handle, indent=1)


def camera_run(args):
    work = os.path.join(args.work, "rider-camera")
    data = game_run.build_data(args, "rider-run", work, edit=add_camera_marker)
    failures, logs = [], []
    for run in range(2):
        code, output = game_run.run_player(args, data, os.path.join(work, "sandbox%d" % run), 1500,
                                           options=("-seed", "7"))
        if code != 0 or "Rider done" not in output:
            failures.append("the camera run did not finish (exit %d):\n%s" % (code, output[-3000:]))
        failures += ["camera run, managed exception: " + line for line in game_run.managed_exceptions(output)]
        logs.append([line for line in output.splitlines() if "RunLog " in line])
    # The same seed replays the run, camera shakes and all, to the bit.
    if logs[0] != logs[1]:
        differ = next(i for i, pair in enumerate(zip(logs[0] + [""], logs[1] + [""])) if pair[0] != pair[1])
        failures.append("two runs with -seed 7 differ at run log line %d" % differ)
    camera_failures, checked = camera_follow.check("\n".join(logs[0]))
    print("camera: %d follow steps recomputed, %d run log lines replayed" % (checked, len(logs[0])))
    return failures + camera_failures, checked


if __name__ == "__main__":
    sys.exit(main())
