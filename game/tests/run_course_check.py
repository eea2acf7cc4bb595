#!/usr/bin/env python3
"""The run course under the run scenario, headless with -seed 7: the
scenario's taps on the touch zones steer the rider into the pit, over it
after the restart, and boosting into the mines. Held to Python's counts:
RunReset at the first frame whose float32 sum of 1/60 reaches 2.0 and
RunResumed 0.4 s (summed alike) after the restart request, the speed limits, the body at the checkpoint's x - 14 after the restart, the
three mines in one step while boosting, the statistics recounted from the
grounded changes, the final time a float32 sum of the fixed steps timed
(rounded once to hundredths) and the timer's text, the camera recomputed from the run log, and a second
run with the same seed logging the same lines. The run plays the game's
generated clips through the sound manager: the jump, landing, boost, coin
and finish clips start in the first run's mix at the frames logged.
"""

import json
import os
import re
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import clip_finder  # noqa: E402
import game_run  # noqa: E402
import camera_follow  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from rider_run_check import f32, float_sum, from_bits, kept_time, time_text  # noqa: E402

SCENARIO = os.path.join(HERE, "scenarios", "run.txt")
SHOT_FRAMES = (600, 1800)
RIDER_COLOUR = (255, 0, 255)
PROFILE_KEY = "70"
# Retained heap allowed to come and go between the two full collections: a
# quiet machine retains ~2 KB more at step 3,000, a loaded one (two
# processors, as CI) up to ~75 KB more with the same bytes allocated a step;
# a leak of 64 bytes a step over the 2,000 steps still shows.
HEAP_SLACK = 128 * 1024
DEATH_KINDS = {"Fallen": "2", "Blown": "1"}
LINE = re.compile(r"Course (\S+) ?(.*?) frame=(\d+) step=(\d+)")
FRAMES = 4000
REFRESH_SAMPLES = 735
MIX_BLOCK = 1024
# The mix's first blocks come late while the player starts; the rider's
# first touch of the ground (frame 1) is before this.
MIX_SETTLED = 30


def frames_until(seconds):
    elapsed, frames, step = f32(0.0), 0, f32(1.0 / 60.0)
    while elapsed < f32(seconds):
        elapsed = f32(elapsed + step)
        frames += 1
    return frames


def add_quiet_marker(source):
    """The probe logs nothing a step and measures allocation when the scene holds this object."""
    path = os.path.join(source, "mainData.json")
    with open(path) as handle:
        document = json.load(handle)
    document["objects"] += [
        {"id": 900, "class": "GameObject",
         "fields": {"m_Name": "Quiet", "m_IsActive": True, "m_Component": [{"first": 4, "second": {"id": 901}}]}},
        {"id": 901, "class": "Transform", "fields": {"m_GameObject": {"id": 900}}},
    ]
    with open(path, "w") as handle:
        json.dump(document, handle, indent=1)


def check_allocation(output, loud):
    """The quiet run rides the same run; the heap after a full collection
    does not grow between steps 1,000 and 3,000. The bytes allocated per
    step are printed against their goal of 200."""
    failures = []
    if re.findall(r"Course exploded \S+ frame=\d+ step=(\d+)", output) != \
            re.findall(r"Course exploded \S+ frame=\d+ step=(\d+)", loud):
        failures.append("the quiet run rode another run")
    found = re.search(r"Course allocations (\S+)", output)
    if not found:
        return failures + ["the quiet run measured nothing"]
    windows = [tuple(int(n) for n in item.split(":")) for item in found.group(1).split(",")]
    heaps = [heap for _, _, heap in windows if heap >= 0]
    if len(heaps) != 2 or heaps[1] - heaps[0] > HEAP_SLACK:
        failures.append("the heap after full collections went %s" % heaps)
    rates = ["%d-%d: %.0f" % (a[0], b[0], (b[1] - a[1]) / (b[0] - a[0])) for a, b in zip(windows, windows[1:])]
    print("managed bytes a fixed step (goal 200): %s; heap after collections %s" % (", ".join(rates), heaps))
    return failures


