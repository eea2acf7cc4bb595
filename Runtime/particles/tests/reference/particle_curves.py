"""Random streams, curves and gradients of the particle model, in single
precision (particle_float)."""

from particle_float import add, div, f, from_bits, mul, sub

M32 = 0xFFFFFFFF
RANDOM_SCALE = from_bits(0x34000001)  # the float nearest 1 / 8388607
SEED_MULTIPLIER = 1812433253


class Random:
    """xorshift128, seeded the way every particle stream is."""

    def __init__(self, seed=0):
        self.seed(seed)

    def seed(self, seed):
        self.x = seed & M32
        self.y = (self.x * SEED_MULTIPLIER + 1) & M32
        self.z = (self.y * SEED_MULTIPLIER + 1) & M32
        self.w = (self.z * SEED_MULTIPLIER + 1) & M32

    def next(self):
        t = (self.x ^ (self.x << 11)) & M32
        self.x, self.y, self.z = self.y, self.z, self.w
        self.w = (self.w ^ (self.w >> 19) ^ t ^ (t >> 8)) & M32
        return self.w

    def unit(self):
        return mul(float(self.next() & 0x7FFFFF), RANDOM_SCALE)


def value01(seed):
    return Random(seed).unit()


def three_values(seed):
    generator = Random(seed)
    return generator.unit(), generator.unit(), generator.unit()


class SeedCounter:
    """The process-wide counter of fresh seeds."""

    def __init__(self):
        self.value = 4919

    def next(self):
        self.value += 1
        return self.value


# ---- animation curves (cubic Hermite segments) ----

# The animation curve's shortest segment.
MIN_SEGMENT = f(0.0001)


def segment_coefficients(lhs, rhs):
    """The cubic a x^3 + b x^2 + c x + d of the Hermite segment from lhs to rhs
    (keys as dicts time, value, inSlope, outSlope), x measured from lhs."""
    dx = max(sub(rhs["time"], lhs["time"]), MIN_SEGMENT)
    m1, m2 = f(lhs["outSlope"]), f(rhs["inSlope"])
    dy = sub(rhs["value"], lhs["value"])
    dx2 = mul(dx, dx)
    inv_dx2 = div(1.0, dx2)
    a = div(div(sub(sub(add(mul(dx, m1), mul(dx, m2)), dy), dy), dx2), dx)
    b = mul(sub(sub(sub(add(dy, mul(2.0, dy)), mul(dx, m1)), mul(dx, m1)), mul(dx, m2)), inv_dx2)
    return [a, b, m1, f(lhs["value"])]


def cubic(c, x):
    return add(mul(add(mul(add(mul(c[0], x), c[1]), x), c[2]), x), c[3])


class OptimizedCurve:
    """Two cubic segments split at time_value, already times the scalar."""

    def __init__(self, keys, scale):
        self.ok = True
        self.time_value = 1.0
        self.coeff0 = [0.0, 0.0, 0.0, 0.0]
        self.coeff1 = [0.0, 0.0, 0.0, 0.0]
        if len(keys) > 3 or (keys and (abs(keys[0]["time"]) > 0.0001 or abs(keys[-1]["time"] - 1.0) > 0.0001)):
            self.ok = len(keys) <= 1
            if not self.ok:
                return
        if len(keys) == 1:
            self.coeff0[3] = self.coeff1[3] = f(keys[0]["value"])
        elif len(keys) >= 2:
            self.coeff0 = segment_coefficients(keys[0], keys[1])
            if len(keys) == 3:
                self.coeff1 = segment_coefficients(keys[1], keys[2])
                self.time_value = f(keys[1]["time"])
            else:
                self.coeff1 = list(self.coeff0)
        self.coeff0 = [mul(c, scale) for c in self.coeff0]
        self.coeff1 = [mul(c, scale) for c in self.coeff1]

    def evaluate(self, t):
        if t <= self.time_value:
            return cubic(self.coeff0, t)
        return cubic(self.coeff1, sub(t, self.time_value))

    def integrated(self, scales):
        out = OptimizedCurve([], 1.0)
        out.time_value = self.time_value
        out.coeff0 = [mul(c, s) for c, s in zip(self.coeff0, scales)]
        out.coeff1 = [mul(c, s) for c, s in zip(self.coeff1, scales)]
        return out


INTEGRATE = (f(0.25), f(1.0 / 3.0), 0.5, 1.0)
DOUBLE_INTEGRATE = (f(1.0 / 20.0), f(1.0 / 12.0), f(1.0 / 6.0), 0.5)


def poly_integral(curve, x):
    """x (((a x + b) x + c) x + d) for integrated coefficients."""
    return mul(x, cubic(curve, x))


def optimized_integral(curve, tau):
    """The first segment's antiderivative at min(tau, split) plus the second's beyond it."""
    first = poly_integral(curve.coeff0, min(tau, curve.time_value))
    return add(first, poly_integral(curve.coeff1, max(sub(tau, curve.time_value), 0.0)))


