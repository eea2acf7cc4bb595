"""A single-precision model of the legacy particle components: the four
xorshift generators with their seeds and draw orders, the emitter's frame
emission with its carried remainder, the ellipsoid's placement and start
values, and the animator's ageing, packed colour-key blend, damping, force,
random force, rotation axis and size growth. It reads the legacy scene's
builder sources (make_scenes.py) and steps its emitters by given frame times.

Rotations (the emitter's matrix and direction transforms) are computed in
double and rounded once; everything else rounds each float operation."""

import math

from particle_float import add, cos, div, f, mul, powf, sin, sqrt, sub

TWO_PI = f(6.2831855)
PI = f(3.1415927)
UNIT = f(1.1920930e-07)
THIRD = f(0.33333334)
MAX_PARTICLES = 16250
SEEDS = {"animator": 2, "ellipsoid": 3, "mesh": 4, "emitter": 5}


class Xorshift:
    def __init__(self, seed):
        self.x = seed & 0xFFFFFFFF
        self.y = (self.x * 1812433253 + 1) & 0xFFFFFFFF
        self.z = (self.y * 1812433253 + 1) & 0xFFFFFFFF
        self.w = (self.z * 1812433253 + 1) & 0xFFFFFFFF

    def next(self):
        t = (self.x ^ (self.x << 11)) & 0xFFFFFFFF
        self.x, self.y, self.z = self.y, self.z, self.w
        self.w = (self.w ^ (self.w >> 19) ^ t ^ (t >> 8)) & 0xFFFFFFFF
        return self.w

    def unit(self):
        return mul(float(self.next() & 0x7FFFFF), UNIT)

    def range(self, a, b):
        r = self.unit()
        return add(mul(a, r), mul(b, sub(1.0, r)))


def vadd(a, b):
    return tuple(add(x, y) for x, y in zip(a, b))


def vsub(a, b):
    return tuple(sub(x, y) for x, y in zip(a, b))


def vmul(a, s):
    return tuple(mul(x, s) for x in a)


def vcross(a, b):
    return (sub(mul(a[1], b[2]), mul(a[2], b[1])), sub(mul(a[2], b[0]), mul(a[0], b[2])),
            sub(mul(a[0], b[1]), mul(a[1], b[0])))


def normalized_or_zero(v):
    length = sqrt(add(add(mul(v[0], v[0]), mul(v[1], v[1])), mul(v[2], v[2])))
    return tuple(div(x, length) for x in v) if length > f(0.00001) else (0.0, 0.0, 0.0)


def rotation_matrix(q):
    x, y, z, w = q
    return ((1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)),
            (2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)),
            (2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)))


def rotate(m, v):
    return tuple(f(sum(m[r][c] * v[c] for c in range(3))) for r in range(3))


def pack(rgba):
    return rgba & 0xFFFFFFFF


def blend(a, b, w):
    rb = ((a & 0x00FF00FF) + (((w * (((b & 0x00FF00FF) - (a & 0x00FF00FF)) & 0xFFFFFFFF)) & 0xFFFFFFFF) >> 8)) \
        & 0x00FF00FF
    ga = ((w * ((((b >> 8) & 0x00FF00FF) - ((a & 0xFF00FF00) >> 8)) & 0xFFFFFFFF)) + (a & 0xFF00FF00)) & 0xFF00FF00
    return rb | ga


def key_colour(keys, energy, start):
    """The packed colour of the five keys (last key first) at the energy left."""
    s = min(div(mul(energy, 4.0), start), f(3.99999))
    s = s if s >= 0.0 else 0.0
    j = int(s)
    w = int(add(mul(sub(s, float(j)), 255.0), 0.5))
    return blend(keys[j], keys[j + 1], w)


def animator_keys(fields):
    """An animator's colour keys as key_colour takes them."""
    return [pack(fields["colorAnimation[%d]" % i]["rgba"]) for i in range(5)][::-1]


def limited_energy(value):
    return (value if value < 1e20 else f(1e20)) if value >= 0.0 else 0.0


