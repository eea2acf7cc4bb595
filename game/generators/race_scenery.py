"""The race's background and the figures by the start line.

A background camera under the race camera draws the current world's sky,
its clouds and three hill layers that the race camera's parallax scroller
moves by a share of its travel (x at the share, y at half of it). It keeps
one view size while the race camera zooms with speed: distant hills do not
grow. Trees stand behind the ground, put at the race camera's right edge by
a recycler; two spectators cheer at the start line, paused by the race
camera's view checker once out of view, as the ghosts are by their distance
from the rider.

With y followed at half the share, a layer rises on the screen as the
camera rides down, so a flat row of hills would leave the view within a
kilometre, and a row along one slope on the courses that bend away from it.
Each layer's tiles are laid at start along the current mountain's own line,
scaled to the layer's share (a hill row holds every mountain's), so the
hills keep their height on the screen all ride long on every course."""

import json
import math
import os

import courses
import race_art
from art import made_from
from rider import figure as rider_figure
from sources import colour, ref

GAME_ASSEMBLY = "Assembly-CSharp.dll"
SCRIPTS = [
    ("ParallaxScroller", "Scenery", GAME_ASSEMBLY),
    ("WorldSpriteSet", "Scenery", GAME_ASSEMBLY),
    ("HillPalette", "Scenery", GAME_ASSEMBLY),
    ("WorldSprite", "Scenery", GAME_ASSEMBLY),
    ("HillRow", "Scenery", GAME_ASSEMBLY),
    ("ScrollingStrip", "Scenery", GAME_ASSEMBLY),
    ("SceneryRecycler", "Scenery", GAME_ASSEMBLY),
    ("IntroCharacter", "Intro", GAME_ASSEMBLY),
    ("IntroCharacterPair", "Intro", GAME_ASSEMBLY),
    ("ViewChecker", "View", GAME_ASSEMBLY),
    ("DistanceCuller", "View", GAME_ASSEMBLY),
]

BACKGROUND_CAMERA = "Background Camera"   # the clouds' strip looks its camera up by this name
VIEW_HALF_HEIGHT = 10.0      # metres: the background shows 20 m of height, as the race camera at rest
# The backdrop's shaders (name, text in the builder's source): the flat
# pieces' colour read per vertex; the hills blended, coloured by the current
# world's palette, both with no depth test.
FLAT_SHADER = ("Game-FlatSprite", "Shaders/FlatSprite.shader")
HILL_SHADER = ("Game-BackdropSprite", "Shaders/BackdropSprite.shader")
SOLID_COLOUR = 2             # camera clear flags
DEPTH_ONLY = 3
# The collections: the hills; the sky and the far hills' foot, flat; the clouds and trees.
BACKDROP, BACKDROP_FLAT, SCENERY = "backdrop", "backdrop-flat", "scenery"
COLLECTIONS = (BACKDROP, BACKDROP_FLAT, SCENERY)
# Design pixels a metre, drawn at the race's half density: the flat pieces
# (stretched over their place), the clouds and trees at 8 texels a metre on
# the standard device, as the race camera shows the course at speed. The
# hills at twice the design's texels: 16 texels a metre, 32 on the
# high-resolution device, a texel a device pixel under the background
# camera's unzoomed 20 m of height.
BACKDROP_PPU, SCENERY_PPU, DENSITY = 8.0, 16.0, 0.5
HILL_DENSITY = 2.0
FLAT = (16, 16)              # the sky's and the hills' foot sprite: flat, stretched over its place
# The layers, far to near: name, share of the camera's travel, the top of
# the hills over the view's centre (metres; the race camera zoomed out
# shows the ground about 4 m below it), the distance from the camera.
FAR_DEPTH = 38.0
LAYERS = [("far", 0.6, 4.0, FAR_DEPTH), ("mid", 0.45, 2.0, 34.0), ("near", 0.3, 0.0, 30.0)]
SKY_DEPTH, CLOUD_DEPTH = 50.0, 45.0
SHADES = {"far": 0.3, "mid": 0.5, "near": 0.7}   # a layer's colour: the world's sky towards its ground fill
# A hill tile in metres, and the hill picture it stretches across: a
# layer's two pictures (HALVES, its shapes' left and right halves, each
# joining the other without a seam) alternate along its row, shared by the
# worlds and coloured by the current one's palette (race_art.hill_palette).
# At a texel a device pixel a 2x picture is 1,280 texels wide: no atlas side
# holds the whole 80 m of a layer's shapes at 2,560. A tile's height is its
# layer's shapes' whole height; each picture is cut to the rows they draw
# (picture_rows).
TILE, HILL_PICTURE = (40.0, 6.0), (40.0, 6.0)
HALVES = ("a", "b")
# A tile's vertex colour names its layer to the hills' shader; the
# material's colour properties, layer by layer: body, shade, snow.
LAYER_KEYS = {"far": (255, 0, 0), "mid": (0, 255, 0), "near": (0, 0, 255)}
PALETTE_NAMES = ["_%s%s" % (layer.capitalize(), part.capitalize())
                 for layer, _, _, _ in LAYERS for part in race_art.HILL_PARTS]
