#!/usr/bin/env python3
"""Expected results of the script API's value types and Mathf, computed
independently of the engine: every single-precision operation is one IEEE
double operation rounded to float32 through struct, which is exact for
+ - * / and sqrt. Elementary functions (sin, acos, pow, ...) go through the
double-precision library and are rounded once; rows depending on them are
compared with a tolerance instead of bit for bit.

Writes one row per case:  op|compare|inputs|outputs
  compare  "x" (bit for bit) or "c:<scale>" (within 1e-6 of max(|e|, scale))
  inputs   32-bit words in hex (floats as their bit patterns)
  outputs  the same, or "throws:<exception type>"

Usage: math_reference_table.py <output file>
"""

import math
import random
import struct
import sys

INF = math.inf
NAN = math.nan


# ---------------------------------------------------------------------------
# float32 arithmetic

def f(x):
    """x rounded to the nearest float32 (overflow gives infinity)."""
    try:
        return struct.unpack('<f', struct.pack('<f', x))[0]
    except OverflowError:
        return math.copysign(INF, x)


def add(a, b): return f(a + b)
def sub(a, b): return f(a - b)
def mul(a, b): return f(a * b)


def div(a, b):
    if b == 0.0:
        if a == 0.0 or a != a:
            return NAN
        negative = (math.copysign(1.0, a) < 0) != (math.copysign(1.0, b) < 0)
        return -INF if negative else INF
    return f(a / b)


def sqrt(a):
    if a != a or a < 0:
        return NAN
    return f(math.sqrt(a))


def libm(function, *args):
    """A double-precision library function of float arguments, rounded once."""
    try:
        return f(function(*args))
    except (ValueError, OverflowError):
        return NAN


def fbits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


def signed_bits(x):
    return struct.unpack('<i', struct.pack('<f', x))[0]


def to_i32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def float_equals(a, b):
    """The value types' Equals rule per component."""
    return (a == b) or (a != a and b != b)


# ---------------------------------------------------------------------------
# Mathf, as scripts compute it

def clamp01(v):
    if v < 0: return 0.0
    if v > 1: return 1.0
    return v


def clamp(v, lo, hi):
    if v < lo: return lo
    if v > hi: return hi
    return v


def fmin(a, b): return a if a < b else b
def fmax(a, b): return a if a > b else b
def fabs(v): return -v if v < 0 else v
def sign(v): return 1.0 if v >= 0 else -1.0


def min_list(values):
    result = values[0]
    for v in values[1:]:
        if v < result:
            result = v
    return result


def max_list(values):
    result = values[0]
    for v in values[1:]:
        if v > result:
            result = v
    return result


def floor(v):
    if v != v or v in (INF, -INF): return v
    return f(float(math.floor(v))) if v != 0 else v


def ceil(v):
    fl = floor(v)
    if fl != v:
        return f(fl + 1.0)
    return fl


def round_half_even(v):
    if v != v or v in (INF, -INF): return v
    r = float(round(v))  # Python's round is half to even
    return math.copysign(r, v) if r == 0 else r


def saturate_int(d):
    if d != d: return 0
    if d >= 2147483647.0: return 2147483647
    if d <= -2147483648.0: return -2147483648
    return int(d)


def repeat(t, length):
    return sub(t, mul(floor(div(t, length)), length))


def delta_angle(current, target):
    d = repeat(sub(target, current), 360.0)
    if d > 180.0:
        d = sub(d, 360.0)
    return d


def approximately(a, b):
    return fabs(sub(b, a)) < fmax(mul(f(1e-6), fmax(fabs(a), fabs(b))), f(9.403955e-38))


def inverse_lerp(lo, hi, v):
    if lo < hi:
        if v < lo: return 0.0
        if v > hi: return 1.0
        return div(sub(v, lo), sub(hi, lo))
    if lo > hi:
        if v < hi: return 1.0
        if v > lo: return 0.0
        return sub(1.0, div(sub(v, hi), sub(lo, hi)))
    return 0.0


def lerp(a, b, t):
    return add(a, mul(sub(b, a), clamp01(t)))


def move_towards(current, target, max_delta):
    if max_delta >= fabs(sub(target, current)):
        return target
    return add(current, mul(sign(sub(target, current)), max_delta))


SMOOTH_MIN = f(0.0001)
K048 = f(0.48)
K0235 = f(0.235)


def damping(smooth_time, dt):
    smooth_time = fmax(SMOOTH_MIN, smooth_time)
    omega = div(2.0, smooth_time)
    x = mul(omega, dt)
    e = div(1.0, add(add(add(1.0, x), mul(mul(K048, x), x)), mul(mul(mul(K0235, x), x), x)))
    return smooth_time, omega, e


def smooth_damp(current, target, velocity, smooth_time, max_speed, dt):
    smooth_time, omega, e = damping(smooth_time, dt)
    change = sub(current, target)
    original_to = target
    max_change = mul(max_speed, smooth_time)
    change = clamp(change, -max_change, max_change)
    target = sub(current, change)
    temp = mul(add(velocity, mul(omega, change)), dt)
    velocity = mul(sub(velocity, mul(omega, temp)), e)
    output = add(target, mul(add(change, temp), e))
    if (sub(original_to, current) > 0) == (output > original_to):
        output = original_to
        velocity = div(sub(output, original_to), dt)
    return output, velocity


def line_intersection(p1, p2, p3, p4, segment):
    bx, by = sub(p2[0], p1[0]), sub(p2[1], p1[1])
    dx, dy = sub(p4[0], p3[0]), sub(p4[1], p3[1])
    denom = sub(mul(bx, dy), mul(by, dx))
    if denom == 0:
        return None
    cx, cy = sub(p3[0], p1[0]), sub(p3[1], p1[1])
    t = div(sub(mul(cx, dy), mul(cy, dx)), denom)
    if segment:
        if t < 0 or t > 1: return None
        u = div(sub(mul(cx, by), mul(cy, bx)), denom)
        if u < 0 or u > 1: return None
    return (add(p1[0], mul(t, bx)), add(p1[1], mul(t, by)))


def next_power_of_two(v):
    v = (v - 1) & 0xFFFFFFFF
    for shift in (16, 8, 4, 2, 1):
        v |= v >> shift
    return to_i32(v + 1)


def closest_power_of_two(v):
    u = v & 0xFFFFFFFF
    n = next_power_of_two(v) & 0xFFFFFFFF
    h = n >> 1
    return to_i32(h if ((u - h) & 0xFFFFFFFF) < ((n - u) & 0xFFFFFFFF) else n)


def gamma_to_linear(v):
    if v <= f(0.04045): return div(v, f(12.92))
    if v < 1: return libm(math.pow, div(add(v, f(0.055)), f(1.055)), f(2.4))
    return libm(math.pow, v, f(2.4))


def linear_to_gamma(v):
    if v <= 0: return 0.0
    if v <= f(0.0031308): return mul(v, f(12.92))
    p = libm(math.pow, v, f(0.41666))
    if v > 1: return p
    return sub(mul(p, f(1.055)), f(0.055))


PERMUTATION = [
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37,
    240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177,
    33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146,
    158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25,
    63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100,
    109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206,
    59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153,
    101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246,
    97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192,
    214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, 222, 114,
    67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180]
assert sorted(PERMUTATION) == list(range(256))
P = PERMUTATION * 2


def perlin(x, y):
    def split(v):
        v = fabs(v)
        if v < 2147483648.0:
            whole = int(v)
            return whole & 255, sub(v, float(whole))
        return 0, sub(v, v)  # whole multiples of 256 from 2^31 on

    def fade(t):
        return mul(mul(mul(t, t), t), add(mul(t, sub(mul(t, 6.0), 15.0)), 10.0))

    def grad(h, gx, gy):
        h &= 15
        a = gx if h < 8 else gy
        b = gy if h < 4 else (gx if h in (12, 14) else 0.0)
        return add(-a if h & 1 else a, -b if h & 2 else b)

    def mix(t, a, b):
        return add(a, mul(t, sub(b, a)))

    xi, xf = split(x)
    yi, yf = split(y)
    u, v = fade(fmin(1.0, xf)), fade(fmin(1.0, yf))
    a = P[xi] + yi
    aa, ab = P[a], P[a + 1]
    b = P[xi + 1] + yi
    ba, bb = P[b], P[b + 1]
    noise = mix(v, mix(u, grad(P[aa], xf, yf), grad(P[ba], sub(xf, 1.0), yf)),
                mix(u, grad(P[ab], xf, sub(yf, 1.0)), grad(P[bb], sub(xf, 1.0), sub(yf, 1.0))))
    return div(add(noise, f(0.69)), f(1.483))


# ---------------------------------------------------------------------------
# Vectors as tuples, each component operation rounded

def vadd(a, b): return tuple(add(x, y) for x, y in zip(a, b))
def vsub(a, b): return tuple(sub(x, y) for x, y in zip(a, b))
def vmul(a, d): return tuple(mul(x, d) for x in a)
def vdiv(a, d): return tuple(div(x, d) for x in a)
def vneg(a): return tuple(-x for x in a)


