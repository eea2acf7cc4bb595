#!/usr/bin/env python3
"""An outside oracle for light probe interpolation.

It bakes a small probe set (a bipyramid of five probes: two tetrahedra and
six outer cells on the hull faces, rays pointing away from the centroid)
into the cells the engine reads, and computes the light at a list of
positions without the engine's method: the cell holding a position is found
by trying every cell, inner weights come from solving the 3x3 system by
Cramer's rule, and an outer cell's ray parameter from bisecting the
coplanarity condition of the pushed-out hull triangle, its weights from
areas in 3D. The engine walks the cells, multiplies the baked matrices and
solves the polynomial in closed form; the two must agree.

    lightprobe_oracle.py --write FILE   writes the C++ table of the cases
    lightprobe_oracle.py --check FILE   exit 1 when FILE is not what --write gives

Standard library only.
"""
import math
import sys

PROBES = [
    (0.0, 0.0, 0.0),    # A
    (3.0, 0.0, 0.2),    # B
    (0.5, 2.5, -0.1),   # C
    (1.1, 0.9, 2.0),    # T, above the base
    (1.2, 1.0, -1.8),   # U, below it
]
A, B, C, T, U = range(5)
INNER = [(A, B, C, T), (A, B, C, U)]
HULL_FACES = [(A, B, T), (B, C, T), (C, A, T), (A, B, U), (B, C, U), (C, A, U)]

# Positions the light is asked for: inside each tetrahedron, at probes, and
# outside beyond faces, edges and corners, near and far.
QUERIES = [
    (1.0, 0.8, 0.5),
    (1.3, 0.9, -0.6),
    (0.9, 1.0, 0.05),
    (1.1, 0.9, 2.0),      # probe T
    (3.0, 0.0, 0.2),      # probe B
    (1.5, -0.8, 0.6),
    (2.2, 1.8, 0.9),
    (-0.7, 1.2, 0.4),
    (1.4, -0.6, -0.7),
    (2.0, 1.9, -0.8),
    (-0.5, 1.0, -0.6),
    (1.2, 0.8, 4.5),
    (1.0, 1.1, -5.0),
    (6.0, -1.0, 0.3),
    (-3.0, -2.0, 0.1),
    (0.4, 5.0, 0.0),
    (12.0, 9.0, 7.0),
]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def det3(c0, c1, c2):
    return dot(c0, cross(c1, c2))


def coefficients_of(probe):
    """27 values, coefficient k of channel c at 3k + c, distinct per probe."""
    return [round(0.5 + 0.4 * math.sin(1.7 * probe + 0.37 * i + 0.11 * i * i), 4) for i in range(27)]


CENTROID = scale(
    (sum(p[0] for p in PROBES), sum(p[1] for p in PROBES), sum(p[2] for p in PROBES)), 1.0 / len(PROBES))


def normalized(v):
    return scale(v, 1.0 / math.sqrt(dot(v, v)))


RAYS = [normalized(sub(p, CENTROID)) for p in PROBES]


def outward_face(face):
    """The face's corners ordered so that (P2 - P0) x (P1 - P0) points out of the hull."""
    a, b, c = face
    n = cross(sub(PROBES[c], PROBES[a]), sub(PROBES[b], PROBES[a]))
    inside = [i for i in range(len(PROBES)) if i not in face]
    side = dot(sub(PROBES[inside[0]], PROBES[a]), n)
    if side > 0:
        a, b = b, a
        n = scale(n, -1.0)
    for i in inside:
        assert dot(sub(PROBES[i], PROBES[a]), n) < 0, "the probe set must be convex"
    return (a, b, c)


def inner_matrix(cell):
    """Rows of the inverse of [P0 - P3, P1 - P3, P2 - P3] (as columns)."""
    p3 = PROBES[cell[3]]
    cols = [sub(PROBES[cell[i]], p3) for i in range(3)]
    d = det3(*cols)
    # Inverse rows are the cross products of the other two columns over the determinant.
    rows = [scale(cross(cols[1], cols[2]), 1 / d), scale(cross(cols[2], cols[0]), 1 / d),
            scale(cross(cols[0], cols[1]), 1 / d)]
    return [[r[0], r[1], r[2], 0.0] for r in rows]


