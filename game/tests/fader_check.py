#!/usr/bin/env python3
"""The recording and the screen fader. A run recorded from the reset to
the timer's announcement, then paused: the stand-in stops once, 2 s of
unscaled time later, and libavformat (video_probe, apart from the encoder)
finds a file as long as the run plus 2 s within one frame, of the
screen's size, tagged with the mountain's name and the run's time text.
The timed effect's countdown ends in the first frame after which the
seven seconds less the frame times are below 0. The fade: each frame's quad opacity follows the virtual clock in float32,
a second request is dropped, level 1 is loaded while covered, and the
screenshots equal the clear colour blended towards the fade colour by the
frame's opacity within 2/255. A third recording shared: stopped once, the
sharing screen opened with it and holding the player until the scenario
dismisses it, the run going on after.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from rider_run_check import f32, from_bits, time_text  # noqa: E402
from lzma_check import time_text as result_time_text  # noqa: E402

STEP = f32(1.0 / 60.0)
FADE_OUT, FADE_IN = f32(0.5), f32(0.75)
CLEAR = (0.2, 0.4, 0.6)
FADE = (1.0, 0.5, 0.0)
MOUNTAIN = "Mountain23"
# The probe shares its third recording at frame 800; the scenario closes the sharing screen here.
DISMISS_REFRESH = 880


def clamp01(value):
    return f32(min(1.0, max(0.0, value)))


def fade_amounts(steps):
    """The opacity of each quad drawn, in order, from the frame times of the
    frames the quads end (the virtual clock's), in float32 as the fader sums."""
    amounts, progress, frames = [], f32(0.0), iter(steps)
    while progress < 1.0:
        progress = clamp01(f32(progress + f32(next(frames, STEP) / FADE_OUT)))
        amounts.append(progress)
    while progress > 0.0:
        progress = clamp01(f32(progress - f32(next(frames, STEP) / FADE_IN)))
        amounts.append(progress)
    return amounts


def notes(output, name):
    """The probe's lines about NAME, from "Fader" on."""
    mark = "Fader " + name
    return [line[line.index(mark):] for line in output.splitlines() if mark in line]


def frame_of(line):
    return int(re.search(r"frame=(\d+)", line).group(1))


def check_recording(args, output, work):
    failures = []
    first, _, second = output.partition("Fader second-recording")
    second = second.partition("Fader share ")[0]
    stops = first.count("Reelcast: recording stopped, ")
    if stops != 1:
        failures.append("the stand-in logged %d stops, expected 1" % stops)
    # The second recording pauses and resumes with the game and stops once as a load begins.
    states = [line.split(" frame=")[0] for line in second.splitlines() if line.startswith("Fader ")]
    if states[:3] != ["Fader paused True True", "Fader resumed False True", "Fader second-stopped False"] or \
            second.count("Reelcast: recording stopped, ") != 1:
        failures.append("the second recording: %s, %d stops" % (states[:3], second.count("Reelcast: recording stopped, ")))
    timed, stopped = notes(output, "timed"), notes(output, "stopped")
    if not timed or not stopped:
        return failures + ["no run time or stop in the log"]
    run = from_bits(timed[0].split()[2])
    # Stopped 2 s of unscaled frames after the announcement, with time scale 0.
    waited = frame_of(stopped[0]) - frame_of(timed[0])
    if abs(waited - 120) > 1:
        failures.append("stopped %d frames after the run time, expected 120" % waited)
    video = os.path.join(work, "sandbox", "Library", "Reelcast", "Recordings", "recording-1.mp4")
    if not os.path.exists(video):
        return failures + ["no recording at %s" % video]
    probe = subprocess.run([args.video_probe, video], capture_output=True, text=True, timeout=60)
    if probe.returncode != 0:
        return failures + ["video_probe: %s" % probe.stderr.strip()]
    facts, tags = {}, {}
    for line in probe.stdout.splitlines():
        key, _, value = line.partition(" ")
        if key == "tag":
            name, _, text = value.partition("=")
            tags[name] = text
        else:
            facts[key] = value.split()
    num, den = (int(v) for v in facts["rate"])
    frame = den / num if num else 1.0
    duration = float(facts["duration"][0])
    # Within one frame, and the container's millisecond.
    if abs(duration - (run + 2.0)) > frame + 0.001:
        failures.append("the video lasts %.4f s, expected the run's %.4f s plus 2 s within %.4f" % (duration, run, frame))
    packets = int(facts["packets"][0])
    if abs(packets - (run + 2.0) / frame) > 1.0 + 1e-6:
        failures.append("the video holds %d frames, expected %.1f within one" % (packets, (run + 2.0) / frame))
    shots = notes(output, "shot")
    screen = re.search(r"screen=(\d+),(\d+)", shots[0]).groups() if shots else None
    if screen is None or facts["size"] != list(screen):
        failures.append("the video's frame is %s, the screen %s" % (facts["size"], screen))
    want_tags = {"mountain": MOUNTAIN, "time": result_time_text(run)}
    for name, value in want_tags.items():
        if tags.get(name) != value:
            failures.append("tag %s is %r, expected %r (tags %s)" % (name, tags.get(name), value, tags))
    print("recording: %.3f s (%d frames) for a %.3f s run, %s, tags %s" % (duration, packets, run, "x".join(facts["size"]), tags))
    return failures


def check_share(args, output, work):
    """The share button during a third recording stops it once and opens the
    sharing screen with that recording, which holds the player: no frame
    runs until the scenario's dismiss, DISMISS_REFRESH - 800 refreshes on,
    and the run goes on after it. The shared file reads back whole."""
    failures = []
    before, _, after = output.partition("Fader share ")
    video = os.path.join(work, "sandbox", "Library", "Reelcast", "Recordings", "recording-3.mp4")
    stops = re.findall(r"Reelcast: recording stopped, (\d+) frames in (\S+)", after)
    shown = re.findall(r"Reelcast: the sharing screen for (\S+) shown", after)
    if not after.startswith("True") or stops != [(stops[0][0] if stops else "", video)] or shown != [video]:
        return ["share: recording %r, stops %s, sharing screens %s, expected one stop and the screen for %s" %
                (after[:4], stops, shown, video)]
    if after.index("recording stopped") > after.index("the sharing screen for"):
        failures.append("the sharing screen opened before the recording stopped")
    states = [line.split(" frame=") for line in after.splitlines() if line.startswith("Fader ")]
    names = [state[0] for state in states]
    try:
        shared, hidden, resumed = (names.index(n) for n in ("Fader shared False", "Fader hidden", "Fader after-share False"))
    except ValueError:
        return failures + ["share: the probe's lines %s" % names]
    frames = [int(state[1]) for state in states]
    ticks = names[shared:hidden].count("Fader tick")
    # The dismiss came 80 refreshes after the share; at most the frame that resumes ran meanwhile.
    if ticks > 1 or frames[hidden] - frames[shared] > 1 or not frames[resumed] > frames[hidden]:
        failures.append("while the sharing screen showed %d frames ran (frames %d to %d), then %d" %
                        (ticks, frames[shared], frames[hidden], frames[resumed]))
    probe = subprocess.run([args.video_probe, video], capture_output=True, text=True, timeout=60)
    packets = [line.split()[1] for line in probe.stdout.splitlines() if line.startswith("packets ")]
    if probe.returncode != 0 or packets != [stops[0][0]]:
        failures.append("the shared recording: %s%s, %s frames logged" % (probe.stdout, probe.stderr, stops[0][0]))
    print("share: %s frames shared, the player held through the dismiss" % stops[0][0])
    return failures


def check_countdown(output):
    """The timed effect ends in the frame after which 7 s less the summed
    frame times (float32, as the coroutine subtracts) is below 0."""
    started, ended, steps = notes(output, "effect-started"), notes(output, "effect-ended"), notes(output, "effect-steps")
    if not started or not ended or not steps:
        return ["the timed effect's signals are missing"]
    times = [from_bits(bits) for bits in steps[0].split()[2].split(",")]
    remaining, frames = f32(7.0), 0
    for step in times:
        if remaining < 0.0:
            break
        remaining, frames = f32(remaining - f32(step)), frames + 1
    got = frame_of(ended[0]) - frame_of(started[0])
    if got != frames:
        return ["the timed effect lasted %d frames, the frame times give %d" % (got, frames)]
    print("countdown: %d frames" % got)
    return []


def check_fade(output, documents):
    failures = []
    fade = notes(output, "fade ")
    if not fade:
        return ["no fade in the log"]
    start = frame_of(fade[0])
    second = notes(output, "second-request")
    if not second or "True True" not in second[0]:
        failures.append("the second request was not dropped: %s" % second)
    got = [(int(re.search(r"offset=(\d+)", line).group(1)), from_bits(line.split()[3]),
            from_bits(line.split("dt=")[1].split()[0])) for line in notes(output, "amount")]
    want = fade_amounts([step for _, _, step in got])
    # LateUpdate of offset k reads the frame's time and the quad drawn at
    # the end of frame k - 1, up to the last frame of the fade.
    drawn = [amount for offset, amount, _ in got if offset >= 1]
    worst = max(abs(a - b) for a, b in zip(drawn, want)) if drawn else 1.0
    if abs(len(drawn) - (len(want) - 1)) > 1 or worst > 1e-5 or 1.0 not in drawn:
        failures.append("quad opacities %s, expected %s" % (drawn, want))
    print("fade: %d quads, %d expected, largest difference %.2g" % (len(drawn) + 1, len(want), worst))
    faded = notes(output, "faded")
    if not faded or "level=1" not in faded[0] or from_bits(faded[0].split("amount=")[1].split()[0]) != 0.0:
        failures.append("the fade did not end on level 1 at opacity 0: %s" % faded)
    second = [from_bits(line.split()[3]) for line in notes(output, "second-amount")]
    if len(second) < 2 or second[1] != 1.0 or not any("level=Second" in line for line in notes(output, "second-faded")):
        failures.append("a fade-out of 0 s did not cover the screen at once and load by name: %s %s" %
                        (second, notes(output, "second-faded")))
    for line in notes(output, "shot"):
        name = line.split()[2]
        offset = int(re.search(r"offset=(\d+)", line).group(1))
        path = os.path.join(documents, name)
        if not os.path.exists(path):
            failures.append("no screenshot %s" % name)
            continue
        alpha = want[offset]
        width, height, channels, rows = read_png(path)
        expected = [round(255 * (c * (1 - alpha) + f * alpha)) for c, f in zip(CLEAR, FADE)]
        worst = 0
        for y in (0, height // 2, height - 1):
            for x in (0, width // 2, width - 1):
                pixel = rows[y][x * channels:x * channels + 3]
                worst = max(worst, max(abs(a - b) for a, b in zip(pixel, expected)))
        if worst > 2:
            failures.append("%s: opacity %.4f gives %s, the pixels are off by up to %d" % (name, alpha, expected, worst))
        print("fade %s: opacity %.4f, largest difference %d/255" % (name, alpha, worst))
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [("--video-probe", {"required": True})])
    work = os.path.join(args.work, "fader")
    data = game_run.build_data(args, "fader", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    scenario = os.path.join(work, "scenario.txt")
    with open(scenario, "w") as f:
        f.write("0 activate\n%d service reelcast dismiss\n" % DISMISS_REFRESH)
    code, output = game_run.run_player(args, data, sandbox, 1000, scenario=scenario, recording=True)
    with open(os.path.join(work, "player.log"), "w") as f:
        f.write(output)
    failures = []
    if code != 0 or not notes(output, "done"):
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    failures += check_recording(args, output, work)
    failures += check_share(args, output, work)
    failures += check_countdown(output)
    failures += check_fade(output, documents)
    for failure in failures:
        print(failure)
    print("fader: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