def dot(a, b):
    total = mul(a[0], b[0])
    for x, y in zip(a[1:], b[1:]):
        total = add(total, mul(x, y))
    return total


def magnitude(a): return sqrt(dot(a, a))


def cross(a, b):
    return (sub(mul(a[1], b[2]), mul(a[2], b[1])),
            sub(mul(a[2], b[0]), mul(a[0], b[2])),
            sub(mul(a[0], b[1]), mul(a[1], b[0])))


EPS = f(1e-5)
EQ_THRESHOLD = f(9.99999944e-11)
DEG = f(57.29578)
RAD = f(0.017453292)


def normalize(a):
    m = magnitude(a)
    return vdiv(a, m) if m > EPS else tuple(0.0 for _ in a)


def clamp_magnitude(v, max_length):
    if dot(v, v) > mul(max_length, max_length):
        return vmul(normalize(v), max_length)
    return v


def v_move_towards(current, target, max_delta):
    a = vsub(target, current)
    d = magnitude(a)
    if d <= max_delta or d == 0:
        return target
    return vadd(current, vmul(vdiv(a, d), max_delta))


def v_angle(a, b):
    return mul(libm(math.acos, clamp(dot(normalize(a), normalize(b)), -1.0, 1.0)), DEG)


def v3_smooth_damp(current, target, velocity, smooth_time, max_speed, dt):
    smooth_time, omega, e = damping(smooth_time, dt)
    change = vsub(current, target)
    original_to = target
    change = clamp_magnitude(change, mul(max_speed, smooth_time))
    target = vsub(current, change)
    temp = vmul(vadd(velocity, vmul(change, omega)), dt)
    velocity = vmul(vsub(velocity, vmul(temp, omega)), e)
    output = vadd(target, vmul(vadd(change, temp), e))
    if dot(vsub(original_to, current), vsub(output, original_to)) > 0:
        output = original_to
        velocity = vdiv(vsub(output, original_to), dt)
    return output, velocity


def project(v, n):
    s = dot(n, n)
    if s < f(1.17549435e-38):
        return (0.0, 0.0, 0.0)
    return vdiv(vmul(n, dot(v, n)), s)


def vec_equal(a, b):
    return dot(vsub(a, b), vsub(a, b)) < EQ_THRESHOLD


def vec_not_equal(a, b):
    return dot(vsub(a, b), vsub(a, b)) >= EQ_THRESHOLD


def hash_shifts(values, shifts):
    h = 0
    for value, shift in zip(values, shifts):
        bits = signed_bits(value) if isinstance(value, float) else value
        h ^= (bits << shift) if shift > 0 else (bits >> -shift)
    return to_i32(h)


def hash3(v): return hash_shifts(v, (0, 2, -2))
def hash4(v): return hash_shifts(v, (0, 2, -2, -1))


# ---------------------------------------------------------------------------
# The engine's single-precision routines behind the internal calls

def ortho_normal_vector(n):
    if fabs(n[2]) > f(0.70710677):
        k = div(1.0, sqrt(add(mul(n[1], n[1]), mul(n[2], n[2]))))
        return (0.0, -mul(n[2], k), mul(n[1], k))
    k = div(1.0, sqrt(add(mul(n[0], n[0]), mul(n[1], n[1]))))
    return (-mul(n[1], k), mul(n[0], k), 0.0)


def axis_angle_matrix(axis, angle):
    """Rows of the right-handed rotation matrix."""
    x, y, z = axis
    c, s = libm(math.cos, angle), libm(math.sin, angle)
    t = sub(1.0, c)
    return ((add(c, mul(mul(t, x), x)), sub(mul(mul(t, x), y), mul(z, s)), add(mul(mul(t, x), z), mul(y, s))),
            (add(mul(mul(t, x), y), mul(z, s)), add(c, mul(mul(t, y), y)), sub(mul(mul(t, y), z), mul(x, s))),
            (sub(mul(mul(t, x), z), mul(y, s)), add(mul(mul(t, y), z), mul(x, s)), add(c, mul(mul(t, z), z))))


def mat3_apply(rows, v):
    return tuple(dot(row, v) for row in rows)


def engine_move_towards(current, target, max_delta):
    d = vsub(target, current)
    if dot(d, d) <= mul(max_delta, max_delta):
        return target
    length = magnitude(d)
    if length <= EPS:
        return current
    return vadd(current, vmul(vdiv(d, length), max_delta))


def engine_v3_slerp(a, b, t):
    t = 0.0 if t < 0 else fmin(1.0, t)
    la, lb = magnitude(a), magnitude(b)
    blend = vadd(vmul(a, sub(1.0, t)), vmul(b, t))
    if la < EPS or lb < EPS:
        return blend
    c = div(dot(a, b), mul(la, lb))
    if c > f(0.99999):
        return blend
    length = add(mul(sub(1.0, t), la), mul(t, lb))
    direction = vdiv(a, la)
    if c < f(-0.99999):
        rows = axis_angle_matrix(ortho_normal_vector(direction), mul(t, f(math.pi)))
    else:
        axis = cross(a, b)
        rows = axis_angle_matrix(vdiv(axis, magnitude(axis)), mul(libm(math.acos, c), t))
    return vmul(mat3_apply(rows, direction), length)


def engine_rotate_towards(current, target, max_radians, max_magnitude):
    lc, lt = magnitude(current), magnitude(target)
    if lc <= EPS or lt <= EPS:
        return engine_move_towards(current, target, max_magnitude)
    dc, dt = vdiv(current, lc), vdiv(target, lt)
    d = dot(dc, dt)
    if d > f(0.99999):
        return engine_move_towards(current, target, max_magnitude)
    if d < f(-0.99999):
        rows = axis_angle_matrix(ortho_normal_vector(dc), max_radians)
    else:
        axis = cross(dc, dt)
        rows = axis_angle_matrix(vdiv(axis, magnitude(axis)), fmin(libm(math.acos, d), max_radians))
    delta = sub(lt, lc)
    if delta > 0:
        length = add(lc, fmin(delta, max_magnitude))
    else:
        length = sub(lc, fmin(-delta, max_magnitude))
    return vmul(mat3_apply(rows, dc), length)


def normalize_or(v, fallback):
    m = magnitude(v)
    return vdiv(v, m) if m > EPS else fallback


def ortho_normalize2(n, t):
    n = normalize_or(n, (1.0, 0.0, 0.0))
    t = vsub(t, vmul(n, dot(n, t)))
    m = magnitude(t)
    t = ortho_normal_vector(n) if m < EPS else vdiv(t, m)
    return n, t


def ortho_normalize3(n, t, b):
    n = normalize_or(n, (1.0, 0.0, 0.0))
    t = vsub(t, vmul(n, dot(n, t)))
    m = magnitude(t)
    t = vdiv(t, m) if m > EPS else ortho_normal_vector(n)
    b = vsub(b, vadd(vmul(n, dot(n, b)), vmul(t, dot(t, b))))
    m = magnitude(b)
    b = vdiv(b, m) if m > EPS else cross(n, t)
    return n, t, b


IDENTITY_Q = (0.0, 0.0, 0.0, 1.0)


def q_mul(l, r):
    lx, ly, lz, lw = l
    rx, ry, rz, rw = r
    return (sub(add(add(mul(lw, rx), mul(lx, rw)), mul(ly, rz)), mul(lz, ry)),
            sub(add(add(mul(lw, ry), mul(ly, rw)), mul(lz, rx)), mul(lx, rz)),
            sub(add(add(mul(lw, rz), mul(lz, rw)), mul(lx, ry)), mul(ly, rx)),
            sub(sub(sub(mul(lw, rw), mul(lx, rx)), mul(ly, ry)), mul(lz, rz)))


def q_products(q):
    x, y, z, w = q
    x2, y2, z2 = mul(x, 2.0), mul(y, 2.0), mul(z, 2.0)
    return (mul(x, x2), mul(y, y2), mul(z, z2), mul(x, y2), mul(x, z2), mul(y, z2),
            mul(w, x2), mul(w, y2), mul(w, z2))


def q_matrix(q):
    """Rows of the rotation matrix."""
    xx, yy, zz, xy, xz, yz, wx, wy, wz = q_products(q)
    return ((sub(1.0, add(yy, zz)), sub(xy, wz), add(xz, wy)),
            (add(xy, wz), sub(1.0, add(xx, zz)), sub(yz, wx)),
            (sub(xz, wy), add(yz, wx), sub(1.0, add(xx, yy))))


def q_rotate(q, p):
    rows = q_matrix(q)
    return tuple(add(add(mul(r[0], p[0]), mul(r[1], p[1])), mul(r[2], p[2])) for r in rows)


def q_angle(a, b):
    return mul(mul(libm(math.acos, fmin(fabs(dot(a, b)), 1.0)), 2.0), DEG)


