"""A model of the tweening library for the scene oracles, in float32.

It holds the members of the scene's objects (a dictionary keyed by target
and member), the tween list with its update passes, tweeners with their
property plug-ins, sequences and the overwrite manager, written from the
library's rules: the loop arithmetic (SetLoops, SetElapsed), the step of a
tweener and its callback order, the plug-ins' start, change, increment and
ease steps, the passes' removals and delayed completions. Every value that
the library keeps as a float is rounded to float32 where it is assigned.
The eases are ease_table.py's.

Callbacks are recorded as (frame, kind, id, phase) in firing order; the
oracle compares them with the probe's lines.
"""

import math

import ease_table
from ease_table import f32

INFINITY = float("inf")

RESTART, PING_PONG, PING_PONG_MIRRORED, INCREMENTAL = 0, 1, 2, 3
UPDATE, LATE_UPDATE, FIXED_UPDATE, REAL_TIME = 0, 1, 2, 3
LOOP_EPSILON = f32(1e-7)
DEFAULT_EASE = 5
DEFAULT_OVERSHOOT = f32(1.70158)


def add(a, b):
    return [f32(x + y) for x, y in zip(a, b)]


def sub(a, b):
    return [f32(x - y) for x, y in zip(a, b)]


def scale(a, s):
    return [f32(x * s) for x in a]


def trunc(x):
    return float(math.trunc(x)) if math.isfinite(x) else x


def magnitude(v):
    return f32(math.sqrt(f32(sum(f32(x * x) for x in v))))


def clamp01(x):
    return 0.0 if x < 0 else 1.0 if x > 1 else x


def round_half_even(x):
    return float(round(x)) if math.isfinite(x) else x


