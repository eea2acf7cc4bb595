#!/usr/bin/env python3
"""The legacy animation oracle: builds the "legacy-anim" scene, runs it in
the player headless for 600 frames, and replays the commands its script
printed on a model of the legacy component written from its rules alone:
time steps per wrap mode, fades and the automatic fade-out, cross-fades,
blends, the queue with its remaining time, synchronised layers, layers
weighted in groups, additive deltas, the last sample at the stop time and
the event windows (loops, ping-pong turns, a change of direction). Every
frame's states (enabled flag, weight, time, normalized time), transform
values and script field, and every event, must match: flags and events
exactly, numbers within 1e-5.

The same scene with 32 more states that blend but animate nothing bound
("legacy-anim-33", made here from "legacy-anim") samples through the path
for more than 32 states and must print the same for the shared states.

    legacy_reference.py --databuild PROGRAM --player PROGRAM --reader SCRIPT --scene FOLDER
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clip_sources  # noqa: E402
from curve_model import INF, clamped, close, f32, key_from_written, qmul  # noqa: E402

FRAMES = 600
EXTRA_STATES = 32
WEIGHT_EPSILON = 0.0001
FAILURES = []


def fail(message):
    FAILURES.append(message)


# ----- clips -----------------------------------------------------------------

class Clip:
    """A legacy clip as written: curves by property, events, range, wrap mode."""

    def __init__(self, written):
        self.name = written["m_Name"]
        self.wrap_mode = written["m_WrapMode"]
        self.curves = []  # (property, keys)
        for kind, width, field in (("rot", 4, "m_RotationCurves"), ("pos", 3, "m_PositionCurves"),
                                   ("scale", 3, "m_ScaleCurves")):
            for record in written[field]:
                keys = [key_from_written(k) for k in record["curve"]["keys"]]
                self.curves.append(((kind, record["path"]), keys))
        for record in written["m_FloatCurves"]:
            keys = [key_from_written(k) for k in record["curve"]["keys"]]
            self.curves.append((("float", record["path"], record["attribute"]), keys))
        self.events = written["m_Events"]
        start, stop = INF, -INF
        for _, keys in self.curves:
            if keys:
                start, stop = min(start, keys[0][0]), max(stop, keys[-1][0])
        if self.events:
            start, stop = min(start, self.events[0]["time"]), max(stop, self.events[-1]["time"])
        self.range = (0.0, 1.0) if start == INF else (start, stop)


def wrap(t, start, stop, mode):
    if start <= t < stop:
        return t
    if mode in (1, 8):
        return stop if t >= stop else start
    length = stop - start
    if mode == 2:
        return f32(start + (t - start) - length * math.floor((t - start) / length))
    if mode == 4:
        a = t - start
        return f32(start + length - abs(a - 2 * length * math.floor(a / (2 * length)) - length))
    return t


def sign(x):
    return (x > 0) - (x < 0)


# ----- states ----------------------------------------------------------------

class State:
    def __init__(self, name, clip, now, wrap_mode, clone):
        self.name = name
        self.clip = clip
        self.start, self.stop = clip.range
        self.clone = clone
        self.parent = ""
        self.blend_mode = 0
        self.weight = 0.0
        self.fade_length = 0.0
        self.target = 0.0
        self.fade_speed = 0.0
        self.cursor = -1
        self.cursor_state = "seek"
        self.time = 0.0
        self.last_global = now
        self.layer = 0
        self.speed = 1.0
        self.effective_speed = 1.0
        self.fading = self.enabled = self.stop_when_faded = self.queued = False
        self.auto_fade = self.marked = False
        self.time_at_stop = 0.0
        self.mixing = {}
        self.table = {}
        self.dirty = 3
        self.set_wrap_mode(wrap_mode)
        self.wrapped = self.wrap(0.0)

    def wrap(self, t):
        return wrap(t, self.start, self.stop, self.wrap_mode)

    def update_stop_time(self):
        if self.wrap_mode in (0, 1):
            self.stop_time = self.stop if self.speed >= 0 else self.start
        else:
            self.stop_time = INF if self.speed >= 0 else -INF

    def set_wrap_mode(self, mode):
        self.wrap_mode = mode
        self.wrapped = self.wrap(f32(self.time))
        self.update_stop_time()

    def set_time(self, t):
        self.time = f32(t)
        self.wrapped = self.wrap(self.time)
        self.cursor_state = "seek"

    def set_speed(self, x):
        if sign(x) != sign(self.speed):
            self.cursor_state = "seek"
        self.speed = self.effective_speed = x
        self.update_stop_time()

    def set_enabled(self, flag, now):
        if flag and not self.enabled:
            self.last_global = now
        self.enabled = flag

    def stop_state(self):
        if self.enabled and self.queued:
            self.marked = True
        self.enabled = False
        self.time = 0.0
        self.wrapped = self.wrap(0.0)
        self.fading = self.stop_when_faded = False
        self.cursor_state = "seek"

    def fade_to(self, target, length, stop_when_faded):
        diff = target - self.weight
        speed = diff / length if length > 0.001 else diff * 100000.0
        if self.fading and abs(self.target - target) < 0.0001:
            speed = speed if abs(speed) > abs(self.fade_speed) else self.fade_speed
        if abs(speed) < 0.0001:
            speed = 100000.0
        self.fade_speed = speed
        self.auto_fade = False
        self.fading = True
        self.stop_when_faded = stop_when_faded
        self.target = target

    def set_weight_immediate(self, weight):
        self.weight = weight
        self.fading = self.stop_when_faded = self.auto_fade = False

    def fade_step(self, dt, immediate):
        self.weight = f32(self.weight + self.fade_speed * dt)
        ended = immediate or (self.fade_speed > 0 and self.weight > self.target) or \
            (self.fade_speed <= 0 and self.weight < self.target)
        if not ended:
            return False
        self.weight = self.target
        self.fading = self.auto_fade = False
        if self.stop_when_faded:
            self.time_at_stop = self.wrapped
            self.stop_state()
            return True
        return False

    def update_fading(self, delta):
        result = False
        if not self.auto_fade and self.wrap_mode in (0, 1):
            if self.speed >= 0:
                d = f32(self.time - (self.stop_time - self.fade_length))
            else:
                d = f32((self.stop_time + self.fade_length) - self.time)
            if d > 0:
                self.fade_to(0.0, self.fade_length, True)
                self.auto_fade = True
                result = self.fade_step(d, self.fade_length == 0)
        if self.fading:
            return self.fade_step(delta, False)
        return result

    # Events.
    def seek(self, forward):
        events = self.clip.events
        found = None
        if forward:
            found = next((i for i, e in enumerate(events) if e["time"] >= self.wrapped), None)
        else:
            found = next((i for i in range(len(events) - 1, -1, -1) if events[i]["time"] <= self.wrapped), None)
        if found is None:
            self.cursor_state = "none"
        else:
            self.cursor = found
            self.cursor_state = "valid"

    def fire(self, target, forward, deliver):
        if self.cursor_state == "seek":
            self.seek(forward)
        if self.cursor_state == "none":
            return True
        events = self.clip.events
        while 0 <= self.cursor < len(events):
            event = events[self.cursor]
            if (forward and event["time"] > target) or (not forward and event["time"] < target):
                return True
            deliver(event, self)
            self.cursor += 1 if forward else -1
        return True

    def restart_cursor(self, index):
        self.cursor = index
        self.cursor_state = "valid"

    def fire_step(self, old_time, old_wrapped, dt, new_wrapped, deliver):
        forward = self.effective_speed >= 0
        events = self.clip.events
        if self.wrap_mode == 0:
            self.fire(new_wrapped, forward, deliver)
        elif self.wrap_mode in (1, 8):
            self.fire(f32(self.time), forward, deliver)
        elif self.wrap_mode == 2:
            moved = old_wrapped + dt
            if moved >= self.stop:
                if self.fire(self.stop, True, deliver):
                    self.restart_cursor(0)
                    self.fire(new_wrapped, True, deliver)
            elif moved < self.start:
                if self.fire(self.start, False, deliver):
                    self.restart_cursor(len(events) - 1)
                    self.fire(new_wrapped, False, deliver)
            else:
                self.fire(new_wrapped, forward, deliver)
        elif self.wrap_mode == 4:
            length = self.stop - self.start
            old_half = math.floor((old_time - self.start) / length)
            new_half = math.floor((self.time - self.start) / length)
            clip_forward = forward != (new_half % 2 == 1)
            if old_half == new_half:
                self.fire(new_wrapped, clip_forward, deliver)
            elif clip_forward:
                if self.fire(self.start, False, deliver):
                    self.restart_cursor(1 if events and events[0]["time"] == self.start else 0)
                    self.fire(new_wrapped, True, deliver)
            else:
                if self.fire(self.stop, True, deliver):
                    last = len(events) - 1
                    self.restart_cursor(last - 1 if events and events[-1]["time"] == self.stop else last)
                    self.fire(new_wrapped, False, deliver)

    def update(self, now, deliver):
        delta = f32(now - self.last_global)
        self.last_global = now
        dt = f32(delta * self.effective_speed)
        if dt != 0:
            old_time, old_wrapped = self.time, self.wrapped
            self.time += dt
            if self.wrap_mode == 0:
                w = f32(old_wrapped + dt)
            elif self.wrap_mode in (1, 8):
                w = min(max(f32(self.time), self.start), self.stop)
            elif self.wrap_mode == 2:
                if old_wrapped + dt >= self.stop or old_wrapped + dt < self.start:
                    length = self.stop - self.start
                    w = f32(self.start + ((self.time - self.start) - length *
                                          math.floor((self.time - self.start) / length)))
                else:
                    w = f32(old_wrapped + dt)
            elif self.wrap_mode == 4:
                w = self.wrap(f32(self.time))
            else:
                w = f32(old_wrapped + dt)
            if self.clip.events:
                self.fire_step(old_time, old_wrapped, dt, w, deliver)
            self.wrapped = w
        return self.update_fading(delta)

    def uses_transform(self, path):
        if not self.mixing:
            return True
        for mix, recursive in self.mixing.items():
            if path == mix or (recursive and path.startswith(mix + "/")):
                return True
        return False


# ----- the component ---------------------------------------------------------

def quaternion_normalised_or_identity(q):
    n = math.sqrt(sum(c * c for c in q))
    return [c / n for c in q] if n >= 0.00001 else [0.0, 0.0, 0.0, 1.0]


class Component:
    def __init__(self, clips, paths, values):
        self.clips = clips
        self.paths = paths
        self.values = values
        self.states = []
        self.queue = []
        self.synced = []
        self.dirty = 0
        self.bound = []
        self.now = 0.0
        self.events = []
        self.frame = 0

    def build_states(self):
        if self.states:
            return
        for clip in self.clips:
            self.states.append(State(clip.name, clip, self.now, clip.wrap_mode or 0, False))
        self.dirty |= 1

    def state(self, name):
        self.build_states()
        return next((s for s in self.states if s.name == name), None)

    # Commands.
    def cross_fade(self, target, fade, mode, stop_queued):
        for s in self.states:
            if mode != 4 and s.layer != target.layer:
                continue
            if s is target:
                s.set_enabled(True, self.now)
                if fade > 0.001:
                    s.fade_to(1.0, fade, False)
                else:
                    s.set_weight_immediate(1.0)
                s.fade_length = fade
            elif fade > 0.001:
                s.fade_to(0.0, fade, True)
            else:
                s.stop_state()
                s.weight = 0.0
        if stop_queued:
            kept = []
            for entry in self.queue:
                clone = entry[2]
                if mode == 4 or clone.layer == target.layer:
                    clone.stop_state()
                    clone.queued = clone.marked = True
                else:
                    kept.append(entry)
            self.queue = kept

    def play(self, name, mode):
        state = self.state(name)
        if state is not None:
            self.cross_fade(state, 0.0, mode, True)

    def blend(self, name, weight, fade):
        state = self.state(name)
        state.set_enabled(True, self.now)
        state.fade_to(weight, fade, False)
        state.fade_length = fade

    def queue_cross_fade(self, name, fade, queue_mode, play_mode):
        source = self.state(name)
        clone = State(source.name + " - Queued Clone", source.clip, self.now, source.wrap_mode, True)
        clone.parent = source.name
        clone.layer = source.layer
        clone.table = source.table
        clone.dirty = 0
        self.states.append(clone)
        self.dirty |= 2
        clone.queued = True
        if queue_mode != 0:
            self.cross_fade(clone, fade, play_mode, True)
        else:
            self.queue.append((play_mode, fade, clone))
        return clone

    def stop_name(self, name):
        for s in self.states:
            if s.name == name or (s.clone and s.parent == name):
                s.stop_state()
        self.queue = [e for e in self.queue if e[2].parent != name]

    # The update.
    def remaining(self, all_layers, layer):
        best = 0.0
        for s in self.states:
            if not s.enabled or (not all_layers and s.layer != layer):
                continue
            best = max(best, s.stop - f32(s.time) if s.wrap_mode in (0, 1) else INF)
        return best

    def update_queue(self):
        started = False
        i = 0
        while i < len(self.queue):
            mode, fade, clone = self.queue[i]
            if self.remaining(mode == 4, clone.layer) <= fade:
                self.cross_fade(clone, fade, mode, False)
                del self.queue[i]
                started = True
            else:
                i += 1
        return started

    def sync_layer(self, layer):
        # Float arithmetic throughout: the times it sets are kept as floats.
        members = [s for s in self.states if s.enabled and s.layer == layer]
        total = speed = normalised = 0.0
        for s in members:
            w = max(s.weight, 0.0)
            total = f32(total + w)
            speed = f32(speed + f32(w * f32(s.speed / s.stop)))
            normalised = f32(normalised + f32(w * f32(s.time / s.stop)))
        if total > 0.0001:
            mean_speed, mean_time = f32(speed / total), f32(normalised / total)
            for s in members:
                s.effective_speed = f32(s.stop * mean_speed)
                s.set_time(f32(s.stop * mean_time))

    def deliver(self, event, state):
        self.events.append((self.frame, event, state.name))

    def update(self, now):
        self.now = now
        for layer in sorted(self.synced):
            self.sync_layer(layer)
        stopped = []
        needs_sample = False
        i = 0
        while i < len(self.states):
            s = self.states[i]
            if s.enabled and s.update(now, self.deliver) and not s.marked:
                stopped.append(s)
            if s.enabled and s.weight > WEIGHT_EPSILON:
                needs_sample = True
            self.dirty |= s.dirty
            s.dirty = 0
            if s.marked:
                del self.states[i]
                self.dirty |= 2
                continue
            i += 1
        if self.update_queue():
            needs_sample = True
        if stopped:
            saved = [(s.wrapped, s.weight) for s in stopped]
            for s in stopped:
                s.wrapped, s.weight, s.enabled = s.time_at_stop, f32(0.0001001), True
            self.sample()
            for s, (wrapped, weight) in zip(stopped, saved):
                s.wrapped, s.weight, s.enabled = wrapped, weight, False
        elif needs_sample:
            self.sample()

    # Sampling.
    def rebind(self):
        bound = []
        for s in self.states:
            for prop, _ in s.clip.curves:
                if prop[1] in self.paths and prop not in bound:
                    bound.append(prop)
        self.bound = bound
        for s in self.states:
            s.table = {}
            for prop, keys in s.clip.curves:
                if len(keys) < 2 or prop not in bound:
                    continue
                if prop[0] != "float" and not s.uses_transform(prop[1]):
                    continue
                s.table[prop] = keys

    def sample(self):
        if self.dirty & 1:
            self.rebind()
        if self.dirty & 2:
            # Descending layer, then descending name, byte-wise.
            self.states.sort(key=lambda s: s.name.encode(), reverse=True)
            self.states.sort(key=lambda s: -s.layer)
        self.dirty = 0
        for prop in self.bound:
            self.blend_normal(prop)
            if prop[0] != "float":
                self.blend_additive(prop)

    def evaluate(self, s, prop):
        keys = s.table[prop]
        width = len(keys[0][1])
        return [clamped(keys, s.wrapped, c, width == 4) for c in range(width)]

    def blend_normal(self, prop):
        members = [s for s in self.states if s.enabled and s.weight > WEIGHT_EPSILON and s.blend_mode == 0 and
                   prop in s.table]
        if not members:
            return
        groups, sums, previous = [], [], None
        for s in members:
            if previous is None or s.layer != previous:
                sums.append(0.0)
            previous = s.layer
            groups.append(len(sums) - 1)
            sums[-1] += s.weight
        remaining, scales = 1.0, []
        for total in sums:
            scales.append(remaining / max(total, 1.0))
            remaining = max(0.0, remaining - remaining * total)
        weights = [s.weight * scales[g] for s, g in zip(members, groups)]
        total = sum(weights)
        weights = [w / total if total > 0.0001 else 0.0 for w in weights]
        values = [self.evaluate(s, prop) for s in members]
        if prop[0] == "rot":
            acc = [0.0] * 4
            for w, q in zip(weights, values):
                flip = -1.0 if sum(a * b for a, b in zip(acc, q)) < 0 else 1.0
                acc = [a + w * flip * c for a, c in zip(acc, q)]
            self.values[prop] = quaternion_normalised_or_identity(acc)
        else:
            width = len(values[0])
            self.values[prop] = [sum(w * v[c] for w, v in zip(weights, values)) for c in range(width)]

    def blend_additive(self, prop):
        members = [s for s in self.states if s.enabled and s.weight > WEIGHT_EPSILON and s.blend_mode == 1 and
                   prop in s.table]
        if not members:
            return
        value = list(self.values[prop])
        for s in members:
            c = min(max(s.weight, 0.0), 1.0)
            now = self.evaluate(s, prop)
            first = s.table[prop][0][1]
            if prop[0] == "rot":
                conj = [-first[0], -first[1], -first[2], first[3]]
                d = qmul(conj, now)
                if d[3] < 0:
                    d = [-x for x in d]
                d = quaternion_normalised_or_identity([c * d[0], c * d[1], c * d[2], c * (d[3] - 1) + 1])
                value = qmul(value, d)
            else:
                value = [v + c * (n - f) for v, n, f in zip(value, now, first)]
        self.values[prop] = quaternion_normalised_or_identity(value) if prop[0] == "rot" else value


# ----- the run and its log ---------------------------------------------------

def parse_log(text):
    frames = {}
    for line in text.splitlines():
        parts = line.split(" ")
        if parts[0] not in ("cmd", "frame", "state", "tf", "glow", "event", "candidates") or len(parts) < 2:
            continue
        try:
            frame = int(parts[1])
        except ValueError:
            continue
        entry = frames.setdefault(frame, {"cmd": [], "state": [], "tf": [], "glow": [], "event": [],
                                          "time": None, "candidates": None})
        if parts[0] == "frame":
            entry["time"] = float(parts[2])
        elif parts[0] == "candidates":
            entry["candidates"] = int(parts[2])
        else:
            entry[parts[0]].append(parts[2:])
    return frames


def apply_command(component, words, paths):
    kind = words[0]
    if kind == "layer":
        state = component.state(words[1])
        state.layer = int(words[2])
        state.dirty |= 2
    elif kind == "additive":
        component.state(words[1]).blend_mode = 1
    elif kind == "mix":
        state = component.state(words[1])
        if words[2] not in state.mixing:
            state.mixing[words[2]] = words[3] == "True"
        state.dirty |= 1
    elif kind == "play":
        component.play(words[1], int(words[2]))
    elif kind == "crossfade":
        component.build_states()
        component.cross_fade(component.state(words[1]), float(words[2]), int(words[3]), True)
    elif kind == "blend":
        component.blend(words[1], float(words[2]), float(words[3]))
    elif kind == "queue":
        clone = component.queue_cross_fade(words[1], float(words[2]), int(words[3]), int(words[4]))
        if clone.name != " ".join(words[5:]):
            fail("queued clone named %r, model %r" % (" ".join(words[5:]), clone.name))
    elif kind == "sync":
        layer = int(words[1])
        if layer not in component.synced:
            component.synced.append(layer)
    elif kind == "speed":
        component.state(words[1]).set_speed(float(words[2]))
    elif kind == "normalizedspeed":
        state = component.state(words[1])
        state.speed = state.effective_speed = f32(float(words[2]) * state.stop)
    elif kind == "normalizedtime":
        state = component.state(words[1])
        state.set_time(f32(float(words[2]) * state.stop))
    elif kind == "rewind":
        component.state(words[1]).set_time(0.0)
    elif kind == "stop":
        component.stop_name(words[1])
    else:
        fail("unknown command %r" % words)


def event_text(event, state_name):
    function = event["functionName"]
    if function == "OnStep":
        return "OnStep %d" % event["intParameter"]
    if function == "OnWave":
        return "OnWave " + event["data"]
    if function == "OnWaveEnd":
        return "OnWaveEnd"
    if function == "OnTop":
        return "OnTop %r" % event["floatParameter"]
    return "%s %s %r" % (function, state_name.replace(" ", "_"), event["floatParameter"])


def values_close(got, want):
    return len(got) == len(want) and all(close(float(g), w) for g, w in zip(got, want))


def engine_times(frames):
    """The player's double time of each frame. The script sets a capture
    frame rate of 30, so the time grows by the float 1/30 every frame, added
    in double; the printed floats alone would leave the model up to half a
    float step off, which the synchronised layer's float times then keep."""
    step = f32(1.0 / 30.0)
    times, time = {}, None
    for frame in sorted(frames):
        printed = frames[frame]["time"]
        if printed is None:
            continue
        if time is None or f32(time + step) != f32(printed):
            if time is not None:
                fail("frame %d: time %r is not one step of 1/30 after %r" % (frame, printed, time))
            time = printed
        else:
            time += step
        times[frame] = time
    return times


