"""The animator scene's log predicted line by line.

The model replays the clips of the scene's library from the frame deltas
the probe logged, accumulating the play position in float32 as the player
does (each product and sum rounded to float32), and predicts every state
line, event and completion. The twelfth step of f32(1/60) at 10 fps must
show frame 1; the same sum in double shows 2.
"""

import json
import re
import struct
import sys

LOOP, LOOP_FROM, ONCE, PING_PONG = 0, 1, 2, 3


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


class Model:
    def __init__(self, name, clips, ids, clip_index, events):
        self.name, self.clips, self.ids, self.events = name, clips, ids, events
        self.clip, self.time, self.fps, self.shown, self.playing = None, 0.0, -1.0, -1, False
        self.sprite = None
        self.play(clips[clip_index], 1)

    def frame_sprite(self, clip, f):
        return self.ids[clip["frames"][f]["spriteId"]["sprite"]]

    def play(self, clip, refresh):
        self.playing, self.clip, self.fps = True, clip, f32(clip["framesPerSecond"])
        self.time = 0.0
        self.sprite = self.frame_sprite(clip, 0)
        if clip["frames"][0]["hasEvent"]:
            self.events.append((refresh, "event %d %s %s 0" % (refresh, self.name, clip["name"])))
        self.shown = 0

    def show(self, f):
        if f != self.shown:
            self.sprite = self.frame_sprite(self.clip, f)
            self.shown = f

    def fire(self, start, last, direction, refresh):
        if start == last or (last > start) != (direction > 0):
            return
        i = start
        while True:
            i += direction
            if 0 <= i < len(self.clip["frames"]) and self.clip["frames"][i]["hasEvent"]:
                self.events.append((refresh, "event %d %s %s %d" % (refresh, self.name, self.clip["name"], i)))
            if i == last:
                break

    def step(self, dt, refresh, paused):
        if not self.playing or paused:
            return
        self.time = f32(self.time + f32(dt * self.fps))
        prev, n, t = self.shown, len(self.clip["frames"]), int(self.time)
        mode = self.clip["playMode"]
        if mode == LOOP:
            f = t % n
            self.show(f)
            if f < prev:
                self.fire(prev, n - 1, 1, refresh)
                self.fire(-1, f, 1, refresh)
            else:
                self.fire(prev, f, 1, refresh)
        elif mode == LOOP_FROM:
            s = self.clip["loopStartFrame"]
            if t < s:
                self.show(t)
                self.fire(prev, t, 1, refresh)
            else:
                f = s + (t - s) % (n - s)
                self.show(f)
                if prev < s:
                    self.fire(prev, s - 1, 1, refresh)
                    self.fire(s - 1, f, 1, refresh)
                elif f < prev:
                    self.fire(prev, n - 1, 1, refresh)
                    self.fire(s - 1, f, 1, refresh)
                else:
                    self.fire(prev, f, 1, refresh)
        elif mode == ONCE:
            if t >= n:
                self.show(n - 1)
                self.playing = False
                self.fire(prev, n - 1, 1, refresh)
                self.shown = -1
                finished = self.clip
                self.events.append((refresh, "completed %d %s %s" % (refresh, self.name, finished["name"])))
                if finished["name"] == "once":
                    self.play(next(c for c in self.clips if c["name"] == "next"), refresh)
            else:
                self.show(t)
                self.fire(prev, t, 1, refresh)
        elif mode == PING_PONG:
            f = t % (2 * n - 2) if n > 1 else 0
            direction = 1
            if f >= n:
                f, direction = 2 * n - 2 - f, -1
            if f < prev:
                direction = -1
            self.show(f)
            self.fire(prev, f, direction, refresh)

    def current_frame(self):
        n, t, mode = len(self.clip["frames"]), int(self.time), self.clip["playMode"]
        if mode == LOOP:
            return t % n
        if mode == LOOP_FROM:
            s = self.clip["loopStartFrame"]
            return t if t < s else s + (t - s) % (n - s)
        if mode == ONCE:
            return min(t, n - 1)
        if n <= 1:
            return 0
        f = t % (2 * n - 2)
        return 2 * n - 2 - f if f >= n else f

    def state(self, refresh):
        return "state %d %s %s frame %d sprite %d playing %d" % (
            refresh, self.name, self.clip["name"], self.current_frame(), self.sprite, 1 if self.playing else 0)


def main():
    layout_path, log_path = sys.argv[1:3]
    with open(layout_path) as f:
        layout = json.load(f)
    ids = {name: index for index, name in enumerate(layout["sprite_names"])}
    with open(log_path, errors="replace") as f:
        lines = [line[len("pix2d "):].strip() for line in f if line.startswith("pix2d ")]
    deltas = {}
    for line in lines:
        m = re.match(r"refresh (\d+) dt (\S+)$", line)
        if m:
            deltas[int(m.group(1))] = f32(float(m.group(2)))
    failures, events = [], []
    models = [Model(s["name"], layout["clips"], ids, s["clip"], events) for s in layout["sprites"]]
    expected = {}
    for refresh in sorted(deltas):
        paused = 30 <= refresh <= 35
        for model in models:
            model.step(deltas[refresh], refresh, paused)
        expected[refresh] = sorted(m.state(refresh) for m in models)
    seen_states, seen_events = {}, []
    for line in lines:
        if line.startswith("state "):
            seen_states.setdefault(int(line.split()[1]), []).append(line)
        elif line.startswith("event ") or line.startswith("completed "):
            seen_events.append(line)
    for refresh, states in expected.items():
        if sorted(seen_states.get(refresh, [])) != states:
            failures.append("refresh %d: logged %s, predicted %s" % (refresh, sorted(seen_states.get(refresh, [])), states))
    predicted_events = sorted(text for _, text in events)
    if sorted(seen_events) != predicted_events:
        failures.append("events: logged %s, predicted %s" % (sorted(seen_events), predicted_events))
    twelve = [line for line in lines if line.startswith("twelve ")]
    single = f32(0.0)
    double = 0.0
    for _ in range(12):
        single = f32(single + f32(f32(1.0 / 60.0) * f32(10.0)))
        double += (1.0 / 60.0) * 10.0
    want = "twelve frame %d" % (int(single) % 4)
    if int(double) % 4 == int(single) % 4:
        failures.append("the float32 model and the double sum agree; the check shows nothing")
    if twelve != [want]:
        failures.append("twelve steps of 1/60 s: logged %s, predicted [%r]" % (twelve, want))
    for failure in failures[:20]:
        print(failure)
    print("animator: %d refreshes, %d events and completions, %d failures" % (
        len(expected), len(predicted_events), len(failures)))
    completions = [e for e in predicted_events if e.startswith("completed")]
    if len(completions) != 1 or len(expected) < 50:
        failures.append("the scene ran %d refreshes with %d completions" % (len(expected), len(completions)))
        print(failures[-1])
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