class Particle:
    __slots__ = ("position", "velocity", "size", "rotation", "angular", "energy", "start", "colour")

    def copy(self):
        other = Particle()
        for name in Particle.__slots__:
            setattr(other, name, getattr(self, name))
        return other


def vector(fields, name):
    return tuple(f(fields[name][k]) for k in "xyz")


class Generators:
    def __init__(self):
        self.reseed()

    def reseed(self):
        self.by_owner = {name: Xorshift(seed) for name, seed in SEEDS.items()}

    def __getitem__(self, name):
        return self.by_owner[name]


class Animator:
    def __init__(self, fields):
        self.world_axis = vector(fields, "worldRotationAxis")
        self.local_axis = vector(fields, "localRotationAxis")
        self.force = vector(fields, "force")
        self.rnd_force = vector(fields, "rndForce")
        self.damping = f(min(max(fields["damping"], 0.0), 1.0))
        self.size_grow = f(fields["sizeGrow"])
        self.animate_colour = fields["Does Animate Color?"]
        # Off, on, or on with particles seen.
        self.autodestruct = 1 if fields.get("autodestruct") else 0
        self.keys = animator_keys(fields)

    def should_autodestruct(self, emitted, emitting):
        return self.autodestruct != 0 and (self.autodestruct == 2 or (emitted and not emitting))

    def animate(self, particles, dt, matrix, random, emitter):
        if not particles:
            if self.should_autodestruct(emitter.emitted, emitter.emitting):
                emitter.destroy_pending = True
            return
        if self.autodestruct == 1:
            self.autodestruct = 2
        force, rnd = vmul(self.force, dt), vmul(self.rnd_force, dt)
        axis = vmul(vadd(self.world_axis, rotate(matrix, self.local_axis)), dt)
        keep, grow = powf(self.damping, dt), powf(add(1.0, self.size_grow), dt)
        count, i = len(particles), 0
        while i < count:
            p = particles[i]
            p.energy = sub(p.energy, dt)
            if not p.energy > 0.0:
                particles[i] = particles[count - 1]
                count -= 1
                continue
            if self.animate_colour:
                p.colour = key_colour(self.keys, p.energy, p.start)
            r = [random.unit() for _ in range(3)]
            v = vadd(vadd(vmul(p.velocity, keep), force),
                     tuple(sub(mul(rnd[k], sub(1.0, r[k])), mul(rnd[k], r[k])) for k in range(3)))
            v = vadd(v, vcross(axis, v))
            p.velocity = v
            p.position = vadd(p.position, vmul(v, dt))
            p.size = mul(p.size, grow)
            p.rotation = add(p.rotation, mul(p.angular, dt))
            i += 1
        del particles[count:]


