#!/usr/bin/env python3
"""An independent model of the particle simulation, in single precision.

It reads the sim scene's sources (the JSON that make_scenes.py writes),
applies the read clamps itself, and steps the systems through the frame
order of the player: BeginUpdateAll (Update0, then each system's Update1),
the probe's reads in LateUpdate (which wait for the jobs and run Update2),
EndUpdateAll. Frame deltas and the mover's positions come from the probe's
output (checked against the virtual clock by sim_check.py)."""

from particle_curves import MinMaxCurve, MinMaxGradient, Random, RANDOM_SCALE, three_values, value01
from particle_curves import INTEGRATE, DOUBLE_INTEGRATE, optimized_double_integral, optimized_integral
from particle_float import (ZERO, add, ceil, clamp, cos, cross, div, dot, f, fmod, magnitude, mul, powf, sin, sqrt,
                            sub, vadd, vdiv, vscale, vsub)

M32 = 0xFFFFFFFF
PI = f(3.14159274)
TWO_PI = f(6.28318548)
MAX_STEP = f(0.03)
MIN_STEP = f(0.00001)
MIN_FRAME_DELTA = f(0.0001)
PRE_ROLL_MARGIN = f(0.0001)
MIN_DIRECTION = f(1e-5)
MIN_AXIS_SQR = f(0.01)

# Per-particle random uses.
START_SPEED = -1767223837
VELOCITY = 0xE0FBD834
FORCE = 0x12460F3B
LIMIT = 0x13371337
ROTATION = 0x6AED452E


class Particle:
    __slots__ = ("position", "velocity", "animated", "axis", "rotation", "rot_speed", "size", "color", "seed",
                 "lifetime", "start_lifetime", "acc")

    def __init__(self):
        self.position = ZERO
        self.velocity = ZERO
        self.animated = ZERO
        self.axis = (0.0, 1.0, 0.0)
        self.rotation = 0.0
        self.rot_speed = 0.0
        self.size = 0.0
        self.color = [255, 255, 255, 255]
        self.seed = 0
        self.lifetime = 0.0
        self.start_lifetime = 0.0
        self.acc = [0.0, 0.0]

    def normalized_age(self):
        if self.start_lifetime <= 0.0:
            return 0.0
        return div(sub(self.start_lifetime, self.lifetime), self.start_lifetime)


def module(fields, name):
    return fields.get(name, {})