def replay(clips, frames, paths, initial):
    """Checks every frame of the log against the model; answers the number of
    frames compared."""
    values = dict(initial)
    component = Component(clips, paths, values)
    compared = 0
    times = engine_times(frames)
    for frame in range(FRAMES):
        entry = frames.get(frame)
        if entry is None or entry["time"] is None:
            fail("frame %d is missing from the log" % frame)
            return compared
        component.frame = frame
        now = times[frame]
        component.now = now
        for words in entry["cmd"]:
            apply_command(component, words, paths)
        component.events = []
        if component.states:
            component.update(now)
        model_events = [event_text(e, name) for _, e, name in component.events]
        log_events = [" ".join(words) for words in entry["event"]]
        if not events_close(model_events, log_events):
            fail("frame %d: events %r, model %r" % (frame, log_events, model_events))
            return compared
        model_states = sorted(component.states, key=lambda s: s.name.encode())
        logged = entry["state"]
        if component.states and len(logged) != len(model_states):
            fail("frame %d: %d states logged, %d in the model" % (frame, len(logged), len(model_states)))
            return compared
        for words, s in zip(logged, model_states):
            want = [s.weight, f32(s.time), f32(s.time) / s.stop]
            if words[0] != s.name.replace(" ", "_") or words[1] != str(s.enabled) or \
                    not values_close(words[2:5], want):
                fail("frame %d: state %r, model %s %s %r" % (frame, words, s.name, s.enabled, want))
                return compared
        for words in entry["tf"]:
            path = words[0]
            want = values[("pos", path)] + values[("rot", path)] + values[("scale", path)]
            got = [float(w) for w in words[1:11]]
            # A rotation and its negation are one rotation.
            rot_ok = values_close(words[4:8], want[3:7]) or values_close(words[4:8], [-c for c in want[3:7]])
            if not (values_close(words[1:4], want[0:3]) and rot_ok and values_close(words[8:11], want[7:10])):
                fail("frame %d: %s at %r, model %r" % (frame, path, got, want))
                return compared
        glow = values[("float", "Lamp", "level")][0]
        if not entry["glow"] or not close(float(entry["glow"][0][0]), glow):
            fail("frame %d: glow %r, model %r" % (frame, entry["glow"], glow))
            return compared
        compared += 1
    return compared