def q_normalize_or_identity(q):
    n = magnitude(q)
    return IDENTITY_Q if n < EPS else vdiv(q, n)


def q_from_half_angle(axis, half):
    length = magnitude(axis)
    if not length > f(1e-6):
        return IDENTITY_Q
    s = div(libm(math.sin, half), length)
    return (mul(axis[0], s), mul(axis[1], s), mul(axis[2], s), libm(math.cos, half))


def q_angle_axis(degrees, axis):
    return q_from_half_angle(axis, mul(mul(mul(div(degrees, 360.0), 2.0), f(math.pi)), 0.5))


def matrix_to_quaternion(m):
    """m as rows m[r][c]."""
    trace = add(m[2][2], add(m[0][0], m[1][1]))
    q = [0.0, 0.0, 0.0, 0.0]
    if trace > 0:
        s = sqrt(add(trace, 1.0))
        q[3] = mul(s, 0.5)
        s = div(0.5, s)
        q[0] = mul(sub(m[2][1], m[1][2]), s)
        q[1] = mul(sub(m[0][2], m[2][0]), s)
        q[2] = mul(sub(m[1][0], m[0][1]), s)
    else:
        i = 1 if m[0][0] < m[1][1] else 0
        if m[2][2] > m[i][i]:
            i = 2
        j, k = (i + 1) % 3, (i + 2) % 3
        s = sqrt(add(sub(sub(m[i][i], m[j][j]), m[k][k]), 1.0))
        q[i] = mul(s, 0.5)
        s = div(0.5, s)
        q[3] = mul(sub(m[k][j], m[j][k]), s)
        q[j] = mul(add(m[j][i], m[i][j]), s)
        q[k] = mul(add(m[k][i], m[i][k]), s)
    return vdiv(tuple(q), magnitude(tuple(q)))


def from_to_matrix(u, v):
    e = dot(u, v)
    if e > 0.999999:
        return ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))
    if e < -0.999999:
        left = (0.0, u[2], -u[1])
        if dot(left, left) < 1e-6:
            left = (-u[2], 0.0, u[0])
        left = vmul(left, div(1.0, magnitude(left)))
        up = cross(left, u)
        return tuple(tuple(sub(add(-mul(u[r], u[c]), mul(up[r], up[c])), mul(left[r], left[c])) for c in range(3))
                     for r in range(3))
    c = cross(u, v)
    h = div(sub(1.0, e), dot(c, c))
    cx, cy, cz = c
    return ((add(e, mul(mul(h, cx), cx)), sub(mul(mul(h, cx), cy), cz), add(mul(mul(h, cx), cz), cy)),
            (add(mul(mul(h, cx), cy), cz), add(e, mul(mul(h, cy), cy)), sub(mul(mul(h, cy), cz), cx)),
            (sub(mul(mul(h, cx), cz), cy), add(mul(mul(h, cy), cz), cx), add(e, mul(mul(h, cz), cz))))


def q_from_to(a, b):
    la, lb = magnitude(a), magnitude(b)
    if la < EPS or lb < EPS:
        return IDENTITY_Q
    return matrix_to_quaternion(from_to_matrix(vdiv(a, la), vdiv(b, lb)))


def q_look_rotation(forward, up):
    """The rotation, and whether the zero-view message is logged."""
    length = magnitude(forward)
    if length >= EPS:
        z = vdiv(forward, length)
        x = cross(up, z)
        xl = magnitude(x)
        if xl >= EPS:
            x = vdiv(x, xl)
            y = cross(z, x)
            if fabs(sub(dot(y, y), 1.0)) < f(1e-6):
                columns = (x, y, z)
                return matrix_to_quaternion(tuple(tuple(columns[c][r] for c in range(3)) for r in range(3))), False
    if length > EPS:
        return q_from_to((0.0, 0.0, 1.0), forward), False
    return IDENTITY_Q, True


def q_slerp(a, b, t, clamped):
    if clamped:
        t = 0.0 if t < 0 else fmin(1.0, t)
    c = dot(a, b)
    if c < 0:
        c, b = -c, vneg(b)
    if c < f(0.95):
        angle = libm(math.acos, c)
        sa = libm(math.sin, mul(sub(1.0, t), angle))
        sb = libm(math.sin, mul(t, angle))
        return vmul(vadd(vmul(a, sa), vmul(b, sb)), div(1.0, libm(math.sin, angle)))
    r = vadd(a, vmul(vsub(b, a), t))
    return vdiv(r, magnitude(r))


def q_lerp(a, b, t):
    t = 0.0 if t < 0 else fmin(1.0, t)
    if dot(a, b) < 0:
        b = vneg(b)
    r = vadd(a, vmul(vsub(b, a), t))
    return vdiv(r, magnitude(r))


def q_from_euler_rad(e):
    hx, hy, hz = mul(e[0], 0.5), mul(e[1], 0.5), mul(e[2], 0.5)
    qx = (libm(math.sin, hx), 0.0, 0.0, libm(math.cos, hx))
    qy = (0.0, libm(math.sin, hy), 0.0, libm(math.cos, hy))
    qz = (0.0, 0.0, libm(math.sin, hz), libm(math.cos, hz))
    return q_mul(q_mul(qy, qx), qz)


def wrap_angle(a):
    if a < f(-0.0001): return add(a, f(2 * math.pi))
    if a > f(6.2830853): return sub(a, f(2 * math.pi))
    return a


def q_to_euler_rad(q):
    m = q_matrix(q_normalize_or_identity(q))
    m12 = m[1][2]
    if f(-0.999) < m12 < f(0.999):
        return (wrap_angle(libm(math.asin, -m12)), wrap_angle(libm(math.atan2, m[0][2], m[2][2])),
                wrap_angle(libm(math.atan2, m[1][0], m[1][1])))
    if m12 <= f(-0.999):
        return (f(math.pi / 2), wrap_angle(libm(math.atan2, m[0][1], m[0][0])), 0.0)
    return (f(4.712389), wrap_angle(libm(math.atan2, -m[0][1], m[0][0])), 0.0)


def q_to_axis_angle(q):
    q = q_normalize_or_identity(q)
    angle = mul(2.0, libm(math.acos, q[3]))
    if fabs(angle) < f(1e-6):
        return (1.0, 0.0, 0.0), angle
    return vmul(q[:3], div(1.0, sqrt(sub(1.0, mul(q[3], q[3]))))), angle


# Matrices: 16 floats in column-major order, element (r, c) at r + 4c.

def m_get(m, r, c): return m[r + 4 * c]


