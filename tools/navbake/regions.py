"""A tile's open spans cut into regions without holes, and each region's
outline traced and simplified.

Regions are monotone: each row of a region is one run of linked spans, and
a run continues the region below only when it alone touches it, so no
region surrounds another. An outline keeps the corners where what lies
across it changes (a wall, another region, the tile's side); along walls
it adds back the traced corners farther than the edge error from the
simplified line and splits edges longer than the maximum edge length.
Coordinates are in cells, heights in cell heights.
"""

from navbake.voxels import NONE

WALL = 0
BORDER = 1 << 20  # + direction: the edge lies on the tile's side


def build_regions(field, box):
    """Region ids (0: none) for the spans inside box (i0, j0, i1, j1)."""
    i0, j0, i1, j1 = box
    region = {}
    count = 0
    for j in range(j0, j1):
        sweep_of, sweeps = {}, []
        for i in range(i0, i1):
            for s in field.column.get((i, j), ()):
                if not field.alive[s]:
                    continue
                left = field.links[s][0] if i > i0 else NONE
                if left != NONE and left in sweep_of and field.area[left] == field.area[s]:
                    sweep = sweep_of[left]
                else:
                    sweep = len(sweeps)
                    sweeps.append({"below": set(), "spans": []})
                sweep_of[s] = sweep
                sweeps[sweep]["spans"].append(s)
                below = field.links[s][3] if j > j0 else NONE
                if below != NONE and below in region and field.area[below] == field.area[s]:
                    sweeps[sweep]["below"].add(region[below])
        touching = {}
        for sweep in sweeps:
            for r in sweep["below"]:
                touching[r] = touching.get(r, 0) + 1
        for sweep in sweeps:
            below = sweep["below"]
            if len(below) == 1 and touching[next(iter(below))] == 1:
                ident = next(iter(below))
            else:
                count += 1
                ident = count
            for s in sweep["spans"]:
                region[s] = ident
    return region


def edge_start(field, s, d):
    x, z = field.x[s], field.z[s]
    return ((x, z), (x, z + 1), (x + 1, z + 1), (x + 1, z))[d]


def across(field, region, s, d, box):
    """What lies across edge d of span s: its region, the tile side or a wall."""
    i0, j0, i1, j1 = box
    n = field.links[s][d]
    dx, dz = ((-1, 0), (0, 1), (1, 0), (0, -1))[d]
    outside = not (i0 <= field.x[s] + dx < i1 and j0 <= field.z[s] + dz < j1)
    if n == NONE or not field.alive[n]:
        return WALL
    if outside:
        return BORDER + d
    return region.get(n, WALL)


def trace(field, region, box):
    """Each region's raw outline: [(x, z, y, what lies across the edge from here)], clockwise."""
    outlines = {}
    seen = set()
    for s in sorted(region, key=lambda s: (field.z[s], field.x[s], field.y[s])):
        r = region[s]
        for d in range(4):
            if (s, d) in seen or across(field, region, s, d, box) == r:
                continue
            points = []
            cur, direction = s, d
            for _ in range(4 * len(region) + 8):
                tag = across(field, region, cur, direction, box)
                if tag != r:
                    seen.add((cur, direction))
                    x, z = edge_start(field, cur, direction)
                    points.append((x, z, field.y[cur], tag))
                    direction = (direction + 1) % 4
                else:
                    cur = field.links[cur][direction]
                    direction = (direction + 3) % 4
                if (cur, direction) == (s, d):
                    break
            # A region has one outline; a second loop (two spans stacked in
            # one column of a region) is left out.
            if r not in outlines:
                outlines[r] = points
    return outlines


def distance_to_segment(p, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    length = dx * dx + dz * dz
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - az) * dz) / length))
    ex, ez = ax + t * dx - p[0], az + t * dz - p[1]
    return (ex * ex + ez * ez) ** 0.5


def simplify(points, max_error, max_length):
    """The kept corners of a raw outline (indices into it, in order)."""
    n = len(points)
    keep = [k for k in range(n) if points[k][3] != points[k - 1][3]]
    if not keep:
        low = min(range(n), key=lambda k: (points[k][0], points[k][1]))
        high = max(range(n), key=lambda k: (points[k][0], points[k][1]))
        keep = sorted({low, high})
    changed = True
    while changed:
        changed = False
        out = []
        for m, a in enumerate(keep):
            b = keep[(m + 1) % len(keep)]
            out.append(a)
            if points[a][3] != WALL:
                continue
            span = [(a + k) % n for k in range(1, (b - a) % n or n)]
            if not span:
                continue
            far = max(span, key=lambda k: distance_to_segment(points[k][:2], points[a][:2], points[b][:2]))
            length = ((points[a][0] - points[b][0]) ** 2 + (points[a][1] - points[b][1]) ** 2) ** 0.5
            if distance_to_segment(points[far][:2], points[a][:2], points[b][:2]) > max_error:
                out.append(far)
                changed = True
            elif max_length > 0 and length > max_length:
                out.append(span[len(span) // 2])
                changed = True
        keep = out
    return keep