def euler_to_quaternion(euler):
    """The engine's rotation of Euler angles in degrees: z first, then x, then y."""
    x, y, z = (math.radians(a) / 2 for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    return [f32(cy * sx * cz + sy * cx * sz), f32(sy * cx * cz - cy * sx * sz),
            f32(cy * cx * sz - sy * sx * cz), f32(cy * cx * cz + sy * sx * sz)]


def quaternion_to_euler(q):
    """Euler angles (0..360) of a rotation about one axis at most, as the scenes use."""
    x, y, z, w = q
    angles = [0.0, 0.0, 0.0]
    for axis, component in ((0, x), (1, y), (2, z)):
        if abs(component) > 1e-7:
            angle = math.degrees(2 * math.atan2(component, w)) % 360.0
            angles[axis] = f32(angle)
    return angles


class Callbacks:
    """The events the probe logs, in firing order."""

    def __init__(self):
        self.events = []
        self.frame = 0
        self.phase = "pass"

    def record(self, kind, tween_id, **extra):
        event = {"frame": self.frame, "cb": kind, "id": tween_id, "phase": self.phase}
        event.update(extra)
        self.events.append(event)


# ---- Property plug-ins -------------------------------------------------------------

class Plugin:
    """One tweened member: start, end and change in the plug-in's value type."""
    axis_id = -1
    honours_whole_numbers = False

    def __init__(self, member, end, relative):
        self.member = member
        self.end_object = end
        self.start_object = None
        self.relative = relative
        self.tweener = None
        self.ease_type = 0
        self.ease_reversed = False
        self.startup_done = False
        self.speed_duration_computed = False
        self.applied_loops = 0
        self.duration = 0.0

    # The world reads and writes the member.
    def read(self):
        return self.tweener.world.read(self.tweener.target, self.member)

    def write(self, value):
        self.tweener.world.write(self.tweener.target, self.member, value)

    def attach(self, tweener):
        self.tweener = tweener
        self.set_ease(tweener.ease_type)
        self.duration = tweener.duration

    def set_ease(self, kind):
        if kind == 31:
            kind = 5
        self.ease_type = kind

    def ease(self, t, b, c, d):
        ease, inverse, _ = ease_table.entry(self.ease_type)
        function = inverse if self.ease_reversed and inverse is not None else ease
        return function(f32(t), f32(b), f32(c), f32(d), self.tweener.ease_overshoot, self.tweener.ease_period)

    def reverse_ease(self):
        self.ease_reversed = not self.ease_reversed

    def startup(self, only_speed_duration=False):
        if self.startup_done:
            return
        remembered = None
        if only_speed_duration:
            if self.tweener.speed_based and not self.speed_duration_computed:
                remembered = (self.start_object, self.end_object)
        else:
            self.startup_done = True
        if self.tweener.is_from:
            given = self.end_object
            self.set_end(self.read())
            self.set_start(given)
        else:
            self.set_end(self.end_object)
            self.set_start(self.read())
        self.compute_change()
        if self.tweener.speed_based and not self.speed_duration_computed:
            duration = self.duration_for_speed(self.duration)
            self.duration = duration if math.isfinite(duration) else 0.0
            self.speed_duration_computed = True
            if only_speed_duration and remembered is not None:
                self.start_object, self.end_object = remembered

    def update(self, total_elapsed):
        tweener = self.tweener
        if tweener.loop_type == INCREMENTAL:
            if self.applied_loops != tweener.completed_loops:
                n = tweener.completed_loops
                if tweener.loops != -1 and n >= tweener.loops:
                    n -= 1
                if n - self.applied_loops != 0:
                    self.apply_increment(n - self.applied_loops)
                    self.applied_loops = n
        elif self.applied_loops != 0:
            self.apply_increment(-self.applied_loops)
            self.applied_loops = 0
        if self.duration < total_elapsed:
            total_elapsed = self.duration
        self.apply_at(total_elapsed)

    def apply_end(self):
        self.write(self.end_object)

    def apply_start(self):
        self.write(self.start_object)

    def whole(self, x):
        return trunc(x) if self.tweener.whole_numbers and self.honours_whole_numbers else x


class VectorPlugin(Plugin):
    honours_whole_numbers = True

    def set_end(self, v):
        self.typed_end = [f32(x) for x in v]
        self.end_object = list(self.typed_end)

    def set_start(self, v):
        v = [f32(x) for x in v]
        self.typed_start = add(self.typed_end, v) if self.tweener.is_from and self.relative else v
        self.start_object = list(self.typed_start)

    def compute_change(self):
        if self.relative and not self.tweener.is_from:
            self.change = list(self.typed_end)
            self.set_end(add(self.typed_start, self.typed_end))
        else:
            self.change = sub(self.typed_end, self.typed_start)

    def apply_increment(self, n):
        self.typed_start = add(self.typed_start, scale(self.change, f32(n)))

    def duration_for_speed(self, speed):
        return abs(f32(magnitude(self.change) / speed)) if speed else INFINITY

    def apply_at(self, elapsed):
        p = self.ease(elapsed, 0, 1, self.duration)
        self.write([self.whole(f32(s + f32(c * p))) for s, c in zip(self.typed_start, self.change)])


class Vector4Plugin(VectorPlugin):
    honours_whole_numbers = False


class FloatPlugin(Plugin):
    honours_whole_numbers = True

    def set_end(self, v):
        self.typed_end = f32(v)
        self.end_object = self.typed_end

    def set_start(self, v):
        v = f32(v)
        self.typed_start = f32(self.typed_end + v) if self.tweener.is_from and self.relative else v
        self.start_object = self.typed_start

    def compute_change(self):
        if self.relative and not self.tweener.is_from:
            self.change = self.typed_end
            self.set_end(f32(self.typed_start + self.typed_end))
        else:
            self.change = f32(self.typed_end - self.typed_start)

    def apply_increment(self, n):
        self.typed_start = f32(self.typed_start + f32(self.change * n))

    def duration_for_speed(self, speed):
        return abs(f32(self.change / speed)) if speed else INFINITY

    def apply_at(self, elapsed):
        self.write(self.whole(self.ease(elapsed, self.typed_start, self.change, self.duration)))


class IntegerPlugin(FloatPlugin):
    honours_whole_numbers = False

    def apply_at(self, elapsed):
        self.write(round_half_even(self.ease(elapsed, self.typed_start, self.change, self.duration)))


class MaterialFloatPlugin(FloatPlugin):
    honours_whole_numbers = False

    def __init__(self, member, end, relative, shader_property):
        FloatPlugin.__init__(self, member, end, relative)
        self.shader_property = shader_property

    def read(self):
        return self.tweener.world.read(self.tweener.target, self.shader_property)

    def write(self, value):
        self.tweener.world.write(self.tweener.target, self.shader_property, f32(value))

    def apply_at(self, elapsed):
        self.write(self.ease(elapsed, self.typed_start, self.change, self.duration))


class ComponentPlugin(FloatPlugin):
    """One component (axis 0, 1 or 2) of a Vector3 member."""

    def __init__(self, member, end, relative, axis):
        FloatPlugin.__init__(self, member, end, relative)
        self.axis = axis
        self.axis_id = axis + 1

    def set_start(self, v):
        if self.tweener.is_from:
            FloatPlugin.set_start(self, v)
        else:
            self.start_object = list(v)
            self.typed_start = f32(v[self.axis])

    def set_end(self, v):
        if self.tweener.is_from:
            self.end_object = list(v)
            self.typed_end = f32(v[self.axis])
        else:
            FloatPlugin.set_end(self, v)

    def put(self, value):
        vector = list(self.read())
        vector[self.axis] = value
        self.write(vector)

    def apply_at(self, elapsed):
        self.put(self.whole(self.ease(elapsed, self.typed_start, self.change, self.duration)))

    def apply_end(self):
        self.put(self.typed_end)

    def apply_start(self):
        self.put(self.typed_start)


class ColorPlugin(VectorPlugin):
    honours_whole_numbers = False

    def apply_increment(self, n):
        shift = scale(self.change, f32(n))
        self.typed_start = add(self.typed_start, shift)
        self.typed_end = add(self.typed_end, shift)

    def duration_for_speed(self, speed):
        return abs(f32(1 / speed)) if speed else INFINITY


class Color32Plugin(ColorPlugin):
    def set_end(self, v):
        self.end_object = list(v)
        self.typed_end = [f32(x / 255.0) for x in v]

    def set_start(self, v):
        typed = [f32(x / 255.0) for x in v]
        self.typed_start = add(self.typed_end, typed) if self.tweener.is_from and self.relative else typed
        self.start_object = list(v)

    def compute_change(self):
        if self.relative and not self.tweener.is_from:
            self.change = list(self.typed_end)
            self.typed_end = add(self.typed_start, self.typed_end)
            self.end_object = [int(clamp01(x) * 255) for x in self.typed_end]
        else:
            self.change = sub(self.typed_end, self.typed_start)

    def apply_at(self, elapsed):
        p = self.ease(elapsed, 0, 1, self.duration)
        channels = [f32(s + f32(c * p)) for s, c in zip(self.typed_start, self.change)]
        self.write([int(f32(clamp01(x) * 255)) for x in channels])


class RectPlugin(ColorPlugin):
    def duration_for_speed(self, speed):
        width = f32(self.typed_end[2] - self.typed_start[2])
        height = f32(self.typed_end[3] - self.typed_start[3])
        return abs(f32(math.sqrt(f32(width * width + height * height)) / speed)) if speed else INFINITY


class QuaternionPlugin(VectorPlugin):
    honours_whole_numbers = False

    def __init__(self, member, end, relative, keep_full_turns=False, euler_end=True):
        VectorPlugin.__init__(self, member, end, relative)
        self.keep_full_turns = keep_full_turns
        self.euler_end = euler_end

    @staticmethod
    def euler(v):
        return [f32(x) for x in (v if len(v) == 3 else quaternion_to_euler(v))]

    def set_end(self, v):
        self.typed_end = self.euler(v)
        self.end_object = euler_to_quaternion(self.typed_end) if len(v) == 3 else list(v)

    def set_start(self, v):
        typed = self.euler(v)
        self.typed_start = add(self.typed_end, typed) if self.tweener.is_from and self.relative else typed
        self.start_object = euler_to_quaternion(self.typed_start)

    def compute_change(self):
        if self.relative and not self.tweener.is_from:
            self.change = list(self.typed_end)
            self.set_end(add(self.typed_start, self.typed_end))
        elif self.keep_full_turns:
            self.change = sub(self.typed_end, self.typed_start)
        else:
            end = [f32(math.fmod(x, 360.0)) if x > 360 else x for x in self.typed_end]
            change = sub(end, self.typed_start)
            self.change = [f32(c - 360) if abs(c) > 180 and c > 0 else f32(c + 360) if abs(c) > 180 else c
                           for c in change]

    def duration_for_speed(self, speed):
        return abs(f32(magnitude(self.change) / f32(speed * 360))) if speed else INFINITY

    def apply_at(self, elapsed):
        p = self.ease(elapsed, 0, 1, self.duration)
        self.write(euler_to_quaternion([f32(s + f32(c * p)) for s, c in zip(self.typed_start, self.change)]))


class StringPlugin(Plugin):
    def set_end(self, v):
        self.typed_end = "" if v is None else str(v)
        self.end_object = self.typed_end

    def set_start(self, v):
        v = "" if v is None else str(v)
        self.typed_start = self.typed_end + v if self.tweener.is_from and self.relative else v
        self.start_object = self.typed_start

    def compute_change(self):
        self.change = f32(len(self.typed_end))

    def apply_increment(self, n):
        if n <= 0:
            self.typed_start = self.typed_start[:max(0, len(self.typed_start) + n * len(self.typed_end))]
        else:
            self.typed_start += self.typed_end * n

    def duration_for_speed(self, speed):
        return abs(f32(self.change / speed)) if speed else INFINITY

    def apply_at(self, elapsed):
        k = round_half_even(self.ease(elapsed, 0, self.change, self.duration))
        k = int(min(max(k, 0), len(self.typed_end)))
        if self.relative:
            self.write(self.typed_start + self.typed_end[:k])
        else:
            rest = self.typed_start[k:] if k < self.change and k < len(self.typed_start) else ""
            self.write(self.typed_end[:k] + rest)


class MaterialColorPlugin(Plugin):
    def __init__(self, member, end, relative, color_name):
        Plugin.__init__(self, member, end, relative)
        self.color_name = color_name

    def read(self):
        return self.tweener.world.read(self.tweener.target, self.color_name)

    def write(self, value):
        self.tweener.world.write(self.tweener.target, self.color_name, value)

    # Its values are colours, kept as VectorPlugin keeps vectors.
    set_end = VectorPlugin.set_end
    set_start = VectorPlugin.set_start

    def compute_change(self):
        self.change = 1.0
        if self.relative and not self.tweener.is_from:
            self.set_end(add(self.typed_start, self.typed_end))
        self.color_change = sub(self.typed_end, self.typed_start)

    def apply_increment(self, n):
        shift = scale(self.color_change, f32(n))
        self.typed_start = add(self.typed_start, shift)
        self.typed_end = add(self.typed_end, shift)

    def duration_for_speed(self, speed):
        return abs(f32(1 / speed)) if speed else INFINITY

    def apply_at(self, elapsed):
        p = clamp01(self.ease(elapsed, 0, self.change, self.duration))
        self.write([f32(a + f32(f32(b - a) * p)) for a, b in zip(self.typed_start, self.typed_end)])


# ---- Tweens -------------------------------------------------------------------------

class Tween:
    """What tweeners and sequences share: identity, loops, clocks, flags, callbacks."""

    def __init__(self, world, tween_id, settings, callbacks=()):
        self.world = world
        self.id = tween_id
        self.int_id = settings.get("intId", -1)
        self.auto_kill = not settings.get("keep", False)
        self.enabled = True
        self.time_scale = f32(settings.get("timeScale", 1))
        self.loops = settings.get("loops", 1)
        self.loop_type = settings.get("loopType", RESTART)
        self.update_type = settings.get("updateType", UPDATE)
        self.is_paused = settings.get("paused", False)
        self.ignore_callbacks = False
        self.callbacks_muted = False
        self.startup_done = False
        self.completed_loops = 0
        self.duration = 0.0
        self.saved_duration = 0.0
        self.saved_speed = 0.0
        self.total_duration = 0.0
        self.elapsed = 0.0
        self.total_elapsed = 0.0
        self.is_killed = False
        self.is_empty = True
        self.is_reversed = False
        self.is_looping_back = False
        self.has_started = False
        self.is_complete = False
        self.last_total_elapsed = 0.0
        self.last_completed_loops = 0
        self.parent = None
        self.callbacks = set(callbacks)
        # kind -> what a script's callback does after its line
        self.hooks = {}

    # Callbacks.
    def muted(self):
        return self.callbacks_muted or self.ignore_callbacks

    def fire(self, kind):
        if not self.muted() and kind in self.callbacks:
            self.world.log.record(kind, self.id)
            if kind in self.hooks:
                self.hooks[kind]()

    def set_muted(self, muted):
        self.callbacks_muted = muted

    def on_start(self):
        if self.muted():
            return
        self.has_started = True
        self.fire("start")
        self.on_play()

    def on_play(self):
        if self.muted():
            return
        self.fire("play")

    def on_pause(self):
        if self.muted():
            return
        self.fire("pause")

    def pause_at_end(self):
        if not self.is_paused:
            self.is_paused = True
            self.on_pause()

    def end_step(self, completed, loop_ended):
        """The callbacks that end a step, then the step's last time."""
        if self.total_elapsed != self.last_total_elapsed:
            self.fire("update")
            if self.total_elapsed == 0:
                self.pause_at_end()
                self.fire("rewound")
        if completed:
            self.pause_at_end()
            self.on_complete()
        elif loop_ended:
            self.fire("loop")
        self.ignore_callbacks = False
        self.last_total_elapsed = self.total_elapsed

    def on_complete(self):
        self.is_complete = True
        self.fire("loop")
        if self.muted() or "complete" not in self.callbacks:
            return
        if self.world.in_pass:
            self.world.pending.append(self)
        else:
            self.deliver_completion()

    def deliver_completion(self):
        self.world.log.record("complete", self.id, listed=self in self.world.tweens)

    # Loop arithmetic.
    def set_total_duration(self):
        self.total_duration = INFINITY if self.loops < 0 else f32(self.duration * self.loops)

    def set_loops(self):
        if self.duration == 0:
            self.completed_loops = 1
        else:
            ratio = f32(self.total_elapsed / self.duration)
            k = math.ceil(ratio)
            self.completed_loops = k - 1 if k - ratio >= LOOP_EPSILON else k
        if self.loop_type in (PING_PONG, PING_PONG_MIRRORED):
            c, n = self.completed_loops, self.loops
            if n > 0:
                self.is_looping_back = (c < n and c % 2 == 1) or (c >= n and c % 2 == 0)
            else:
                self.is_looping_back = n < 0 and c % 2 == 1
        else:
            self.is_looping_back = False

    def set_elapsed(self):
        if self.duration == 0 or (self.loops >= 0 and self.completed_loops >= self.loops):
            self.elapsed = self.duration
        elif self.total_elapsed < self.duration:
            self.elapsed = self.total_elapsed
        else:
            self.elapsed = f32(math.fmod(self.total_elapsed, self.duration))

    # Controls.
    def kill(self, auto_remove=True):
        if self.is_killed:
            return
        self.is_empty = True
        self.is_killed = True
        if auto_remove:
            self.world.kill(self)

    def play(self):
        if self.enabled:
            self.play_core()

    def play_forward(self):
        if self.enabled:
            self.is_reversed = False
            self.play_core()

    def play_backwards(self):
        if self.enabled:
            self.is_reversed = True
            self.play_core()

    def play_core(self):
        if not self.is_paused:
            return
        if self.total_elapsed <= 0 if self.is_reversed else self.is_complete:
            return
        self.is_paused = False
        self.on_play()

    def pause(self):
        if self.enabled and not self.is_paused:
            self.is_paused = True
            self.on_pause()

    def reverse(self, force_play=False):
        if self.enabled:
            self.is_reversed = not self.is_reversed
            if force_play:
                self.play()

    def go_to(self, time):
        return self.go_to_full(time, False, False, False)


class Tweener(Tween):
    def __init__(self, world, tween_id, target, duration, settings, plugins, callbacks=()):
        Tween.__init__(self, world, tween_id, settings, callbacks)
        self.target = target
        self.duration = f32(duration)
        speed_based = settings.get("speedBased", False)
        self.ease_type = settings.get("ease", 0 if speed_based else DEFAULT_EASE)
        self.ease_overshoot = f32(settings.get("overshoot", DEFAULT_OVERSHOOT))
        self.ease_period = f32(settings.get("period", 0))
        self.whole_numbers = settings.get("wholeNumbers", False)
        self.speed_based = speed_based
        self.delay = f32(settings.get("delay", 0))
        self.delay_remaining = self.delay
        self.elapsed_delay = 0.0
        self.is_from = settings.get("from", False)
        self.is_partial_path = False
        self.saved_ease_type = DEFAULT_EASE
        self.path_plugin = None
        self.plugins = []
        for plugin in plugins:
            plugin.attach(self)
            self.plugins.append(plugin)
        if self.plugins:
            self.is_empty = False
        self.set_total_duration()

    # Path sections: the path plug-in is the one with a path.
    def find_path_plugin(self):
        for plugin in self.plugins or []:
            if hasattr(plugin, "get_segment_fraction"):
                return plugin
        return None

    def get_point_on_path(self, t):
        plugin = self.find_path_plugin()
        if plugin is None:
            return [0.0, 0.0, 0.0]
        self.startup()
        return plugin.get_path_point(t)

    def use_partial_path(self, start, end, new_duration=-1, new_ease=None):
        if new_ease is None:
            new_ease = self.saved_ease_type if self.is_partial_path else self.ease_type
        if self.plugins is not None and len(self.plugins) > 1:
            return
        if self.path_plugin is None:
            self.path_plugin = self.find_path_plugin()
        if self.path_plugin is None:
            return
        self.startup()
        if not self.is_partial_path:
            self.is_partial_path = True
            self.saved_duration = self.duration
            self.saved_ease_type = self.ease_type
        plugin = self.path_plugin
        length = len(plugin.path.points)
        extra = 1 if plugin.has_extra_start_point else 0
        start_index = 1 if start == -1 else start + 1 + extra
        end_index = length - 2 if end == -1 else end + 1 + extra
        part = plugin.get_segment_fraction(start_index, end_index)
        start_fraction = 0.0 if start_index == 0 else plugin.get_segment_fraction(0, start_index)
        self.duration = f32(new_duration) if new_duration >= 0 else f32(self.saved_duration * part)
        self.ease_type = new_ease
        plugin.set_partial_path(self.duration, self.ease_type, start_fraction, part)
        self.startup(True)
        if not self.is_paused:
            self.restart(True)
        else:
            self.rewind_core(True, True)

    def reset_path(self):
        self.is_partial_path = False
        self.duration = self.saved_speed if self.speed_based else self.saved_duration
        self.ease_type = self.saved_ease_type
        if self.path_plugin is not None:
            self.path_plugin.reset_full_path(self.duration, self.ease_type)
        self.startup(True)
        if not self.is_paused:
            self.restart(True)
        else:
            self.rewind_core(False, True)

    def set_ease_type(self, kind):
        self.ease_type = kind
        for plugin in self.plugins or []:
            plugin.set_ease(kind)

    def startup(self, force=False):
        if not force and self.startup_done:
            return
        for plugin in self.plugins or []:
            if not plugin.startup_done:
                plugin.startup()
        if self.speed_based:
            self.saved_speed = self.duration
            self.duration = max([0.0] + [p.duration for p in self.plugins or []])
            self.set_total_duration()
        if force:
            self.set_total_duration()
        self.startup_done = True

    def on_start(self):
        if self.muted():
            return
        if self.world.overwriter is not None:
            self.world.overwriter.add_tween(self)
        Tween.on_start(self)

    def on_play(self):
        if self.delay > 0 and self.elapsed_delay <= 0:
            self.update(0, True, True, False, True)

    def skip_delay(self):
        if self.delay_remaining > 0:
            self.delay_remaining = 0.0
            self.elapsed_delay = self.delay
            self.total_elapsed = self.elapsed = 0.0

    def rewind(self, skip_delay=False):
        self.rewind_core(False, skip_delay)

    def restart(self, skip_delay=False):
        if self.total_elapsed == 0:
            if self.enabled:
                if skip_delay:
                    self.skip_delay()
                self.play_forward()
        else:
            self.rewind_core(True, skip_delay)

    def rewind_core(self, play, skip_delay):
        if not self.enabled:
            return
        self.startup()
        if not self.has_started:
            self.on_start()
        self.is_complete = False
        self.is_looping_back = False
        if skip_delay:
            self.delay_remaining = 0.0
            self.elapsed_delay = self.delay
        else:
            self.delay_remaining = self.delay
            self.elapsed_delay = 0.0
        self.completed_loops = 0
        self.total_elapsed = self.elapsed = 0.0
        for plugin in self.plugins or []:
            if plugin.ease_reversed:
                plugin.reverse_ease()
            plugin.apply_start()
        if self.total_elapsed != self.last_total_elapsed:
            self.fire("update")
            self.fire("rewound")
        self.last_total_elapsed = self.total_elapsed
        if play:
            self.play()
        else:
            self.pause()

    def complete(self, auto_remove=True):
        if not self.enabled or self.loops < 0:
            return
        self.total_elapsed = self.duration if self.total_duration == INFINITY else self.total_duration
        self.update(0, True)
        if self.auto_kill:
            self.kill(auto_remove)

    def go_to_full(self, time, play, force_update, ignore_callbacks):
        if not self.enabled:
            return False
        time = min(max(f32(time), 0.0), self.total_duration)
        if not force_update and self.total_elapsed == time:
            if play and not self.is_complete:
                self.play()
            return self.is_complete
        self.total_elapsed = time
        self.delay_remaining = 0.0
        self.elapsed_delay = self.delay
        self.update(0, True, False, ignore_callbacks, False)
        if play and not self.is_complete:
            self.play()
        return self.is_complete

    def kill(self, auto_remove=True):
        if self.is_killed:
            return
        if self.world.overwriter is not None:
            self.world.overwriter.remove_tween(self)
        self.plugins = None
        Tween.kill(self, auto_remove)

    def set_incremental(self, loops):
        for plugin in self.plugins or []:
            plugin.apply_increment(loops)

    def recompute_speed_based_duration(self):
        if not self.speed_based or self.plugins is None:
            return
        for plugin in self.plugins:
            if not plugin.speed_duration_computed:
                plugin.startup(True)
        self.duration = max([0.0] + [p.duration for p in self.plugins])
        self.set_total_duration()

    def update(self, short_elapsed, force_update=False, is_startup_iteration=False, ignore_callbacks=False,
               ignore_delay=False):
        short_elapsed = f32(short_elapsed)
        if self.is_killed:
            return True
        if self.world.destroyed(self.target):
            self.kill(False)
            return True
        if not self.enabled:
            return False
        if self.is_complete and not self.is_reversed and not force_update:
            return True
        if self.total_elapsed == 0 and self.is_reversed and not force_update:
            return False
        if self.is_paused and not force_update:
            return False
        self.ignore_callbacks = is_startup_iteration or ignore_callbacks

        if ignore_delay or self.delay_remaining == 0:
            self.startup()
            if not self.has_started:
                self.on_start()
            if not self.is_reversed:
                self.total_elapsed = f32(self.total_elapsed + short_elapsed)
                self.elapsed = f32(self.elapsed + short_elapsed)
            else:
                self.total_elapsed = f32(self.total_elapsed - short_elapsed)
                self.elapsed = f32(self.elapsed - short_elapsed)
            if self.total_elapsed > self.total_duration:
                self.total_elapsed = self.total_duration
            elif self.total_elapsed < 0:
                self.total_elapsed = 0.0
        else:
            if self.time_scale != 0:
                self.elapsed_delay = f32(self.elapsed_delay + f32(short_elapsed / self.time_scale))
            if self.elapsed_delay < self.delay_remaining:
                return False
            if self.is_reversed:
                self.total_elapsed = self.elapsed = 0.0
            else:
                self.total_elapsed = self.elapsed = f32(self.elapsed_delay - self.delay_remaining)
                if self.total_elapsed > self.total_duration:
                    self.total_elapsed = self.total_duration
            self.elapsed_delay = self.delay_remaining
            self.delay_remaining = 0.0
            self.startup()
            if not self.has_started:
                self.on_start()

        was_complete = self.is_complete
        loop_ended = not self.is_reversed and not was_complete and self.elapsed >= self.duration
        self.set_loops()
        self.set_elapsed()
        self.is_complete = not self.is_reversed and self.loops >= 0 and self.completed_loops >= self.loops
        completed = self.is_complete and not was_complete

        plug_elapsed = f32(self.duration - self.elapsed) if self.is_looping_back else self.elapsed
        stepped = self.plugins
        for plugin in stepped or []:
            if (not self.is_looping_back and plugin.ease_reversed) or \
                    (self.is_looping_back and self.loop_type == PING_PONG_MIRRORED and not plugin.ease_reversed):
                plugin.reverse_ease()
            if self.duration > 0:
                plugin.update(plug_elapsed)
                self.fire("pluginUpdated")
            else:
                self.fire("pluginUpdated")
                plugin.apply_end()
                if not was_complete:
                    completed = True
            if self.plugins is not stepped:
                break

        self.end_step(completed, loop_ended)
        return completed


class SequenceItem:
    def __init__(self, time, tween=None, duration=0.0, name=None):
        self.time = f32(time)
        self.tween = tween
        self.duration = f32(duration)
        self.name = name
        if tween is not None:
            tween.auto_kill = False

    def length(self):
        return self.tween.duration if self.tween is not None else self.duration


class Sequence(Tween):
    """A timeline of tweens, intervals and callback items, stepped by seeking its children."""

    def __init__(self, world, tween_id, settings, callbacks=()):
        Tween.__init__(self, world, tween_id, settings, callbacks)
        self.items = None
        self.has_callbacks = False
        self.last_incremental_loops = 0
        self.last_elapsed = 0.0
        self.is_paused = True
        world.add(self)

    def children(self):
        return [item.tween for item in self.items or [] if item.tween is not None]

    def take_in(self, time, tween, seconds):
        if tween is not None:
            if tween in self.world.tweens:
                self.world.remove_from_list(tween)
            tween.parent = self
            if isinstance(tween, Tweener) and tween.speed_based:
                tween.recompute_speed_based_duration()
        return SequenceItem(time, tween, seconds)

    def grown(self):
        self.set_total_duration()
        self.is_empty = False
        return self.duration

    def append(self, tween=None, seconds=0.0):
        if not self.items:
            return self.insert(0, tween, seconds)
        item = self.take_in(self.duration, tween, seconds)
        self.items.append(item)
        self.duration = f32(self.duration + item.length())
        return self.grown()

    def prepend(self, tween=None, seconds=0.0):
        if not self.items:
            return self.insert(0, tween, seconds)
        item = self.take_in(0, tween, seconds)
        length = item.length()
        for other in self.items:
            other.time = f32(other.time + length)
        self.items.insert(0, item)
        self.duration = f32(self.duration + length)
        return self.grown()

    def place(self, item):
        for index, other in enumerate(self.items):
            if other.time >= item.time:
                self.items.insert(index, item)
                return
        self.items.append(item)

    def insert(self, time, tween=None, seconds=0.0):
        item = self.take_in(time, tween, seconds)
        end = f32(item.time + item.length())
        if not self.items:
            self.items = [item]
            self.duration = end
        else:
            self.place(item)
            self.duration = max(self.duration, end)
        return self.grown()

    def insert_callback(self, time, name):
        self.has_callbacks = True
        item = SequenceItem(time, name=name)
        if self.items is None:
            self.items = [item]
        else:
            self.place(item)
        self.is_empty = False

    def append_callback(self, name):
        self.insert_callback(self.duration, name)

    def remove(self, tween):
        if not self.items:
            return
        for item in self.items:
            if item.tween is tween:
                self.items.remove(item)
                break
        if not self.items:
            if self.parent is not None:
                self.parent.remove(self)
            self.kill(self.parent is None)

    def set_muted(self, muted):
        self.callbacks_muted = muted
        for child in self.children():
            child.set_muted(muted)

    def startup(self):
        if self.startup_done:
            return
        was_muted = self.callbacks_muted
        if not was_muted:
            self.set_muted(True)
        for child in self.children():
            child.update(child.duration, True, True)
        for child in reversed(self.children()):
            child.rewind()
        if not was_muted:
            self.set_muted(False)
        self.startup_done = True

    def fires(self, t, cur, prev, loop_changed, backward):
        if not self.is_looping_back:
            first = not backward and (cur >= t or loop_changed) and t >= prev
            second = cur >= t and ((not self.is_complete and loop_changed) or t >= prev)
        else:
            first = backward and (t >= cur or loop_changed) and prev >= t
            second = t >= cur and ((not self.is_complete and loop_changed) or prev >= t)
        return first or second

    def update(self, short_elapsed, force_update=False, is_startup_iteration=False, ignore_callbacks=False):
        short_elapsed = f32(short_elapsed)
        if self.is_killed or not self.items:
            return True
        if not self.enabled:
            return False
        if self.is_complete and not self.is_reversed and not force_update:
            return True
        if self.total_elapsed == 0 and self.is_reversed and not force_update:
            return False
        if self.is_paused and not force_update:
            return False
        self.ignore_callbacks = is_startup_iteration or ignore_callbacks
        if not self.is_reversed:
            self.total_elapsed = f32(self.total_elapsed + short_elapsed)
            self.elapsed = f32(self.elapsed + short_elapsed)
        else:
            self.total_elapsed = f32(self.total_elapsed - short_elapsed)
            self.elapsed = f32(self.elapsed - short_elapsed)
        self.total_elapsed = min(max(self.total_elapsed, 0.0), self.total_duration)
        self.startup()
        if not self.has_started:
            self.on_start()
        was_complete = self.is_complete
        loop_ended = not self.is_reversed and not was_complete and self.elapsed >= self.duration
        self.set_loops()
        self.set_elapsed()
        self.is_complete = not self.is_reversed and self.loops >= 0 and self.completed_loops >= self.loops
        just_completed = not was_complete and self.is_complete

        if self.loop_type == INCREMENTAL:
            if self.last_incremental_loops != self.completed_loops:
                n = self.completed_loops
                if self.loops != -1 and self.completed_loops >= self.loops:
                    n -= 1
                if n - self.last_incremental_loops != 0:
                    self.set_incremental(n - self.last_incremental_loops)
                    self.last_incremental_loops = n
        elif self.last_incremental_loops != 0:
            self.set_incremental(-self.last_incremental_loops)
            self.last_incremental_loops = 0

        if self.has_callbacks and not self.is_paused:
            if self.is_looping_back:
                cur, prev = f32(self.duration - self.elapsed), f32(self.duration - self.last_elapsed)
            else:
                cur, prev = self.elapsed, self.last_elapsed
            loop_changed = self.completed_loops != self.last_completed_loops
            backward = self.loop_type in (PING_PONG, PING_PONG_MIRRORED) and self.is_looping_back != loop_changed
            firing = []
            for item in self.items:
                if item.name is not None and self.fires(item.time, cur, prev, loop_changed, backward):
                    if item.time > cur:
                        firing.insert(0, item)
                    else:
                        firing.append(item)
            for item in firing:
                self.world.log.record("item " + item.name, self.id)

        position = f32(self.duration - self.elapsed) if self.is_looping_back else self.elapsed
        tween_items = [item for item in self.items if item.tween is not None]
        if self.duration > 0:
            for item in reversed(tween_items):
                if item.time > position:
                    if item.tween.duration > 0:
                        item.tween.go_to_full(f32(position - item.time), False, force_update, True)
                    else:
                        item.tween.rewind()
            for item in tween_items:
                if item.time <= position:
                    if item.tween.duration > 0:
                        item.tween.go_to_full(f32(position - item.time), False, force_update, False)
                    else:
                        item.tween.complete(True)
        else:
            for item in reversed(tween_items):
                item.tween.complete(True)
            if not was_complete:
                just_completed = True

        self.end_step(just_completed, loop_ended)
        self.last_elapsed = self.elapsed
        self.last_completed_loops = self.completed_loops
        return just_completed

    def go_to_full(self, time, play, force_update, ignore_callbacks):
        if not self.enabled:
            return False
        time = min(max(f32(time), 0.0), self.total_duration)
        if self.total_elapsed != time or force_update:
            self.total_elapsed = time
            self.update(0, True, False, ignore_callbacks)
        if not self.is_complete and play:
            self.play()
        return self.is_complete

    def rewind(self, play=False):
        if not self.enabled or not self.items:
            return
        self.startup()
        if not self.has_started:
            self.on_start()
        self.is_complete = False
        self.is_looping_back = False
        self.completed_loops = 0
        self.elapsed = self.total_elapsed = 0.0
        for child in reversed(self.children()):
            child.rewind()
        if self.total_elapsed != self.last_total_elapsed:
            self.fire("update")
            self.fire("rewound")
        self.last_total_elapsed = self.total_elapsed
        if play:
            self.play()
        else:
            self.pause()

    def restart(self):
        if self.total_elapsed != 0:
            self.rewind(True)
        else:
            self.play_forward()

    def complete(self, auto_remove=True):
        if not self.enabled:
            return
        if self.items and self.loops >= 0:
            self.total_elapsed = self.total_duration
            self.update(0, True)
            if self.auto_kill:
                self.kill(auto_remove)

    def kill(self, auto_remove=True):
        if self.is_killed:
            return
        for child in self.children():
            child.kill(False)
        self.items = None
        Tween.kill(self, auto_remove)

    def set_incremental(self, loops):
        for child in self.children():
            child.set_incremental(loops)


class Overwriter:
    """The newer tweener takes a member from the older ones."""

    def __init__(self):
        self.running = []
        self.enabled = True

    def add_tween(self, new):
        if self.enabled:
            for old in reversed(list(self.running)):
                if old.target != new.target:
                    continue
                self.resolve(new, old)
        self.running.append(new)

    def resolve(self, new, old):
        for p in list(new.plugins or []):
            for q in reversed(list(old.plugins or [])):
                if q.member != p.member or (p.axis_id != -1 and q.axis_id != -1 and p.axis_id != q.axis_id):
                    continue
                if old.parent is not None and old.parent is new.parent:
                    return
                if old.is_paused or (old.parent is not None and old.is_complete):
                    continue
                old.plugins.remove(q)
                if not old.plugins:
                    if old.parent is not None:
                        old.parent.remove(old)
                    self.running.remove(old)
                    old.kill(False)
                old.fire("overwritten")
                if old.is_killed:
                    return

    def remove_tween(self, tween):
        if tween in self.running:
            self.running.remove(tween)


class World:
    """The scene's members and the library's tween list and passes."""

    def __init__(self, log):
        self.log = log
        self.members = {}
        self.member_types = {}
        self.tweens = []
        self.in_pass = False
        self.pending = []
        self.removals = []
        self.overwriter = Overwriter()
        self.gone = set()

    def destroyed(self, target):
        return target in self.gone

    def read(self, target, member):
        value = self.members[(target, member)]
        return list(value) if isinstance(value, list) else value

    def write(self, target, member, value):
        kind = self.member_types.get((target, member))
        if kind == "int":
            value = int(math.floor(value))
        elif kind == "float":
            value = f32(value)
        self.members[(target, member)] = list(value) if isinstance(value, list) else value

    def add(self, tween):
        self.tweens.append(tween)

    def kill(self, tween):
        """Twine.Kill (tween): kill, then out of the list (at once outside a pass)."""
        if tween not in self.tweens:
            return 0
        tween.kill(False)
        self.remove_from_list(tween)
        return 1

    def kill_target(self, target):
        count = 0
        for tween in reversed(list(self.tweens)):
            if isinstance(tween, Tweener) and tween.target == target:
                tween.kill(False)
                self.remove_from_list(tween)
                count += 1
        return count

    def remove_from_list(self, tween):
        index = self.tweens.index(tween)
        if self.in_pass:
            self.tweens[index] = None
            if index not in self.removals:
                self.removals.append(index)
        else:
            del self.tweens[index]

    def update_pass(self, kind, elapsed):
        self.removals = []
        self.in_pass = True
        for index in range(len(self.tweens)):
            tween = self.tweens[index]
            if tween is None or tween.update_type != kind:
                continue
            if tween.update(f32(elapsed * tween.time_scale)) and (tween.is_killed or tween.auto_kill):
                tween.kill(False)
                if index not in self.removals:
                    self.removals.append(index)
        self.in_pass = False
        for offset, index in enumerate(sorted(self.removals)):
            del self.tweens[index - offset]
        self.removals = []
        pending, self.pending = self.pending, []
        for tween in pending:
            tween.deliver_completion()