# Metres of flat layer colour below the far hills, the only layer with a
# foot: the nearer hills and the ground cover the rest, and on a software
# renderer every covered pixel costs as a shown one.
FOOT, FOOTED = 60.0, "far"
# The foot lies this far behind its tile: past the clouds, just before the
# sky, so the sky and the feet (one flat collection) are one draw, and the
# tiles of all three layers (the hills' collection) another.
FOOT_DEPTH = SKY_DEPTH - FAR_DEPTH - 4.0
MARGIN = 60.0                # metres of layer beyond the camera's furthest reach either way
CLOUDS = [(-22.5, 6.0), (-7.5, 8.0), (7.5, 5.0), (22.5, 7.5)]   # metres from the camera: x, height
CLOUD_SIZE, CLOUD_SPEED = (8.0, 3.0), 0.05    # metres; tile widths a second
SCENERY_KINDS = ("cloud", "tree")   # each world's own, "valley-cloud" and so on: a world sprite set switches them
FIRST_CLOUD, FIRST_TREE = "valley-cloud", "valley-tree"
CLOUD_COLOUR = (244, 247, 252)   # the valley cloud's lit puffs' colour in the art
TREE_CROWN = (38, 96, 62)    # the valley fir's lit tiers' colour in the art
TREE_SPAWN = (27.0, 0.0, 0.0)   # under the race camera: beyond the right edge of its widest view
# Each tree its own recycler (the pieces of one move with its root, so a
# root's move would take every other tree along): its wait (seconds) and
# its depth behind the ground.
TREES = [("TreeA", 1.1, 3.0), ("TreeB", 1.6, 3.5), ("TreeC", 2.3, 4.0)]
# The spectators on the flat lead-in, left of the rider's start, in front of
# the ground: a single figure and a pair.
SPECTATORS = [("Spectator", (-5.0, 0.0, -0.2)), ("SpectatorA", (-8.0, 0.0, -0.2)), ("SpectatorB", (-10.0, 0.0, -0.2))]


def longest_reach(mountains, lead_in=20.0, run_out=40.0):
    return max(sum(s[0] for s in m["segments"]) for m in mountains) + lead_in + run_out


def hill_picture(layer, left):
    """The picture of a layer's tile whose left end lies `left` metres
    along the layer: the shapes' left half from each multiple of their
    whole width on."""
    return "hills-%s-%s" % (layer, HALVES[int(round(left / TILE[0])) % len(HALVES)])


def picture_rows(art, layer):
    """(metres from the layer's top line down to its pictures' top edge,
    their height in metres): the rows their symbols' view keeps."""
    name = hill_picture(layer, 0.0)
    _, top, _, height = race_art.view_box(race_art.BACKDROP, name)
    if art.size(name)[1] != height:
        raise ValueError("race scenery: %s is %s design pixels high in the manifest, its view %s" % (
            name, art.size(name)[1], height))
    return top / BACKDROP_PPU, height / BACKDROP_PPU


def premultiplied_weights(paint):
    """paint(scale) -> the hills' weights as the shader reads them: a
    picture drawn in the weights' pure colours over a clear ground,
    premultiplied by its cover and opaque (the cover is blue)."""
    def weights(scale):
        texels = paint(scale).astype("uint32")
        out = texels.copy()
        out[..., :3] = (texels[..., :3] * texels[..., 3:4] + 127) // 255
        out[..., 3] = 255
        return out.astype("uint8")
    return made_from(weights, *getattr(paint, "made_from", ()))


def layer_colour(world, layer):
    shade = SHADES[layer]
    return tuple(int(round(a + (b - a) * shade)) for a, b in zip(world["sky"], world["fill"]))


def course_line(course, x):
    """The course's height at x without its bumps: the line through its
    segments' ends, flat on the lead-in and the run-out. The follow camera
    rides over the bumps at about the same height above this line."""
    return courses.surface(dict(course, segments=[[length, drop, 0.0, wavelength]
                                                  for length, drop, _, wavelength in course["segments"]]), x)


