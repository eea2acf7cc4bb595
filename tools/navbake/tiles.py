"""The geometry bake's driver: the height field over the whole grid (so that
erosion is the same on both sides of a tile border), then per tile its
regions, outlines and polygons, with neighbour codes for shared edges and
portals on the tile's sides."""

import math

from navbake import polygons as polygon_work
from navbake import regions as region_work
from navbake.voxels import Field, merge_columns, rasterise

EXTERNAL = 0x8000


def walkable_field(settings, grid, solids, surfaces, hole):
    """The open spans of the solids and surfaces ((triangles, area) each),
    none in a column whose centre hole(x, z) takes."""
    min_up = math.cos(math.radians(settings["slope"]))
    for triangles in solids:
        rasterise(grid, triangles, min_up, True)
    for triangles, area in surfaces:
        rasterise(grid, triangles, min_up, False, area)
    climb = int(math.floor(settings["climb"] / grid.cell_height + 1e-6))
    height = int(math.ceil(settings["height"] / grid.cell_height - 1e-6))
    merge_columns(grid, climb)
    for (i, j), spans in grid.spans.items():
        if hole(grid.ox + (i + 0.5) * grid.cell, grid.oz + (j + 0.5) * grid.cell):
            for span in spans:
                span[2] = -1
    field = Field(grid, height, climb)
    field.erode(int(math.ceil(settings["radius"] / grid.cell - 1e-6)))
    return field


class TileVertices:
    """A tile's polygon corners, merged where they share x and z and lie
    within a step of each other (the higher one kept)."""

    def __init__(self, climb):
        self.climb = climb
        self.at = {}
        self.points = []

    def add(self, x, z, y):
        for ident in self.at.get((x, z), ()):
            if abs(self.points[ident][2] - y) <= self.climb:
                self.points[ident] = (x, z, max(self.points[ident][2], y))
                return ident
        self.at.setdefault((x, z), []).append(len(self.points))
        self.points.append((x, z, y))
        return len(self.points) - 1


def tile_polygons(field, box, settings, cell, tile_inside):
    """The tile's polygons: {"corners": [vertex ids], "area"} over its
    vertices (x, z, y in cells), with neighbour codes."""
    region = region_work.build_regions(field, box)
    outlines = region_work.trace(field, region, box)
    vertices = TileVertices(field.climb)
    found = []
    area_of = {}
    for s, r in region.items():
        area_of.setdefault(r, field.area[s])
    for r in sorted(outlines):
        raw = outlines[r]
        keep = region_work.simplify(raw, settings["edge_error"] / cell, settings["edge_length"] / cell)
        outline = [raw[k] for k in keep]
        if len(outline) < 3:
            continue
        points = [(p[0], p[1]) for p in outline]
        ids = [vertices.add(p[0], p[1], p[2]) for p in outline]
        for polygon in polygon_work.merge_polygons(polygon_work.triangulate(points), points):
            corners = [ids[k] for k in polygon]
            if len(set(corners)) == len(corners):
                found.append({"corners": corners, "area": area_of[r]})
    neighbour_codes(found, vertices, box, tile_inside)
    return found, vertices.points


def neighbour_codes(found, vertices, box, tile_inside):
    """Index + 1 of the polygon across a shared edge; on the tile's side the
    portal direction (min-x 4, max-z 2, max-x 0, min-z 6) when a tile lies
    beyond; else 0, a wall."""
    i0, j0, i1, j1 = box
    edges = {}
    for index, polygon in enumerate(found):
        c = polygon["corners"]
        for k in range(len(c)):
            edges[(c[k], c[(k + 1) % len(c)])] = index
    for polygon in found:
        c = polygon["corners"]
        codes = []
        for k in range(len(c)):
            a, b = vertices.points[c[k]], vertices.points[c[(k + 1) % len(c)]]
            other = edges.get((c[(k + 1) % len(c)], c[k]))
            side = None
            if a[0] == b[0] == i0:
                side = 4
            elif a[0] == b[0] == i1:
                side = 0
            elif a[1] == b[1] == j0:
                side = 6
            elif a[1] == b[1] == j1:
                side = 2
            if other is not None:
                codes.append(other + 1)
            elif side is not None and tile_inside(side):
                codes.append(EXTERNAL | side)
            else:
                codes.append(0)
        polygon["neighbours"] = codes
