#!/usr/bin/env python3
"""The prize overlay's sequence, replayed here in float32 from the probe's
setting (a fixed step of 0.02, an intro clip of three frames and an outro
of two, both once at 30 fps): every frame's backdrop alpha and badge scale
bit for bit, time stopped from the show to the hide, which renderers are
on and which clip plays, the overlay following its target, the badge of
the prize shown, one Shown for two show calls, and one Hidden.
"""

import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

FRAME = re.compile(r"Overlay frame=(\d+) (.*)")
SHOW_AT, KIND, MOVE_AT = 5, 3, 12
INTRO_FRAMES, OUTRO_FRAMES, FPS = 3, 2, 30.0


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def bits(value):
    return "%08x" % struct.unpack("<I", struct.pack("<f", value))[0]


class Clip:
    def __init__(self, frames):
        self.frames, self.playing, self.time = frames, False, 0.0

    def play(self):
        self.playing, self.time = True, 0.0

    def advance(self, step):
        """True when this advance completes the clip."""
        if not self.playing:
            return False
        self.time = f32(self.time + f32(step * f32(FPS)))
        if int(self.time) >= self.frames:
            self.playing = False
            return True
        return False


def expected_frames(fixed, last_frame):
    """{frame: fields} as the probe logs them, and the frame of the hide."""
    step = f32(f32(4.0) * fixed)
    grow = f32(step / f32(2.0))
    alpha = badge = 0.0
    state, intro_done, outro_done = 1, False, False
    on = {"backdrop": True, "intro": False, "outro": False, "badge": True}
    intro, outro = Clip(INTRO_FRAMES), Clip(OUTRO_FRAMES)
    target = (5.0, 7.0)
    hidden, frames, time_scale = None, {}, "0"

    def record(frame):
        frames[frame] = {
            "alpha": bits(alpha), "badge": bits(badge), "scale": time_scale,
            "renderers": "".join("1" if on[k] else "0" for k in ("backdrop", "intro", "outro", "badge")),
            "playing": ("1" if intro.playing else "0") + ("1" if outro.playing else "0"),
            "showing": "1" if on["backdrop"] else "0",
            "at": "%s,%s,%s" % (bits(target[0]), bits(target[1]), bits(-3.0)),
            "sprite": "prize-badge-%d" % KIND,
        }

    record(SHOW_AT)
    for frame in range(SHOW_AT + 1, last_frame + 1):
        if frame == MOVE_AT + 1:
            target = (-2.5, 11.0)
        if state == 1:
            if badge < 1.0 and on["badge"]:
                badge = f32(badge + grow)
            if alpha >= 0.5:
                if not intro.playing and not intro_done:
                    on["intro"] = True
                    intro.play()
                if not intro_done and intro.advance(fixed):
                    intro_done, on["intro"], on["badge"], on["outro"] = True, False, True, True
                    outro.play()
                if not outro_done and outro.advance(fixed):
                    outro_done, on["outro"], state = True, False, 2
            else:
                alpha = f32(alpha + step)
        elif state == 2:
            if alpha <= 0.0:
                state, time_scale, hidden = 0, "1", frame
                on = dict.fromkeys(on, False)
            else:
                alpha = f32(alpha - step)
        record(frame)
    return frames, hidden


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "prize-overlay")
    data = game_run.build_data(args, "prize-overlay", work)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 200)
    failures = []
    if code != 0 or "Overlay done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    fixed = re.search(r"Overlay fixed=([0-9a-f]{8})", output)
    fixed = from_bits(fixed.group(1)) if fixed else f32(0.02)
    logged = {}
    for match in FRAME.finditer(output):
        logged[int(match.group(1))] = dict(part.split("=", 1) for part in match.group(2).split())
    if not logged:
        failures.append("no frame was logged")
        last = SHOW_AT
    else:
        last = max(logged)
    expected, hidden = expected_frames(fixed, last)
    for frame in sorted(expected):
        got = logged.get(frame)
        if got is None:
            failures.append("frame %d was not logged" % frame)
            continue
        for key, value in expected[frame].items():
            if got.get(key) != value:
                failures.append("frame %d: %s is %s, expected %s" % (frame, key, got.get(key), value))
        if len(failures) > 20:
            break
    shown = [int(f) for f in re.findall(r"Overlay shown frame=(\d+)", output)]
    gone = [int(f) for f in re.findall(r"Overlay hidden frame=(\d+)", output)]
    if shown != [SHOW_AT]:
        failures.append("Shown at frames %s, expected once at %d" % (shown, SHOW_AT))
    if hidden is None or gone != [hidden]:
        failures.append("Hidden at frames %s, expected once at %s" % (gone, hidden))
    intro_start = next((f for f in sorted(expected) if expected[f]["playing"][0] == "1"), None)
    passed = next((f for f in sorted(expected) if from_bits(expected[f]["alpha"]) >= 0.5), None)
    if intro_start is None or passed is None or intro_start != passed + 1:
        failures.append("the intro starts at frame %s, the alpha passes 0.5 at %s" % (intro_start, passed))
    for failure in failures:
        print(failure)
    print("prize overlay: %s" % ("%d failures" % len(failures) if failures else
                                 "%d frames as replayed, hidden after %d" % (len(expected), hidden - SHOW_AT)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
