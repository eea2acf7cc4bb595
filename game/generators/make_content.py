#!/usr/bin/env python3
"""Writes the game's data builder source folder.

    make_content.py GAME_DIR OUT_DIR GLYPH_REFERENCE ETC_ENCODE

OUT_DIR is emptied, gets a copy of GAME_DIR/Assets (when there is one) and
then what the generators make from GAME_DIR's names.json, scripts/Enums and
content/: the managers and the bootstrap scene (mainData), the levels, the
sounds (Audio/, as resources), the screens' sprite atlases (Art/), their
fonts (Fonts/, drawn by the FreeType reference program GLYPH_REFERENCE)
and, in
OUT_DIR/lists/ (not builder sources), markers.json (every art piece's
sprite, screen and design-pixel point, and its flat colour),
etc-offers.json (each opaque atlas's ETC error and the format it took) and
sounds.json (every clip's file and length). The music's renders are kept
beside OUT_DIR (music-renders/), so an unchanged score is not rendered
again. ETC_ENCODE, the data builder's ETC encoder, shows texel_formats
each opaque atlas as ETC would ship it. Fixed inputs give the same
bytes: no time stamps, sorted keys, objects numbered in a fixed order."""

import json
import os
import shutil
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import art  # noqa: E402
import courses  # noqa: E402
import fonts  # noqa: E402
import ghosts  # noqa: E402
import make_sounds  # noqa: E402
import particles  # noqa: E402
import persistent  # noqa: E402
import race_scenery  # noqa: E402
import png  # noqa: E402
import race_course  # noqa: E402
import race_hud  # noqa: E402
import race_rider  # noqa: E402
import rider  # noqa: E402
from rider import figure as rider_figure  # noqa: E402
import screen_art  # noqa: E402
import screen_scripts  # noqa: E402
import terrain  # noqa: E402
import texel_formats  # noqa: E402
from sources import SourceFile, colour, ref, vector, write_json  # noqa: E402