def outer_polynomial(face):
    """f(t) = ((Q1 - Q0) x (Q2 - Q0)) . (p - Q0) = sum c_k(p) t^k, each c_k affine in p,
    as [(vector, constant)] for k = 0..3."""
    p0, p1, p2 = (PROBES[i] for i in face)
    v0, v1, v2 = (RAYS[i] for i in face)
    e1, e2 = sub(p1, p0), sub(p2, p0)
    d1, d2 = sub(v1, v0), sub(v2, v0)
    n0 = cross(e1, e2)
    n1 = add(cross(e1, d2), cross(d1, e2))
    n2 = cross(d1, d2)
    zero = (0.0, 0.0, 0.0)
    return [
        (n0, -dot(n0, p0)),
        (n1, -dot(n1, p0) - dot(n0, v0)),
        (n2, -dot(n2, p0) - dot(n1, v0)),
        (zero, -dot(n2, v0)),
    ]


def outer_matrix(face):
    """The monic cubic's (a, b, c) as affine functions of p, row by row."""
    poly = outer_polynomial(face)
    lead = poly[3][1]
    assert abs(lead) > 1e-6, "the bipyramid's outer cells are cubic"
    rows = []
    for k in (2, 1, 0):
        v, constant = poly[k]
        rows.append([v[0] / lead, v[1] / lead, v[2] / lead, constant / lead])
    return rows


def bake():
    """The cells: the two tetrahedra first, then one outer cell per hull face."""
    faces = [outward_face(f) for f in HULL_FACES]
    cells = []
    for cell in INNER:
        cells.append({"indices": list(cell), "matrix": inner_matrix(cell)})
    for face in faces:
        cells.append({"indices": list(face) + [-1], "matrix": outer_matrix(face)})

    def faces_of(cell):
        corners = cell["indices"]
        if corners[3] < 0:
            return [frozenset(corners[j] for j in range(3) if j != i) for i in range(3)] + [
                frozenset(corners[:3])]
        return [frozenset(corners[j] for j in range(4) if j != i) for i in range(4)]

    def sharing(face, outer_sides):
        """Cells with that face: outer cells across a side face, inner ones across any face
        (an inner face on the hull is an outer cell's hull face)."""
        out = []
        for other_index, other in enumerate(cells):
            faces = faces_of(other)
            if other["indices"][3] < 0:
                faces = faces[:3] if outer_sides else faces[3:]
            if face in faces:
                out.append(other_index)
        return out

    for index, cell in enumerate(cells):
        neighbors = []
        outer = cell["indices"][3] < 0
        for i, face in enumerate(faces_of(cell)):
            found = [j for j in sharing(face, outer and i < 3) if j != index]
            if outer and i == 3:
                found = [j for j in found if cells[j]["indices"][3] >= 0]
            assert len(found) == 1, (index, i, found)
            neighbors.append(found[0])
        cell["neighbors"] = neighbors
    return cells


def inner_weights(cell, p):
    """Barycentric weights by Cramer's rule over the four corners."""
    p0, p1, p2, p3 = (PROBES[i] for i in cell)
    cols = [sub(p0, p3), sub(p1, p3), sub(p2, p3)]
    d = det3(*cols)
    rhs = sub(p, p3)
    w0 = det3(rhs, cols[1], cols[2]) / d
    w1 = det3(cols[0], rhs, cols[2]) / d
    w2 = det3(cols[0], cols[1], rhs) / d
    return [w0, w1, w2, 1.0 - w0 - w1 - w2]


def pushed(face, t):
    return [add(PROBES[i], scale(RAYS[i], t)) for i in face]


def coplanarity(face, p, t):
    q0, q1, q2 = pushed(face, t)
    return dot(cross(sub(q1, q0), sub(q2, q0)), sub(p, q0))


def triangle_weights(q, p):
    """Weights of p (in the triangle's plane) from areas in 3D."""
    n = cross(sub(q[1], q[0]), sub(q[2], q[0]))
    nn = dot(n, n)
    w0 = dot(cross(sub(q[1], p), sub(q[2], p)), n) / nn
    w1 = dot(cross(sub(q[2], p), sub(q[0], p)), n) / nn
    return [w0, w1, 1.0 - w0 - w1]