def m_from_rows(rows):
    return tuple(rows[i % 4][i // 4] for i in range(16))


def m_mul(a, b):
    rows = [[dot([m_get(a, r, k) for k in range(4)], [m_get(b, k, c) for k in range(4)]) for c in range(4)]
            for r in range(4)]
    return m_from_rows(rows)


def m_row_dot(m, r, v):
    return dot([m_get(m, r, k) for k in range(len(v))], v)


def m_multiply_point(m, v):
    x, y, z, w = (add(m_row_dot(m, r, v), m_get(m, r, 3)) for r in range(4))
    k = div(1.0, w)
    return (mul(x, k), mul(y, k), mul(z, k))


ZERO_M = tuple([0.0] * 16)


def m_invert(m):
    """Gauss-Jordan with partial pivoting on rows [M | I]; None when singular."""
    rows = [[m_get(m, r, c) for c in range(4)] + [1.0 if r == c else 0.0 for c in range(4)] for r in range(4)]

    def bubble(column, first):
        for lower in range(3, first, -1):
            if fabs(rows[lower][column]) > fabs(rows[lower - 1][column]):
                rows[lower], rows[lower - 1] = rows[lower - 1], rows[lower]

    def eliminate(pivot_row, column):
        pivot = rows[pivot_row]
        for r in range(pivot_row + 1, 4):
            factor = div(rows[r][column], pivot[column])
            for c in range(column + 1, 4):
                rows[r][c] = sub(rows[r][c], mul(factor, pivot[c]))
            for c in range(4, 8):
                if pivot[c] != 0:
                    rows[r][c] = sub(rows[r][c], mul(factor, pivot[c]))

    for column in range(3):
        bubble(column, column)
        if rows[column][column] == 0:
            return None
        eliminate(column, column)
    if rows[3][3] == 0:
        return None
    for r in range(3, -1, -1):
        inverse_pivot = div(1.0, rows[r][r])
        rows[r][4:] = [mul(v, inverse_pivot) for v in rows[r][4:]]
        for above in range(r - 1, -1, -1):
            factor = rows[above][r]
            rows[above][4:] = [sub(a, mul(factor, b)) for a, b in zip(rows[above][4:], rows[r][4:])]
    return m_from_rows([row[4:] for row in rows])


def m_trs(pos, q, s):
    rows = q_matrix(q)
    out = [[mul(rows[r][c], s[c]) for c in range(3)] + [pos[r]] for r in range(3)]
    out.append([0.0, 0.0, 0.0, 1.0])
    return m_from_rows(out)


def m_ortho(left, right, bottom, top, near, far):
    m = [[0.0] * 4 for _ in range(4)]
    m[0][0] = div(2.0, sub(right, left))
    m[0][3] = div(-add(left, right), sub(right, left))
    m[1][1] = div(2.0, sub(top, bottom))
    m[1][3] = div(-add(bottom, top), sub(top, bottom))
    m[2][2] = div(-2.0, sub(far, near))
    m[2][3] = div(-add(near, far), sub(far, near))
    m[3][3] = 1.0
    return m_from_rows(m)


def m_perspective(fov, aspect, near, far):
    half = mul(mul(div(mul(fov, 0.5), 360.0), 2.0), f(math.pi))
    cot = div(libm(math.cos, half), libm(math.sin, half))
    m = [[0.0] * 4 for _ in range(4)]
    m[0][0] = div(cot, aspect)
    m[1][1] = cot
    m[2][2] = div(add(near, far), sub(near, far))
    m[2][3] = div(mul(add(near, near), far), sub(near, far))
    m[3][2] = -1.0
    return m_from_rows(m)


def m_is_identity(m):
    return all(fabs(sub(m_get(m, r, c), 1.0 if r == c else 0.0)) < EPS for r in range(4) for c in range(4))


def m_column(m, c): return tuple(m[4 * c: 4 * c + 4])


# Bounds as (center, extents); rays as (origin, unit direction).

def b_contains(center, extents, p):
    return all(not (p[i] < sub(center[i], extents[i]) or p[i] > add(center[i], extents[i])) for i in range(3))


def b_sqr_distance(center, extents, p):
    total = 0.0
    for i in range(3):
        d = sub(p[i], center[i])
        if d < -extents[i]:
            total = add(total, mul(add(d, extents[i]), add(d, extents[i])))
        elif d > extents[i]:
            total = add(total, mul(sub(d, extents[i]), sub(d, extents[i])))
    return total


def b_intersect_ray(center, extents, origin, direction):
    tmin, tmax = -INF, INF
    for i in range(3):
        inverse = div(1.0, direction[i])
        diff = sub(center[i], origin[i])
        t1 = mul(inverse, sub(diff, extents[i]))
        t2 = mul(inverse, add(diff, extents[i]))
        if t2 < t1:
            if t1 < tmax: tmax = t1
            if t2 > tmin: tmin = t2
        else:
            if t2 < tmax: tmax = t2
            if t1 > tmin: tmin = t1
        if tmin > tmax or tmax < 0:
            return None
    return tmin


def b_set_min_max(lo, hi):
    extents = vmul(vsub(hi, lo), 0.5)
    return vadd(lo, extents), extents


def b_encapsulate(center, extents, p):
    lo, hi = vsub(center, extents), vadd(center, extents)
    return b_set_min_max(tuple(fmin(a, b) for a, b in zip(lo, p)), tuple(fmax(a, b) for a, b in zip(hi, p)))


def b_intersects(c1, e1, c2, e2):
    lo1, hi1, lo2, hi2 = vsub(c1, e1), vadd(c1, e1), vsub(c2, e2), vadd(c2, e2)
    return all(lo1[i] <= hi2[i] and hi1[i] >= lo2[i] for i in range(3))


# Rectangles as (x, y, width, height).

def r_xmax(r): return add(r[2], r[0])
def r_ymax(r): return add(r[3], r[1])


def r_set_xmin(r, v): return (v, r[1], sub(r_xmax(r), v), r[3])
def r_set_ymin(r, v): return (r[0], v, r[2], sub(r_ymax(r), v))
def r_set_xmax(r, v): return (r[0], r[1], sub(v, r[0]), r[3])
def r_set_ymax(r, v): return (r[0], r[1], r[2], sub(v, r[1]))


def r_contains(r, p):
    return r[0] <= p[0] < r_xmax(r) and r[1] <= p[1] < r_ymax(r)


def r_contains_inverse(r, p):
    def axis(start, size, end, v):
        return (size < 0 and v <= start and v > end) or (size >= 0 and v >= start and v < end)
    return axis(r[0], r[2], r_xmax(r), p[0]) and axis(r[1], r[3], r_ymax(r), p[1])


def r_order(r):
    if r[0] > r_xmax(r):
        old = r[0]
        r = r_set_xmin(r, r_xmax(r))
        r = r_set_xmax(r, old)
    if r[1] > r_ymax(r):
        old = r[1]
        r = r_set_ymin(r, r_ymax(r))
        r = r_set_ymax(r, old)
    return r


def r_overlaps(a, b):
    return r_xmax(b) > a[0] and b[0] < r_xmax(a) and r_ymax(b) > a[1] and b[1] < r_ymax(a)


# ---------------------------------------------------------------------------
# Self-checks against the documented results, so the model itself is sound

def check_model():
    assert normalize((0.0, 0.0, 0.0)) == (0.0, 0.0, 0.0)
    assert normalize((EPS, 0.0, 0.0)) == (0.0, 0.0, 0.0)
    assert v_angle((0.0, 0.0, 0.0), (1.0, 0.0, 0.0)) == f(90.0)
    assert v_angle((1.0, 0.0, 0.0), (-1.0, 0.0, 0.0)) == f(180.0)
    assert clamp_magnitude((3.0, 4.0, 0.0), 2.0) == (f(1.2), f(1.6), 0.0)
    assert vec_equal((1.0, 0.0, 0.0), (f(1.000001), 0.0, 0.0))
    nan_v = (NAN, 0.0, 0.0)
    assert not vec_equal(nan_v, (0.0, 0.0, 0.0)) and not vec_not_equal(nan_v, (0.0, 0.0, 0.0))
    out, vel = v3_smooth_damp((0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (50.0, 0.0, 0.0), 1.0, INF, 1.0)
    assert out == (1.0, 0.0, 0.0) and vel == (0.0, 0.0, 0.0)
    s = engine_v3_slerp((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), 0.5)
    assert abs(s[0] - 0.7071068) < 1e-6 and s[0] == s[1]
    assert hash3((-0.0, 0.0, 0.0)) == -2147483648 and hash3((0.0, 0.0, 0.0)) == 0
    assert hash_shifts((1.0, 0.0), (0, 2)) == 1065353216
    n, t = ortho_normalize2((0.0, 0.0, 0.0), (1.0, 0.0, 0.0))
    assert n == (1.0, 0.0, 0.0) and t == ortho_normal_vector(n)

    e = q_to_euler_rad(q_from_euler_rad(vmul((30.0, 60.0, 90.0), RAD)))
    assert all(abs(a * 57.29578 - b) < 1e-3 for a, b in zip(e, (30.0, 60.0, 90.0)))
    assert abs(mul(q_to_euler_rad(q_from_euler_rad(vmul((-10.0, 0.0, 0.0), RAD)))[0], DEG) - 350.0) < 1e-3
    g = q_to_euler_rad(q_from_euler_rad(vmul((-90.0, 0.0, 0.0), RAD)))
    assert abs(mul(g[0], DEG) - 270.0) < 1e-3 and g[2] == 0.0
    assert q_to_euler_rad((0.0, 0.0, 0.0, 0.0)) == (0.0, 0.0, 0.0)
    turned = q_rotate(q_from_euler_rad(vmul((0.0, 90.0, 0.0), RAD)), (0.0, 0.0, 1.0))
    assert abs(turned[0] - 1.0) < 1e-6 and abs(turned[2]) < 1e-6
    half_turn = q_from_to((1.0, 0.0, 0.0), (-1.0, 0.0, 0.0))
    assert abs(abs(half_turn[1]) - 1.0) < 1e-6
    assert q_look_rotation((0.0, 0.0, 0.0), (0.0, 1.0, 0.0)) == (IDENTITY_Q, True)
    assert q_angle_axis(90.0, (0.0, 0.0, 0.0)) == IDENTITY_Q
    assert q_angle_axis(90.0, (0.0, 2.0, 0.0)) == q_angle_axis(90.0, (0.0, 1.0, 0.0))
    q = q_angle_axis(37.0, (1.0, 2.0, 3.0))
    assert q_lerp(q, vneg(q), 0.5) == q

    scale = m_from_rows([[2.0, 0, 0, 0], [0, 4.0, 0, 0], [0, 0, 8.0, 0], [0, 0, 0, 1.0]])
    assert m_invert(scale) == m_from_rows([[0.5, 0, 0, 0], [0, 0.25, 0, 0], [0, 0, 0.125, 0], [0, 0, 0, 1.0]])
    assert m_invert(ZERO_M) is None
    p = m_perspective(90.0, 1.0, 1.0, 3.0)
    assert abs(m_get(p, 0, 0) - 1.0) < 1e-6 and m_get(p, 2, 2) == -2.0 and m_get(p, 2, 3) == -3.0

    box = ((0.0, 0.0, 0.0), (1.0, 1.0, 1.0))
    assert b_contains(*box, (1.0, 1.0, 1.0)) and not b_contains(*box, (f(1.0001), 0.0, 0.0))
    assert b_sqr_distance(*box, (3.0, 3.0, 0.0)) == 8.0
    assert b_intersect_ray(*box, (-5.0, 0.0, 0.0), (1.0, 0.0, 0.0)) == 4.0
    assert b_intersect_ray(*box, (0.0, 0.0, 0.0), (1.0, 0.0, 0.0)) == -1.0
    assert b_intersect_ray(*box, (-5.0, 0.0, 0.0), (-1.0, 0.0, 0.0)) is None
    assert b_intersect_ray(*box, (-5.0, 2.0, 0.0), (1.0, 0.0, 0.0)) is None
    assert b_encapsulate(*box, (3.0, 0.0, 0.0)) == ((1.0, 0.0, 0.0), (2.0, 1.0, 1.0))

    r = (10.0, 0.0, -10.0, 10.0)
    assert not r_contains(r, (5.0, 5.0)) and r_contains_inverse(r, (5.0, 5.0))
    assert r_contains_inverse(r, (10.0, 5.0)) and not r_contains_inverse(r, (0.0, 5.0))
    assert not r_overlaps(r, (2.0, 2.0, 1.0, 1.0)) and r_overlaps(r_order(r), r_order((2.0, 2.0, 1.0, 1.0)))
    assert r_set_xmin((0.0, 0.0, 10.0, 10.0), 2.0) == (2.0, 0.0, 8.0, 10.0)

    assert approximately(1.0, f(1.0000001)) and approximately(0.0, f(1e-38)) and not approximately(0.0, f(1e-37))
    assert approximately(0.0, 0.0)
    assert repeat(-1.0, 360.0) == 359.0 and delta_angle(0.0, 270.0) == -90.0 and delta_angle(1080.0, 90.0) == 90.0
    assert inverse_lerp(20.0, 10.0, 15.0) == 0.5 and inverse_lerp(5.0, 5.0, 5.0) == 0.0
    assert move_towards(5.0, 5.0, -1.0) == 4.0
    assert smooth_damp(0.0, 1.0, 50.0, 1.0, INF, 1.0) == (1.0, 0.0)
    assert [closest_power_of_two(v) for v in (3, 5, 6, 0, -5)] == [4, 4, 8, 0, 0]
    assert [next_power_of_two(v) for v in (0, 1, 5, 8, 17, (1 << 30) + 1)] == [0, 1, 8, 8, 32, -2147483648]
    assert linear_to_gamma(1.0) == f(0.99999994) and gamma_to_linear(1.0) == 1.0
    assert abs(gamma_to_linear(0.5) - 0.214041) < 1e-6 and abs(linear_to_gamma(0.5) - 0.735361) < 1e-6
    assert perlin(3.0, 7.0) == div(f(0.69), f(1.483)) and perlin(-2.5, 1.25) == perlin(2.5, 1.25)
    assert line_intersection((0.0, 0.0), (1.0, 0.0), (0.0, 1.0), (1.0, 1.0), False) is None
    assert line_intersection((0.0, 0.0), (1.0, 0.0), (1.0, 0.0), (1.0, 1.0), True) == (1.0, 0.0)


# ---------------------------------------------------------------------------
# The table

class Table:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.rows = []

    # Inputs: random float32 values, sometimes a special one.
    SPECIALS = (0.0, -0.0, 1.0, -1.0, 0.5, 1e-5, 1e-6, 2.0, 10.0)

    def value(self, lo=-10.0, hi=10.0, special=0.08):
        if self.rng.random() < special:
            return f(self.rng.choice(self.SPECIALS))
        return f(self.rng.uniform(lo, hi))

    def vec(self, n, lo=-10.0, hi=10.0, special=0.08):
        return tuple(self.value(lo, hi, special) for _ in range(n))

    def unit_quaternion(self):
        q = self.vec(4, -1.0, 1.0, 0.0)
        return vdiv(q, magnitude(q))

    def add(self, op, inputs, outputs, close=False):
        words = []
        for v in inputs:
            words.append(fbits(v) if isinstance(v, float) else v & 0xFFFFFFFF)
        if isinstance(outputs, str):
            out = outputs
        else:
            floats = [abs(v) for v in outputs if isinstance(v, float) and math.isfinite(v)]
            out = ' '.join('%08x' % (fbits(v) if isinstance(v, float) else (int(v) & 0xFFFFFFFF)) for v in outputs)
        compare = 'c:%r' % max([1.0] + floats) if close and not isinstance(outputs, str) else 'x'
        self.rows.append('%s|%s|%s|%s' % (op, compare, ' '.join('%08x' % w for w in words), out))


def flat(*parts):
    out = []
    for p in parts:
        if isinstance(p, (tuple, list)):
            out.extend(flat(*p))
        elif isinstance(p, bool):
            out.append(1 if p else 0)
        else:
            out.append(p)
    return out


def build(table, count):
    t = table
    ioor = 'throws:System.IndexOutOfRangeException'

    # Vector3, computed in script code.
    for _ in range(count):
        a, b = t.vec(3), t.vec(3)
        s = t.value(-0.5, 1.5)
        t.add('Vector3.Lerp', flat(a, b, s), flat(tuple(add(x, mul(sub(y, x), clamp01(s))) for x, y in zip(a, b))))
        t.add('Vector3.MoveTowards', flat(a, b, s * 4), flat(v_move_towards(a, b, f(s * 4))))
        t.add('Vector3.Cross', flat(a, b), flat(cross(a, b)))
        t.add('Vector3.Reflect', flat(a, b), flat(vadd(vmul(b, mul(-2.0, dot(b, a))), a)))
        t.add('Vector3.Normalize', flat(a), flat(normalize(a)))
        t.add('Vector3.Project', flat(a, b), flat(project(a, b)))
        t.add('Vector3.Exclude', flat(b, a), flat(vsub(a, project(a, b))))
        t.add('Vector3.Angle', flat(a, b), flat(v_angle(a, b)), close=True)
        t.add('Vector3.Distance', flat(a, b), flat(magnitude(vsub(a, b))))
        t.add('Vector3.ClampMagnitude', flat(a, abs(s) * 8), flat(clamp_magnitude(a, f(abs(s) * 8))))
        velocity = t.vec(3)
        smooth, speed, dt = t.value(0.0, 2.0), t.value(0.5, 40.0), t.value(0.001, 0.5)
        t.add('Vector3.SmoothDamp', flat(a, b, velocity, smooth, speed, dt),
              flat(v3_smooth_damp(a, b, velocity, smooth, speed, dt)))
        near = vadd(a, t.vec(3, -1e-5, 1e-5, 0.0))
        for other in (b, near):
            t.add('Vector3.Compare', flat(a, other),
                  flat(vec_equal(a, other), vec_not_equal(a, other), all(map(float_equals, a, other)), hash3(a)))
    # The engine's computations behind Vector3's internal calls.
    for _ in range(count):
        a, b, c = t.vec(3), t.vec(3), t.vec(3)
        s = t.value(-0.5, 1.5)
        t.add('Vector3.Slerp', flat(a, b, s), flat(engine_v3_slerp(a, b, s)), close=True)
        t.add('Vector3.RotateTowards', flat(a, b, s * 3, s * 5),
              flat(engine_rotate_towards(a, b, f(s * 3), f(s * 5))), close=True)
        t.add('Vector3.OrthoNormalize2', flat(a, b), flat(ortho_normalize2(a, b)))
        t.add('Vector3.OrthoNormalize3', flat(a, b, c), flat(ortho_normalize3(a, b, c)))
    for a, b in (((1.0, 0.0, 0.0), (-1.0, 0.0, 0.0)), ((0.0, 0.0, 0.0), (0.0, 3.0, 0.0)),
                 ((2.0, 0.0, 0.0), (0.0, 4.0, 0.0)), ((0.0, 0.0, 1.0), (0.0, 0.0, -2.0))):
        for s in (0.5, 2.0, -1.0):
            t.add('Vector3.Slerp', flat(a, b, s), flat(engine_v3_slerp(a, b, s)), close=True)
            t.add('Vector3.RotateTowards', flat(a, b, s * 4, 0.5), flat(engine_rotate_towards(a, b, s * 4, 0.5)),
                  close=True)
    for n, tangent, binormal in (((0.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)),
                                 ((0.0, 0.0, 3.0), (0.0, 0.0, 1.0), (0.0, 0.0, 2.0)),
                                 ((1.0, 1.0, 0.0), (2.0, 2.0, 0.0), (1.0, 1.0, 0.0))):
        t.add('Vector3.OrthoNormalize2', flat(n, tangent), flat(ortho_normalize2(n, tangent)))
        t.add('Vector3.OrthoNormalize3', flat(n, tangent, binormal), flat(ortho_normalize3(n, tangent, binormal)))
    for index in (-1, 3):
        t.add('Vector3.Index', flat((1.0, 2.0, 3.0), index), ioor)

    # Vector2 and Vector4.
    for _ in range(count):
        a2, b2 = t.vec(2), t.vec(2)
        s = t.value(-1.0, 8.0)
        t.add('Vector2.Normalize', flat(a2), flat(normalize(a2)))
        t.add('Vector2.MoveTowards', flat(a2, b2, s), flat(v_move_towards(a2, b2, s)))
        t.add('Vector2.Angle', flat(a2, b2), flat(v_angle(a2, b2)), close=True)
        t.add('Vector2.ClampMagnitude', flat(a2, s), flat(clamp_magnitude(a2, s)))
        t.add('Vector2.Compare', flat(a2, b2), flat(vec_equal(a2, b2), hash_shifts(a2, (0, 2))))
        a4, b4 = t.vec(4), t.vec(4)
        t.add('Vector4.Normalize', flat(a4), flat(normalize(a4)))
        t.add('Vector4.MoveTowards', flat(a4, b4, s), flat(v_move_towards(a4, b4, s)))
        t.add('Vector4.Project', flat(a4, b4), flat(vdiv(vmul(b4, dot(a4, b4)), dot(b4, b4))))
        t.add('Vector4.Compare', flat(a4, b4), flat(vec_equal(a4, b4), vec_not_equal(a4, b4), hash4(a4)))
    t.add('Vector4.Project', flat((1.0, 1.0, 0.0, 0.0), (0.0, 0.0, 0.0, 0.0)), flat((NAN,) * 4))
    for index in (-1, 2):
        t.add('Vector2.Index', flat((1.0, 2.0), index), ioor)
    for index in (-1, 4):
        t.add('Vector4.Index', flat((1.0, 2.0, 3.0, 4.0), index), ioor)

    # Quaternion, in script code and in the engine.
    for _ in range(count):
        q, r = t.unit_quaternion(), t.unit_quaternion()
        raw = t.vec(4, -2.0, 2.0)
        p = t.vec(3)
        s = t.value(-0.5, 1.5)
        t.add('Quaternion.Multiply', flat(q, raw), flat(q_mul(q, raw)))
        t.add('Quaternion.Rotate', flat(raw, p), flat(q_rotate(raw, p)))
        t.add('Quaternion.Compare', flat(q, r), flat(dot(q, r) > f(0.999999), all(map(float_equals, q, r)), hash4(q)))
        t.add('Quaternion.Angle', flat(q, r), flat(q_angle(q, r)), close=True)
        degrees = t.value(-720.0, 720.0)
        t.add('Quaternion.AngleAxis', flat(degrees, p), flat(q_angle_axis(degrees, p)), close=True)
        t.add('Quaternion.AxisAngle', flat(p, s * 7), flat(q_from_half_angle(p, mul(f(s * 7), 0.5))), close=True)
        t.add('Quaternion.FromToRotation', flat(p, raw[:3]), flat(q_from_to(p, raw[:3])), close=True)
        t.add('Quaternion.LookRotation', flat(p, raw[:3]), flat(q_look_rotation(p, raw[:3])[0]), close=True)
        t.add('Quaternion.Slerp', flat(q, r, s), flat(q_slerp(q, r, s, True)), close=True)
        t.add('Quaternion.UnclampedSlerp', flat(q, r, s), flat(q_slerp(q, r, s, False)), close=True)
        t.add('Quaternion.Lerp', flat(q, r, s), flat(q_lerp(q, r, s)))
        t.add('Quaternion.Inverse', flat(raw), flat((-raw[0], -raw[1], -raw[2], raw[3])))
        euler = t.vec(3, -400.0, 400.0)
        t.add('Quaternion.Euler', flat(euler), flat(q_from_euler_rad(vmul(euler, RAD))), close=True)
        t.add('Quaternion.EulerAngles', flat(raw), flat(vmul(q_to_euler_rad(raw), DEG)), close=True)
        axis, angle = q_to_axis_angle(raw)
        t.add('Quaternion.ToAngleAxis', flat(raw), flat(mul(angle, DEG), axis), close=True)
        angle_q = q_angle(q, r)
        step = t.value(0.0, 200.0)
        expected = r if angle_q == 0 else q_slerp(q, r, fmin(1.0, div(step, angle_q)), False)
        t.add('Quaternion.RotateTowards', flat(q, r, step), flat(expected), close=True)
    for a, b in (((1.0, 0.0, 0.0), (-1.0, 0.0, 0.0)), ((0.0, 1.0, 0.0), (0.0, -1.0, 0.0)),
                 ((0.0, 0.0, 1.0), (0.0, 0.0, -1.0)), ((0.0, 0.0, 2.0), (0.0, 3.0, 0.0)),
                 ((0.0, 0.0, 0.0), (1.0, 0.0, 0.0)), ((1.0, 2.0, 3.0), (2.0, 4.0, 6.0))):
        t.add('Quaternion.FromToRotation', flat(a, b), flat(q_from_to(a, b)), close=True)
    for forward, up in (((0.0, 1.0, 0.0), (0.0, 1.0, 0.0)), ((0.0, 0.0, 0.0), (0.0, 1.0, 0.0)),
                        ((0.0, -3.0, 0.0), (0.0, 1.0, 0.0)), ((1.0, 0.0, 1.0), (0.0, 0.0, 0.0))):
        t.add('Quaternion.LookRotation', flat(forward, up), flat(q_look_rotation(forward, up)[0]), close=True)
    for euler in ((90.0, 0.0, 0.0), (-90.0, 0.0, 0.0), (10.0, 200.0, -30.0), (30.0, 60.0, 90.0), (0.0, 0.0, 0.0)):
        q = q_from_euler_rad(vmul(euler, RAD))
        t.add('Quaternion.EulerAngles', flat(q), flat(vmul(q_to_euler_rad(q), DEG)), close=True)
    for q in ((0.0, 0.0, 0.0, 0.0), IDENTITY_Q, (0.0, 0.0, 0.0, 3.0)):
        axis, angle = q_to_axis_angle(q)
        t.add('Quaternion.ToAngleAxis', flat(q), flat(mul(angle, DEG), axis), close=True)
        t.add('Quaternion.EulerAngles', flat(q), flat(vmul(q_to_euler_rad(q), DEG)), close=True)
    # Blends whose dot product falls either side of the spherical limit.
    for angle in (0.2, 0.6, 0.65, 2.0):
        a, b = IDENTITY_Q, q_from_half_angle((0.0, 1.0, 0.0), f(angle / 2))
        for s in (0.25, 2.0):
            t.add('Quaternion.Slerp', flat(a, b, s), flat(q_slerp(a, b, s, True)), close=True)
            t.add('Quaternion.UnclampedSlerp', flat(a, b, s), flat(q_slerp(a, b, s, False)), close=True)
            t.add('Quaternion.Lerp', flat(a, vneg(b), s), flat(q_lerp(a, vneg(b), s)))
    for index in (-1, 4):
        t.add('Quaternion.Index', flat(IDENTITY_Q, index), ioor)

    # Matrix4x4. Inverse and Invert agree: the zero matrix for a singular one.
    def add_inverse(m):
        inverse = m_invert(m)
        t.add('Matrix4x4.Invert', flat(m), flat(inverse is not None, inverse or ZERO_M, inverse or ZERO_M))

    for _ in range(count):
        m, n = t.vec(16), t.vec(16)
        p, v4 = t.vec(3), t.vec(4)
        q = t.vec(4, -1.0, 1.0)
        scale = t.vec(3, -3.0, 3.0)
        t.add('Matrix4x4.Multiply', flat(m, n), flat(m_mul(m, n)))
        t.add('Matrix4x4.MultiplyPoint', flat(m, p), flat(m_multiply_point(m, p)))
        t.add('Matrix4x4.MultiplyVector', flat(m, p), flat([m_row_dot(m, r, p) for r in range(3)]))
        t.add('Matrix4x4.MultiplyVector4', flat(m, v4), flat([m_row_dot(m, r, v4) for r in range(4)]))
        add_inverse(m)
        trs = m_trs(p, q, scale)
        t.add('Matrix4x4.TRS', flat(p, q, scale), flat(trs))
        add_inverse(trs)
        planes = t.vec(6)
        t.add('Matrix4x4.Ortho', flat(planes), flat(m_ortho(*planes)))
        fov, aspect = t.value(10.0, 170.0), t.value(0.3, 3.0)
        near = t.value(0.01, 10.0)
        far = f(near + t.value(0.5, 1000.0))
        t.add('Matrix4x4.Perspective', flat(fov, aspect, near, far), flat(m_perspective(fov, aspect, near, far)),
              close=True)
        other = tuple(f(x + t.rng.choice((0.0, 1e-6, 1e-3))) for x in m)
        t.add('Matrix4x4.Compare', flat(m, other),
              flat(all(vec_equal(m_column(m, c), m_column(other, c)) for c in range(4)),
                   all(map(float_equals, m, other)),
                   hash_shifts([hash4(m_column(m, c)) for c in range(4)], (0, 2, -2, -1))))
    identity = m_from_rows([[1.0, 0, 0, 0], [0, 1.0, 0, 0], [0, 0, 1.0, 0], [0, 0, 0, 1.0]])
    singular = m_from_rows([[1.0, 2.0, 3.0, 4.0], [2.0, 4.0, 6.0, 8.0], [0, 0, 1.0, 0], [0, 0, 0, 1.0]])
    for m in (ZERO_M, singular, identity, m_from_rows([[0, 1.0, 0, 0], [0, 0, 1.0, 0], [1.0, 0, 0, 0], [0, 0, 0, 2.0]])):
        add_inverse(m)
    for offset in (0.0, 5e-6, 9e-6, 1e-5, NAN):
        for position in (0, 5, 12):
            m = list(identity)
            m[position] = f(m[position] + offset)
            t.add('Matrix4x4.IsIdentity', flat(m), flat(m_is_identity(m)))
    for row, column in ((4, 0), (0, 3)):
        m = tuple(float(i) for i in range(16))
        t.add('Matrix4x4.Index', flat(m, row, column), flat(m[row + 4 * column]))
    for row, column in ((0, 4), (-1, 0)):
        t.add('Matrix4x4.Index', flat(identity, row, column), ioor)

    # Bounds, rays and planes.
    def add_plane_sides(normal, point, p0, p1):
        n = normalize(normal)
        distance = -dot(n, point)
        d0, d1 = add(dot(n, p0), distance), add(dot(n, p1), distance)
        t.add('Plane.Sides', flat(normal, point, p0, p1),
              flat(d0, d0 > 0, (d0 > 0 and d1 > 0) or (d0 <= 0 and d1 <= 0)))

    for p0, p1 in (((0.0, 2.0, 0.0), (0.0, 1.0, 0.0)), ((0.0, 5.0, 0.0), (0.0, -1.0, 0.0)),
                   ((0.0, 5.0, 0.0), (3.0, 2.5, 0.0))):
        add_plane_sides((0.0, 2.0, 0.0), (0.0, 2.0, 0.0), p0, p1)
    for _ in range(count):
        center, extents = t.vec(3), t.vec(3, -0.5, 4.0)
        p = t.vec(3)
        t.add('Bounds.Contains', flat(center, extents, p), flat(b_contains(center, extents, p)))
        t.add('Bounds.SqrDistance', flat(center, extents, p), flat(b_sqr_distance(center, extents, p)))
        direction = t.vec(3, -1.0, 1.0, 0.2)
        unit = normalize(direction)
        hit = b_intersect_ray(center, extents, p, unit)
        t.add('Bounds.IntersectRay', flat(center, extents, p, direction), flat(hit is not None, 0.0 if hit is None else hit))
        t.add('Bounds.Encapsulate', flat(center, extents, p), flat(b_encapsulate(center, extents, p)))
        c2, e2 = t.vec(3), t.vec(3, 0.0, 4.0)
        grown = b_encapsulate(*b_encapsulate(center, extents, vsub(c2, e2)), vadd(c2, e2))
        t.add('Bounds.EncapsulateBounds', flat(center, extents, c2, e2), flat(grown))
        t.add('Bounds.Intersects', flat(center, extents, c2, e2), flat(b_intersects(center, extents, c2, e2)))
        amount = t.value(-2.0, 4.0)
        half = mul(amount, 0.5)
        t.add('Bounds.Expand', flat(center, extents, amount), flat(center, vadd(extents, (half, half, half))))
        t.add('Bounds.SetMin', flat(center, extents, p), flat(b_set_min_max(p, vadd(center, extents))))
        distance = t.value()
        t.add('Ray.GetPoint', flat(p, direction, distance), flat(vadd(p, vmul(unit, distance))))
        normal, point = t.vec(3), t.vec(3)
        plane_normal = normalize(normal)
        plane_distance = -dot(plane_normal, point)
        vdot = dot(unit, plane_normal)
        ndot = sub(-dot(p, plane_normal), plane_distance)
        enter = 0.0 if approximately(vdot, 0.0) else div(ndot, vdot)
        t.add('Plane.Raycast', flat(normal, point, p, direction), flat(enter > 0, enter, plane_normal, plane_distance))
        add_plane_sides(normal, point, p, t.vec(3))
        a, b, c = t.vec(3), t.vec(3), t.vec(3)
        three = normalize(cross(vsub(b, a), vsub(c, a)))
        t.add('Plane.ThreePoints', flat(a, b, c), flat(three, -dot(three, a)))
    for origin, direction in (((-5.0, 0.0, 0.0), (1.0, 0.0, 0.0)), ((0.0, 0.0, 0.0), (0.0, 1.0, 0.0)),
                              ((-5.0, 0.0, 0.0), (-1.0, 0.0, 0.0)), ((-5.0, 2.0, 0.0), (1.0, 0.0, 0.0)),
                              ((-5.0, 1.0, 0.0), (1.0, 0.0, 0.0)), ((1.0, 1.0, 1.0), (0.0, 0.0, 0.0))):
        hit = b_intersect_ray((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), origin, normalize(direction))
        t.add('Bounds.IntersectRay', flat((0.0, 0.0, 0.0), (1.0, 1.0, 1.0), origin, direction),
              flat(hit is not None, 0.0 if hit is None else hit))

    # Rect.
    for _ in range(count):
        r = t.vec(4, -10.0, 10.0, 0.15)
        o = t.vec(4, -10.0, 10.0, 0.15)
        p = t.vec(2)
        v = t.value()
        t.add('Rect.Contains', flat(r, p), flat(r_contains(r, p), r_contains_inverse(r, p)))
        t.add('Rect.Overlaps', flat(r, o), flat(r_overlaps(r, o), r_overlaps(r_order(r), r_order(o))))
        t.add('Rect.OrderMinMax', flat(r), flat(r_order(r)))
        t.add('Rect.Setters', flat(r, v),
              flat(r_set_xmin(r, v), r_set_ymin(r, v), r_set_xmax(r, v), r_set_ymax(r, v),
                   (sub(v, div(r[2], 2.0)), sub(v, div(r[3], 2.0)), r[2], r[3])))
        t.add('Rect.Normalized', flat(r, p),
              flat(lerp(r[0], r_xmax(r), p[0]), lerp(r[1], r_ymax(r), p[1]),
                   inverse_lerp(r[0], r_xmax(r), p[0]), inverse_lerp(r[1], r_ymax(r), p[1])))
        same = tuple(x if t.rng.random() < 0.8 else NAN for x in r)
        t.add('Rect.Compare', flat(r, same),
              flat(all(a == b for a, b in zip(r, same)), any(a != b for a, b in zip(r, same)),
                   all(map(float_equals, r, same)), hash_shifts((r[0], r[2], r[1], r[3]), (0, 2, -2, -1))))
    for r, p in (((0.0, 0.0, 10.0, 10.0), (0.0, 0.0)), ((0.0, 0.0, 10.0, 10.0), (10.0, 5.0)),
                 ((0.0, 0.0, 10.0, 10.0), (5.0, 10.0)), ((10.0, 0.0, -10.0, 10.0), (10.0, 5.0)),
                 ((10.0, 0.0, -10.0, 10.0), (0.0, 5.0))):
        t.add('Rect.Contains', flat(r, p), flat(r_contains(r, p), r_contains_inverse(r, p)))
    for r, o in (((0.0, 0.0, 10.0, 10.0), (10.0, 0.0, 5.0, 5.0)), ((0.0, 0.0, 10.0, 10.0), (9.5, 9.5, 5.0, 5.0)),
                 ((10.0, 0.0, -10.0, 10.0), (2.0, 2.0, 1.0, 1.0))):
        t.add('Rect.Overlaps', flat(r, o), flat(r_overlaps(r, o), r_overlaps(r_order(r), r_order(o))))

    # Color and Color32.
    def to_byte(v): return int(mul(clamp01(v), 255.0))
    for _ in range(count):
        c, d = t.vec(4, -0.5, 1.5, 0.2), t.vec(4, -0.5, 1.5)
        s = t.value(-0.5, 1.5)
        b1 = [t.rng.randrange(256) for _ in range(4)]
        b2 = [t.rng.randrange(256) for _ in range(4)]
        t.add('Color.ToColor32', flat(c), [to_byte(x) for x in c])
        t.add('Color32.ToColor', b1, flat([div(float(x), 255.0) for x in b1]))
        t.add('Color32.Lerp', flat(b1, b2, s),
              [int(add(float(x), mul(float(y - x), clamp01(s)))) for x, y in zip(b1, b2)])
        t.add('Color.Lerp', flat(c, d, s), flat([add(x, mul(sub(y, x), clamp01(s))) for x, y in zip(c, d)]))
        t.add('Color.Grayscale', flat(c), flat(add(add(mul(f(0.299), c[0]), mul(f(0.587), c[1])), mul(f(0.114), c[2]))))
        t.add('Color.Linear', flat(c), flat([gamma_to_linear(x) for x in c[:3]] + [c[3]]), close=True)
        t.add('Color.Gamma', flat(c), flat([linear_to_gamma(x) for x in c[:3]] + [c[3]]), close=True)
        t.add('Color.Compare', flat(c, d), flat(vec_equal(c, d), all(map(float_equals, c, d)), hash4(c)))
    for c in ((1.0, f(0.921568632), f(0.0156862754), 1.0), (0.5, 0.5, 0.5, 0.5), (1.5, -1.0, 0.0, 2.0),
              (f(0.999), 0.25, 1.0, 0.0)):
        t.add('Color.ToColor32', flat(c), [to_byte(x) for x in c])
    t.add('Color.Index', flat((1.0, 2.0, 3.0, 4.0), 4), ioor)

    # Mathf.
    for _ in range(count):
        a, b, v = t.value(-400, 400), t.value(-400, 400), t.value(-400, 400)
        s = t.value(-0.5, 1.5)
        near = f(a * (1 + t.rng.choice((1e-7, 5e-7, 2e-6, -8e-7))))
        t.add('Mathf.Approximately', flat(a, near), flat(approximately(a, near)))
        t.add('Mathf.Approximately', flat(a, b), flat(approximately(a, b)))
        t.add('Mathf.InverseLerp', flat(a, b, v), flat(inverse_lerp(a, b, v)))
        t.add('Mathf.LerpAngle', flat(a, b, s), flat(add(a, mul(delta_angle(a, b), clamp01(s)))))
        t.add('Mathf.DeltaAngle', flat(a, b), flat(delta_angle(a, b)))
        t.add('Mathf.MoveTowards', flat(a, b, v), flat(move_towards(a, b, v)))
        t.add('Mathf.MoveTowardsAngle', flat(a, b, v),
              flat(move_towards(a, add(a, delta_angle(a, b)), v)))
        t.add('Mathf.SmoothStep', flat(a, b, s),
              flat((lambda u: add(mul(b, u), mul(a, sub(1.0, u))))(
                  (lambda c: add(mul(mul(mul(-2.0, c), c), c), mul(mul(3.0, c), c)))(clamp01(s)))))
        absmax, exponent = t.value(0.5, 300.0), t.value(0.2, 3.0)
        absval = fabs(v)
        gamma = absval if absval > absmax else mul(libm(math.pow, div(absval, absmax), exponent), absmax)
        t.add('Mathf.Gamma', flat(v, absmax, exponent), flat(-gamma if v < 0 else gamma), close=True)
        length = t.value(0.1, 50.0)
        t.add('Mathf.Repeat', flat(v, length), flat(repeat(v, length)))
        pp = repeat(v, mul(length, 2.0))
        t.add('Mathf.PingPong', flat(v, length), flat(sub(length, fabs(sub(pp, length)))))
        velocity, smooth, speed, dt = t.value(-50, 50), t.value(0.0, 2.0), t.value(0.5, 400.0), t.value(0.001, 0.5)
        t.add('Mathf.SmoothDamp', flat(a, b, velocity, smooth, speed, dt),
              flat(smooth_damp(a, b, velocity, smooth, speed, dt)))
        t.add('Mathf.SmoothDampAngle', flat(a, b, velocity, smooth, speed, dt),
              flat(smooth_damp(a, add(a, delta_angle(a, b)), velocity, smooth, speed, dt)))
        points = [t.vec(2, -5.0, 5.0, 0.1) for _ in range(4)]
        for name, segment in (('Mathf.LineIntersection', False), ('Mathf.LineSegmentIntersection', True)):
            hit = line_intersection(*points, segment)
            t.add(name, flat(points), flat(hit is not None, hit or (f(-7.0), f(-7.0))))
        rounding = f(t.rng.choice((t.value(-5.0, 5.0), f(t.rng.randrange(-8, 8) + 0.5), t.value(-3e9, 3e9))))
        t.add('Mathf.Rounding', flat(rounding),
              flat(ceil(rounding), floor(rounding), round_half_even(rounding),
                   saturate_int(math.ceil(rounding)), saturate_int(math.floor(rounding)),
                   saturate_int(round_half_even(rounding))))
        word = to_i32(t.rng.choice((t.rng.randrange(-70, 300), t.rng.randrange(0, 1 << 32))))
        t.add('Mathf.PowerOfTwo', [word],
              [closest_power_of_two(word), next_power_of_two(word), int((word & (word - 1)) & 0xFFFFFFFF == 0)])
        channel = t.value(-0.5, 2.0, 0.1)
        t.add('Mathf.ColorSpace', flat(channel), flat(gamma_to_linear(channel), linear_to_gamma(channel)), close=True)
        x, y = t.value(-300.0, 300.0), t.value(-300.0, 300.0)
        t.add('Mathf.PerlinNoise', flat(x, y), flat(perlin(x, y)))
        t.add('Mathf.PerlinNoise', flat(-x, y), flat(perlin(x, y)))
    for pair in ((1.0, f(1.0000001)), (0.0, f(1e-38)), (0.0, f(1e-37)), (0.0, 0.0), (NAN, NAN), (INF, INF)):
        t.add('Mathf.Approximately', flat(pair), flat(approximately(*pair)))
    for args in ((10.0, 20.0, 15.0), (20.0, 10.0, 15.0), (5.0, 5.0, 5.0), (10.0, 20.0, 25.0), (NAN, 1.0, 0.5)):
        t.add('Mathf.InverseLerp', flat(args), flat(inverse_lerp(*args)))
    for args in ((0.0, 270.0), (1080.0, 90.0), (350.0, 10.0), (0.0, 180.0), (0.0, -180.0)):
        t.add('Mathf.DeltaAngle', flat(args), flat(delta_angle(*args)))
    for args in ((3.0, 2.0), (5.0, 2.0), (-1.0, 2.0), (-1.0, 360.0)):
        t.add('Mathf.Repeat', flat(args), flat(repeat(*args)))
        t.add('Mathf.PingPong', flat(args), flat(sub(args[1], fabs(sub(repeat(args[0], mul(args[1], 2.0)), args[1])))))
    for value in (2.5, 3.5, -2.5, -0.5, -0.0, 1e10, -1e10, NAN, INF, f(2147483520.0)):
        t.add('Mathf.Rounding', flat(value),
              flat(ceil(value), floor(value), round_half_even(value),
                   saturate_int(value if not math.isfinite(value) else math.ceil(value)),
                   saturate_int(value if not math.isfinite(value) else math.floor(value)),
                   saturate_int(round_half_even(value))))
    for word in (0, 1, 3, 5, 6, 8, 17, -5, -2147483648, (1 << 30) + 1, 2147483647):
        t.add('Mathf.PowerOfTwo', [word],
              [closest_power_of_two(word), next_power_of_two(word), int((word & (word - 1)) & 0xFFFFFFFF == 0)])
    for channel in (0.0, 0.04045, 0.0031308, 0.5, 1.0, 2.0, -1.0, NAN):
        c = f(channel)
        t.add('Mathf.ColorSpace', flat(c), flat(gamma_to_linear(c), linear_to_gamma(c)), close=True)
    for x, y in ((3.0, 7.0), (0.0, 0.0), (255.5, 256.25), (f(3e9), 0.5), (0.5, f(1e20)), (f(1e-30), 1.0)):
        t.add('Mathf.PerlinNoise', flat(x, y), flat(perlin(x, y)))
    for args in ((0.0, 10.0, 3.0), (0.0, 10.0, 20.0), (5.0, 5.0, -1.0), (0.0, 10.0, -2.0)):
        t.add('Mathf.MoveTowards', flat(args), flat(move_towards(*args)))
    for args in ((0.0, 1.0, 50.0, 1.0, INF, 1.0), (0.0, 1.0, 0.0, 0.0, INF, 0.02), (5.0, -5.0, 0.0, 0.3, 1.0, 0.1)):
        args = tuple(map(f, args))
        t.add('Mathf.SmoothDamp', flat(args), flat(smooth_damp(*args)))
        t.add('Vector3.SmoothDamp', flat((args[0], 1.0, 2.0), (args[1], 1.0, 0.0), (args[2], 0.0, 0.0), args[3:]),
              flat(v3_smooth_damp((args[0], 1.0, 2.0), (args[1], 1.0, 0.0), (args[2], 0.0, 0.0), *args[3:])))
    t.add('Mathf.AbsInt', [-2147483648], 'throws:System.OverflowException')
    t.add('Mathf.AbsInt', [-7], [7])
    for values in ((NAN, 1.0, 3.0), (1.0, NAN, 3.0), (2.0, -1.0, 5.0), (-0.0, 0.0, 0.0)):
        t.add('Mathf.MinMaxLists', flat(values),
              flat(min_list(values), max_list(values), fmin(values[0], values[1]), fmax(values[0], values[1])))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    check_model()
    table = Table(20261216)
    build(table, 48)
    with open(sys.argv[1], 'w') as out:
        out.write('\n'.join(table.rows) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