class EllipsoidEmitter:
    generator = "ellipsoid"

    def __init__(self, fields, position, rotation, animator):
        self.fields = fields
        for name in ("minSize", "maxSize", "minEnergy", "maxEnergy", "minEmission", "maxEmission",
                     "emitterVelocityScale", "angularVelocity", "rndAngularVelocity"):
            setattr(self, name, f(fields[name]))
        self.world_velocity = vector(fields, "worldVelocity")
        self.local_velocity = vector(fields, "localVelocity")
        self.rnd_velocity = vector(fields, "rndVelocity")
        self.tangent = vector(fields, "tangentVelocity")
        self.rnd_rotation = fields["rndRotation"]
        self.one_shot = fields.get("m_OneShot", False)
        self.emitted = self.emitting = True
        self.destroy_pending = self.gone = False
        self.position = position
        self.matrix = rotation_matrix(rotation)
        self.animator = animator
        self.particles = []
        self.remainder = 0.0
        self.current = self.previous = position
        self.first = True

    def step(self, dt, generators):
        if self.gone:
            return
        finished = (self.animator is not None and self.one_shot and not self.particles and
                    self.animator.should_autodestruct(self.emitted, self.emitting))
        if not finished:
            self.emit_for_frame(dt, generators)
        if self.animator is not None:
            self.animator.animate(self.particles, dt, self.matrix, generators["animator"], self)

    def emit_for_frame(self, dt, generators):
        if self.one_shot:
            reserved = int(min(float(MAX_PARTICLES), self.maxEmission) + 0.5)
        else:
            reserved = int(min(float(MAX_PARTICLES), mul(self.maxEmission, self.maxEnergy)) + 0.99999994)
        emission = generators["emitter"].range(self.minEmission, self.maxEmission)
        emission = min(emission, float(reserved))
        if self.one_shot:
            count = int(add(emission, 0.5)) if not self.particles else 0
        else:
            total = add(mul(emission, dt), self.remainder)
            count = int(total)
            self.remainder = sub(total, float(count))
        count = min(count, reserved - len(self.particles))
        self.previous, self.current = self.current, self.position
        if count > 0:
            self.emit(count, dt, generators[self.generator])

    def emit(self, count, dt, random):
        if self.first:
            self.current = self.previous = self.position
            self.first = False
        inverse = div(1.0, dt) if dt > f(0.00001) else 1.0
        velocity = vadd(vadd(rotate(self.matrix, self.local_velocity), self.world_velocity),
                        vmul(vmul(vsub(self.current, self.previous), inverse), self.emitterVelocityScale))
        for _ in range(min(len(self.particles) + count, MAX_PARTICLES) - len(self.particles)):
            self.particles.append(self.init_particle(velocity, dt, random))

    def start_energy(self, p, dt, random):
        energy = limited_energy(random.range(self.minEnergy, self.maxEnergy))
        p.start, p.energy = energy, add(add(energy, dt), f(0.001))

    def common_start(self, p, random, with_tangent=None):
        """Random velocity, rotation and spin, the concrete term, white and a size."""
        h = random.range(-1.0, 1.0)
        theta = random.range(0.0, TWO_PI)
        rho = powf(random.unit(), THIRD)
        s = sqrt(sub(1.0, mul(h, h)))
        rv = self.rnd_velocity
        point = (mul(mul(mul(s, cos(theta)), rho), rv[0]), mul(mul(mul(s, sin(theta)), rho), rv[1]),
                 mul(mul(h, rho), rv[2]))
        p.velocity = vadd(p.velocity, rotate(self.matrix, point))
        p.rotation = random.range(0.0, TWO_PI) if self.rnd_rotation else 0.0
        r = random.unit()
        spin = sub(add(self.angularVelocity, mul(self.rndAngularVelocity, sub(1.0, r))),
                   mul(self.rndAngularVelocity, r))
        p.angular = mul(mul(div(spin, 360.0), 2.0), PI)
        if with_tangent is not None:
            with_tangent(p)
        p.colour = 0xFFFFFFFF
        p.size = random.range(self.minSize, self.maxSize)


class Ellipsoid(EllipsoidEmitter):
    def __init__(self, fields, position, rotation, animator):
        EllipsoidEmitter.__init__(self, fields, position, rotation, animator)
        self.ellipsoid = vector(fields, "m_Ellipsoid")
        self.m_MinEmitterRange = f(fields["m_MinEmitterRange"])

    def init_particle(self, velocity, dt, random):
        p = Particle()
        self.start_energy(p, dt, random)
        t = random.range(0.0, dt)
        u = random.unit()
        h = random.range(-1.0, 1.0)
        theta = random.range(0.0, TWO_PI)
        rho = powf(random.range(self.m_MinEmitterRange, 1.0), THIRD)
        s = sqrt(sub(1.0, mul(h, h)))
        e = self.ellipsoid
        offset = (mul(mul(mul(s, cos(theta)), rho), e[0]), mul(mul(mul(s, sin(theta)), rho), e[1]),
                  mul(mul(h, rho), e[2]))
        p.position = vadd(vadd(vadd(self.previous, vmul(velocity, t)), vmul(vsub(self.current, self.previous), u)),
                          rotate(self.matrix, offset))
        p.velocity = velocity

        def tangent(p):
            around = normalized_or_zero((offset[2], 0.0, -offset[0]))
            across = normalized_or_zero((offset[0], 0.0, -offset[1]))
            outwards = normalized_or_zero(offset)
            for direction, amount in ((around, self.tangent[0]), (across, self.tangent[1]),
                                      (outwards, self.tangent[2])):
                p.velocity = vadd(p.velocity, rotate(self.matrix, vmul(direction, amount)))

        self.common_start(p, random, tangent)
        return p