SHARED = "sharedassets0.assets"
RESOURCES = "resources.assets"
MUSIC_RENDERS = "music-renders"   # beside OUT_DIR, so emptying OUT_DIR keeps them
STREAMED = 1                      # an audio clip kept compressed in memory, decoded as it plays
ART_RENDERS = "art-renders"       # the art's rasterized sprites, beside OUT_DIR too
DESIGN = (960, 640)          # the screens' design size in pixels
PIXELS_PER_UNIT = 100.0
OUTLINE = 4                  # a panel's outline in design pixels
# A screen's panels are drawn at a texel a device pixel: the standard art
# for the design's half size (480 x 320), the high-resolution art for its
# whole; nearest filtering keeps their flat colours and edges exact.
SCREEN_DENSITY = 0.5
# The race's collections, the flags and the numbers too: the race camera
# never shows them larger than their design size.
ART_DENSITY = SCREEN_DENSITY
FONT_FORMAT = "RGBA4444"     # the glyph atlases' texel format
FONT_DENSITY = 2 * SCREEN_DENSITY   # a font's texels a design pixel: the high-resolution device's pixel
SCREEN_ATLAS_ROWS = 16       # a screen's atlas sides are multiples of this
ATLAS_SIDE = art.ATLAS_SIDE  # the longest side of a texture every device loads
FIRST_USER_LAYER = 8
# The engine's own tags: a user tag of one of these names clashes with it.
BUILTIN_TAGS = ("Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "GameController", "Player")
KIT_ASSEMBLY = "Assembly-CSharp-firstpass.dll"
GAME_ASSEMBLY = "Assembly-CSharp.dll"
ASSEMBLIES = ["VeltoEngine.dll", "VeltoEditor.dll", KIT_ASSEMBLY, "Assembly-VeltoScript-firstpass.dll",
              "Assembly-VeltoScript.dll", GAME_ASSEMBLY, "Twine.dll", "WebRestKit.dll"]
TRIGGER_HEIGHT = 200.0       # checkpoints and the finish reach far above the ground
MINE_RADIUS = 10.0
DEATH_DEPTH = 30.0           # the death zone's top below the course's lowest point
VIDEO_SHARING_RESOURCE = "VideoSharingSettings"   # the video-sharing binding's settings resource
VIDEO_SHARING = {"clientId": "velto", "clientSecret": "", "redirectURI": "velto://reelcast", "enabled": True,
                 "enabledOnSecondPlatform": False, "testButtonsEnabled": False, "testButtonsOnSecondPlatform": False}
TOOLKIT_SYSTEM = "pix2d/system"       # the sprite toolkit's resource paths
TOOLKIT_RESOURCES = "pix2d/res/"
FILL_INSET = 12                      # a panel's marker point: this far in from its left, halfway down
TEXT_MARGIN = 8                      # a label keeps this far in from each side of its panel: its outline and as much again
COVER_SIZE = (16, 16)                # a cover widget's sprite in design pixels, before its stretch
CATALOGUE_PRODUCTS, CATALOGUE_ENTRIES = "Products", "Entries"   # Catalogue/<name> as the services load them
HUD_FONT = "dejavu-36"               # the HUD's time shows in the menus' label font
HUD_PLACE = (-3.8, 3.0, race_hud.TEXT_DEPTH)   # the HUD's time under the HUD camera: the view's top left past the pause
HUD_CAMERA_PLACE = (0.0, -1000.0, -10.0)   # the HUD camera, far from every course
ZONE_WIDTH, ZONE_HEIGHT = 20.0, 6.2   # each touch zone: half of any view of the HUD camera, and more
ZONE_Y = -0.9                        # the zones' centre: their top 1 unit under the view's, the pause's band
HUD_LAYER = 5                        # the engine's own layer "UI": the HUD camera's only one
ALL_LAYERS = 4294967295
SOLID_COLOUR, DEPTH_ONLY = 2, 3      # camera clear flags
RACE_REST_ZOOM = 24.0                             # the follow camera's zoom factor at rest, from the countdown on
RACE_PIXELS_PER_METRE = 640.0 / (20.0 * RACE_REST_ZOOM)   # 20 m of view height at the resting zoom factor
FIRST_USER_TAG = 20000               # the engine's number of the TagManager's first tag
MAIN_CAMERA_TAG = 5                  # the engine's own tag "MainCamera" (every level's camera)
CENTRED = 4                          # the text mesh's middle-centre anchor
FLAG_SIZE = screen_scripts.FLAG_SIZE  # a flag in design pixels (the country picker sizes its cells by it)
FLAGS = "flags"                      # the flags' collection
NUMBERS = screen_scripts.NUMBERS     # the numbers' collection: a sprite a number, named by its decimal text
NUMBER_COUNT = 252                   # a roster number is a flag's number: 0 to 251
# A number's digits in texels at the standard scale (the sprites are
# drawn at NUMBER_DENSITY texels a design pixel, so NUMBER_SIZE design
# pixels a sprite): DIGIT_CELL each (the manifest's digit sprites),
# DIGIT_GAP apart, centred in NUMBER_TEXELS. Small: the Data folder's room
# is short.
NUMBER_TEXELS, DIGIT_CELL, DIGIT_GAP, NUMBER_DENSITY = (14, 8), (4, 7), 1, ART_DENSITY
NUMBER_SIZE = (NUMBER_TEXELS[0] / NUMBER_DENSITY, NUMBER_TEXELS[1] / NUMBER_DENSITY)
COVER_SOURCE = "menu-cover"          # the manifest's procedural entry for a cover's flat fill
KIT_SHADER = "kits/sprites2d/Shaders/BlendVertexColor.shader"
BOOT_LEVEL = "Boot"
COUNTDOWN = "countdown"              # the start sign's collection
# The start sign (game/art/race/countdown.svg): a sprite a count, each
# ringed in its colour, FRAMES_PER_COUNT frames each, then
# "go" from the frame the run starts at (48) for GO_FRAMES more.
COUNTS = [("Count3", (200, 72, 56)), ("Count2", (216, 144, 40)), ("Count1", (200, 200, 48)),
          ("CountGo", (64, 184, 88))]
FRAMES_PER_COUNT, GO_FRAMES, COUNTDOWN_FPS = 16, 16, 24.0
SIGN_SIZE = (160, 160)               # design pixels
SIGN_PLACE = (0.0, 0.6, 5.0)         # under the camera: above the view's centre, in front
ONCE = 2                             # the sprite toolkit's play-once clip mode
CELEBRATION_PLACE = (0.0, 1.0, -1.0)  # the confetti's cone over the finish line, in front of it
SPRAY_TILT = (-0.5, -0.5, 0.0, 0.7071068)       # the snow cone pointing up and back, behind the board
STREAKS_TURN = (0.0, 270.0, 0.0)     # the streaks' cone facing left (the speed script keeps y, tilts z)
COURSE_SPRITES = "course"            # the coins' and checkpoints' collection
COIN_FILL, FLAG_CLOTH = (248, 200, 40), (232, 56, 120)   # the coin's and the flag's marker colours
COIN_SPIN = (100, 76, 40, 76)        # the coin's width in design pixels, frame by frame
COIN_SIZE, CHECKPOINT_SIZE = 100, (100, 300)
FLAG_STEPS = 8                       # the checkpoint's flag rises in this many frames
# The finish gate, behind the rider (after the coins and flags in their
# collection): its banner over the finish, 2 m up, and a post under either
# end (their feet under the ground), a little behind the banner.
FINISH_BANNER, FINISH_POST = "FinishBanner", "FinishPost"
FINISH_GATE_PLACE = (0.0, 2.3, 0.5)
FINISH_POSTS = (("FinishPostA", (-1.66, -1.0, 0.01)), ("FinishPostB", (1.66, -1.0, 0.01)))
EFFECTS = "effects"                          # the puff's collection (a texel a unit)
PUFF_SIZE, PUFF_FRAMES, PUFF_COLOUR = 100, 6, (236, 236, 228)
BOOST_ICON = 64                              # design pixels
BOOST_READY, BOOST_FLASH, BOOST_EMPTY = (56, 152, 232), (248, 248, 160), (120, 120, 128)
BOOST_ICONS = [("BoostReady", BOOST_READY), ("BoostFlash", BOOST_FLASH), ("BoostEmpty", BOOST_EMPTY)]
BOOST_PLACE = (4.2, 2.6, 5.0)                # under the HUD camera: the view's top right, in front
STREAKS_PLACE = (16.0, 0.0, 4.0)     # under the camera: the streaks start right of the view
GHOSTS_PLACE = (0.0, 0.0, 0.5)       # the ghosts' holder: its depth puts them behind the rider
# The race's progress bar along the HUD's bottom edge (under the HUD camera,
# in front): the bar's sprite centred at PROGRESS_PLACE; its markers start
# from the origin, half a unit in from the bar's left end (the bar's length
# for them is its width less a unit), nearer the camera than the bar.
PROGRESS = "progress"                # the bar's markers' screen (lists/markers.json), "race-progress"
PROGRESS_PLACE = (0.0, -2.7, 5.0)
PROGRESS_BAR = (600, 24)             # design pixels
PROGRESS_ORIGIN_DEPTH = 4.0
PROGRESS_HEAD = 32                   # a runner's head square, design pixels
PROGRESS_BADGE = 16                  # a medal badge's squares
PROGRESS_TEXT_PLACE = (3.9, -2.7, race_hud.SCALED_TEXT_DEPTH)   # the place, scaled as it pulses
# The head's rider, above its square, scaled down; its parts' depths put its
# middle a little behind its place, still in front of its own square and the others.
PROGRESS_FACE = (0.0, 0.3, -0.05)
PROGRESS_FACE_SCALE = 0.1
PROGRESS_BADGES = ((-0.09, 0.3, -0.01), (0.09, 0.3, -0.01))   # the badge's two squares, above the square
PROGRESS_TEMPLATE_PLACE = (0.0, -20.0, 5.0)    # the marker prefab, out of the HUD camera's view
PROGRESS_LOOKS = [("ProgressBar", PROGRESS_BAR, (52, 68, 92)), ("ProgressHead", (PROGRESS_HEAD, PROGRESS_HEAD),
                                                                  (250, 246, 238))] + [
    ("badge-%s-%d" % (part, medal), (PROGRESS_BADGE, PROGRESS_BADGE), rgb)
    for medal, pair in ((1, ((182, 108, 58), (122, 68, 38))), (2, ((204, 206, 218), (148, 152, 172))),
                        (3, ((242, 202, 38), (198, 158, 22))))
    for part, rgb in zip("ab", pair)] + [
    ("TimerPanel", (180, 56), (40, 74, 116)), ("PlaceBadge", (100, 52), (40, 74, 116))]
# The race's time and place each over a night-blue panel of the bar's
# collection: the time's (its text starts at the HUD's place, at its upper
# left) from there right and down, behind it; the place's under its text.
TIMER_PANEL_PLACE = (HUD_PLACE[0] + 0.78, HUD_PLACE[1] - 0.29, 5.5)
PLACE_BADGE_PLACE = (PROGRESS_TEXT_PLACE[0], PROGRESS_TEXT_PLACE[1], 4.5)
PLACE_COLOUR = (247, 120, 48)        # the place text before its first pulse (the bar's orange)

# The scripts the content names: (class, namespace, assembly).
SCRIPTS = [
    ("Bootstrap", "Game", GAME_ASSEMBLY),
    ("SceneLoader", "Scenes", GAME_ASSEMBLY),
    ("SoundManager", "Sound", GAME_ASSEMBLY),
    ("CoroutineHost", "Screens", GAME_ASSEMBLY),
    ("ProductService", "Services", GAME_ASSEMBLY),
    ("PushService", "Services", GAME_ASSEMBLY),
    ("Checkpoint", "Course", GAME_ASSEMBLY),
    ("Collectible", "Course", GAME_ASSEMBLY),
    ("FinishLine", "Course", GAME_ASSEMBLY),
    ("Mine", "Hazards", GAME_ASSEMBLY),
    ("DeathZone", "Hazards", GAME_ASSEMBLY),
    ("MusicZone", "Course", GAME_ASSEMBLY),
    ("GameController", "Game", GAME_ASSEMBLY),
    ("LevelBuilder", "Levels", GAME_ASSEMBLY),
    ("RotationTracker", "View", GAME_ASSEMBLY),
    ("BodyMotion", "Rider", GAME_ASSEMBLY),
    ("VornController", "Rider", GAME_ASSEMBLY),
    ("CameraShake", "Cameras", GAME_ASSEMBLY),
    ("FollowCamera", "Cameras", GAME_ASSEMBLY),
    ("Timer", "Hud", GAME_ASSEMBLY),
    ("BoostMeter", "Hud", GAME_ASSEMBLY),
    ("RaceProgressBar", "Hud", GAME_ASSEMBLY),
    ("PositionalBubbleHead", "Menus", GAME_ASSEMBLY),
    ("MedalBadge", "Menus", GAME_ASSEMBLY),
    ("Pix2dCamera", "", KIT_ASSEMBLY),
    ("Pix2dSystem", "", KIT_ASSEMBLY),
    ("VideoSharingSettings", "", KIT_ASSEMBLY),
    ("Pix2dResource", "", KIT_ASSEMBLY),
    ("Pix2dSpriteCollectionData", "", KIT_ASSEMBLY),
    ("Pix2dSprite", "", KIT_ASSEMBLY),
    ("Pix2dFontData", "", KIT_ASSEMBLY),
    ("Pix2dTextMesh", "", KIT_ASSEMBLY),
    ("TextWidth", "View", GAME_ASSEMBLY),
    ("Ridge2D_Path", "", KIT_ASSEMBLY),
    ("Ridge2DT_PathTerrain", "", KIT_ASSEMBLY),
    ("Ridge2DT_TerrainMaterial", "", KIT_ASSEMBLY),
    ("CourseGround", "Course", GAME_ASSEMBLY),
    ("CountdownSprite", "Course", GAME_ASSEMBLY),
    ("Pix2dSpriteAnimator", "", KIT_ASSEMBLY),
    ("Pix2dSpriteAnimationLibrary", "", KIT_ASSEMBLY),
    ("SpeedParticles", "Scenery", GAME_ASSEMBLY),
    ("TouchInput", "Touches", GAME_ASSEMBLY),
    ("TouchZones", "Touches", GAME_ASSEMBLY),
    ("PuffEffect", "Rider", GAME_ASSEMBLY),
    ("GhostRace", "Ghosts", GAME_ASSEMBLY),
    ("GhostRecorder", "Ghosts", GAME_ASSEMBLY),
    ("GhostFollower", "Ghosts", GAME_ASSEMBLY),
] + screen_scripts.SCRIPTS + persistent.SCRIPTS + race_course.SCRIPTS + race_hud.SCRIPTS + race_rider.SCRIPTS \
    + race_scenery.SCRIPTS


def unique(texts):
    """The texts in order, each once (two names may share one text)."""
    seen = []
    for text in texts:
        if text not in seen:
            seen.append(text)
    return seen


def tags_and_layers(names):
    """The TagManager's user tags and its user layers (layer -> name)."""
    tags = [tag for tag in unique(names["Tags"].values()) if tag not in BUILTIN_TAGS]
    layers = {FIRST_USER_LAYER + i: text for i, text in enumerate(unique(names["Layers"].values()))}
    if max(layers) > 31:
        raise ValueError("names.json: more layers than the 24 user layers")
    return tags, layers


def user_tag(names, text):
    """The tag number of one of the TagManager's user tags."""
    return FIRST_USER_TAG + tags_and_layers(names)[0].index(text)


def load_screens(game_dir):
    folder = os.path.join(game_dir, "content", "screens")
    screens = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as source:
                screen = json.load(source)
            screen["screen"] = name[:-len(".json")]
            screens.append(screen)
    return screens


class Content:
    def __init__(self, game_dir, out_dir, glyph_program):
        self.glyph_program = glyph_program
        self.game_dir = game_dir
        self.out_dir = out_dir
        self.art_sources = {}   # {collection: {sprite: the manifest entries it is made from}}
        with open(os.path.join(game_dir, "names.json"), encoding="utf-8") as source:
            self.names = json.load(source)
        self.art = art.Art(os.path.join(out_dir, "..", ART_RENDERS))
        self.screen_art, self.backdrop_ids = screen_art.ScreenArt(self.art, SCREEN_DENSITY), None
        self.shared = SourceFile("sharedassets0", file=SHARED)
        self.resources = SourceFile("resources", file=RESOURCES)
        self.container = []
        self.markers = []
        self.levels = [BOOT_LEVEL]
        self.level_files = []
        self.script_ids = {}
        self.course_list = []
        self.toolkit_entries = []
        self.shader_id = None
        self.terrain_looks = {}
        self.confetti = None
        self.course_stub = None
        self.effects_stub = None
        self.hud_collection = None
        self.follower = None
        self.dummies = None
        self.clip_ids = {}            # every clip's resource by name
        self.rider = rider.Rider(self)
        self.font_ids = {}
        self.font_textures = {}
        self.font_tables = {}     # each baked pixel size's glyph table
        self.design, self.pixels_per_unit, self.font_density = DESIGN, PIXELS_PER_UNIT, FONT_DENSITY
        self.screen_density, self.once_mode, self.screen_atlas_rows = SCREEN_DENSITY, ONCE, SCREEN_ATLAS_ROWS
        self.wheel = rider.Wheel(self)
        self.fill_inset, self.text_margin = FILL_INSET, TEXT_MARGIN
        self.coin_frames = len(COIN_SPIN)
        self.clip_ids = {}
        self.pieces = race_course.CoursePieces(self, lambda text: user_tag(self.names, text))
        for class_name, namespace, assembly in SCRIPTS:
            if class_name in self.script_ids:
                continue        # two lists may name one class
            self.script_ids[class_name] = self.shared.add("MonoScript", {
                "m_Name": class_name, "m_ClassName": class_name, "m_Namespace": namespace,
                "m_AssemblyName": assembly})

    def script(self, class_name):
        return ref(self.script_ids[class_name], SHARED)

    cover_source = COVER_SOURCE

    @staticmethod
    def flat_panel_painter(size, fill, outline):
        """A flat panel of `size` design pixels at the screens' density."""
        return flat_painter(size, fill, SCREEN_DENSITY, outline)

    # The sounds: every clip a resource under Audio/Effects or Audio/Music.
    def sounds(self):
        listing = make_sounds.write_clips(os.path.join(self.game_dir, "scripts"), os.path.join(self.out_dir, "Audio"),
                                          os.path.join(self.out_dir, "..", MUSIC_RENDERS))
        os.remove(os.path.join(self.out_dir, "Audio", "sounds.json"))
        folders = self.names["AudioFolders"]
        for clip in listing["clips"]:
            # Music stays compressed and is decoded as it plays: decoded at load,
            # the pieces took 100 MB and most of the start's time.
            audio = {"file": "Audio/" + clip["file"], "stream": STREAMED if clip["kind"] == "music" else 0}
            number = self.clip_ids[clip["name"]] = self.resources.add(
                "AudioClip", {"m_Name": clip["name"], "m_3D": False}, audio=audio)
            self.container.append({"first": (folders[clip["folder"]] + "/" + clip["name"]).lower(),
                                   "second": ref(number, RESOURCES)})
        write_json(os.path.join(self.out_dir, "lists", "sounds.json"), listing)

    def resource(self, name, number):
        self.container.append({"first": name.lower(), "second": ref(number, RESOURCES)})

    # A course: its ground path on the ground layer (in pieces between its
    # pits), the checkpoints, the mines, the pieces of race_course, a death
    # zone below it all and the finish.
    def course(self, course, layers):
        res, label = self.resources, self.names["Courses"]
        name = courses.resource_name(course, label["Tutorial"], label["Separator"])
        root, root_transform = res.game_object(name)
        points = courses.path(course)
        look = self.terrain_looks[course["world"]]
        for number, piece in enumerate(courses.ground_pieces(course), start=1):
            ground, _ = res.game_object("Ground" if number == 1 else "Ground%d" % number, parent=root_transform,
                                        layer=layers[self.names["Layers"]["Ground"]])
            drawn = terrain.settings(piece)
            res.component(ground, "EdgeCollider2D", {"m_Enabled": True, "m_Points": [
                {"x": x, "y": y} for x, y in courses.collider_line(course, piece, drawn["fillBaseY"])]})
            res.drawn(ground, materials=[ref(look["fill"]), ref(look["edge"])])
            res.script(ground, self.script("Ridge2D_Path"), {"pathVerts": [{"x": x, "y": y} for x, y in piece],
                                                              "closed": False})
            res.script(ground, self.script("Ridge2DT_PathTerrain"),
                       dict(drawn, terrainMaterial=ref(look["material"])))
            res.script(ground, self.script("CourseGround"))
        placed = []
        for kind, number, x, y in courses.items(course):
            if kind in race_course.KINDS:
                placed.append(self.pieces.place(res, root_transform, course, kind, number, x, y))
                continue
            piece = {"checkpoint": "Checkpoint", "mine": "Mine", "finish": "Finish"}[kind]
            piece_name = piece if kind == "finish" else "%s%d" % (piece, number)
            layer = layers[self.names["Layers"]["Mine"]] if kind == "mine" else 0
            # A checkpoint stands where a restart behind it puts the rider, its flag on the ground.
            lift = race_rider.restart_height(lambda at: courses.surface(course, at), x) - y if kind == "checkpoint" else 0
            go, go_transform = res.game_object(piece_name, position=(x, y + lift, 0), parent=root_transform,
                                               layer=layer)
            if kind in ("checkpoint", "finish"):
                res.component(go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": True,
                                                    "m_Size": {"x": 1, "y": TRIGGER_HEIGHT}})
                fields = {}
                if kind == "checkpoint":
                    flag, _ = res.game_object("Flag", position=(
                        0, round(CHECKPOINT_SIZE[1] / 2.0 / PIXELS_PER_UNIT - lift, 3), 0.5), parent=go_transform)
                    first = len(COIN_SPIN)
                    self.animated_sprite(res, flag, [
                        ("idle", ONCE, 1.0, [first]),
                        (self.names["Clips"]["CheckpointReached"], ONCE, 12.0,
                         list(range(first, first + FLAG_STEPS + 1)))], False)
                if kind == "finish":
                    self.finish_gate(res, go_transform)
                    burst, _ = res.game_object("Celebration", position=CELEBRATION_PLACE, parent=go_transform)
                    fields["particles"] = [ref(self.particle_system(res, burst, particles.celebration(),
                                                                    ref(self.confetti_material())))]
                    res.component(go, "AudioSource", {"m_Enabled": True, "m_PlayOnAwake": False, "m_Volume": 1,
                                                      "m_Pitch": 1, "Loop": False})
                    fields["effectClip"] = ref(self.clip_ids[make_sounds.FANFARE])
                res.script(go, self.script("Checkpoint" if kind == "checkpoint" else "FinishLine"), fields)
            else:
                res.component(go, "Rigidbody2D", {"m_GravityScale": 0, "m_IsKinematic": True})
                res.component(go, "CircleCollider2D", {"m_Enabled": True, "m_Radius": 1.0, "m_IsTrigger": True})
                self.pieces.sprite(res, go, "Mine")
                res.script(go, self.script("Mine"), {"radius": MINE_RADIUS,
                                                     "effectPrefab": ref(self.pieces.mine_blast())})
            placed.append({"kind": kind, "name": piece_name, "x": x, "y": y})
        placed += race_hud.hint_triggers(self, res, root_transform, course, self.first_hazards)
        zones = self.music_zones(res, root_transform, course)
        lowest = min(y for _, y in points)
        span = points[-1][0] - points[0][0]
        death, _ = res.game_object("DeathZone", position=((points[0][0] + points[-1][0]) / 2.0,
                                                          lowest - DEATH_DEPTH, 0), parent=root_transform)
        res.component(death, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": True,
                                               "m_Size": {"x": span + 200.0, "y": 10}})
        res.script(death, self.script("DeathZone"))
        self.resource(name, root)
        if "medals" in course:
            self.medal_ghosts(course, points)
        self.course_list.append({"mountain": course["number"], "world": course["world"], "resource": name,
                                 "length": courses.length(course), "path": points, "items": placed,
                                 "zones": zones})

    # The course's music zones: tall triggers, untagged (the body motion's
    # zone tag would change the rider's jumps), each switching the music to
    # its kind when the rider's music listener enters.
    def music_zones(self, res, root_transform, course):
        placed = []
        for number, kind, x, y in courses.music_zones(course):
            name = "MusicZone%d" % number
            go, _ = res.game_object(name, position=(x, y, 0), parent=root_transform)
            res.component(go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": True,
                                                "m_Size": {"x": 1, "y": TRIGGER_HEIGHT}})
            res.script(go, self.script("MusicZone"), {"musicKind": kind})
            placed.append({"name": name, "music": kind, "x": x, "y": y})
        return placed

    # The three medal ghosts of a mountain, text resources in the ghost folder.
    def medal_ghosts(self, course, points):
        members = dict((value, member) for member, value in make_sounds.enum_members(
            os.path.join(self.game_dir, "scripts"), "Mountain"))
        medals = dict((value, member) for member, value in make_sounds.enum_members(
            os.path.join(self.game_dir, "scripts"), "Medal"))
        folder = os.path.join(self.out_dir, "Ghosts")
        os.makedirs(folder, exist_ok=True)
        for medal in (1, 2, 3):
            name = "%s_%s" % (members[course["number"]].lower(), medals[medal].lower())
            with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8", newline="\n") as out:
                out.write(ghosts.text(points, courses.length(course), ghosts.ghost_time(course["medals"], medal)))
            number = self.resources.add("TextAsset", {"m_Name": name}, bytes="Ghosts/%s.json" % name)
            self.resource(self.names["Ghosts"]["ResourceFolder"] + name, number)

    # The shop's catalogue: the products text (a row per item, every field a
    # JSON string, its key the texts the shop shows) and the named entries,
    # text resources the services load.
    def catalogue(self):
        with open(os.path.join(self.game_dir, "content", "skins.json"), encoding="utf-8") as source:
            skins = json.load(source)
        products, prices = [], skins["prices"]
        for entry in skins["classes"]:
            items = [item for first, last in entry["items"] for item in range(first, last + 1)]
            if len(items) > len(skins["itemNames"]):
                raise ValueError("skins: class %d sells %d items, and itemNames names only %d" % (
                    entry["class"], len(items), len(skins["itemNames"])))
            for place, item in enumerate(items):
                key = skins["productKey"] % {"name": entry["name"], "title": skins["itemNames"][place]}
                products.append({"class": str(entry["class"]), "item": str(item),
                                 "key": key, "value": str(prices[min(place, len(prices) - 1)])})
        entries = [{"id": str(e["id"]), "name": e["name"], "value": str(e["value"])} for e in skins["entries"]]
        folder = os.path.join(self.out_dir, "Catalogue")
        os.makedirs(folder, exist_ok=True)
        for name, rows in ((CATALOGUE_PRODUCTS, products), (CATALOGUE_ENTRIES, entries)):
            with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8", newline="\n") as out:
                json.dump(rows, out, indent=0, sort_keys=True)
                out.write("\n")
            number = self.resources.add("TextAsset", {"m_Name": name}, bytes="Catalogue/%s.json" % name)
            self.resource("Catalogue/" + name, number)

    # A texture of its own PNG under Art/ and a material of the toolkit's
    # shader over it, both in `source`; answers (texture, material).
    def textured_material(self, source, name, texels, wrap=1, filtering=0):
        texture = self.texture(source, name, texels, wrap, filtering)
        shader = ref(self.shader(), RESOURCES) if source is not self.resources else ref(self.shader())
        material = source.add("Material", {"m_Name": name, "m_Shader": shader, "m_SavedProperties": {
            "m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
                "m_Texture": ref(texture), "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
            "m_Floats": [], "m_Colors": []}})
        return texture, material

    # A texture of `source` from the texels, its PNG under Art/.
    def texture(self, source, name, texels, wrap=1, filtering=0):
        os.makedirs(os.path.join(self.out_dir, "Art"), exist_ok=True)
        art = "Art/%s.png" % name
        texels, texel_format = texel_formats.fit(texels)
        png.write(os.path.join(self.out_dir, art), texels)
        return source.add("Texture2D", {"m_Name": name, "m_TextureSettings": {
            "m_FilterMode": filtering, "m_WrapMode": wrap}}, image={"png": art, "format": texel_format,
                                                                    "mipmaps": False})

    # A particle system and its billboard renderer on `go` of `source`, the
    # renderer drawing with `material` (a reference); answers the system.
    @staticmethod
    def particle_system(source, go, fields, material):
        system = source.component(go, "ParticleSystem", fields)
        source.component(go, "ParticleSystemRenderer", {
            "m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False, "m_UseLightProbes": False,
            "m_Materials": [material], "m_RenderMode": 0, "m_MaxParticleSize": 0.5, "m_SortMode": 0})
        return system

    # The coins' spin and the checkpoints' flags: one collection in both
    # platform variants and its stub among the resources, the courses'
    # sprites refer to.
    def course_sprites(self):
        if self.course_stub is not None:
            return self.course_stub
        pieces = [("Coin%d" % i, (width, COIN_SIZE), self.art.painter("Coin%d" % i, ART_DENSITY))
                  for i, width in enumerate(COIN_SPIN)]
        pieces += [("Flag%d" % i, CHECKPOINT_SIZE, self.art.painter("Flag%d" % i, ART_DENSITY))
                   for i in range(FLAG_STEPS + 1)]
        pieces += [(name, self.art.size(name), self.art.painter(name, ART_DENSITY))
                   for name in (FINISH_BANNER, FINISH_POST)]
        variants = self.collection_variants(COURSE_SPRITES, pieces, density=ART_DENSITY, rows=self.screen_atlas_rows)
        for name, rgb in (("Coin", COIN_FILL), ("CheckpointFlag", FLAG_CLOTH)):
            self.markers.append({"screen": "race", "level": self.names["Levels"]["Play"], "sprite": name,
                                 "colour": list(rgb), "position": None})
        holder, _ = self.resources.game_object(COURSE_SPRITES + "-sprites")
        self.course_stub = self.resources.script(holder, self.script("Pix2dSpriteCollectionData"), {
            "displayName": COURSE_SPRITES, "usesPlatformAssets": True,
            "platformNames": [platform for platform, _ in self.platforms()], "platformAssetIds": variants})
        return self.course_stub

    def finish_gate(self, res, finish_transform):
        banner = len(COIN_SPIN) + FLAG_STEPS + 1
        gate, gate_transform = res.game_object("FinishGate", position=FINISH_GATE_PLACE, parent=finish_transform)
        for go, sprite in [(gate, banner)] + [(res.game_object(name, position=place, parent=gate_transform)[0],
                                               banner + 1) for name, place in FINISH_POSTS]:
            res.drawn(go)
            res.script(go, self.script("Pix2dSprite"), {"collection": ref(self.course_sprites()),
                                                        "_spriteId": sprite})

    # A sprite on `go` animated by its own clips, (name, play mode, fps,
    # sprite ids) each, of the collection `stub` (the course collection's
    # by default); the first clip is the default, played at start when
    # `auto`. Many alike share one `library` of the clips (an id of
    # `source`) in place of a library each. Answers the animator.
    def animated_sprite(self, source, go, clips, auto, stub=None, shown=True, library=None):
        stub = ref(self.course_sprites() if stub is None else stub)
        source.drawn(go, shown)
        source.script(go, self.script("Pix2dSprite"), {"collection": stub, "_spriteId": clips[0][3][0]})
        return self.sprite_animator(source, go, clips, auto, stub, library)

    # The animator of the clips on `go`, whose sprite already shows the
    # collection `stub` (a reference), over `library` or a library of its own.
    def sprite_animator(self, source, go, clips, auto, stub, library=None):
        if library is None:
            library = self.animation_library(source, go, clips, stub)
        return source.script(go, self.script("Pix2dSpriteAnimator"), {"library": ref(library), "defaultClipId": 0,
                                                                       "autoPlay": auto})

    def animation_library(self, source, go, clips, stub):
        return source.script(go, self.script("Pix2dSpriteAnimationLibrary"), {"clips": [{
            "name": name, "framesPerSecond": fps, "loopStartFrame": 0, "playMode": mode,
            "frames": [{"collection": stub, "spriteId": sprite, "eventText": "", "hasEvent": False,
                        "eventInteger": 0, "eventValue": 0.0} for sprite in sprites]}
            for name, mode, fps, sprites in clips]})

    def confetti_material(self):
        if self.confetti is None:
            _, self.confetti = self.textured_material(self.resources, "Confetti", particles.confetti())
        return self.confetti

    # A world's ground look: the edge and fill textures and materials and the
    # terrain material object every course of the world refers to.
    def terrain_look(self, world):
        res, name = self.resources, world["name"] + "Ground"
        materials = {}
        for part, texels, wrap in (("edge", terrain.edge_texels(world["ground"], world["fill"]), 1),
                                   ("fill", terrain.fill_texels(world["fill"]), 0)):
            _, materials[part] = self.textured_material(res, "%s-%s" % (name, part), texels, wrap)
        holder, _ = res.game_object(name)
        material = res.script(holder, self.script("Ridge2DT_TerrainMaterial"), {
            "fillMaterial": ref(materials["fill"]), "edgeMaterial": ref(materials["edge"]),
            "segmentDescriptions": terrain.descriptions(), "rectsInPixels": True})
        self.terrain_looks[world["name"]] = {"material": material, "edge": materials["edge"],
                                             "fill": materials["fill"]}
        for part, rgb in (("edge", world["ground"]), ("rim", terrain.shade(world["ground"], terrain.LIP_SHADE)),
                          ("fill", world["fill"])):
            self.markers.append({"screen": "race", "level": self.names["Levels"]["Play"],
                                 "sprite": "%s-%s" % (name, part), "colour": list(rgb), "position": None})

    # A world's scenery: a holder with the marker object the level builder moves.
    def scenery(self, world):
        label = self.names["Courses"]
        name = world["name"] + label["ScenerySuffix"]
        root, transform = self.resources.game_object(name)
        self.resources.game_object(label["SceneryMarker"], parent=transform)
        self.resource(name, root)

    # The persistent objects the bootstrap spawns once: the audio sources,
    # the sound manager, the scene loader, the coroutine host, the
    # leaderboard's service (the results ask it for the run's rank) and the
    # product service, which fills the skin catalogue's products at start-up
    # (the shop and the skin screens read them).
    def start_prefab(self):
        go, transform = self.shared.game_object("Persistent")
        self.shared.component(go, "AudioListener", {"m_Enabled": True})
        # The second music source, the music source and the effects source.
        # The music source starts looping; the sound manager sets its loop
        # for each piece it plays (every piece but the world's finale loops).
        sources = [self.shared.component(go, "AudioSource", {"m_Enabled": True, "m_PlayOnAwake": False,
                                                              "m_Volume": 1, "m_Pitch": 1, "Loop": index == 1})
                   for index in range(3)]
        self.shared.script(go, self.script("SceneLoader"))
        self.shared.script(go, self.script("SoundManager"), {
            "secondMusicSource": ref(sources[0]), "musicSource": ref(sources[1]), "effectsSource": ref(sources[2])})
        self.shared.script(go, self.script("CoroutineHost"))
        self.shared.script(go, self.script("LeaderboardService"))
        self.shared.script(go, self.script("ProductService"))
        self.shared.script(go, self.script("PushService"))
        persistent.build(self, go, transform)
        return go

    def main_data(self, prefab):
        main = SourceFile("mainData")
        tags, layers = tags_and_layers(self.names)
        tag_manager = {"tags": tags}
        for layer, name in sorted(layers.items()):
            tag_manager["User Layer %d" % layer] = name
        # Any OpenGL ES version the phone offers: the ES 3 device where the context is ES 3.
        main.add("PlayerSettings", {"companyName": "Velto", "productName": "Vorn",
                                    "defaultScreenWidth": DESIGN[0], "defaultScreenHeight": DESIGN[1],
                                    "targetGlesGraphics": -1})
        main.add("InputManager")
        main.add("TagManager", tag_manager)
        main.add("AudioManager", {"m_Volume": 1, "Rolloff Scale": 1, "Doppler Factor": 1, "m_DSPBufferSize": 1024})
        main.add("ScriptMapper", {"m_Shaders": {"m_ObjectToName": []}})
        # The manager lists every script: a script it does not hold would be
        # unloaded with the unused assets between two levels.
        main.add("MonoManager", {"m_AssemblyNames": ASSEMBLIES,
                                 "m_Scripts": [ref(number, SHARED) for _, number in sorted(self.script_ids.items())]})
        main.add("GraphicsSettings")
        main.add("TimeManager", {"Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1, "m_TimeScale": 1})
        main.add("DelayedCallManager")
        main.add("BuildSettings", {"levels": ["Assets/Scenes/%s.scene" % level for level in self.levels],
                                   "isDebugBuild": False})
        main.add("QualitySettings")
        main.add("ResourceManager", {"m_Container": sorted(self.container, key=lambda e: e["first"])})
        main.add("NetworkManager", {"m_DebugLevel": 0, "m_Sendrate": 15})
        main.add("MasterServerInterface")
        main.add("PhysicsManager")
        main.add("NavMeshLayers")
        main.add("Physics2DSettings", {"m_Gravity": {"x": 0, "y": -9.81}, "m_VelocityIterations": 8,
                                       "m_PositionIterations": 3})
        main.add("RenderSettings", {"m_Fog": False, "m_AmbientLight": colour((255, 255, 255))})
        main.next_id = 100
        go, _ = main.game_object("Bootstrap")
        main.script(go, self.script("Bootstrap"), {"StartPrefab": ref(prefab, SHARED)})
        main.write(self.out_dir)

    # The sprite toolkit's system resource: the two platforms and the
    # table of the platform variants, each a resource of its own.
    def toolkit_system(self):
        system = self.resources.add("MonoBehaviour", {
            "m_Name": "system", "m_Enabled": True, "m_Script": self.script("Pix2dSystem"),
            "assetPlatforms": [{"name": name, "scale": float(scale)} for name, scale in self.platforms()],
            "allResourceEntries": sorted(self.toolkit_entries, key=lambda e: e["assetId"])})
        self.resource(TOOLKIT_SYSTEM, system)

    # The video-sharing binding's settings: on, so the race's recording
    # control records each run and the results' SHARE opens the sharing
    # dialog (without them every call of the binding does nothing). The
    # service's client secret is not shipped in the data.
    def video_sharing_settings(self):
        settings = self.resources.add("MonoBehaviour", dict(VIDEO_SHARING, **{
            "m_Name": VIDEO_SHARING_RESOURCE, "m_Enabled": True, "m_Script": self.script("VideoSharingSettings")}))
        self.resource(VIDEO_SHARING_RESOURCE, settings)

    def platforms(self):
        return [(self.names["Bootstrap"]["StandardPlatform"], 1), (self.names["Bootstrap"]["HighResolutionPlatform"], 2)]

    def toolkit_resource(self, asset_name, asset_id, target):
        number = self.resources.add("MonoBehaviour", {"m_Name": asset_id, "m_Enabled": True,
                                                      "m_Script": self.script("Pix2dResource"),
                                                      "objectReference": ref(target)})
        self.resource(TOOLKIT_RESOURCES + asset_id, number)
        self.toolkit_entries.append({"assetName": asset_name, "assetId": asset_id, "resourceName": asset_id})

    def shader(self):
        if self.shader_id is None:
            self.shader_id = self.resources.add("Shader", {"m_Name": "Pix2d-BlendVertexColor"}, tintora=KIT_SHADER)
        return self.shader_id

    # A sprite collection in both platform variants among the resources:
    # each its own atlas PNG drawn at the platform's scale. `pieces` are
    # (sprite name, design size, paint(scale) -> texels); `shader` the id of
    # the materials' shader among the resources, the toolkit's by default;
    # `border` texels of each piece's edge repeated around it (a shader that
    # reads a sprite at its corners reads its own colour there);
    # `texel_format` a format for the atlases in place of the one
    # texel_formats chooses by what they hold. Answers the variants' ids.
    # `filtering` 1 draws the collection's texture filtered: each piece then
    # needs a border (a filtered read at its edge takes the texel beside
    # it), and the clear texels its colours bled into (texel_formats.bleed).
    def collection_variants(self, name, pieces, pixels_per_unit=PIXELS_PER_UNIT, density=1, rows=None, shader=None,
                            border=0, texel_format=None, filtering=0):
        if filtering and border < 1:
            raise ValueError("collection %s: a filtered collection needs a border" % name)
        folded = [piece[0].lower() for piece in pieces]
        if len(set(folded)) != len(folded):
            raise ValueError("collection %s: two sprite names differ only in case" % name)
        shader = self.shader() if shader is None else shader
        self.art_sources[name] = {sprite: list(getattr(paint, "made_from", ())) for sprite, _, paint in pieces}
        ids = []
        os.makedirs(os.path.join(self.out_dir, "Art"), exist_ok=True)
        for platform, scale in self.platforms():
            sizes = [(texels(size[0] * scale * density), texels(size[1] * scale * density)) for _, size, _ in pieces]
            # Pieces of the same texels (buttons of one size, their looks)
            # are packed once and share their place.
            unique, slots, slot_of = [], [], {}
            for (_, _, paint), size in zip(pieces, sizes):
                image = paint(scale)
                key = (image.shape, image.tobytes())
                if key not in slot_of:
                    slot_of[key] = len(unique)
                    unique.append((image, size))
                slots.append(slot_of[key])
            atlas_size, placed = pack([(w + 2 * border, h + 2 * border) for _, (w, h) in unique], rows=rows)
            pixels = numpy.zeros((atlas_size[1], atlas_size[0], 4), dtype=numpy.uint8)
            opaque = True
            for (image, (width, height)), (x, y) in zip(unique, placed):
                opaque = opaque and texel_formats.is_opaque(image)
                pixels[y:y + height + 2 * border, x:x + width + 2 * border] = numpy.pad(
                    image, ((border, border), (border, border), (0, 0)), mode="edge")
            sprites = []
            for (sprite, _, _), slot, (width, height) in zip(pieces, slots, sizes):
                x, y = placed[slot]
                sprites.append({"name": sprite, "rect": [x + border, y + border, width, height]})
            # Opaque pieces leave only the padding between them transparent,
            # which nearest filtering never reads.
            if filtering:
                pixels = texel_formats.bleed(pixels)
            pixels, chosen = texel_formats.fit(pixels, opaque, texel_format=texel_format, etc_name="%s-%s" % (name, platform))
            variant = "%s-%s" % (name, platform)
            art = "Art/%s.png" % variant
            png.write(os.path.join(self.out_dir, art), pixels)
            res = self.resources
            texture = res.add("Texture2D", {"m_Name": variant, "m_TextureSettings": {"m_FilterMode": filtering,
                                                                                     "m_WrapMode": 1}},
                              image={"png": art, "format": chosen, "mipmaps": False})
            material = res.add("Material", {"m_Name": variant, "m_Shader": ref(shader), "m_SavedProperties": {
                "m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
                    "m_Texture": ref(texture), "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
                "m_Floats": [], "m_Colors": []}})
            holder, _ = res.game_object(variant)
            collection = res.script(holder, self.script("Pix2dSpriteCollectionData"), {"displayName": variant})
            res.find(collection)["spriteAtlas"] = {
                "texture": ref(texture), "material": ref(material), "physics": "3d",
                "size": {"orthoSize": DESIGN[1] / 2 / pixels_per_unit, "targetHeight": DESIGN[1] * scale * density},
                "sprites": sprites}
            self.toolkit_resource(name, variant, collection)
            ids.append(variant)
        return ids

    # An engine sprite in both platform variants among the resources, each
    # a toolkit resource as a collection's variants are (Misc.PlatformSprite
    # puts the device's on its renderer): `paint(scale)` gives its texels at
    # the platform's scale, at `pixels_per_unit` texels a unit at 1x and that
    # times the scale on the others, so every variant has one size in units
    # and draws a texel a screen pixel on its platform. `pivot` is normalised
    # (0, 1: the top left corner). Answers the variants' (platform, id, sprite).
    def sprite_variants(self, name, paint, pixels_per_unit, pivot=(0.5, 0.5)):
        variants = []
        for platform, scale in self.platforms():
            variant = "%s-%s" % (name, platform)
            texture = self.texture(self.resources, variant, paint(scale))
            sprite = self.resources.add("Sprite", {"m_Name": variant}, sprite={
                "texture": ref(texture), "pixelsToUnits": pixels_per_unit * scale, "mesh": "rect",
                "pivot": {"x": pivot[0], "y": pivot[1]}})
            self.toolkit_resource(name, variant, sprite)
            variants.append((platform, variant, sprite))
        return variants

    # A font in both platform variants among the resources, both over one
    # glyph atlas baked at the high-resolution device's pixel size (the
    # design size). The standard device shows it at half size, as it always
    # did: its own pixel size would round the hinted advances up and widen
    # the labels over their panels' markers, and thin their strokes.
    # Answers the variants' ids.
    def font_variants(self, font):
        # Two screens may share a font by name; it is baked once.
        if font["name"] in self.font_ids:
            size, ids = self.font_ids[font["name"]]
            if size != font["size"]:
                raise ValueError("screens: the font %s has two sizes" % font["name"])
            return ids
        ids = []
        image, material = self.font_texture(texels(font["size"] * FONT_DENSITY))
        for platform, _ in self.platforms():
            variant = "%s-%s" % (font["name"], platform)
            data = self.resources.add("MonoBehaviour", {"m_Name": variant, "m_Enabled": True,
                                                        "m_Script": self.script("Pix2dFontData")},
                                      bitmapFont={"png": image + ".png", "glyphs": image + ".glyphs",
                                                  "material": ref(material),
                                                  "unitsPerTexel": 1.0 / (PIXELS_PER_UNIT * FONT_DENSITY),
                                                  "size": {"orthoSize": DESIGN[1] / 2 / PIXELS_PER_UNIT,
                                                           "targetHeight": DESIGN[1] * FONT_DENSITY}})
            self.toolkit_resource(font["name"], variant, data)
            ids.append(variant)
        self.font_ids[font["name"]] = (font["size"], ids)
        return ids

    # Design pixels a middle-anchored text of a baked font of `size` design
    # pixels rises to set its capitals' middle on its anchor.
    def caps_lift(self, size):
        return fonts.caps_drop(self.font_tables[texels(size * FONT_DENSITY)]) / FONT_DENSITY

    # The glyph atlas of one pixel size and its material, shared by every
    # font variant of that size. White glyphs on an ink rim (`fonts.py`):
    # the sprite shader multiplies the texel's colour by the text's (an
    # Alpha8 atlas draws black text), and 4 bits a channel keep both.
    # Answers (the atlas' path without its extension, the material's id).
    def font_texture(self, pixels):
        if pixels in self.font_textures:
            return self.font_textures[pixels]
        os.makedirs(os.path.join(self.out_dir, "Fonts"), exist_ok=True)
        name = "%s-%dpx" % (fonts.FAMILY, pixels)
        image = "Fonts/" + name
        # Packed tight (no mipmaps, clamped: any size will do): the glyphs
        # fill a powers-of-two atlas badly.
        atlas, table = fonts.bake(self.glyph_program, pixels,
                                  lambda sizes, padding: pack(sizes, padding, rows=SCREEN_ATLAS_ROWS))
        png.write(os.path.join(self.out_dir, image + ".png"), atlas)
        write_json(os.path.join(self.out_dir, image + ".glyphs"), table)
        res = self.resources
        texture = res.add("Texture2D", {"m_Name": name, "m_TextureSettings": {"m_FilterMode": 1, "m_WrapMode": 1}},
                          image={"png": image + ".png", "format": FONT_FORMAT, "mipmaps": False})
        material = res.add("Material", {"m_Name": name, "m_Shader": ref(self.shader()), "m_SavedProperties": {
            "m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
                "m_Texture": ref(texture), "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
            "m_Floats": [], "m_Colors": []}})
        self.font_textures[pixels] = (image, material)
        self.font_tables[pixels] = table
        return image, material

    # An orthographic camera over the design size with the toolkit's
    # camera; answers (object, transform).
    # With `hud`, a plain engine camera (the HUD's), which draws only the
    # HUD layer over what the main camera drew.
    def camera(self, level, position, background, toolkit=None, culling=ALL_LAYERS, hud=False):
        go, transform = level.game_object("HudCamera" if hud else "Camera", position=position,
                                          tag=None if hud else MAIN_CAMERA_TAG)
        view = level.component(go, "Camera", {
            "m_Enabled": True, "m_ClearFlags": DEPTH_ONLY if hud else SOLID_COLOUR,
            "m_BackGroundColor": colour(background),
            "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
            "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "orthographic": True,
            "orthographic size": DESIGN[1] / 2 / PIXELS_PER_UNIT, "m_Depth": 1 if hud else 0,
            "m_CullingMask": {"m_Bits": 1 << HUD_LAYER if hud else culling}})
        if not hud:
            level.script(go, self.script("Pix2dCamera"), dict({"dataVersion": 1, "nativeWidth": DESIGN[0],
                                                               "nativeHeight": DESIGN[1]}, **(toolkit or {})))
            # The busy overlay follows the main camera and has a camera of its own.
            level.script(go, self.script("PositionBroadcaster"))
            level.find(view)["fields"]["m_CullingMask"]["m_Bits"] &= ~(
                1 << self.layer_numbers[self.names["Layers"]["Busy"]])
        return go, transform, view

    # A screen: its collection's stub, a camera and one sprite a panel. A
    # screen whose scripts count in design pixels (`"unit": "pixel"`) is
    # built at a unit a design pixel (`screen_scripts.pixel_screen`).
    def screen(self, screen, number):
        level = SourceFile("level%d" % number)
        if screen.get("unit") == screen_scripts.PIXEL_UNIT:
            screen_scripts.pixel_screen(self, level, screen)
        else:
            _, _, view = self.camera(level, (0, 0, -10), screen["background"])
            objects, texts, collection = self.screen_pieces(level, screen)
            screen_scripts.wire(self, level, screen, objects, texts, collection, view)
        level.write(self.out_dir)

    # A screen's panels and labels in a level: its collection's stub, a
    # sprite a panel, a text a label; under `parent` (a transform) and on
    # `layer` when given (an overlay over another scene). Answers the
    # objects by widget and group name, the text meshes by widget, and the
    # collection's stub.
    def screen_pieces(self, level, screen, parent=None, layer=0):
        name = screen["screen"]
        widgets = screen["widgets"]
        # A widget's `looks` are further sprites of its art, after all the
        # panels (a panel's sprite is its place): the names a script swaps
        # the panel's sprite to.
        kit = self.screen_art
        variant_ids = self.collection_variants(name, [
            (w["name"], COVER_SIZE, cover_painter(w, SCREEN_DENSITY)) if w.get("cover") else
            (w["name"], (w["rect"][2], w["rect"][3]), kit.widget_painter(w)) for w in widgets] + [
            (look, (w["rect"][2], w["rect"][3]), kit.look_painter(look, w))
            for w in widgets for look in w.get("looks", [])] + [
            (look, (w["rect"][2], w["rect"][3]), kit.look_painter(look, w))
            for look, w in screen_scripts.medal_looks(widgets)] + [
            (look, (w["rect"][2], w["rect"][3]), kit.look_painter(look, w))
            for look, w in screen_scripts.row_looks(screen)] + [
            (look, (w["rect"][2], w["rect"][3]), kit.button_look_painter(w, sprite))
            for look, w, sprite in screen_art.button_looks(widgets)] + [
            (look, screen_art.VEIL_SIZE, kit.veil_painter()) for look, _ in screen_art.picker_looks(screen)],
            density=SCREEN_DENSITY, rows=SCREEN_ATLAS_ROWS)
        holder, _ = level.game_object(name + "-sprites")
        collection = level.script(holder, self.script("Pix2dSpriteCollectionData"), {
            "displayName": name, "usesPlatformAssets": True,
            "platformNames": [platform for platform, _ in self.platforms()], "platformAssetIds": variant_ids})
        objects, texts, places = {}, {}, {}
        for order, widget in enumerate(widgets):
            x, y, width, height = widget["rect"]
            centre = (x + width / 2.0, y + height / 2.0)
            # A group's holder sits at the origin: its widgets keep their places.
            group = widget.get("group")
            if group is not None and group not in objects:
                objects[group] = level.game_object(group, parent=parent, layer=layer)
            # A cover is a small flat sprite stretched over its rect.
            cover = widget.get("cover")
            go, places[widget["name"]] = level.game_object(
                widget["name"], position=((centre[0] - DESIGN[0] / 2.0) / PIXELS_PER_UNIT,
                                          (DESIGN[1] / 2.0 - centre[1]) / PIXELS_PER_UNIT,
                                          screen_scripts.COVER_DEPTH if cover else 0),
                parent=objects[group][1] if group is not None else parent, layer=layer,
                scale=(width / COVER_SIZE[0], height / COVER_SIZE[1], 1.0) if cover else None)
            objects[widget["name"]] = go
            level.drawn(go)
            # The variants list the sprites in the screen's order: the index is
            # the place. Panels do not overlap: one sorting order, and labels
            # show over them by being nearer the camera.
            level.script(go, self.script("Pix2dSprite"), {"collection": ref(collection), "_spriteId": order})
            self.markers.append({"screen": name, "level": screen["level"], "sprite": widget["name"],
                                 "colour": list(widget["fill"]), "position": [x + FILL_INSET, centre[1]]})
        # A medal icon's medals: markers of their own, apart from the screen's panels.
        for look, w in screen_scripts.medal_looks(widgets):
            if not look.endswith("-shine"):
                self.markers.append({"screen": name + "-medals", "level": screen["level"], "sprite": look,
                                     "colour": list(w["fill"]), "position": [w["rect"][0] + FILL_INSET,
                                                                             w["rect"][1] + w["rect"][3] / 2.0]})
        if "background" in screen:
            self.markers.append({"screen": name, "level": screen["level"], "sprite": None,
                                 "colour": list(screen["background"]), "position": None})
        font_stubs = {}
        for font in screen.get("fonts", []):
            holder, _ = level.game_object(font["name"] + "-font")
            font_stubs[font["name"]] = level.script(holder, self.script("Pix2dFontData"), {
                "usesPlatformAssets": True, "platformNames": [platform for platform, _ in self.platforms()],
                "platformAssetIds": self.font_variants(font)})
        # A label hangs under its widget, its capitals centred on the
        # panel's face in front of it: it moves, shows and hides with its
        # panel.
        sizes = {font["name"]: font["size"] for font in screen.get("fonts", [])}
        for label in screen.get("labels", []):
            panel = next(w for w in widgets if w["name"] == label["widget"])
            # (A cover's units are stretched over the screen: its label stays at its middle.)
            lift = 0.0 if panel.get("cover") else self.caps_lift(sizes[label["font"]]) + screen_art.face_lift(panel)
            room = screen_art.icon_room(panel)
            go, _ = level.game_object(label["widget"] + "-label",
                                      position=(room / 2.0 / PIXELS_PER_UNIT, lift / PIXELS_PER_UNIT, -1),
                                      parent=places[label["widget"]], layer=layer)
            level.drawn(go)
            tint = colour(label["colour"])
            texts[label["widget"]] = level.script(go, self.script("Pix2dTextMesh"), {"data": {
                "font": ref(font_stubs[label["font"]]), "dataVersion": 1, "text": label["text"],
                "color": tint, "bottomColor": tint, "anchor": CENTRED,
                "maxCharacters": max(16, len(label["text"])), "scale": {"x": 1, "y": 1, "z": 1}}})
            # The width a text shown on the panel may take (a cover's units are stretched: it has none).
            if not panel.get("cover"):
                level.script(go, self.script("TextWidth"),
                             {"width": (panel["rect"][2] - room - 2 * TEXT_MARGIN) / PIXELS_PER_UNIT})
        if "background" in screen:
            self.backdrop(level, parent, layer)
        objects = {key: value[0] if isinstance(value, tuple) else value for key, value in objects.items()}
        return objects, texts, collection

    # The scene behind a screen: one collection every screen shares, its
    # sprite over the whole design size behind the panels.
    def backdrop(self, level, parent, layer):
        if self.backdrop_ids is None:
            self.backdrop_ids = self.collection_variants(screen_art.BACKDROP, [
                (screen_art.BACKDROP, DESIGN, self.screen_art.backdrop_painter())], density=SCREEN_DENSITY,
                rows=SCREEN_ATLAS_ROWS)
        holder, _ = level.game_object(screen_art.BACKDROP + "-sprites")
        collection = level.script(holder, self.script("Pix2dSpriteCollectionData"), {
            "displayName": screen_art.BACKDROP, "usesPlatformAssets": True,
            "platformNames": [platform for platform, _ in self.platforms()], "platformAssetIds": self.backdrop_ids})
        go, _ = level.game_object(screen_art.BACKDROP, position=(0, 0, screen_art.BACKDROP_DEPTH), parent=parent,
                                  layer=layer)
        level.drawn(go)
        level.script(go, self.script("Pix2dSprite"), {"collection": ref(collection), "_spriteId": 0})

    # The race scene: the level builder fills it with the current world's
    # scenery and mountain's course; the game controller, the rider, the
    # follow camera and the HUD's timer and boost meter run the ride.
    def race_level(self, number, palette):
        level = SourceFile("level%d" % number)
        built = race_rider.build(self, level, self.layer_numbers, {
            "rider": user_tag(self.names, self.names["Tags"]["Rider"]),
            "music": user_tag(self.names, self.names["Tags"]["MusicZone"])})
        rider, rider_transform, body, motion = (built[k] for k in ("rider", "rider_transform", "body", "motion"))
        race_rider.character_sounds(self, level, rider, RESOURCES)
        spray, _ = level.game_object("SnowSpray", rotation=SPRAY_TILT)
        _, snow = self.textured_material(self.shared, "Snow", particles.soft_dot((255, 255, 255)), filtering=1)
        snow_system = self.particle_system(level, spray, particles.snow_spray(), ref(snow, SHARED))
        figure = rider_figure(self, level, rider, animator=True)
        controller = level.script(rider, self.script("VornController"), {
            "motion": ref(motion), "snowParticles": ref(snow_system), "puffEffect": ref(self.puff(level)),
            "animator": ref(figure["animator"]), "skinApplier": ref(figure["skinApplier"]),
            "crashSpawner": ref(race_rider.crash_spawner(self, level, built, rider_figure, SHARED))})
        self.pieces.debris_point(level, rider_transform)
        # The follow camera expects the view centred on the camera, and its
        # zoom factors (14 to 24) to show about 20 m of height at rest.
        camera, camera_transform, race_view = self.camera(level, (0, 7.2, -10), palette["sky"], {"cameraSettings": {
            "orthographicOrigin": 1, "orthographicType": 0, "pixelsPerMeter": RACE_PIXELS_PER_METRE},
            "zoomFactor": RACE_REST_ZOOM}, culling=ALL_LAYERS & ~(1 << HUD_LAYER))
        _, hud_transform, hud_view = self.camera(level, HUD_CAMERA_PLACE, palette["sky"], hud=True)
        race_scenery.Scenery(self).build(level, camera, camera_transform, race_view, self.layer_numbers)
        level.script(camera, self.script("CameraShake"))
        level.script(camera, self.script("FollowCamera"))
        font_holder, _ = level.game_object(HUD_FONT + "-font")
        font = level.script(font_holder, self.script("Pix2dFontData"), {
            "usesPlatformAssets": True, "platformNames": [platform for platform, _ in self.platforms()],
            "platformAssetIds": ["%s-%s" % (HUD_FONT, platform) for platform, _ in self.platforms()]})
        # The HUD rides with the camera, its time at the view's top left.
        hud, _ = level.game_object("Hud", position=HUD_PLACE, parent=hud_transform, layer=HUD_LAYER)
        level.drawn(hud)
        level.script(hud, self.script("Pix2dTextMesh"), {"data": {
            "font": ref(font), "dataVersion": 1, "text": "0:00.00", "color": colour((255, 255, 255)),
            "bottomColor": colour((255, 255, 255)), "anchor": 0, "maxCharacters": 16,
            "scale": {"x": 1, "y": 1, "z": 1}}})
        level.script(hud, self.script("Timer"))
        self.boost_icon(level, hud, hud_transform)
        self.countdown_sign(level, hud_transform)
        self.touch_zones(level, hud_view, hud_transform)
        screen_scripts.overlays(self, level, self.names["Levels"]["Play"], hud_transform, hud_view)
        self.speed_streaks(level, camera_transform)
        holder, _ = level.game_object("Level")
        level.script(holder, self.script("GameController"), {"defaultFocus": ref(rider), "player": ref(controller),
                                                             "checkpointPosition": vector(*race_rider.start_checkpoint())})
        level.script(holder, self.script("Starter"), enabled=False)
        # The ghosts: the run recorded a sample a step, the chosen players'
        # and the mountain's medal ghosts riding along as copies of the follower.
        ghosts_holder, _ = level.game_object("Ghosts", position=GHOSTS_PLACE)
        recorder = level.script(ghosts_holder, self.script("GhostRecorder"))
        level.script(ghosts_holder, self.script("GhostRace"), {
            "animator": ref(figure["animator"]), "subject": ref(rider_transform),
            "followerPrefab": ref(self.ghost_follower(), SHARED), "recorder": ref(recorder)})
        level.script(holder, self.script("LevelBuilder"))
        # After the level builder: the bar's start reads the course's finish line.
        self.progress_bar(level, hud_transform, font)
        race_hud.build(self, level, hud_transform, hud_view, font)
        level.write(self.out_dir)

    # The ghosts' figure, a prefab in sharedassets0 that no scene holds (the
    # race copies it for each ghost): the rider, dressed by its skin applier,
    # put at the ghost's samples by the follower.
    def ghost_follower(self):
        if self.follower is None:
            go, _ = self.shared.game_object("GhostFollower")
            found = rider_figure(self, self.shared, go, animation="ride")
            race_scenery.ghost_culler(self, self.shared, go)
            self.follower = self.shared.script(go, self.script("GhostFollower"), {
                "skinApplier": ref(found["skinApplier"]), "skeleton": ref(found["skeleton"])})
        return self.follower

    # The race's effect sprites: the puff of a jump or a boost (a sprite a
    # texel, the puff effect scales it down).
    def effect_stub(self, level):
        if self.effects_stub is None:
            pieces = [("Puff%d" % i, (PUFF_SIZE, PUFF_SIZE), self.art.painter("Puff%d" % i, ART_DENSITY))
                      for i in range(PUFF_FRAMES)]
            variants = self.collection_variants(EFFECTS, pieces, pixels_per_unit=1.0, density=ART_DENSITY,
                                                rows=self.screen_atlas_rows)
            for name, rgb in BOOST_ICONS + [("Puff", PUFF_COLOUR)]:
                self.markers.append({"screen": "race", "level": self.names["Levels"]["Play"], "sprite": name,
                                     "colour": list(rgb), "position": None})
            holder, _ = level.game_object(EFFECTS + "-sprites")
            self.effects_stub = level.script(holder, self.script("Pix2dSpriteCollectionData"), {
                "displayName": EFFECTS, "usesPlatformAssets": True,
                "platformNames": [platform for platform, _ in self.platforms()], "platformAssetIds": variants})
        return self.effects_stub

    # The race HUD's sprites in one collection, so the HUD draws its sprites
    # between two texts at once whichever piece they are of: race_hud's
    # pieces, the progress bar's and the boost icon's, in that order.
    # Answers (its stub in the race level, each sprite's id by name).
    def race_hud_sprites(self, level):
        if self.hud_collection is None:
            looks = [(name, size) for name, size, _ in race_hud.LOOKS + PROGRESS_LOOKS] + [
                (name, (BOOST_ICON, BOOST_ICON)) for name, _ in BOOST_ICONS]
            variants = self.collection_variants(race_hud.ART, [(name, size, self.art.painter(name, ART_DENSITY))
                                                               for name, size in looks], density=ART_DENSITY,
                                                rows=self.screen_atlas_rows)
            holder, _ = level.game_object(race_hud.ART + "-sprites")
            stub = level.script(holder, self.script("Pix2dSpriteCollectionData"), {
                "displayName": race_hud.ART, "usesPlatformAssets": True,
                "platformNames": [platform for platform, _ in self.platforms()], "platformAssetIds": variants})
            self.hud_collection = stub, {name: number for number, (name, _) in enumerate(looks)}
        return self.hud_collection

    def puff(self, level):
        go, _ = level.game_object("Puff", position=(0, 0, -0.5))
        self.animated_sprite(level, go, [(self.names["Clips"]["Puff"], ONCE, 24.0, list(range(PUFF_FRAMES)))],
                             False, stub=self.effect_stub(level), shown=False)
        return level.script(go, self.script("PuffEffect"))

    def boost_icon(self, level, hud, hud_transform):
        icon, _ = level.game_object("BoostIcon", position=BOOST_PLACE, parent=hud_transform, layer=HUD_LAYER)
        clips = self.names["Clips"]
        stub, ids = self.race_hud_sprites(level)
        ready, flash, empty = (ids[name] for name, _ in BOOST_ICONS)
        animator = self.animated_sprite(level, icon, [
            ("ready", ONCE, 1.0, [ready]), (clips["BoostUse"], ONCE, 12.0, [flash, ready] * 3),
            (clips["BoostEmpty"], ONCE, 12.0, [empty, ready] * 3)], False, stub=stub)
        level.script(hud, self.script("BoostMeter"), {"animator": ref(animator)})

    # A HUD sprite of the collection `stub` under `parent`, on the HUD layer.
    def hud_sprite(self, level, name, position, parent, stub, sprite, shown=True, scale=None):
        go, transform = level.game_object(name, position=position, parent=parent, layer=HUD_LAYER, scale=scale)
        level.drawn(go, shown)
        return go, transform, level.script(go, self.script("Pix2dSprite"), {"collection": ref(stub),
                                                                          "_spriteId": sprite})

    # The race's progress bar: the bar's sprite, its origin (the markers'
    # parent), the place text and the marker prefab, a head square (the
    # player's tinted) with a small rider above it and a medal badge of two
    # squares (shown for a medal ghost in place of the rider).
    def progress_bar(self, level, hud_transform, font):
        stub, ids = self.race_hud_sprites(level)
        x, y = PROGRESS_PLACE[0] * PIXELS_PER_UNIT + DESIGN[0] / 2.0, DESIGN[1] / 2.0 - PROGRESS_PLACE[1] * PIXELS_PER_UNIT
        for name, size, rgb in PROGRESS_LOOKS:
            # The bar's marker point: FILL_INSET in from its left, halfway down (no head covers it).
            at = [x - size[0] / 2.0 + FILL_INSET, y] if name == "ProgressBar" else None
            self.markers.append({"screen": "race-" + PROGRESS, "level": self.names["Levels"]["Play"], "sprite": name,
                                 "colour": list(rgb), "position": at})
        _, _, bar_sprite = self.hud_sprite(level, "ProgressBar", PROGRESS_PLACE, hud_transform, stub,
                                           ids["ProgressBar"])
        self.hud_sprite(level, "TimerPanel", TIMER_PANEL_PLACE, hud_transform, stub, ids["TimerPanel"])
        self.hud_sprite(level, "PlaceBadge", PLACE_BADGE_PLACE, hud_transform, stub, ids["PlaceBadge"])
        origin, _ = level.game_object("ProgressOrigin", position=(
            PROGRESS_PLACE[0] - PROGRESS_BAR[0] / PIXELS_PER_UNIT / 2.0 + 0.5, PROGRESS_PLACE[1],
            PROGRESS_ORIGIN_DEPTH), parent=hud_transform, layer=HUD_LAYER)
        text, _ = level.game_object("ProgressPlace", position=PROGRESS_TEXT_PLACE, parent=hud_transform,
                                    layer=HUD_LAYER)
        level.drawn(text)
        place_text = level.script(text, self.script("Pix2dTextMesh"), {"data": {
            "font": ref(font), "dataVersion": 1, "text": "1/1", "color": colour(PLACE_COLOUR),
            "bottomColor": colour(PLACE_COLOUR), "anchor": CENTRED, "maxCharacters": 16,
            "scale": {"x": 1, "y": 1, "z": 1}}})
        head, head_transform, _ = self.hud_sprite(level, "ProgressMarker", PROGRESS_TEMPLATE_PLACE, hud_transform,
                                                  stub, ids["ProgressHead"])
        face, _ = level.game_object("ProgressFace", position=PROGRESS_FACE, parent=head_transform, layer=HUD_LAYER,
                                    scale=(PROGRESS_FACE_SCALE, PROGRESS_FACE_SCALE, 1.0))
        found = rider_figure(self, level, face, animation="idle")
        badges = [self.hud_sprite(level, "ProgressBadge" + part.upper(), place, head_transform, stub,
                                  ids["badge-%s-1" % part], shown=False)[2]
                  for part, place in zip("ab", PROGRESS_BADGES)]
        badge = level.script(head, self.script("MedalBadge"), {"spriteA": ref(badges[0]), "spriteB": ref(badges[1])})
        level.script(head, self.script("PositionalBubbleHead"), {"skinApplier": ref(found["skinApplier"]),
                                                                 "badge": ref(badge)})
        level.script(origin, self.script("RaceProgressBar"), {
            "placeText": ref(place_text), "barSprite": ref(bar_sprite), "bar": ref(origin), "markerPrefab": ref(head)})

    # The rider's touch zones, the view's left half (boost or spin) and its
    # right half (jump), colliders on the HUD layer under the HUD camera,
    # through which the touch reader finds them.
    def touch_zones(self, level, hud_view, hud_transform):
        zones, _ = level.game_object("TouchZones", layer=HUD_LAYER)
        found = {}
        for name, x in (("ZoneA", -ZONE_WIDTH / 2.0), ("ZoneB", ZONE_WIDTH / 2.0)):
            zone, _ = level.game_object(name, position=(x, ZONE_Y, 0), parent=hud_transform, layer=HUD_LAYER)
            found[name] = level.component(zone, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False,
                                                                  "m_Size": {"x": ZONE_WIDTH, "y": ZONE_HEIGHT}})
        level.script(zones, self.script("TouchZones"), {"zoneA": ref(found["ZoneA"]), "zoneB": ref(found["ZoneB"])})
        level.script(zones, self.script("TouchInput"), {"worldCamera": ref(hud_view), "layerMask": 1 << HUD_LAYER})

    # The speed streaks in front of the race camera, a texture a world.
    def speed_streaks(self, level, camera_transform):
        textures = {}
        for world, tint in sorted(particles.STREAK_TINTS.items()):
            textures[world], material = self.textured_material(self.shared, "Streak" + world,
                                                               particles.streak(tint), filtering=1)
        streaks, _ = level.game_object("SpeedStreaks", position=STREAKS_PLACE, parent=camera_transform,
                                       rotation=(0.0, -0.7071068, 0.0, 0.7071068))
        system = self.particle_system(level, streaks, particles.speed_streaks(), ref(material, SHARED))
        level.script(streaks, self.script("SpeedParticles"), dict(
            {"%sTexture" % world.lower(): ref(texture, SHARED) for world, texture in textures.items()},
            particles=ref(system), euler=vector(*STREAKS_TURN), speedDivisor=2.0, gravity=1.85))

    # The start sign under the race camera: the counts' collection, its
    # clip (played once when a run is reset; the run starts at frame 48)
    # and the sign's sprite, hidden until the countdown shows it.
    def countdown_sign(self, level, hud_transform):
        variants = self.collection_variants(COUNTDOWN, [(name, SIGN_SIZE, self.art.painter(name, ART_DENSITY))
                                                        for name, _ in COUNTS], density=ART_DENSITY,
                                            rows=self.screen_atlas_rows)
        for name, rgb in COUNTS:
            self.markers.append({"screen": "race", "level": self.names["Levels"]["Play"], "sprite": name,
                                 "colour": list(rgb), "position": None})
        holder, _ = level.game_object(COUNTDOWN + "-sprites")
        collection = level.script(holder, self.script("Pix2dSpriteCollectionData"), {
            "displayName": COUNTDOWN, "usesPlatformAssets": True,
            "platformNames": [platform for platform, _ in self.platforms()], "platformAssetIds": variants})
        frames = [sprite for sprite in range(len(COUNTS) - 1) for _ in range(FRAMES_PER_COUNT)]
        frames += [len(COUNTS) - 1] * GO_FRAMES
        sign, _ = level.game_object("CountdownSign", position=SIGN_PLACE, parent=hud_transform, layer=HUD_LAYER)
        level.drawn(sign, False)
        level.script(sign, self.script("Pix2dSprite"), {"collection": ref(collection), "_spriteId": 0})
        library = level.script(sign, self.script("Pix2dSpriteAnimationLibrary"), {"clips": [{
            "name": COUNTDOWN, "framesPerSecond": COUNTDOWN_FPS, "loopStartFrame": 0, "playMode": ONCE,
            "frames": [{"collection": ref(collection), "spriteId": sprite, "eventText": "", "hasEvent": False,
                        "eventInteger": 0, "eventValue": 0.0} for sprite in frames]}]})
        level.script(sign, self.script("Pix2dSpriteAnimator"), {"library": ref(library), "defaultClipId": 0,
                                                                 "autoPlay": False})
        level.script(sign, self.script("CountdownSprite"))

    def build(self):
        screens = load_screens(self.game_dir)
        # An overlay is drawn over another screen's level (the results over the race's HUD).
        self.overlays = [s for s in screens if s.get("overlay")]
        screens = [s for s in screens if not s.get("overlay")]
        # The bootstrap's first level comes first and the race scene second
        # (the content check swaps the two), then the other screens.
        first = self.names["Bootstrap"]["FirstLevel"]
        screens.sort(key=lambda s: s["level"] != first)
        self.levels += [screens[0]["level"], self.names["Levels"]["Play"]] + [s["level"] for s in screens[1:]]
        self.sounds()
        with open(os.path.join(self.game_dir, "content", "worlds.json"), encoding="utf-8") as source:
            worlds = json.load(source)
        _, layers = tags_and_layers(self.names)
        layer_numbers = self.layer_numbers = {name: number for number, name in layers.items()}
        for world in worlds["worlds"]:
            self.scenery(world)
            self.terrain_look(world)
        self.first_hazards = race_hud.first_hazards(worlds["mountains"])
        for course in worlds["mountains"]:
            self.course(course, layer_numbers)
        write_json(os.path.join(self.out_dir, "lists", "courses.json"), {"courses": self.course_list})
        # The rider first: the screens' characters draw its data asset.
        self.rider.build(worlds["worlds"], [member for member, _ in make_sounds.enum_members(
            os.path.join(self.game_dir, "scripts"), "Medal")], pack)
        # The prize wheel's skeleton, from the one layout with a wheel.
        for screen in screens:
            if "wheel" in screen:
                self.wheel.build(screen["wheel"], worlds["worlds"])
        for number, screen in enumerate(screens):
            self.screen(screen, number + 1 if number else 0)
        self.race_level(1, worlds["worlds"][0])
        members = make_sounds.enum_members(os.path.join(self.game_dir, "scripts"), "PlayerFlag")
        self.collection_variants(FLAGS, [(member, FLAG_SIZE, self.art.painter(member, ART_DENSITY))
                                         for member, _ in members], density=ART_DENSITY)
        # Shelves of SCREEN_ATLAS_ROWS: the smallest power-of-two atlas of
        # the numbers is one column, taller than the loader takes. A
        # roster number is its player's country: a country's number shows
        # its flag (the roster row's "24" is Norway), the others digits.
        countries = {value: member for member, value in members}
        self.collection_variants(NUMBERS, [
            (str(value), FLAG_SIZE, self.art.painter(countries[value], NUMBER_DENSITY)) if value in countries else
            (str(value), NUMBER_SIZE, number_painter(self.art, value)) for value in range(NUMBER_COUNT)],
            density=NUMBER_DENSITY, rows=SCREEN_ATLAS_ROWS)
        self.catalogue()
        # The persistent object's collection goes into the toolkit's table too.
        prefab = self.start_prefab()
        self.toolkit_system()
        self.video_sharing_settings()
        self.main_data(prefab)
        self.shared.write(self.out_dir)
        self.resources.write(self.out_dir)
        write_json(os.path.join(self.out_dir, "lists", "markers.json"),
                   {"design": list(DESIGN), "markers": self.markers})
        write_json(os.path.join(self.out_dir, "lists", "art-sources.json"), {"collections": self.art_sources})
        write_json(os.path.join(self.out_dir, "lists", "etc-offers.json"), texel_formats.ETC_MEASURES)


def texels(length):
    """A length in texels, which must come out whole."""
    if length != int(length):
        raise ValueError("art: %s texels is not a whole number (a screen's sizes must be even)" % length)
    return int(length)


def panel(width, height, fill, outline, scale=1):
    """A flat panel at `scale` texels a design pixel: the fill inside an
    outline OUTLINE design pixels wide."""
    image = numpy.empty((height, width, 4), dtype=numpy.uint8)
    image[:, :] = list(outline) + [255]
    edge = texels(OUTLINE * scale)
    image[edge:height - edge, edge:width - edge] = list(fill) + [255]
    return image


def flat_painter(size, fill, density, outline=None):
    """A flat panel of `size` design pixels in `fill` inside the outline
    (the dark ink unless given), at `density` texels a design pixel at the
    platform's scale."""
    def paint(scale):
        t = scale * density
        return panel(texels(size[0] * t), texels(size[1] * t), fill, SIGN_INK if outline is None else outline, t)
    return paint


def cover_painter(widget, density=1):
    """A cover's sprite: COVER_SIZE design pixels of its flat fill, no
    outline (stretched over the screen, it would show)."""
    def paint(scale):
        return panel(texels(COVER_SIZE[0] * scale * density), texels(COVER_SIZE[1] * scale * density),
                     widget["fill"], widget["fill"], scale * density)
    return art.made_from(paint, COVER_SOURCE)


SIGN_INK = (32, 32, 40)


def number_painter(drawing, value):
    """A number's sprite: its decimal digits, the manifest's digit sprites
    (menus/digits.svg) side by side, DIGIT_GAP texels apart, centred in
    NUMBER_TEXELS on a clear ground."""
    digits = [drawing.painter("digit-" + digit, NUMBER_DENSITY) for digit in str(value)]

    def paint(scale):
        image = numpy.zeros((NUMBER_TEXELS[1] * scale, NUMBER_TEXELS[0] * scale, 4), dtype=numpy.uint8)
        width = len(digits) * DIGIT_CELL[0] + (len(digits) - 1) * DIGIT_GAP
        left, top = (NUMBER_TEXELS[0] - width) // 2, (NUMBER_TEXELS[1] - DIGIT_CELL[1]) // 2
        for i, digit in enumerate(digits):
            image = screen_art.over(image, digit(scale), (left + i * (DIGIT_CELL[0] + DIGIT_GAP)) * scale,
                                    top * scale)
        return image
    return art.made_from(paint, *("digit-" + digit for digit in str(value)))


def pack(sizes, padding=2, rows=None):
    """Shelf packing, tallest first: the width up to ATLAS_SIDE that gives
    the smallest area with the height up to ATLAS_SIDE too, width and
    height powers of two from 64, or with `rows` multiples of it (a texture
    without mipmaps, clamped, may be of any size). Answers ((width,
    height), positions)."""
    best = None
    # The shelves take the pieces tallest first; the places come back in
    # the given order.
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    widths = [64 << k for k in range(6)] if rows is None else range(rows, ATLAS_SIDE + 1, rows)
    for width in widths:
        if all(w + 2 * padding <= width for w, _ in sizes):
            positions, x, y, shelf = [None] * len(sizes), padding, padding, 0
            for i in order:
                w, h = sizes[i]
                if x + w + padding > width:
                    x, y, shelf = padding, y + shelf + padding, 0
                positions[i] = (x, y)
                x += w + padding
                shelf = max(shelf, h)
            height = 64
            while height < y + shelf + padding:
                height *= 2
            if rows is not None:
                height = -(-(y + shelf + padding) // rows) * rows
            if height <= ATLAS_SIDE and (best is None or width * height < best[0][0] * best[0][1]):
                best = ((width, height), positions)
    if best is None:
        raise ValueError("atlas: %d pieces of up to %d x %d texels do not fit %d x %d" % (
            len(sizes), max(w for w, _ in sizes), max(h for _, h in sizes), ATLAS_SIDE, ATLAS_SIDE))
    return best


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    game_dir, out_dir, glyph_program, texel_formats.ENCODER = sys.argv[1:]
    shutil.rmtree(out_dir, ignore_errors=True)
    assets = os.path.join(game_dir, "Assets")
    if os.path.isdir(assets):
        shutil.copytree(assets, out_dir)
    else:
        os.makedirs(out_dir)
    Content(game_dir, out_dir, glyph_program).build()


if __name__ == "__main__":
    main()
