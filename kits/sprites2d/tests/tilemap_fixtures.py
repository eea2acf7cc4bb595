"""The tile map scenes of the sprite toolkit's tests.

The map's tiles are 32 x 32 texel sprites of the atlas (0.32 wide), their
origin at their lower-left corner so that flips and turns about the tile
centre keep them in their cell: "block" is the centre of the "quad" cell,
four coloured 16 x 16 quadrants (so every flip and turn shows), "dot" one
walk frame. The probe builds the map at run time from the grids given
here; the oracles read the same grids from the layout. In "tilemap-built"
the data builder writes the same map from its "tileMap" entry, and the probe
compares it with the one the toolkit's calls make before the same checks.
"""

WIDTH, HEIGHT = 100, 70
CHUNK = 32
TILE = 0.32
FLAG_BITS = [0, 0x01000000, 0x02000000, 0x03000000, 0x04000000, 0x05000000, 0x06000000, 0x07000000]
MAP_ORIGIN = (-4.8, -3.2)

TILE_SPRITES = [
    {"name": "block", "rect": [16, 16, 32, 32], "anchor": [0, 32], "collider": "box"},
    {"name": "dot", "rect": [64, 128, 32, 32], "anchor": [0, 32], "collider": "box"},
]


def layer0(block):
    grid = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            grid.append(-1 if (x * 7 + y * 3) % 5 == 0 else block | FLAG_BITS[(x + 2 * y) % 8])
    return grid


def layer1(dot):
    return [dot if x % 9 == 4 and y % 6 == 2 else -1 for y in range(HEIGHT) for x in range(WIDTH)]


def corner_colour(x, y):
    """An affine colour of the corner, so that the triangles' interpolation
    equals the bilinear one."""
    return (255 - 6 * x, 120 + 4 * y, 255, 255)


def colour_corners():
    return [[x, y] + list(corner_colour(x, y)) for y in range(0, 21) for x in range(0, 31)]


# Positions the probe asks GetTileAtPosition and GetTilePosition about,
# in world units (chunk borders included).
QUERY_POINTS = [(0.01, 0.01), (10.23, 0.5), (10.25, 0.5), (10.24, 10.24), (31.99, 22.39), (32.0, 1.0),
                (-0.01, 1.0), (5.0, 22.4), (5.0, 22.39), (20.48, 20.48), (0.16, 31.0)]
QUERY_TILES = [(0, 0), (31, 0), (32, 31), (99, 69), (50, 33)]


def tilemap_scene(scene, layout, shared, script_ids, collection_object, two_d=False):
    coll = collection_object(scene, "tiles", 31, extra_sprites=TILE_SPRITES, physics="2d" if two_d else "3d")
    names = layout["sprite_names"] + [s["name"] for s in TILE_SPRITES]
    block, dot = names.index("block"), names.index("dot")
    layout["tilemap"] = {"width": WIDTH, "height": HEIGHT, "chunk": CHUNK, "tile": TILE, "origin": MAP_ORIGIN,
                         "block": block, "dot": dot, "layers": [layer0(block), layer1(dot)],
                         "colours": colour_corners(), "queries": QUERY_POINTS, "query_tiles": QUERY_TILES}
    layout["probe_fields"] = {"collection": {"id": coll}, "width": WIDTH, "height": HEIGHT, "chunkSize": CHUNK,
                              "tileSize": TILE, "layer0": layer0(block), "layer1": layer1(dot),
                              "colourCorners": sum(colour_corners(), []),
                              "queryPoints": sum([list(p) for p in QUERY_POINTS], []),
                              "queryTiles": sum([list(t) for t in QUERY_TILES], []),
                              "dropBall": two_d}


def tokens(grid, names):
    """The "tileMap" entry's rows of a grid: a sprite name with its flags, or "."."""
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            raw = grid[x + y * WIDTH]
            if raw == -1:
                row.append(".")
                continue
            flags = "".join(c for bit, c in ((0x01000000, "x"), (0x02000000, "y"), (0x04000000, "r")) if raw & bit)
            row.append(names[raw & 0x00FFFFFF] + (":" + flags if flags else ""))
        rows.append(" ".join(row))
    return rows


def tilemap_built_scene(scene, layout, shared, script_ids, collection_object):
    tilemap_scene(scene, layout, shared, script_ids, collection_object)
    names = layout["sprite_names"] + [s["name"] for s in TILE_SPRITES]
    coll = layout["probe_fields"]["collection"]
    data = scene.take()
    scene.objects.append({"id": data, "class": "MonoBehaviour", "fields": {
        "m_GameObject": None, "m_Enabled": True, "m_Script": shared(script_ids["Pix2dTileMapData"]),
        "m_Name": "map data"}})
    scene.game_object("map", position=(MAP_ORIGIN[0], MAP_ORIGIN[1], 0), components=[
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(script_ids["Pix2dTileMap"])})])
    map_entry = next(o for o in reversed(scene.objects) if o["class"] == "MonoBehaviour")
    tm = layout["tilemap"]
    map_entry["tileMap"] = {
        "collection": coll, "data": {"id": data}, "size": [WIDTH, HEIGHT], "chunk": [CHUNK, CHUNK],
        "tileSize": [TILE, TILE],
        "layers": [{"name": "Layer 0", "hash": 0x70D32B98, "z": 0.0, "rows": tokens(tm["layers"][0], names)},
                   {"name": "Layer 1", "hash": 2, "z": 0.1, "generateCollider": False,
                    "rows": tokens(tm["layers"][1], names)}],
        "colors": colour_corners()}
    layout["probe_fields"]["built"] = True