class SystematicMesh(EllipsoidEmitter):
    """A mesh emitter going through the vertices in order (unscaled transform)."""
    generator = "mesh"

    def __init__(self, fields, position, rotation, animator, vertices, normals):
        EllipsoidEmitter.__init__(self, fields, position, rotation, animator)
        self.vertices = [tuple(f(c) for c in v) for v in vertices]
        self.normals = [tuple(f(c) for c in n) for n in normals]
        self.min_normal, self.max_normal = f(fields["m_MinNormalVelocity"]), f(fields["m_MaxNormalVelocity"])
        self.counter = 0

    def init_particle(self, velocity, dt, random):
        if self.counter >= len(self.vertices):
            self.counter = 0
        vertex = self.counter
        self.counter = (self.counter + 1) % len(self.vertices)
        p = Particle()
        self.start_energy(p, dt, random)
        normal = normalized_or_zero(rotate(self.matrix, self.normals[vertex]))
        t = random.range(0.0, dt)
        position = vadd(self.previous, vmul(velocity, t))
        u = random.unit()
        position = vadd(position, vmul(vsub(self.current, self.previous), u))
        p.position = vadd(position, rotate(self.matrix, self.vertices[vertex]))
        p.velocity = vadd(velocity, vmul(normal, random.range(self.min_normal, self.max_normal)))
        self.common_start(p, random)
        return p


class InterpolatedMesh(SystematicMesh):
    """A mesh emitter starting particles at random points of its triangles,
    from a triangle list or a strip (whose degenerate triangles are skipped
    by drawing again and moving forward to the first proper one)."""

    def __init__(self, fields, position, rotation, animator, vertices, normals, indices, strip):
        SystematicMesh.__init__(self, fields, position, rotation, animator, vertices, normals)
        self.indices = list(indices)
        self.strip = strip

    def degenerate(self, k):
        i0, i1, i2 = self.indices[k - 2:k + 1]
        return i0 == i1 or i1 == i2 or i0 == i2

    def init_particle(self, velocity, dt, random):
        p = Particle()
        self.start_energy(p, dt, random)
        n = len(self.indices)
        if self.strip:
            k = 2 + random.next() % (n - 2)
            if self.degenerate(k):
                while True:
                    k = 2 + random.next() % (n - 2)
                    while k < n and self.degenerate(k):
                        k += 1
                    if k < n:
                        break
            corners = self.indices[k - 2:k + 1]
        else:
            k = random.next() % (n // 3)
            corners = self.indices[3 * k:3 * k + 3]
        a, b = random.unit(), random.unit()
        if add(a, b) > 1.0:
            a, b = sub(1.0, a), sub(1.0, b)
        c = sub(sub(1.0, a), b)

        def weighted(points):
            return tuple(add(add(mul(points[corners[0]][i], a), mul(points[corners[1]][i], b)),
                             mul(points[corners[2]][i], c)) for i in range(3))

        normal = normalized_or_zero(rotate(self.matrix, weighted(self.normals)))
        t = random.range(0.0, dt)
        position = vadd(self.previous, vmul(velocity, t))
        u = random.unit()
        position = vadd(position, vmul(vsub(self.current, self.previous), u))
        p.position = vadd(position, rotate(self.matrix, weighted(self.vertices)))
        p.velocity = vadd(velocity, vmul(normal, random.range(self.min_normal, self.max_normal)))
        self.common_start(p, random)
        return p


def script_record(p):
    """The 15 floats scripts read: angles in degrees, colour bytes / 255."""
    degrees = lambda radians: mul(div(mul(radians, 0.5), PI), 360.0)  # noqa: E731
    colour = [f(((p.colour >> (8 * k)) & 0xFF) / 255.0) for k in range(4)]
    return list(p.position) + list(p.velocity) + [p.size, degrees(p.rotation), degrees(p.angular), p.energy,
                                                   p.start] + colour