def build(args, name, edit=None):
    """The fixture's Data folder in WORK/name, with the game's generated clips."""
    def with_sounds(source):
        game_run.add_sounds(source, made=args.sounds)
        # The sprites draw with the kit's shader, so the rider shows its own colour.
        game_run.add_sprite_shaders(source)
        if edit is not None:
            edit(source)
    return game_run.build_data(args, "run-course", os.path.join(args.work, name), with_sounds)


def run(args, name, data, wav=None):
    """A run of the Data folder in a sandbox of its own (WORK/name/sandbox);
    a wav path has the mix written there."""
    sandbox = os.path.join(args.work, name, "sandbox")
    shutil.rmtree(sandbox, ignore_errors=True)
    options = ("-seed", "7") + (("-audiowav", wav) if wav else ())
    code, output = game_run.run_player(args, data, sandbox, FRAMES, SCENARIO, options=options)
    return code, output, game_run.sandbox_documents(sandbox)


def check_sounds(output, wav, clips_dir, listing):
    """Each event's clip starts in the mix at the event's frame: the jump
    (leaving the ground), the landing, the boost, a coin and the finish,
    each found by clip_finder's matched filter. Frames map to mix samples at 735 a refresh from
    a fitted origin, and each onset is within one frame of its event (from
    frame 30, once the mix runs steadily). An event whose
    clip still sounds from the same event before it starts no new onset."""
    events = {"TakeOff": r"Course grounded False", "Land": r"Course landed", "Boost": r"Course boost True",
              "Pickup": r"Course item 0 ", "Effect30": r"Course finished"}
    heard_mix = clip_finder.Mix(wav, clips_dir)
    lengths = {c["name"]: c["length"] for c in listing["clips"]}
    last = len(heard_mix.samples) / heard_mix.per_frame()
    frames, onsets = {}, {}
    for clip, pattern in events.items():
        logged = [int(f) for f in re.findall(pattern + r".*?frame=(\d+)", output)
                  if int(f) >= MIX_SETTLED]
        clip_frames = int(lengths[clip] * 60) + 1
        kept = [f for i, f in enumerate(logged) if i == 0 or f - logged[i - 1] > clip_frames]
        frames[clip] = kept
        onsets[clip] = [f * REFRESH_SAMPLES for f in clip_finder.find_all(clip, heard_mix, (0, last))]
    failures = []
    if not all(frames.values()):
        return ["events without a logged frame: %s" % [c for c, f in frames.items() if not f]]
    if not onsets["TakeOff"]:
        return ["no jump in the mix"]
    # A first origin from the first jump pairs each event with its nearest
    # onset; the origin is then the median of those pairs' offsets.
    first = onsets["TakeOff"][0] - frames["TakeOff"][0] * REFRESH_SAMPLES
    offsets = []
    for clip in events:
        for f in frames[clip]:
            near = [(s - first) / REFRESH_SAMPLES - f for s in onsets[clip]]
            if near:
                offsets.append(min(near, key=abs))
    offsets.sort()
    origin = first + offsets[len(offsets) // 2] * REFRESH_SAMPLES
    worst = 0.0
    for clip in events:
        heard = [h for h in ((s - origin) / REFRESH_SAMPLES for s in onsets[clip]) if h >= MIX_SETTLED - 1]
        unmatched = [f for f in frames[clip] if not any(abs(h - f) <= 1.0 for h in heard)]
        stray = [round(h, 1) for h in heard if not any(abs(h - f) <= 1.0 for f in frames[clip])]
        worst = max([worst] + [min(abs(h - f) for h in heard) for f in frames[clip] if heard])
        if unmatched or stray:
            failures.append("%s: logged at frames %s, heard at %s" % (clip, frames[clip], [round(h, 1) for h in heard]))
        print("%s: %d events, heard at %s" % (clip, len(frames[clip]), [round(h, 1) for h in heard]))
    print("sounds: every event within %.2f frames of its onset" % worst)
    return failures


def check_shots(output, documents):
    """The rider's ID colour where the logged body, camera and view put it
    on the screenshot (the view's extent is relative to the camera)."""
    failures, shots = [], re.findall(
        r"Course shot (\S+) pos=(\w+),(\w+) cam=(\w+),(\w+) view=(\w+),(\w+),(\w+),(\w+) screen=(\d+),(\d+) frame=(\d+)",
        output)
    if sorted(int(shot[-1]) for shot in shots) != list(SHOT_FRAMES):
        return ["screenshots at frames %s, expected %s" % ([shot[-1] for shot in shots], SHOT_FRAMES)]
    for name, *floats in shots:
        x, y, cx, cy, vx, vy, vw, vh = (from_bits(value) for value in floats[:8])
        width, height = int(floats[8]), int(floats[9])
        px = int((x - cx - vx) / vw * width)
        py = height - 1 - int((y - cy - vy) / vh * height)
        path = os.path.join(documents, name)
        if not os.path.exists(path):
            failures.append("no screenshot %s" % name)
            continue
        shot_width, shot_height, channels, rows = read_png(path)
        if (shot_width, shot_height) != (width, height) or not (0 <= px < width and 0 <= py < height):
            failures.append("%s: %dx%d, the rider predicted at (%d, %d)" % (name, shot_width, shot_height, px, py))
            continue
        pixel = tuple(rows[py][px * channels:px * channels + 3])
        if any(abs(a - b) > 8 for a, b in zip(pixel, RIDER_COLOUR)):
            failures.append("%s: pixel (%d, %d) is %s, not the rider's colour" % (name, px, py, pixel))
    return failures


def check_profile(output, documents, deaths):
    """The profile the finish saved, read member by member in order."""
    prefs = os.path.join(os.path.dirname(documents), "Library", "Preferences", "velto.player.prefs.json")
    if not os.path.exists(prefs):
        return ["no preferences file"]
    with open(prefs, encoding="utf-8") as f:
        values = json.load(f)["values"]
    if PROFILE_KEY not in values:
        return ["no profile %s among %s" % (PROFILE_KEY, sorted(values))]
    saved = json.loads(values[PROFILE_KEY]["value"], object_pairs_hook=list)
    failures = []
    members = [key for key, _ in saved]
    if members != ["coins", "progress", "collected", "times", "deaths"]:
        return ["the profile's members %s" % members]
    got = dict(saved)
    coins = output.count("Course item 0 ")
    if got["coins"] != coins:
        failures.append("the profile holds %s coins, the coin counter logged %d" % (got["coins"], coins))
    final = re.search(r"Course time ([0-9a-f]{8})", output)
    times = [dict(row) for row in got["times"]]
    if not final or len(times) != 1 or times[0]["mountain"] != "11" or \
            f32(times[0]["time"]) not in (from_bits(final.group(1)), f32(round(from_bits(final.group(1)), 2))):
        failures.append("best times %s, the timer's %s" % (times, final.group(1) if final else None))
    counted = {row["kind"]: row["count"] for row in (dict(r) for r in got["deaths"])}
    for kind, number in DEATH_KINDS.items():
        if counted.get(number, 0) != deaths.count(kind):
            failures.append("%s deaths counted %s, logged %d" % (kind, counted.get(number), deaths.count(kind)))
    return failures


def check(output):
    failures, events = [], []
    for line in output.splitlines():
        match = LINE.search(line)
        if match:
            kind, value, frame, step = match.groups()
            events.append((kind, value, int(frame), int(step)))

    def first(kind, value=None):
        return next((e for e in events if e[0] == kind and (value is None or e[1].startswith(value))), None)

    fixed = from_bits(re.search(r"fixed=([0-9a-f]{8})", first("screen")[1]).group(1)) if first("screen") else f32(0.02)
    focus, reset = first("focus"), first("reset")
    if not focus or not reset or reset[2] - focus[2] != frames_until(2.0):
        failures.append("RunReset at %s, the focus at %s: %d frames expected" % (reset, focus, frames_until(2.0)))

    requested = [frame for kind, _, frame, _ in events if kind == "requested"]
    resumed_at = [frame for kind, _, frame, _ in events if kind == "resumed"]
    if not requested or len(requested) != len(resumed_at) or \
            any(done - asked != frames_until(0.4) for asked, done in zip(requested, resumed_at)):
        failures.append("restarts requested at frames %s, resumed at %s: %d frames expected" %
                        (requested, resumed_at, frames_until(0.4)))

    # Speed limits, on the velocities the controller relays.
    previous_grounded, velocities = False, 0
    for kind, value, frame, step in events:
        if kind != "velocity":
            continue
        parts = value.split()
        vx = from_bits(parts[0])
        flags = dict(part.split("=") for part in parts[1:])
        if flags["running"] == "True" and vx > 90.0:
            failures.append("step %d: x velocity %r above 90" % (step, vx))
        if flags["running"] == "True" and flags["finished"] == "False" and previous_grounded and vx < 35.0:
            failures.append("step %d: x velocity %r below 35 on the ground" % (step, vx))
        previous_grounded = flags["grounded"] == "True"
        velocities += 1

    # The pit, the restart at the checkpoint, the mines.
    deaths = re.findall(r"RunLog signal PlayerDied (\S+)", output)
    if deaths != ["Fallen"]:
        failures.append("deaths %s, expected one fall into the pit" % deaths)
    touched = [value.split(",") for kind, value, _, _ in events if kind == "checkpoint"]
    resumed = [re.search(r"pos=(\w+),", value).group(1) for kind, value, _, _ in events if kind == "resumed"]
    if not touched or not resumed or any(from_bits(x) != f32(from_bits(touched[0][0]) - 14.0) for x in resumed):
        failures.append("resumed at %s, the checkpoint at %s" % (resumed, touched[:1]))
    exploded = [(value, step) for kind, value, _, step in events if kind == "exploded"]
    boosting, chain_ok = False, False
    boost_steps = set()
    for kind, value, _, step in events:
        if kind == "boost":
            boosting = value == "True"
        if boosting:
            boost_steps.add(step)
    if sorted(name for name, _ in exploded) == ["Mine400", "Mine408", "Mine415"] and \
            len({step for _, step in exploded}) == 1 and exploded[0][1] in boost_steps:
        chain_ok = True
    if not chain_ok:
        failures.append("the mines went off as %s (boosting at %s)" % (exploded, sorted(boost_steps)[:3]))

    # Statistics from the grounded changes and the taps.
    takeoffs = [step for kind, value, _, step in events if kind == "grounded" and value == "False"]
    landings = [step for kind, value, _, step in events if kind == "grounded" and value == "True"]
    jumps_tapped = [step for kind, value, _, step in events if kind == "action" and value.startswith("B")]
    jumps = sum(1 for tap in jumps_tapped if any(tap <= t <= tap + 3 for t in takeoffs))
    boosts = sum(1 for kind, value, _, _ in events if kind == "boost" and value == "True")
    stats = first("stats")
    fields = dict(part.split("=") for part in stats[1].split()) if stats else {}
    expected = {"crashes": str(len(deaths)), "boosts": str(boosts), "jumps": str(jumps), "flips": "0"}
    for name, value in expected.items():
        if fields.get(name) != value:
            failures.append("stats %s = %s, recounted %s" % (name, fields.get(name), value))
    # Air time adds up over short hops and is forgotten when it is reported
    # or the rider parked: each reported time is a float32 sum of fixed
    # steps, at least its flight (take-off to landing) and at most back to
    # the last report or restart.
    parks = [step for kind, _, _, step in events if kind == "restart"]
    reported = [(from_bits(value), step) for kind, value, _, step in events if kind == "airtime"]
    for seconds, step in reported:
        start = max((t for t in takeoffs if t < step), default=None)
        since = max([p for p in parks if p < step] + [s for _, s in reported if s < step] + [0])
        if start is None or not any(seconds == float_sum(fixed, n) for n in range(step - start - 1, step - since + 2)):
            failures.append("air time %r at step %d: no sum of the steps since the take-off at %s" %
                            (seconds, step, start))
    if not reported or fields.get("air") is None or from_bits(fields["air"]) != max(s for s, _ in reported):
        failures.append("longest air time %s, reported %s" % (fields.get("air"), reported))

    # The time and its text.
    started = next((step for kind, _, _, step in events if kind == "reset"), None)
    timed = first("time")
    shown = first("shown")
    if started is None or not timed:
        failures.append("no start or final time")
    else:
        final = from_bits(timed[1])
        if final not in [kept_time(float_sum(fixed, timed[3] - started - extra)) for extra in (0, 1)]:
            failures.append("final time %r is no float sum of the %d steps timed, rounded to hundredths" % (
                final, timed[3] - started))
        if not shown or shown[1] != "live=" + time_text(final):
            failures.append("the timer shows %s, expected %s" % (shown, time_text(final)))

    camera_failures, camera_steps = camera_follow.check(output)
    failures += camera_failures
    return failures, velocities, camera_steps


def log_lines(output):
    return [line for line in output.splitlines() if line.startswith(("Course ", "RunLog "))]


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    failures = []
    outputs, shots = [], []
    wav = os.path.join(args.work, "run-course-mix.wav")
    # The second run plays the first one's Data folder: it is there to show
    # that the same seed rides the same run, not that the builder builds alike.
    data = build(args, "run-course")
    for name in ("run-course", "run-course-again"):
        code, output, documents = run(args, name, data, wav=wav if name == "run-course" else None)
        shots.append(documents)
        if code != 0 or "Course time" not in output:
            failures.append("%s: the run did not finish (exit %d):\n%s" % (name, code, output[-3000:]))
        failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
        outputs.append(output)
    code, quiet, _ = run(args, "run-course-quiet", build(args, "run-course-quiet", add_quiet_marker))
    if code != 0:
        failures.append("the quiet run exited %d" % code)
    failures += check_allocation(quiet, outputs[0])
    checks, velocities, camera_steps = check(outputs[0])
    failures += checks + check_shots(outputs[0], shots[0])
    clips_dir = os.path.join(args.work, "run-course", "source", "Audio")
    with open(os.path.join(clips_dir, "sounds.json"), encoding="utf-8") as f:
        failures += check_sounds(outputs[0], wav, clips_dir, json.load(f))
    failures += check_profile(outputs[0], shots[0], re.findall(r"RunLog signal PlayerDied (\S+)", outputs[0]))
    for frame in SHOT_FRAMES:
        pair = [os.path.join(folder, "course-%d.png" % frame) for folder in shots]
        if all(os.path.exists(path) for path in pair):
            with open(pair[0], "rb") as one, open(pair[1], "rb") as other:
                if one.read() != other.read():
                    failures.append("the screenshots of frame %d differ between the two runs" % frame)
    first, second = log_lines(outputs[0]), log_lines(outputs[1])
    if first != second:
        differ = next((i for i, (a, b) in enumerate(zip(first, second)) if a != b), min(len(first), len(second)))
        failures.append("the two runs with -seed 7 differ from log line %d (%d and %d lines)" %
                        (differ, len(first), len(second)))
    for failure in failures:
        print(failure)
    print("run course: %s" % ("%d failures" % len(failures) if failures else
                              "%d velocities within the limits, %d camera steps recomputed, the rider where predicted on %d "
                              "screenshots, %d log lines and the screenshots twice alike" %
                              (velocities, camera_steps, len(SHOT_FRAMES), len(first))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