def row_span(factor, reach):
    """The first tile end along a layer of `factor` and the tiles it takes:
    the camera's centre crosses (1 - factor) of its travel along the layer,
    and the row reaches MARGIN beyond it either way."""
    first = math.floor(-(MARGIN + (1.0 - factor) * MARGIN) / TILE[0])
    last = math.ceil(((1.0 - factor) * reach + MARGIN) / TILE[0])
    return first * TILE[0], int(last - first)


def row_heights(course, factor, horizon, first, count):
    """The hills' top line at each tile end along a layer of `factor` for
    `course`. At camera travel X the view's centre shows the layer at
    (1 - factor) X, and the scroller has lowered the layer on the screen by
    (1 - factor / 2) of the camera's drop; a top line that drops as much at
    that point keeps the hills `horizon` metres over the view's centre
    while the camera keeps to the course's line."""
    rate = 1.0 - factor / 2.0
    return [round(horizon + rate * course_line(course, (first + i * TILE[0]) / (1.0 - factor)), 3)
            for i in range(count + 1)]


class Scenery:
    """Builds the race level's background into `level` for `content`
    (the game's content writer)."""

    def __init__(self, content):
        self.content = content
        with open(os.path.join(content.game_dir, "content", "worlds.json"), encoding="utf-8") as source:
            worlds = json.load(source)
        self.worlds, self.mountains = worlds["worlds"], worlds["mountains"]

    def stub(self, level, name, pieces, ppu, shader=None, border=0, filtering=0, density=DENSITY,
             texel_format="RGBA32"):
        content = self.content
        # Sides in multiples of the screens' rows, not powers of two: the
        # atlases are small. Full colour: the scenery checks tell the layers,
        # the sky and the figures apart by their exact colours (the hills'
        # weights keep their colours' exact where a part covers a texel whole).
        ids = content.collection_variants(name, pieces, pixels_per_unit=ppu, density=density,
                                          rows=content.screen_atlas_rows, shader=shader, border=border,
                                          texel_format=texel_format, filtering=filtering)
        holder, _ = level.game_object(name + "-sprites")
        return level.script(holder, content.script("Pix2dSpriteCollectionData"), {
            "displayName": name, "usesPlatformAssets": True,
            "platformNames": [platform for platform, _ in content.platforms()], "platformAssetIds": ids})

    def marker(self, sprite, rgb):
        self.content.markers.append({"screen": "race", "level": self.content.names["Levels"]["Play"],
                                     "sprite": sprite, "colour": list(rgb), "position": None})

    def sprite(self, level, name, stub, sprite, position, parent, layer, scale=None, tint=None):
        go, transform = level.game_object(name, position=position, parent=parent, layer=layer, scale=scale)
        level.drawn(go)
        fields = {"collection": ref(stub), "_spriteId": sprite}
        if tint is not None:
            fields["_color"] = colour(tint)
        return go, transform, level.script(go, self.content.script("Pix2dSprite"), fields)

    def collections(self, level):
        """The three collections' stubs and each sprite's place by name.
        Every world's sky and the far hills' foot, named as the world
        sprites look them up (the world's name in lower case, then the
        piece's), drawn from the art sources at the backdrop's density; the
        hills' pictures the worlds share, at theirs."""
        art = self.content.art

        def piece(name):
            width, height = art.size(name)
            return name, (width, height), art.painter(name, DENSITY)
        backdrop = [(name, art.size(name), premultiplied_weights(art.painter(name, HILL_DENSITY)))
                    for name in (hill_picture(layer, number * TILE[0]) for layer, _, _, _ in LAYERS
                                 for number in range(len(HALVES)))]
        flats = []
        for number, world in enumerate(self.worlds):
            prefix = world["name"].lower()
            sky = prefix + ("-sky" if number == 0 else "-sky-dark")
            flats.append(piece(sky))
            self.marker(sky, world["sky"])
            for layer, _, _, _ in LAYERS:
                if layer == FOOTED:
                    flats.append(piece("%s-%s-foot" % (prefix, layer)))
        for layer, _, _, _ in LAYERS:
            for number in range(len(HALVES)):
                self.marker(hill_picture(layer, number * TILE[0]), layer_colour(self.worlds[0], layer))
        names = {piece[0]: number for number, piece in enumerate(backdrop)}
        names.update({piece[0]: number for number, piece in enumerate(flats)})
        # Each world's cloud and tree; the valley's first, the pictures the scene starts with.
        scenery = [piece("%s-%s" % (world["name"].lower(), kind)) for world in self.worlds for kind in SCENERY_KINDS]
        self.marker(FIRST_CLOUD, CLOUD_COLOUR)
        self.marker(FIRST_TREE, TREE_CROWN)
        names.update({piece[0]: number for number, piece in enumerate(scenery)})
        flat, hill = (self.content.resources.add("Shader", {"m_Name": name}, tintora=path)
                      for name, path in (FLAT_SHADER, HILL_SHADER))
        # The hills, clouds and trees filtered: the hills' outlines fall
        # between texels; the clouds and trees, shown twice their texels'
        # size, would step in blocks. The hills' weights are opaque: the
        # 16 bits of RGB565 (32 levels of cover, of shade, 64 of snow).
        return self.stub(level, BACKDROP, backdrop, BACKDROP_PPU, hill, border=1, filtering=1,
                         density=HILL_DENSITY, texel_format="RGB565"), \
            self.stub(level, BACKDROP_FLAT, flats, BACKDROP_PPU, flat, border=1), \
            self.stub(level, SCENERY, scenery, SCENERY_PPU, border=1, filtering=1), names

    def build(self, level, camera, camera_transform, race_view, layer_numbers):
        content = self.content
        background_layer = layer_numbers[content.names["Layers"]["Background"]]
        fields = level.find(race_view)["fields"]
        # The background camera clears to the sky; the race camera draws over it and leaves out its layer.
        fields["m_ClearFlags"] = DEPTH_ONLY
        fields["m_CullingMask"]["m_Bits"] &= ~(1 << background_layer)
        first_world = self.worlds[0]
        backdrop, flats, scenery, names = self.collections(level)
        go, view_transform = level.game_object(BACKGROUND_CAMERA, parent=camera_transform)
        view = level.component(go, "Camera", {
            "m_Enabled": True, "m_ClearFlags": SOLID_COLOUR, "m_BackGroundColor": colour(first_world["sky"]),
            "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
            "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "orthographic": True,
            "orthographic size": VIEW_HALF_HEIGHT, "m_Depth": -1, "m_CullingMask": {"m_Bits": 1 << background_layer}})
        # The sky spans the widest view (a 16:9 phone's) and more, top to
        # bottom: wherever the hills leave the view, as they drop on the
        # screen while the rider flies high, the world's own sky shows. Drawn
        # after the hills in front of it, it costs only the pixels it shows.
        top, bottom = VIEW_HALF_HEIGHT + 4.0, -VIEW_HALF_HEIGHT - 4.0
        span = (2.0 * VIEW_HALF_HEIGHT * 2.0 + 8.0, top - bottom)
        sky, _, sky_sprite = self.sprite(level, "Sky", flats, names["valley-sky"],
                                         (0.0, (top + bottom) / 2.0, SKY_DEPTH), view_transform, background_layer,
                                         scale=(span[0] * BACKDROP_PPU / FLAT[0], span[1] * BACKDROP_PPU / FLAT[1], 1.0))
        # The fields their scripts fill at start are set to the same in the scene.
        level.script(sky, content.script("WorldSprite"), {"sprite": ref(sky_sprite)})
        self.clouds(level, scenery, names, view_transform, background_layer, view)
        self.layers(level, camera, backdrop, flats, names, background_layer)
        self.trees(level, scenery, names, camera_transform, race_view)
        checker = level.script(camera, content.script("ViewChecker"))
        self.spectators(level, checker)

    def clouds(self, level, scenery, names, view_transform, background_layer, view):
        strip, strip_transform = level.game_object("Clouds", position=(0.0, 0.0, CLOUD_DEPTH), parent=view_transform,
                                                   layer=background_layer)
        tiles = [self.sprite(level, "Cloud%d" % number, scenery, names[FIRST_CLOUD], (x, y, 0.0), strip_transform,
                             background_layer)[2] for number, (x, y) in enumerate(CLOUDS, start=1)]
        level.script(strip, self.content.script("ScrollingStrip"), {
            "speed": CLOUD_SPEED, "viewCamera": ref(view), "tiles": [ref(tile) for tile in tiles]})
        level.script(strip, self.content.script("WorldSpriteSet"))

    def layers(self, level, camera, backdrop, flats, names, background_layer):
        """Three layers of hill tiles, each tile over a foot of its colour
        on the far layer, themed by a world sprite set (the feet) and a
        hill palette (the hills' colours); each layer's row laid along the
        current mountain's line by its hill row."""
        reach = longest_reach(self.mountains)
        place = level.find(level.find(camera)["fields"]["m_Component"][0]["second"]["id"])["fields"]["m_LocalPosition"]
        start = (place["x"], place["y"], place["z"])
        holder, holder_transform = level.game_object("Backdrop", layer=background_layer)
        entries, first_tile = [], None
        for name, factor, horizon, depth in LAYERS:
            # The layer starts where the scroller does, at the camera's place in the scene.
            layer, layer_transform = level.game_object(name.capitalize() + "Hills", position=start,
                                                       parent=holder_transform, layer=background_layer)
            first, count = row_span(factor, reach)
            top, height = picture_rows(self.content.art, name)
            tiles = []
            # Laid flat at the layer's horizon in the scene; the hill row lays them along the mountain's line.
            for number in range(count):
                picture = names[hill_picture(name, first + number * TILE[0])]
                tile, tile_transform, tile_sprite = self.sprite(
                    level, "%s%d" % (name.capitalize(), number + 1), backdrop, picture,
                    (first + (number + 0.5) * TILE[0], horizon - top - height / 2.0, depth), layer_transform,
                    background_layer, scale=(TILE[0] / HILL_PICTURE[0], 1.0, 1.0), tint=LAYER_KEYS[name])
                first_tile = first_tile or tile_sprite
                tiles.append(ref(tile_transform))
                if name == FOOTED:
                    # A foot under each tile, turned and stretched with it.
                    self.sprite(level, "%sFoot%d" % (name.capitalize(), number + 1), flats,
                                names["valley-%s-foot" % name], (0.0, -(height + FOOT) / 2.0, FOOT_DEPTH),
                                tile_transform, background_layer,
                                scale=(HILL_PICTURE[0] * BACKDROP_PPU / FLAT[0], FOOT * BACKDROP_PPU / FLAT[1], 1.0))
            rows = [(mountain["number"], row_heights(mountain, factor, horizon, first, count))
                    for mountain in self.mountains]
            level.script(layer, self.content.script("HillRow"), {
                "mountains": [number for number, _ in rows], "heights": [h for _, row in rows for h in row],
                "tiles": tiles, "firstEnd": first, "tileWidth": TILE[0], "tileHeight": height, "tileTop": top,
                "pictureWidth": HILL_PICTURE[0]})
            entries.append({"target": ref(layer_transform), "cachedTransform": ref(layer_transform), "factor": factor})
        palette = [colour(rgb) for world in self.worlds for layer, _, _, _ in LAYERS
                   for rgb in race_art.hill_palette(world["name"], layer)]
        level.script(holder, self.content.script("WorldSpriteSet"))
        level.script(holder, self.content.script("HillPalette"), {
            "names": PALETTE_NAMES, "colours": palette, "tile": ref(first_tile)})
        level.script(camera, self.content.script("ParallaxScroller"), {"layers": entries, "halfVertical": True})

    def trees(self, level, scenery, names, camera_transform, race_view):
        """Trees behind the ground, which hides their feet, recycled to the race camera's right edge, each
        the current world's."""
        _, spawn_transform = level.game_object("TreeSpawn", position=TREE_SPAWN, parent=camera_transform)
        for name, interval, depth in TREES:
            tree, tree_transform, _ = self.sprite(level, name, scenery, names[FIRST_TREE], (0.0, 0.0, depth), None, 0)
            level.script(tree, self.content.script("WorldSpriteSet"))
            level.script(tree, self.content.script("SceneryRecycler"), {
                "root": ref(tree_transform), "pieces": [ref(tree_transform)], "viewCamera": ref(race_view),
                "spawnPoint": ref(spawn_transform), "interval": interval})

    def spectators(self, level, checker):
        """A single cheering figure and a pair, each paused while out of the race camera's view."""
        content = self.content
        found = {}
        for name, position in SPECTATORS:
            go, _ = level.game_object(name, position=position)
            figure = rider_figure(content, level, go, animation="intro-idle")
            figure["helper"] = level.script(go, content.script("SkeletonAnimationHelper"))
            level.script(go, content.script("DistanceCuller"), {"viewChecker": ref(checker)})
            found[name] = (go, figure)
        level.script(found["Spectator"][0], content.script("IntroCharacter"),
                     {"animator": ref(found["Spectator"][1]["helper"])})
        pair, _ = level.game_object("Spectators")
        level.script(pair, content.script("IntroCharacterPair"), {
            "animatorA": ref(found["SpectatorA"][1]["helper"]), "skinA": ref(found["SpectatorA"][1]["skinApplier"]),
            "animatorB": ref(found["SpectatorB"][1]["helper"]), "skinB": ref(found["SpectatorB"][1]["skinApplier"])})


def ghost_culler(content, source, go):
    """The ghost follower's culler: by its distance from the rider, no view checker."""
    source.script(go, content.script("DistanceCuller"))
