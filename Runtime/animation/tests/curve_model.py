"""The curve model the animation oracles share, written from the curve
rules alone: Hermite segments with the stepped rule for infinite slopes, the
segment search that takes the later of keys sharing a time, clamped
evaluation, the wrap modes, and the quaternion helpers.

A key is (time, [value...], [in slope...], [out slope...])."""
import math
import struct

INF = float("inf")
TOLERANCE = 1e-5


def f32(x):
    """x rounded to a 32-bit float, as the engine holds it."""
    if math.isinf(x) or math.isnan(x):
        return x
    return struct.unpack("<f", struct.pack("<f", x))[0]


def close(a, b, tolerance=TOLERANCE):
    if isinstance(a, str) or isinstance(b, str):
        return a == b
    return abs(a - b) <= tolerance * max(1.0, abs(b))


def slope(value):
    if isinstance(value, str):
        return -INF if value == "-inf" else INF
    return float(value)


def key_from_written(record):
    """A key as the outside reader prints it (values as lists, whatever the width)."""
    return (record["time"], list(record["value"]), list(record["inSlope"]), list(record["outSlope"]))


def stepped(lhs, rhs, c, quaternion):
    if quaternion:
        return any(math.isinf(x) and x > 0 for x in lhs[3] + rhs[2])
    return (math.isinf(lhs[3][c]) and lhs[3][c] > 0) or (math.isinf(rhs[2][c]) and rhs[2][c] > 0)


def segment_value(lhs, rhs, x, c, quaternion, cached):
    """The value at x of one segment's component: the cached cubic, or the
    uncached Hermite the ping-pong path uses."""
    if stepped(lhs, rhs, c, quaternion):
        return lhs[1][c]
    if cached:
        dx = max(rhs[0] - lhs[0], 0.0001)
        dy = rhs[1][c] - lhs[1][c]
        m1, m2 = lhs[3][c], rhs[2][c]
        a = (dx * m1 + dx * m2 - dy - dy) / (dx * dx) / dx
        b = (3 * dy - 2 * dx * m1 - dx * m2) / (dx * dx)
        t = x - lhs[0]
        return lhs[1][c] + t * (m1 + t * (b + t * a))
    dx = rhs[0] - lhs[0]
    if dx == 0:
        u, s1, s2 = 0.0, 0.0, 0.0
    else:
        u = (x - lhs[0]) / dx
        s1, s2 = dx * lhs[3][c], dx * rhs[2][c]
    return (lhs[1][c] * (2 * u ** 3 - 3 * u * u + 1) + s1 * (u ** 3 - 2 * u * u + u) + s2 * (u ** 3 - u * u) +
            rhs[1][c] * (3 * u * u - 2 * u ** 3))


def find_segment(keys, x):
    """(lhs, rhs) of x: the last key at or before x and the next; keys sharing
    a time give the later one."""
    u = 0
    while u < len(keys) and keys[u][0] <= x:
        u += 1
    return max(u - 1, 0), min(u, len(keys) - 1)


def clamped(keys, x, c, quaternion=False):
    if not keys:
        return 0.0
    if x > keys[-1][0]:
        return keys[-1][1][c]
    if x < keys[0][0]:
        return keys[0][1][c]
    l, r = find_segment(keys, x)
    return segment_value(keys[l], keys[r], x, c, quaternion, True)


def wrap_time(keys, x, pre, post):
    begin, end = keys[0][0], keys[-1][0]
    if begin <= x <= end:
        return x
    mode = pre if x < begin else post
    if mode == 2:
        return begin if x < begin else end
    r, length = x - begin, end - begin
    if mode == 1:
        return begin + r - length * math.floor(r / length)
    return begin + length - abs(r - 2 * length * math.floor(r / (2 * length)) - length)


def evaluate(keys, pre, post, x):
    """Evaluate of a float curve with its internal wrap codes (0 ping-pong,
    1 repeat, 2 clamp)."""
    if len(keys) < 2:
        return keys[0][1][0] if keys else 0.0
    begin, end = keys[0][0], keys[-1][0]
    mode = post if x >= end else (pre if x < begin else None)
    if mode is None:
        l, r = find_segment(keys, x)
        return segment_value(keys[l], keys[r], x, 0, False, True)
    if mode == 1:
        xw = begin + ((x - begin) - (end - begin) * math.floor((x - begin) / (end - begin)))
        l, r = find_segment(keys, xw)
        return segment_value(keys[l], keys[r], xw, 0, False, True)
    if mode == 2:
        return keys[-1][1][0] if x >= end else keys[0][1][0]
    xw = wrap_time(keys, x, pre, post)
    l, r = find_segment(keys, xw)
    return segment_value(keys[l], keys[r], xw, 0, False, False)


def euler_to_quaternion(degrees):
    """Rotation about z, then x, then y: qy * qx * qz."""
    def axis(i, angle):
        q = [0.0, 0.0, 0.0, math.cos(angle / 2)]
        q[i] = math.sin(angle / 2)
        return q
    x, y, z = (math.radians(d) for d in degrees)
    return qmul(qmul(axis(1, y), axis(0, x)), axis(2, z))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]


def normalised(q):
    n = math.sqrt(sum(c * c for c in q))
    return [c / n for c in q]