def outer_weights(face, p):
    """(t, weights) when p lies in the cell swept by the face pushed out along its rays, else None."""
    p0, p1, p2 = (PROBES[i] for i in face)
    if dot(sub(p, p0), cross(sub(p2, p0), sub(p1, p0))) < 0:
        return None
    steps = 20000
    t_max = 200.0
    previous_t, previous_f = 0.0, coplanarity(face, p, 0.0)
    for step in range(1, steps + 1):
        t = t_max * step / steps
        f = coplanarity(face, p, t)
        if previous_f == 0 or (previous_f < 0) != (f < 0):
            lo, hi, flo = previous_t, t, previous_f
            for _ in range(200):
                mid = 0.5 * (lo + hi)
                fm = coplanarity(face, p, mid)
                if (fm < 0) == (flo < 0):
                    lo, flo = mid, fm
                else:
                    hi = mid
            root = 0.5 * (lo + hi)
            weights = triangle_weights(pushed(face, root), p)
            if min(weights) >= -1e-9:
                return root, weights
        previous_t, previous_f = t, f
    return None


def light_at(p):
    """(cell kind, t or None, 27 coefficients) by trying every cell."""
    for cell in INNER:
        w = inner_weights(cell, p)
        if min(w) >= -1e-9:
            return "inner", None, blend(cell, w)
    found = []
    for face in HULL_FACES:
        face = outward_face(face)
        result = outer_weights(face, p)
        if result is not None:
            found.append((face, result))
    assert found, "every position lies in some cell: %r" % (p,)
    face, (t, w) = found[0]
    for other_face, (_, other_w) in found[1:]:
        assert max(abs(a - b) for a, b in zip(blend(face, w), blend(other_face, other_w))) < 1e-9, p
    return "outer", t, blend(face, w)


def blend(corners, weights):
    out = [0.0] * 27
    for corner, weight in zip(corners, weights):
        for k, value in enumerate(coefficients_of(corner)):
            out[k] += weight * value
    return out


def number(value):
    text = "%.9g" % value
    if "e" not in text and "." not in text:
        text += ".0"
    return text + "f"


def numbers(values):
    return "{" + ", ".join(number(v) for v in values) + "}"


def table():
    cells = bake()
    lines = [
        "// Written by lightprobe_oracle.py --write; the check test regenerates and compares it.",
        "",
        "constexpr int kOracleProbeCount = %d;" % len(PROBES),
        "constexpr float kOracleProbePositions[%d][3] = {" % len(PROBES),
    ]
    lines += ["    %s," % numbers(p) for p in PROBES]
    lines += ["};", "constexpr float kOracleHullRays[%d][3] = {" % len(PROBES)]
    lines += ["    %s," % numbers(r) for r in RAYS]
    lines += ["};", "constexpr float kOracleCoefficients[%d][27] = {" % len(PROBES)]
    lines += ["    %s," % numbers(coefficients_of(i)) for i in range(len(PROBES))]
    lines += ["};", "", "struct OracleCell", "{", "    int indices[4];", "    int neighbors[4];",
              "    /// Row by row, as the file holds it.", "    float rows[3][4];", "};",
              "constexpr int kOracleCellCount = %d;" % len(cells),
              "constexpr OracleCell kOracleCells[%d] = {" % len(cells)]
    for cell in cells:
        lines.append("    {{%s}, {%s}, {%s}}," % (", ".join(str(i) for i in cell["indices"]),
                                                  ", ".join(str(i) for i in cell["neighbors"]),
                                                  ", ".join(numbers(r) for r in cell["matrix"])))
    lines += ["};", "", "struct OracleQuery", "{", "    float position[3];", "    bool outside;",
              "    /// The ray parameter of the outer cell; 0 inside.", "    float t;", "    float sh[27];", "};",
              "constexpr int kOracleQueryCount = %d;" % len(QUERIES),
              "constexpr OracleQuery kOracleQueries[%d] = {" % len(QUERIES)]
    for p in QUERIES:
        kind, t, sh = light_at(p)
        lines.append("    {%s, %s, %s, %s}," % (numbers(p), "true" if kind == "outer" else "false",
                                               number(t if t is not None else 0.0), numbers(sh)))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("--write", "--check"):
        sys.stderr.write(__doc__)
        return 2
    text = table()
    if sys.argv[1] == "--write":
        with open(sys.argv[2], "w") as out:
            out.write(text)
        return 0
    with open(sys.argv[2]) as existing:
        if existing.read() != text:
            sys.stderr.write("%s is not what the oracle computes; run --write\n" % sys.argv[2])
            return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