def optimized_double_integral(curve, tau):
    """x^2 (...) per segment; the second segment continues from the first's
    integral and double integral at the split."""
    first_x = min(tau, curve.time_value)
    value = mul(mul(first_x, first_x), cubic(curve.coeff0, first_x))
    rest = max(sub(tau, curve.time_value), 0.0)
    return add(value, mul(mul(rest, rest), cubic(curve.coeff1, rest)))


def default_curve(value):
    return [{"time": 0.0, "value": value, "inSlope": 0.0, "outSlope": 0.0},
            {"time": 1.0, "value": value, "inSlope": 0.0, "outSlope": 0.0}]


class MinMaxCurve:
    def __init__(self, source):
        source = source or {}
        self.state = source.get("minMaxState", 0)
        self.scalar = f(source.get("scalar", 1.0))
        self.max_keys = source.get("maxCurve", {}).get("m_Curve", default_curve(1.0))
        self.min_keys = source.get("minCurve", {}).get("m_Curve", default_curve(0.0))
        self.build()

    def build(self):
        self.poly_max = OptimizedCurve(self.max_keys, self.scalar)
        self.poly_min = OptimizedCurve(self.min_keys if self.state in (2, 3) else self.max_keys, self.scalar)
        self.optimized = self.poly_max.ok and self.poly_min.ok

    def set_scalar(self, value):
        self.scalar = f(value)
        self.build()

    def first_min(self):
        return f(self.min_keys[0]["value"]) if self.min_keys else 0.0

    def first_max(self):
        return f(self.max_keys[0]["value"]) if self.max_keys else 0.0

    def evaluate(self, t, r):
        if self.state == 0:
            return self.scalar
        if self.state == 3:
            return add(mul(mul(sub(1.0, r), self.scalar), self.first_min()),
                       mul(mul(r, self.scalar), self.first_max()))
        assert self.optimized, "the model evaluates optimized curves only"
        return add(mul(sub(1.0, r), self.poly_min.evaluate(t)), mul(r, self.poly_max.evaluate(t)))

    def find_min_max(self):
        """As Evaluate sees the curve: a constant gives itself, two constants their ordered pair."""
        assert self.state in (0, 3), "the model bounds constants only"
        if self.state == 0:
            return self.scalar, self.scalar
        a, b = mul(self.scalar, self.first_min()), mul(self.scalar, self.first_max())
        return min(a, b), max(a, b)


# ---- gradients (integer arithmetic) ----

def unpack_rgba(packed):
    return [packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, (packed >> 24) & 255]


def pack_rgba(c):
    return c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24)


class Gradient:
    def __init__(self, source):
        source = source or {}
        self.keys = [unpack_rgba(source.get("key%d" % i, {}).get("rgba", 0xFFFFFFFF)) for i in range(8)]
        self.ctimes = [source.get("ctime%d" % i, 0) for i in range(8)]
        self.atimes = [source.get("atime%d" % i, 0) for i in range(8)]
        self.num_colour = source.get("m_NumColorKeys", 2)
        self.num_alpha = source.get("m_NumAlphaKeys", 2)
        if "ctime1" not in source and "m_NumColorKeys" not in source:
            self.ctimes[1] = self.atimes[1] = 65535

    @staticmethod
    def blend(a, b, w):
        return (a + ((b - a) * w >> 8)) & 255

    def _weight(self, times, count, t16):
        tc = max(times[0], min(t16, times[count - 1]))
        for i in range(1, count):
            if tc <= times[i]:
                span = times[i] - times[i - 1]
                frac = ((tc - times[i - 1]) * 65536) // (span if span != 0 else 1)
                return i, frac >> 8
        return count - 1, 256

    def evaluate(self, t):
        t = 1.0 if t > 1.0 else max(0.0, t)
        t16 = int(add(mul(t, 65535.0), 0.5))
        out = [255, 255, 255, 255]
        if self.num_colour >= 2:
            i, w = self._weight(self.ctimes, self.num_colour, t16)
            a, b = self.keys[i - 1], self.keys[i]
            out = [self.blend(a[c], b[c], w) for c in range(4)]
        if self.num_alpha >= 2:
            i, w = self._weight(self.atimes, self.num_alpha, t16)
            out[3] = self.blend(self.keys[i - 1][3], self.keys[i][3], w)
        return out


class MinMaxGradient:
    def __init__(self, source):
        source = source or {}
        self.state = source.get("minMaxState", 0)
        self.max_colour = unpack_rgba(source.get("maxColor", {}).get("rgba", 0xFFFFFFFF))
        self.min_colour = unpack_rgba(source.get("minColor", {}).get("rgba", 0xFFFFFFFF))
        self.max_gradient = Gradient(source.get("maxGradient"))
        self.min_gradient = Gradient(source.get("minGradient"))

    def evaluate(self, t, byte):
        if self.state == 0:
            return list(self.max_colour)
        if self.state == 1:
            return self.max_gradient.evaluate(t)
        if self.state == 2:
            a, b = self.min_colour, self.max_colour
        else:
            a, b = self.min_gradient.evaluate(t), self.max_gradient.evaluate(t)
        return [(a[c] + ((b[c] - a[c]) * byte >> 8)) & 255 for c in range(4)]