def events_close(model, logged):
    if len(model) != len(logged):
        return False
    for m, g in zip(model, logged):
        mw, gw = m.split(" "), g.split(" ")
        if len(mw) != len(gw) or mw[0] != gw[0]:
            return False
        for a, b in zip(mw[1:], gw[1:]):
            if a != b:
                try:
                    if not close(float(b), float(a)):
                        return False
                except ValueError:
                    return False
    return True


def initial_values():
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenes"))
    import make_scenes
    positions, parents = {}, {}
    for name, parent, position in make_scenes.HIERARCHY:
        positions[name] = [float(c) for c in position]
        parents[name] = parent
    paths = {}
    for name in positions:
        chain, node = [], name
        while parents[node] is not None:
            chain.append(node)
            node = parents[node]
        paths["/".join(reversed(chain))] = name
    values = {}
    for path, name in paths.items():
        values[("pos", path)] = positions[name]
        values[("rot", path)] = [0.0, 0.0, 0.0, 1.0]
        values[("scale", path)] = [1.0, 1.0, 1.0]
    values[("float", "Lamp", "level")] = [0.0]
    return set(paths), values


def add_extra_states(folder):
    """The 33-state variant: 32 looping clips whose one curve names a path the
    figure lacks, on the component after the scene's clips."""
    assets_path = os.path.join(folder, "sharedassets0.json")
    with open(assets_path) as f:
        assets = json.load(f)
    ids = []
    for n in range(EXTRA_STATES):
        ident = 100 + n
        ids.append(ident)
        assets["objects"].append({"id": ident, "class": "AnimationClip", "fields": {"m_Name": "Extra%02d" % n},
                                  "clip": {"wrapMode": 2, "positions": [{"path": "Ghost", "keys": [
                                      {"t": 0.0, "v": [0, 0, 0]}, {"t": 1.0, "v": [0, 1, 0]}]}]}})
    assets["objects"][0]["fields"]["m_Assets"] += [{"id": i} for i in ids]
    with open(assets_path, "w") as f:
        json.dump(assets, f, indent=1)
    main_path = os.path.join(folder, "mainData.json")
    with open(main_path) as f:
        main = json.load(f)
    for entry in main["objects"]:
        if entry["class"] == "Animation":
            entry["fields"]["m_Animations"] += [{"file": "sharedassets0.assets", "id": i} for i in ids]
    with open(main_path, "w") as f:
        json.dump(main, f, indent=1)