class Settings:
    """One system's settings after the read clamps."""

    def __init__(self, fields, meshes):
        self.length = f(min(100000.0, max(0.1, fields.get("lengthInSec", 5.0))))
        self.start_delay = f(max(0.0, fields.get("startDelay", 0.0)))
        self.speed = f(max(0.0, fields.get("speed", 1.0)))
        self.random_seed = fields.get("randomSeed", 0) & M32
        self.looping = fields.get("looping", True)
        self.prewarm = fields.get("prewarm", False)
        self.play_on_awake = fields.get("playOnAwake", True)
        self.local = fields.get("moveWithTransform", True)

        initial = module(fields, "InitialModule")
        self.start_lifetime = MinMaxCurve(initial.get("startLifetime", {"scalar": 5.0}))
        self.start_lifetime.set_scalar(min(100000.0, max(0.05, self.start_lifetime.scalar)))
        self.start_speed = MinMaxCurve(initial.get("startSpeed", {"scalar": 5.0}))
        self.start_size = MinMaxCurve(initial.get("startSize", {"scalar": 1.0}))
        self.start_size.set_scalar(max(0.0, self.start_size.scalar))
        self.start_rotation = MinMaxCurve(initial.get("startRotation", {"scalar": 0.0}))
        self.start_color = MinMaxGradient(initial.get("startColor"))
        self.inherit_velocity = f(initial.get("inheritVelocity", 0.0))
        self.max_particles = max(0, initial.get("maxNumParticles", 1000))

        shape = module(fields, "ShapeModule")
        self.shape_enabled = shape.get("enabled", True)
        self.shape_type = int(clamp(shape.get("type", 4), 0, 9))
        self.radius = f(shape.get("radius", 1.0))
        if not self.radius > 0.01:
            self.radius = f(0.01)
        self.angle = f(clamp(shape.get("angle", 25.0), 0.0, 90.0))
        self.cone_length = f(max(0.0, shape.get("length", 5.0)))
        self.box = tuple(f(max(0.0, shape.get(k, 1.0))) for k in ("boxX", "boxY", "boxZ"))
        self.placement = int(clamp(shape.get("placementMode", 0), 0, 2))
        self.random_direction = shape.get("randomDirection", False)
        self.mesh = meshes.get(shape.get("m_Mesh", {}).get("id")) if self.shape_type == 6 else None

        emission = module(fields, "EmissionModule")
        self.emission_enabled = emission.get("enabled", True)
        self.emission_type = emission.get("m_Type", 0)
        self.rate = MinMaxCurve(emission.get("rate", {"scalar": 1.0}))
        self.rate.set_scalar(max(0.0, self.rate.scalar))
        count = emission.get("m_BurstCount", 0)
        self.bursts = [(f(max(0.0, emission.get("time%d" % i, 0.0))), emission.get("cnt%d" % i, 30))
                       for i in range(count)]

        self.velocity = self._three(fields, "VelocityModule")
        self.force = self._three(fields, "ForceModule")
        clamp_module = module(fields, "ClampVelocityModule")
        self.limit = None
        if clamp_module.get("enabled"):
            assert not clamp_module.get("separateAxis"), "the model limits by length only"
            self.limit = (MinMaxCurve(clamp_module.get("magnitude")), f(clamp(clamp_module.get("dampen", 1.0), 0, 1)))
        rotation = module(fields, "RotationModule")
        self.rotation = MinMaxCurve(rotation.get("curve")) if rotation.get("enabled") else None
        for name in ("SizeModule", "ColorModule", "UVModule", "ExternalForcesModule", "SizeBySpeedModule",
                     "RotationBySpeedModule", "ColorBySpeedModule", "CollisionModule", "SubModule"):
            assert not module(fields, name).get("enabled"), "the model does not run " + name
        self.supports_procedural = (self.local and self.start_lifetime.state in (0, 1) and self.emission_type != 1
                                    and self.limit is None
                                    and (self.force is None or not self.force["randomize"]))

    @staticmethod
    def _three(fields, name):
        values = module(fields, name)
        if not values.get("enabled"):
            return None
        assert not values.get("inWorldSpace"), "the model keeps module values in simulation space"
        return {"curves": [MinMaxCurve(values.get(axis)) for axis in "xyz"],
                "randomize": values.get("randomizePerFrame", False)}


def curve_rule(curves):
    if all(c.state == 0 for c in curves):
        return 1
    if all(c.optimized for c in curves):
        return 2 if all(c.state in (2, 3) for c in curves) else 3
    raise AssertionError("the model evaluates optimized curves only")


def evaluate_rule(rule, c, tau, r):
    if rule == 1:
        return c.scalar
    if rule == 2:
        return add(mul(r, c.poly_max.evaluate(tau)), mul(sub(1.0, r), c.poly_min.evaluate(tau)))
    return c.poly_max.evaluate(tau)


