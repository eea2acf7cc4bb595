"""A polygon's detail mesh: its corners and, one at a time, the ground
sample inside it that lies farthest from the mesh so far (while that is
more than the detail error), triangulated by Delaunay's rule, so the
heights follow the ground within the error wherever it was sampled."""

MAX_ADDED = 48


def circumcircle(a, b, c):
    ax, az = a
    bx, bz = b
    cx, cz = c
    d = 2 * (ax * (bz - cz) + bx * (cz - az) + cx * (az - bz))
    if abs(d) < 1e-12:
        return None
    ux = ((ax * ax + az * az) * (bz - cz) + (bx * bx + bz * bz) * (cz - az) + (cx * cx + cz * cz) * (az - bz)) / d
    uz = ((ax * ax + az * az) * (cx - bx) + (bx * bx + bz * bz) * (ax - cx) + (cx * cx + cz * cz) * (bx - ax)) / d
    return ux, uz, (ax - ux) ** 2 + (az - uz) ** 2


def delaunay(points):
    """Triangles (index triples, clockwise seen from above like the
    polygons) over the points, by Bowyer and Watson's insertion."""
    xs = [p[0] for p in points]
    zs = [p[1] for p in points]
    span = max(max(xs) - min(xs), max(zs) - min(zs), 1.0) * 20
    mx, mz = (max(xs) + min(xs)) / 2, (max(zs) + min(zs)) / 2
    work = list(points) + [(mx - span, mz - span), (mx, mz + span), (mx + span, mz - span)]
    n = len(points)
    triangles = [(n, n + 1, n + 2)]
    circles = {triangles[0]: circumcircle(*(work[k] for k in triangles[0]))}
    for k in range(n):
        p = work[k]
        bad = [t for t in triangles if circles[t] and (p[0] - circles[t][0]) ** 2 + (p[1] - circles[t][1]) ** 2
               < circles[t][2] * (1 - 1e-9)]
        edges = {}
        for t in bad:
            for e in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
                key = tuple(sorted(e))
                edges[key] = None if key in edges else e
        for t in bad:
            triangles.remove(t)
            del circles[t]
        for e in edges.values():
            if e is None:
                continue
            t = (e[0], e[1], k)
            circles[t] = circumcircle(*(work[m] for m in t))
            triangles.append(t)
    out = []
    for t in triangles:
        if max(t) >= n:
            continue
        a, b, c = (work[m] for m in t)
        cross = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])
        if abs(cross) < 1e-12:
            continue
        out.append(t if cross < 0 else (t[0], t[2], t[1]))
    return out


def height_on(triangles, points, x, z):
    for t in triangles:
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = (points[k] for k in t)
        det = (bx - ax) * (cz - az) - (cx - ax) * (bz - az)
        if det == 0:
            continue
        u = ((x - ax) * (cz - az) - (cx - ax) * (z - az)) / det
        v = ((bx - ax) * (z - az) - (x - ax) * (bz - az)) / det
        if u >= -1e-6 and v >= -1e-6 and u + v <= 1 + 1e-6:
            return ay + u * (by - ay) + v * (cy - ay)
    return None


def detail_mesh(corners, samples, error):
    """corners: the polygon's (x, y, z); samples: ground points (x, y, z)
    inside it. The added detail vertices and the triangles, whose indices
    below len(corners) name corners."""
    points = list(corners)
    flat = [(p[0], p[2]) for p in points]
    triangles = delaunay(flat)
    left = list(samples)
    for _ in range(MAX_ADDED):
        worst, worst_error = None, error
        for k, s in enumerate(left):
            y = height_on(triangles, points, s[0], s[2])
            if y is not None and abs(y - s[1]) > worst_error:
                worst, worst_error = k, abs(y - s[1])
        if worst is None:
            break
        points.append(left.pop(worst))
        flat = [(p[0], p[2]) for p in points]
        triangles = delaunay(flat)
    return points[len(corners):], triangles


def edge_flags(triangle, count):
    """Two bits an edge: 1 where the edge is one of the polygon's sides."""
    flags = 0
    for k in range(3):
        a, b = triangle[k], triangle[(k + 1) % 3]
        if a < count and b < count and (b - a) % count in (1, count - 1):
            flags |= 1 << (2 * k)
    return flags


def ground_samples(field, corners, settings, cell, base, origin):
    """Ground points (world x, y, z) every detail_sample inside the polygon
    (corners in cells), each from the span nearest the corners' mean height."""
    step = max(1, int(round(settings["detail_sample"] / cell)))
    xs, zs = [c[0] for c in corners], [c[1] for c in corners]
    guess = sum(c[2] for c in corners) / len(corners)
    n = len(corners)
    out = []
    for i in range(min(xs), max(xs), step):
        for j in range(min(zs), max(zs), step):
            x, z = i + 0.5, j + 0.5
            if any((corners[(k + 1) % n][0] - corners[k][0]) * (z - corners[k][1]) -
                   (x - corners[k][0]) * (corners[(k + 1) % n][1] - corners[k][1]) > 0 for k in range(n)):
                continue
            spans = field.column.get((i, j))
            if not spans:
                continue
            y = min((field.y[s] for s in spans), key=lambda y: abs(y - guess))
            out.append((origin[0] + x * cell, base + y * settings["cell_height"], origin[1] + z * cell))
    return out