def run_scene(args, folder, work):
    """(clips, parsed log) of one build and run, or None."""
    data = os.path.join(work, "Data")
    build = subprocess.run([args.databuild, folder, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        fail("the data builder refused %s:\n%s" % (folder, build.stdout + build.stderr))
        return None
    reader = clip_sources.load_reader(args.reader)
    path = os.path.join(data, "sharedassets0.assets")
    result = reader.read_file(path)
    reader.read_clips(path, result)
    clips = [Clip(entry["clip"]) for entry in result["objects"] if "clip" in entry]
    # Only the log is read: no frame is drawn.
    run = subprocess.run([args.player, "-headless", "-skipunread", "-datafolder", data, "-frames", str(FRAMES)],
                         capture_output=True, text=True, timeout=600,
                         env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    if run.returncode != 0:
        fail("the player exited %d:\n%s" % (run.returncode, (run.stdout + run.stderr)[-3000:]))
        return None
    with open(os.path.join(work, "player.log"), "w") as f:
        f.write(run.stdout + run.stderr)
    return clips, parse_log(run.stdout + run.stderr)


def shared_lines(frames):
    return {f: (e["state"], e["tf"], e["glow"], e["event"]) for f, e in frames.items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--player", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--scene", required=True)
    parser.add_argument("--keep", help="a folder to keep the runs in")
    args = parser.parse_args()
    paths, initial = initial_values()
    work_root = args.keep or tempfile.mkdtemp(prefix="legacy-anim-")
    try:
        base_work = os.path.join(work_root, "legacy-anim")
        base = run_scene(args, args.scene, base_work)
        if base is None:
            raise SystemExit(report())
        clips, frames = base
        scene_clips = [c for c in clips]
        compared = replay(scene_clips, frames, paths, initial)
        event_count = sum(len(e["event"]) for e in frames.values())

        wide_work = os.path.join(work_root, "legacy-anim-33")
        wide_source = os.path.join(wide_work, "source")
        shutil.rmtree(wide_source, ignore_errors=True)
        shutil.copytree(args.scene, wide_source)
        add_extra_states(wide_source)
        wide = run_scene(args, wide_source, wide_work)
        general = 0
        if wide is not None:
            _, wide_frames = wide
            general = sum(1 for e in wide_frames.values() if (e["candidates"] or 0) > 32)
            if general == 0:
                fail("legacy-anim-33 never had more than 32 blending states")
            base_lines, wide_lines = shared_lines(frames), shared_lines(wide_frames)
            for frame in range(FRAMES):
                b, w = base_lines.get(frame), wide_lines.get(frame)
                if b is None or w is None or b[1:] != w[1:] or \
                        [s for s in w[0] if not s[0].startswith("Extra")] != b[0]:
                    fail("legacy-anim-33 differs from legacy-anim at frame %d:\n%r\n%r" % (frame, b, w))
                    break
        print("%d frames compared with the model, %d events; legacy-anim-33 on the general path in %d frames" %
              (compared, event_count, general))
    finally:
        if not args.keep:
            shutil.rmtree(work_root, ignore_errors=True)
    return report()


def report():
    for message in FAILURES[:20]:
        print("FAIL: " + message)
    print("%d failures" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