class Mesh:
    """The shape module's prepared copy of a mesh: vertices and
    area-sorted triangles."""

    def __init__(self, source):
        self.vertices = [tuple(f(v) for v in p) for p in source["vertices"]]
        self.normals = [tuple(f(v) for v in n) for n in source.get("normals", [])] or [ZERO] * len(self.vertices)
        self.colours = [list(c) for c in source.get("colors32", [])] or [[255] * 4] * len(self.vertices)
        indices = source["submeshes"][0]
        self.triangles = []
        self.total_area = 0.0
        for t in range(len(indices) // 3):
            a, b, c = (self.vertices[i] for i in indices[3 * t:3 * t + 3])
            area = mul(0.5, magnitude(cross(vsub(b, a), vsub(c, a))))
            self.total_area = add(self.total_area, area)
            self.triangles.append((area, indices[3 * t:3 * t + 3]))
        areas = [a for a, _ in self.triangles]
        assert len(set(areas)) == len(areas), "equal areas would leave the sort order open"
        self.triangles.sort(key=lambda entry: -entry[0])


def theta(r):
    return mul(TWO_PI, sub(1.0, r))


def sphere_direction(random):
    r1, r2 = random.unit(), random.unit()
    z = sub(1.0, mul(2.0, r1))
    phi = theta(r2)
    q = sqrt(sub(1.0, mul(z, z)))
    return (mul(q, cos(phi)), mul(q, sin(phi)), z)


def disk_point(random):
    r1, r2 = random.unit(), random.unit()
    phi = theta(r1)
    rho = sqrt(abs(sub(1.0, r2)))
    return (mul(rho, cos(phi)), mul(rho, sin(phi)))


def safe_normalized(v):
    length = magnitude(v)
    return vdiv(v, length) if length > MIN_DIRECTION else ZERO


def unit_to_byte(value):
    return int(add(mul(clamp(value, 0.0, 1.0), 255.0), 0.5))


class System:
    def __init__(self, name, fields, position, meshes):
        self.name = name
        self.settings = Settings(fields, meshes)
        self.particles = []
        self.uses_axis = False
        self.uses_rot_speed = False
        self.initial_random = Random(0)
        self.shape_random = Random(0)
        self.position = position
        self.position_at_last_update = position
        self.emitter_velocity = ZERO
        # state
        self.accumulated = 0.0
        self.delay = 0.0
        self.playing = False
        self.need_restart = True
        self.stop_emitting = False
        self.t = 0.0
        self.num_loops = 0
        self.spacing = 0.0
        self.accumulator = 0.0
        self.batches = []
        self.listed = False
        self.invalidate_procedural = False
        self.culled = False

    # ---- lifecycle ----
    def reset_seeds(self, counter):
        s = self.settings
        self.initial_random.seed(s.random_seed if s.random_seed != 0 else counter.next())
        self.shape_random.seed(s.random_seed if s.random_seed != 0 else counter.next())

    def awake(self, counter, fixed_step):
        self.reset_seeds(counter)
        self.invalidate_procedural = False
        if self.settings.play_on_awake:
            self.play(True, counter, fixed_step)
        if self.particles or self.playing:
            self.listed = True

    def play(self, auto_prewarm, counter, fixed_step):
        s = self.settings
        self.stop_emitting = False
        self.playing = True
        if self.need_restart:
            if s.prewarm:
                if auto_prewarm and s.looping:
                    self.simulate(0.0, True, counter, fixed_step)
            else:
                self.delay = s.start_delay
            self.playing = True
            self.t = 0.0
            self.num_loops = 0
            self.invalidate_procedural = False
            self.accumulated = 0.0
            self.spacing = self.accumulator = 0.0
        self.listed = True

    def clear(self):
        self.particles = []
        self.batches = []
        if self.stop_emitting:
            self.playing = False
            self.listed = False

    def simulate(self, t, restart, counter, fixed_step):
        assert restart, "the model simulates with restart only"
        self.reset_seeds(counter)
        self.need_restart = True
        self.stop_emitting = True
        self.clear()
        self.play(False, counter, fixed_step)
        if self.delay > t:
            self.delay = sub(self.delay, t)
            t = 0.0
        else:
            t = sub(t, self.delay)
            self.delay = 0.0
        simulate_time = self.prewarm_start(t, fixed_step)
        if simulate_time is None:
            self.need_restart = self.stop_emitting = True
            self.clear()
        else:
            procedural = self.settings.supports_procedural and not self.invalidate_procedural
            self.step_once(simulate_time, fixed_step, procedural)
        self.playing = False
        self.need_restart = False
        self.listed = False

    def cull(self):
        """The renderer became invisible: the particles go; the system keeps its time."""
        if self.culled or not (self.settings.supports_procedural and not self.invalidate_procedural):
            return
        self.culled = True
        self.particles = []
        self.batches = []
        if self.stop_emitting:
            self.playing = False
        self.listed = False

    def uncull(self, seconds_culled, counter, fixed_step):
        """The renderer became visible again: the closed form catches up with
        the seconds culled (the time manager's clock, in double precision)."""
        if not self.culled:
            return
        self.culled = False
        if self.stop_emitting or not self.playing:
            return
        if not (self.settings.supports_procedural and not self.invalidate_procedural):
            return
        elapsed = add(add(f(seconds_culled), mul(float(self.num_loops), self.settings.length)), self.t)
        self.simulate(elapsed, True, counter, fixed_step)
        self.play(True, counter, fixed_step)

    def prewarm_start(self, t, fixed_step):
        s = self.settings
        longest = s.start_lifetime.find_min_max()[1]
        if not s.looping and add(longest, s.length) < t:
            return None
        simulate_time = longest
        frac = fmod(t, fixed_step)
        start = sub(sub(t, simulate_time), frac)
        simulate_time = add(simulate_time, frac)
        sign = 1.0
        if not s.prewarm:
            start = max(0.0, start)
            simulate_time = min(simulate_time, t)
            absolute = start
        else:
            sign = -1.0 if start < 0.0 else 1.0
            absolute = abs(start)
            while start < 0.0:
                wrapped = add(start, s.length)
                assert wrapped != start
                start = wrapped
        end = add(start, absolute)
        self.t = fmod(start, s.length)
        scratch = [0.0, 0.0]
        i = start
        while add(i, PRE_ROLL_MARGIN) < end:
            self.emission_count(scratch, ZERO, fmod(i, s.length), fmod(add(i, fixed_step), s.length), fixed_step)
            i = add(i, fixed_step)
        self.accumulator = add(scratch[1] if sign > 0.0 else sub(1.0, scratch[1]), PRE_ROLL_MARGIN)
        return simulate_time

    # ---- the frame ----
    def update0(self, dt):
        old = self.position_at_last_update
        self.position_at_last_update = self.position
        if self.playing and dt > MIN_FRAME_DELTA:
            self.emitter_velocity = ZERO if self.settings.local else vdiv(vsub(self.position, old), dt)
        if self.settings.rotation is not None:
            self.uses_rot_speed = True

    def time_step(self, dt, fixed_step):
        if fixed_step is not None:
            return fixed_step
        if dt <= MAX_STEP:
            return dt
        return div(dt, ceil(div(dt, MAX_STEP)))

    def update1(self, dt, fixed_step=None, procedural=False):
        s = self.settings
        dt = mul(dt, max(0.0, s.speed))
        step = self.time_step(dt, fixed_step)
        if not step >= MIN_STEP or not self.playing:
            return
        self.accumulated = add(self.accumulated, dt)
        if s.emission_type == 1 and not self.stop_emitting:
            to_t = add(self.t, self.accumulated)
            to_t = fmod(to_t, s.length) if s.looping else min(to_t, s.length)
            state = [self.spacing, self.accumulator]
            amount, continuous = self.emission_count(state, self.emitter_velocity, self.t, to_t, dt)
            self.spacing, self.accumulator = state
            self.start_particles(to_t, dt, continuous, amount, 0.0)
        self.incremental(step, procedural)
        if procedural:
            self.update_procedural()

    def step_once(self, dt, fixed_step, procedural):
        self.update0(dt)
        self.update1(dt, fixed_step, procedural)

    def incremental(self, step, procedural):
        s = self.settings
        if self.delay > 0.0:
            delay = self.delay
            self.delay = max(0.0, sub(delay, self.accumulated))
            self.accumulated = max(0.0, sub(self.accumulated, delay))
        steps = int(div(self.accumulated, step))
        i = 0
        while self.accumulated >= step:
            prev_t = self.t
            self.t = add(self.t, step)
            if s.looping and self.t > s.length:
                self.t = sub(self.t, s.length)
                self.num_loops += 1
            if not s.looping:
                self.t = min(self.t, s.length)
            if not s.looping and self.t >= s.length:
                self.need_restart = self.stop_emitting = True
            if procedural:
                for batch in self.batches:
                    batch["age"] = add(batch["age"], step)
            else:
                self.update_modules(0, len(self.particles), step)
                self.integrate(step)
            if s.emission_type == 0 and not self.stop_emitting:
                state = [self.spacing, self.accumulator]
                amount, continuous = self.emission_count(state, self.emitter_velocity, prev_t, self.t, step)
                self.spacing, self.accumulator = state
                if procedural:
                    self.record_batch(amount, continuous, step)
                else:
                    self.start_particles(self.t, step, continuous, amount, float(steps - 1 - i))
            self.accumulated = sub(self.accumulated, step)
            i += 1

    # ---- emission ----
    def emission_count(self, state, emitter_velocity, from_t, to_t, dt):
        """(amount, continuous) for [from_t, to_t); state is [spacing, accumulator]."""
        s = self.settings
        if not s.emission_enabled:
            return 0, 0
        if s.emission_type == 1:
            speed = magnitude(emitter_velocity)
            emitted = mul(mul(speed, max(0.0, s.rate.evaluate(div(to_t, s.length), 1.0))), dt)
            return self._accumulate(state, emitted), self._last_continuous
        start, end = max(0.0, from_t), max(0.0, to_t)
        wrapped = start > end
        if wrapped:
            partial = mul(end, max(0.0, s.rate.evaluate(div(end, s.length), 1.0)))
            stop = s.length
        else:
            partial = 0.0
            stop = end
        emitted = add(partial, mul(sub(stop, start), max(0.0, s.rate.evaluate(div(stop, s.length), 1.0))))
        amount = self._accumulate(state, emitted)
        continuous = self._last_continuous
        for time, count in s.bursts:
            if wrapped:
                if (0.0 <= time < end) or (start <= time < add(s.length, 0.0001)):
                    amount += count
            elif start <= time < end:
                amount += count
        return amount, continuous

    def _accumulate(self, state, emitted):
        state[0] = div(1.0, emitted) if emitted >= 0.0001 else 1.0
        acc = add(emitted, state[1])
        n = int(acc)
        state[1] = sub(acc, float(n))
        self._last_continuous = n
        return n

    # ---- births ----
    def start_particles(self, t, dt, continuous, amount, frame_offset):
        if amount == 0:
            return
        from_index = len(self.particles)
        target = min(self.settings.max_particles, from_index + amount)
        if target <= from_index:
            return
        new = [Particle() for _ in range(target - from_index)]
        self.particles.extend(new)
        self.start_modules(from_index, dt, t, continuous, frame_offset)

    def origin(self):
        return ZERO if self.settings.local else self.position

    def initial_start(self, particle, normalized_t):
        s = self.settings
        v = self.initial_random.next()
        byte = (v & 0x7FFFFF) >> 15
        r = mul(float(v & 0x7FFFFF), RANDOM_SCALE)
        particle.color = s.start_color.evaluate(normalized_t, byte)
        particle.size = max(0.0, s.start_size.evaluate(normalized_t, r))
        particle.lifetime = particle.start_lifetime = max(0.0, s.start_lifetime.evaluate(normalized_t, r))
        particle.rotation = s.start_rotation.evaluate(normalized_t, r)
        particle.position = self.origin()
        particle.velocity = (0.0, 0.0, 1.0)
        particle.animated = ZERO
        particle.rot_speed = 0.0
        particle.seed = self.initial_random.next()
        # Without the axis array a particle holds what switching it on fills in.
        particle.axis = (0.0, 0.0, 1.0) if self.uses_axis else (0.0, 1.0, 0.0)
        particle.acc = [0.0, 0.0]
        return r

    def shape_start(self, particle):
        s = self.settings
        random = self.shape_random
        R = s.radius
        a = mul(mul(div(s.angle, 360.0), 2.0), PI)
        cos_a, sin_a = cos(a), sin(a)
        p, d = ZERO, (0.0, 0.0, 1.0)
        tail_random = s.random_direction
        mesh_colour = None
        kind = s.shape_type
        if kind in (0, 2):
            u = sphere_direction(random)
            k = powf(random.unit(), f(0.33333334))
            p = vscale(u, mul(R, k))
            if kind == 2:
                p = (p[0], p[1], abs(p[2]))
            d = p
        elif kind in (1, 3):
            p = vscale(sphere_direction(random), R)
            if kind == 3:
                p = (p[0], p[1], abs(p[2]))
            d = p
        elif kind == 4:
            e = disk_point(random)
            p = (mul(R, e[0]), mul(R, e[1]), 0.0)
            g = disk_point(random) if s.random_direction else e
            d = (mul(sin_a, g[0]), mul(sin_a, g[1]), cos_a)
            tail_random = False
        elif kind == 5:
            r1, r2, r3 = random.unit(), random.unit(), random.unit()
            p = tuple(mul(mul(s.box[i], 0.5), sub(1.0, mul(2.0, r))) for i, r in enumerate((r1, r2, r3)))
            d = (0.0, 0.0, 1.0)
        elif kind == 6:
            mesh = s.mesh
            if mesh is None:
                return
            if s.placement == 0:
                index = random.next() % len(mesh.vertices)
                p, d, mesh_colour = mesh.vertices[index], mesh.normals[index], mesh.colours[index]
            else:
                target = mul(sub(1.0, random.unit()), mesh.total_area)
                chosen, total = 0, 0.0
                for n, (area, _) in enumerate(mesh.triangles):
                    total = add(total, area)
                    if total >= target:
                        chosen = n
                        break
                u, v = random.unit(), random.unit()
                if add(u, v) > 1.0:
                    u, v = sub(1.0, u), sub(1.0, v)
                w = sub(sub(1.0, u), v)
                assert s.placement == 2, "the model places on triangles and vertices"
                ia, ib, ic = mesh.triangles[chosen][1]
                p = vadd(vadd(vscale(mesh.vertices[ia], u), vscale(mesh.vertices[ib], v)), vscale(mesh.vertices[ic], w))
                d = vadd(vadd(vscale(mesh.normals[ia], u), vscale(mesh.normals[ib], v)), vscale(mesh.normals[ic], w))
                mesh_colour = [unit_to_byte(add(add(mul(div(float(mesh.colours[ia][c]), 255.0), u),
                                                    mul(div(float(mesh.colours[ib][c]), 255.0), v)),
                                                mul(div(float(mesh.colours[ic][c]), 255.0), w))) for c in range(4)]
        else:
            raise AssertionError("the model does not place shape %d" % kind)
        if tail_random:
            d = sphere_direction(random)
        d = safe_normalized(d)
        particle.position = vadd(particle.position, p)
        speed = magnitude(particle.velocity)
        particle.velocity = vscale(d, speed)
        if self.uses_axis:
            k = cross((0.0, 0.0, 1.0), d)
            if dot(k, k) <= MIN_AXIS_SQR:
                k = cross((0.0, 0.0, 1.0), p)
                if dot(k, k) <= MIN_AXIS_SQR:
                    k = (0.0, 1.0, 0.0)
            particle.axis = vdiv(k, magnitude(k))
        if mesh_colour is not None:
            particle.color = [(particle.color[c] * (mesh_colour[c] + 1)) >> 8 for c in range(4)]

    def start_modules(self, from_index, dt, t, continuous, frame_offset):
        s = self.settings
        normalized_t = div(t, s.length)
        for q in range(from_index, len(self.particles)):
            particle = self.particles[q]
            self.initial_start(particle, normalized_t)
            if s.shape_enabled:
                self.shape_start(particle)
        inherited = vscale(self.emitter_velocity, s.inherit_velocity)
        for q in range(from_index, len(self.particles)):
            particle = self.particles[q]
            r = value01((particle.seed + START_SPEED) & M32)
            particle.velocity = vscale(particle.velocity, s.start_speed.evaluate(normalized_t, r))
            particle.velocity = vadd(particle.velocity, inherited)
        q = from_index
        while q < len(self.particles):
            k = q - from_index
            offset = clamp(mul(add(float(k), self.accumulator), self.spacing), 0.0, 1.0) if k < continuous else 0.0
            part_dt = mul(offset, dt)
            self.update_modules(q, q + 1, part_dt)
            particle = self.particles[q]
            particle.position = vsub(particle.position,
                                     vscale(vscale(self.emitter_velocity, add(offset, frame_offset)), dt))
            particle.lifetime = sub(particle.lifetime, part_dt)
            if particle.lifetime < 0.0:
                self.kill(q)
                continue
            particle.position = vadd(particle.position, vscale(vadd(particle.velocity, particle.animated), part_dt))
            if self.uses_rot_speed:
                particle.rotation = add(particle.rotation, mul(particle.rot_speed, part_dt))
            q += 1

    def kill(self, index):
        self.particles[index] = self.particles[-1]
        self.particles.pop()

    # ---- the step's modules ----
    def update_modules(self, start, stop, dt):
        s = self.settings
        for particle in self.particles[start:stop]:
            particle.animated = ZERO
            particle.rot_speed = 0.0
        if s.rotation is not None and self.uses_rot_speed:
            for particle in self.particles[start:stop]:
                r = value01((particle.seed + ROTATION) & M32)
                particle.rot_speed = add(particle.rot_speed,
                                         evaluate_rule(1 if s.rotation.state == 0 else 3 if s.rotation.state == 1
                                                       else 2, s.rotation, particle.normalized_age(), r))
        if s.velocity is not None:
            curves = s.velocity["curves"]
            rule = curve_rule(curves)
            for particle in self.particles[start:stop]:
                tau = particle.normalized_age()
                r = three_values((particle.seed + VELOCITY) & M32)
                v = tuple(evaluate_rule(rule, curves[a], tau, r[a]) for a in range(3))
                particle.animated = vadd(particle.animated, v)
        if s.force is not None:
            curves = s.force["curves"]
            rule = curve_rule(curves)
            for particle in self.particles[start:stop]:
                tau = particle.normalized_age()
                r = three_values((particle.seed + FORCE) & M32)
                force = tuple(evaluate_rule(rule, curves[a], tau, r[a]) for a in range(3))
                particle.velocity = vadd(particle.velocity, vscale(force, dt))
        if s.limit is not None:
            curve, dampen = s.limit
            rule = curve_rule([curve])
            for particle in self.particles[start:stop]:
                v = vadd(particle.velocity, particle.animated)
                speed = magnitude(v)
                n = vdiv(v, speed) if speed > MIN_DIRECTION else ZERO
                r = value01((particle.seed + LIMIT) & M32)
                m = evaluate_rule(rule, curve, particle.normalized_age(), r)
                if speed > m:
                    speed = add(mul(speed, sub(1.0, dampen)), mul(m, dampen))
                particle.velocity = vsub(vscale(n, speed), particle.animated)

    def integrate(self, dt):
        q = 0
        while q < len(self.particles):
            particle = self.particles[q]
            particle.lifetime = sub(particle.lifetime, dt)
            if particle.lifetime < 0.0:
                self.kill(q)
                continue
            q += 1
        for particle in self.particles:
            particle.position = vadd(particle.position, vscale(vadd(particle.velocity, particle.animated), dt))
            if self.uses_rot_speed:
                particle.rotation = add(particle.rotation, mul(particle.rot_speed, dt))

    # ---- the closed form ----
    def record_batch(self, amount, continuous, step):
        total = sum(b["count"] for b in self.batches)
        wanted = min(self.settings.max_particles, total + amount)
        if wanted <= total:
            return
        self.batches.append({"t": self.t, "age": 0.0, "accumulator": self.accumulator,
                             "spacing": mul(self.spacing, step), "count": wanted - total,
                             "continuous": continuous})

    def update_procedural(self):
        s = self.settings
        b = 0
        while b < len(self.batches):
            batch = self.batches[b]
            from_index = len(self.particles)
            normalized_t = div(batch["t"], s.length)
            for j in range(batch["count"]):
                v = self.initial_random.next()
                byte = (v & 0x7FFFFF) >> 15
                r = mul(float(v & 0x7FFFFF), RANDOM_SCALE)
                colour = s.start_color.evaluate(normalized_t, byte)
                if j < batch["continuous"]:
                    age = add(batch["age"], mul(add(float(j), batch["accumulator"]), batch["spacing"]))
                else:
                    age = batch["age"]
                size = s.start_size.evaluate(normalized_t, r)
                life = max(0.0, s.start_lifetime.evaluate(normalized_t, r))
                rotation = s.start_rotation.evaluate(normalized_t, r)
                remaining = sub(life, age)
                if remaining < 0.0:
                    continue
                particle = Particle()
                particle.position = self.origin()
                particle.velocity = (0.0, 0.0, 1.0)
                particle.lifetime = remaining
                particle.start_lifetime = life
                particle.size = max(0.0, size)
                particle.rotation = rotation
                particle.color = colour
                particle.seed = self.initial_random.next()
                particle.axis = (0.0, 0.0, 1.0) if self.uses_axis else (0.0, 1.0, 0.0)
                self.particles.append(particle)
            created = self.particles[from_index:]
            if s.shape_enabled:
                for particle in created:
                    self.shape_start(particle)
            if not created:
                self.batches[b] = self.batches[-1]
                self.batches.pop()
                continue
            for j, particle in enumerate(created):
                r = value01((particle.seed + START_SPEED) & M32)
                particle.velocity = vscale(particle.velocity, s.start_speed.evaluate(normalized_t, r))
                if j < batch["continuous"]:
                    age = add(batch["age"], mul(add(float(j), batch["accumulator"]), batch["spacing"]))
                else:
                    age = batch["age"]
                particle.position = vadd(particle.position, vadd(vscale(particle.velocity, age), ZERO))
            b += 1
        assert s.rotation is None and s.velocity is None, "the model's closed form covers force only"
        if s.force is not None:
            curves = s.force["curves"]
            single = [(c.poly_max.integrated(INTEGRATE), c.poly_min.integrated(INTEGRATE)) for c in curves]
            double = [(c.poly_max.integrated(DOUBLE_INTEGRATE), c.poly_min.integrated(DOUBLE_INTEGRATE))
                      for c in curves]
            for particle in self.particles:
                tau = particle.normalized_age()
                life = particle.start_lifetime
                life_sqr = mul(life, life)
                r = three_values((particle.seed + FORCE) & M32)
                gained, moved = [], []
                for a in range(3):
                    high, low = single[a]
                    value = add(mul(r[a], optimized_integral(high, tau)), mul(sub(1.0, r[a]), optimized_integral(low, tau)))
                    gained.append(mul(value, life))
                    high, low = double[a]
                    assert high.time_value >= 1.0 and low.time_value >= 1.0
                    value = add(mul(r[a], optimized_double_integral(high, tau)),
                                mul(sub(1.0, r[a]), optimized_double_integral(low, tau)))
                    moved.append(mul(value, life_sqr))
                particle.velocity = vadd(particle.velocity, tuple(gained))
                particle.position = vadd(particle.position, tuple(moved))
