"""A tile set read back from its bytes, for checks outside the engine and
the bake: each tile's vertices, polygons (type, vertex indices), detail
sub-meshes, detail vertices and triangles, and off-mesh link records."""

import struct


def read_tiles(blob):
    count = struct.unpack_from("<i", blob, 8)[0]
    offset = 40
    tiles = []
    for _ in range(count):
        _, size = struct.unpack_from("<II", blob, offset)
        tile = blob[offset + 8:offset + 8 + size]
        offset += 8 + size
        fields = struct.unpack_from("<IiiiiIiiiiiiiiiI", tile, 0)
        polygons_n, vertices_n, capacity, meshes_n, detail_v, detail_t, nodes, links_n, base = fields[6:15]
        cursor = 104
        vertices = [struct.unpack_from("<3f", tile, cursor + 12 * k) for k in range(vertices_n)]
        cursor += 12 * vertices_n
        polygons = []
        for k in range(polygons_n):
            record = struct.unpack_from("<I6H6HIBB", tile, cursor + 36 * k)
            polygons.append({"type": record[15] >> 6, "vertices": list(record[1:1 + record[14]])})
        cursor += 36 * polygons_n + 12 * capacity
        meshes = [struct.unpack_from("<IIHH", tile, cursor + 12 * k) for k in range(meshes_n)]
        cursor += 12 * meshes_n
        details = [struct.unpack_from("<3f", tile, cursor + 12 * k) for k in range(detail_v)]
        cursor += 12 * detail_v
        triangles = [struct.unpack_from("<4H", tile, cursor + 8 * k) for k in range(detail_t)]
        cursor += 8 * detail_t + 16 * nodes
        links = [struct.unpack_from("<3f3fffHBBI", tile, cursor + 40 * k) for k in range(links_n)]
        tiles.append({"x": fields[2], "y": fields[3], "vertices": vertices, "polygons": polygons, "links": links,
                      "base": base, "meshes": meshes, "details": details, "triangles": triangles})
    return tiles


def detail_triangles(tile, p):
    """Polygon p's detail triangles as three (x, y, z) points each."""
    first_vertex, first_triangle, _, triangle_count = tile["meshes"][p]
    corners = tile["polygons"][p]["vertices"]

    def point(index):
        if index < len(corners):
            return tile["vertices"][corners[index]]
        return tile["details"][first_vertex + index - len(corners)]

    return [[point(i) for i in tile["triangles"][first_triangle + t][:3]] for t in range(triangle_count)]
