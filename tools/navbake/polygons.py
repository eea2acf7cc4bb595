"""A region's simplified outline cut into triangles (ear by ear, the
shortest diagonal first) and the triangles merged into convex polygons of
at most the tile format's six vertices (the pair sharing the longest edge
first). Coordinates are in whole cells, so every test is exact."""

MAX_VERTICES = 6


def area2(a, b, c):
    return (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])


def inside_triangle(p, a, b, c):
    """Whether p lies in the clockwise triangle abc or on its sides."""
    return area2(a, b, p) <= 0 and area2(b, c, p) <= 0 and area2(c, a, p) <= 0


def triangulate(points):
    """Triangles (index triples) of a clockwise simple polygon; those that
    cannot be had are left out."""
    index = list(range(len(points)))
    triangles = []
    while len(index) > 3:
        best, best_length = None, None
        n = len(index)
        for k in range(n):
            a, b, c = points[index[k - 1]], points[index[k]], points[index[(k + 1) % n]]
            if area2(a, b, c) >= 0:
                continue
            if any(inside_triangle(points[index[m]], a, b, c) and points[index[m]] not in (a, b, c)
                   for m in range(n) if m not in (k - 1 if k else n - 1, k, (k + 1) % n)):
                continue
            length = (a[0] - c[0]) ** 2 + (a[1] - c[1]) ** 2
            if best is None or length < best_length:
                best, best_length = k, length
        if best is None:
            # Only collinear corners are left: nothing more to cut.
            drop = [k for k in range(n) if area2(points[index[k - 1]], points[index[k]],
                                                 points[index[(k + 1) % n]]) == 0]
            if not drop:
                break
            index.pop(drop[0])
            continue
        n = len(index)
        triangles.append((index[best - 1], index[best], index[(best + 1) % n]))
        index.pop(best)
    if len(index) == 3 and area2(*(points[i] for i in index)) < 0:
        triangles.append(tuple(index))
    return triangles


def convex(polygon, points):
    n = len(polygon)
    return all(area2(points[polygon[k - 1]], points[polygon[k]], points[polygon[(k + 1) % n]]) <= 0
               for k in range(n))


def merged(p, q, points):
    """p and q joined along an edge they share, or None."""
    for i in range(len(p)):
        a, b = p[i], p[(i + 1) % len(p)]
        for j in range(len(q)):
            if q[j] == b and q[(j + 1) % len(q)] == a:
                joined = p[i + 1:] + p[:i + 1]  # b ... a
                rest = q[j + 1:] + q[:j + 1]  # a ... b
                polygon = joined + rest[1:-1]
                length = (points[a][0] - points[b][0]) ** 2 + (points[a][1] - points[b][1]) ** 2
                return polygon, length
    return None


def merge_polygons(triangles, points):
    polygons = [list(t) for t in triangles]
    while True:
        best = None
        for m in range(len(polygons)):
            for k in range(m + 1, len(polygons)):
                if len(polygons[m]) + len(polygons[k]) - 2 > MAX_VERTICES:
                    continue
                found = merged(polygons[m], polygons[k], points)
                if found is None or len(set(found[0])) != len(found[0]) or not convex(found[0], points):
                    continue
                if best is None or found[1] > best[2]:
                    best = (m, k, found[1], found[0])
        if best is None:
            return polygons
        m, k, _, polygon = best
        polygons[m] = polygon
        polygons.pop(k)
