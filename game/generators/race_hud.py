"""The race HUD's pieces beyond the timer, the boost icon and the progress
bar: the pause button in the top band the touch zones leave free (on the
overlay layer, read by a touch reader of its own, held at the view's top
left by `ScreenAnchoredSprite` at its design size) and its panel; the coin counter's panel
below the view's edge; the boost meter's fill; the final time; the finish
lift; the death overlay, the screen flash and the spin's direction; the
hint panel; the word burst; the uploaded tick. All of it hangs under the
HUD's root, which the scene holds inactive and the game controller
switches on at its start. The hint places are here too: the tutorial's,
at fractions of its length, and one before the game's first breakable,
mine and pit (see `hint_triggers`)."""

import os

import numpy

import courses
import words
from sources import colour, ref

GAME_ASSEMBLY = "Assembly-CSharp.dll"
SCRIPTS = [
    ("PauseButton", "Hud", GAME_ASSEMBLY),
    ("PlatformSprite", "Misc", GAME_ASSEMBLY),
    ("ScreenAnchoredSprite", "Misc", GAME_ASSEMBLY),
    ("CoinCounter", "Hud", GAME_ASSEMBLY),
    ("FinalTimeLabel", "Hud", GAME_ASSEMBLY),
    ("FinishLift", "Hud", GAME_ASSEMBLY),
    ("DeathOverlay", "Hud", GAME_ASSEMBLY),
    ("ScreenFlash", "Hud", GAME_ASSEMBLY),
    ("DirectionIndicator", "Hud", GAME_ASSEMBLY),
    ("HintPanel", "Hud", GAME_ASSEMBLY),
    ("HintTrigger", "Hud", GAME_ASSEMBLY),
    ("WordBurst", "Hud", GAME_ASSEMBLY),
    ("RecordingControl", "Screens", GAME_ASSEMBLY),
    ("ResultTimeLabel", "Screens", GAME_ASSEMBLY),
    ("ServicesStatusPanel", "Screens", GAME_ASSEMBLY),
]

ART = "race-hud"                     # the race HUD's collection (the progress bar's and boost icon's too)
MARKER_SCREEN = "race-hud"           # their markers' screen in lists/markers.json
HUD_LAYER = 5
UNIT = 100.0                         # design pixels a HUD unit
# Each piece's sprite (drawn from game/art/race/hud.svg): its name, its size in design pixels and its
# marker colour.
LOOKS = [
    ("pause", (64, 64), (236, 96, 40)),
    ("play", (64, 64), (40, 200, 120)),
    ("pause-panel", (280, 80), (52, 40, 120)),
    ("coin-panel", (140, 64), (226, 190, 30)),
    ("boost-fill", (16, 64), (60, 220, 240)),
    ("death-overlay", (340, 90), (150, 20, 30)),
    ("death-a-1", (48, 48), (250, 120, 160)),
    ("death-a-2", (48, 48), (170, 70, 110)),
    ("death-b-1", (48, 48), (120, 160, 250)),
    ("death-b-2", (48, 48), (70, 100, 170)),
    ("flash", (16, 16), (255, 248, 220)),
    ("spin-1", (96, 48), (120, 240, 80)),
    ("spin-2", (96, 48), (90, 190, 60)),
    ("spin-3", (96, 48), (60, 140, 40)),
    ("hint-Jump", (240, 90), (200, 60, 200)),
    ("hint-Boost", (240, 90), (60, 90, 210)),
    ("hint-Spin", (240, 90), (210, 150, 60)),
    ("hint-Info", (400, 90), (60, 170, 170)),
    ("hint-Break", (240, 90), (120, 120, 140)),
    ("hint-Mine", (240, 90), (230, 70, 90)),
    ("hint-Pit", (240, 90), (250, 180, 60)),
    ("hint-resume", (140, 56), (110, 210, 30)),
    ("hint-dismiss", (140, 56), (210, 40, 90)),
    ("upload-tick", (48, 48), (80, 230, 80)),
]
# Design pixels from the view's top and left edges to the pause button's
# centre.
PAUSE_MARGIN = 48.0
# The pause button's corner: ScreenAnchoredSprite holds it in the view's top
# left corner at a texel of its plate a screen pixel. The plate (clear, its
# renderer off: it only anchors, so it is small) is drawn for each sprite
# platform, at 2x with twice the texels a unit, so the corner's scale is 1
# on both (a HUD unit of 100 design pixels) and the button under it keeps
# its design size and hit area. Pivoted at its top left corner, the plate
# sits in the view's corner at a margin of 0 pixels; the button is
# PAUSE_MARGIN design pixels in from both edges.
PLATE = (8, 8)                       # design pixels
PLATE_PIXELS_PER_UNIT = 50.0         # at 1x: 480 screen pixels over the view's 9.6 units
PLATE_MARGIN = 0.0                   # screen pixels
PLATE_SCALE = 1.0                    # ScreenAnchoredSprite's scaleFactor
DEFAULT_SPRITE_MATERIAL = {"file": "library/velto default resources", "id": 10754}
RESOURCES = "resources.assets"

PAUSE_PANEL_PLACE = (0.0, 0.9, 2.0)
# Depths under the HUD camera that keep the HUD in few batches: every label
# (the time, the final time; in front of them the coins' and the place's,
# whose scaled holders batch apart) in front of every picture but the
# overlays (the pause, the hints, the death's, the flash), where a label
# between two pictures' depths split the pictures' batch; the coin panel,
# scaled too, behind every other picture.
TEXT_DEPTH, SCALED_TEXT_DEPTH, COIN_PANEL_DEPTH = 3.5, 3.4, 5.6
HUD_PIXELS_DEPTH = COIN_PANEL_DEPTH - 1.0   # the design-pixel holder of the coin counter, the counter 1 behind it
COIN_PANEL_OFFSET = (80.0, 32.0)     # the panel's centre from the counter's place, design pixels
FILL_PLACE = (-0.46, 0.0, 0.0)       # the boost fill, left of the icon
FINAL_TIME_PLACE = (-0.6, 2.8, TEXT_DEPTH)   # near the top centre, above the results' panels (its text from here right)
FINAL_TIME_COLOUR = (255, 214, 64)
TICK_PLACE = (3.4, 2.75, 4.0)     # the ghost upload's tick, right of SHARE (over it, it hid the S)
DEATH_PLACE = (0.0, 0.6, 3.0)
DEATH_ANIMATOR_PLACES = ((-1.4, 0.0, -0.1), (1.4, 0.0, -0.1))   # the crosses either side of its words
FLASH_DEPTH = 1.5                    # nearest of the HUD: the flash covers every piece
DIRECTION_DEPTH = 3.0
WORDS_PLACE = (0.0, 1.3, 3.2)        # the word burst, above the view's centre
HINT_PLACE = (0.0, 0.5, 2.5)
HINT_BUTTONS = ((-0.75, -0.8), (0.75, -0.8))   # resume, dismiss: under the hint, from its centre
# The player's names on the info hint, right of its mark (which ends 66 design
# pixels in), in smaller letters than the HUD's labels; a name too long for
# the room left is cut.
INFO_MARK = 66.0
INFO_MARGIN = 14.0
INFO_SCALE = 0.75
LABEL_COLOUR = (255, 255, 255)
SPIN_FPS = 12.0
DEATH_FPS = 4.0
LOOP, ONCE = 0, 2
CENTRED, UPPER_LEFT = 4, 0           # the text mesh's anchors (the timer's text starts at its upper left)
# The tutorial's hints, at fractions of its length: jump before its first
# rise, boost on the long run, spin before the big air, the rider's names last.
TUTORIAL = 10
HINTS = (("Jump", 0.12), ("Boost", 0.35), ("Spin", 0.6), ("Info", 0.85))
HINT_KINDS = {"Jump": 0, "Boost": 1, "Spin": 2, "Info": 3, "Break": 4, "Mine": 5, "Pit": 6}
# The hazards taught where the game first shows each: the course items' kinds
# and the pits, by their hint kinds; a hint zone stands this many metres
# before the hazard (a few seconds' ride to boost or jump).
HAZARD_ITEMS = {"breakable": "Break", "mine": "Mine"}
PIT_HINT = "Pit"
HAZARD_LEAD = 40.0
HINT_HEIGHT = 200.0                  # a hint zone reaches far above the ground, as a checkpoint does


def plate_painter(scale):
    """The pause plate's clear texels at a platform's scale (a texel a
    screen pixel: half a design pixel at 1x)."""
    side = int(PLATE[0] * scale * PLATE_PIXELS_PER_UNIT / UNIT)
    return numpy.zeros((side, side, 4), dtype=numpy.uint8)


class Hud:
    """The pieces of one race level, made by `build`."""

    def __init__(self, content, level, hud_transform, hud_view, font):
        self.content, self.level = content, level
        self.hud_transform, self.hud_view, self.font = hud_transform, hud_view, font
        self.overlay_layer = content.layer_numbers[content.names["Layers"]["Overlay"]]
        self.ids = {name: number for number, (name, _, _) in enumerate(LOOKS)}
        self.stub = None

    def script(self, go, name, fields=None):
        return self.level.script(go, self.content.script(name), fields)

    def named(self, name):
        """The game object `name` of the level (the race's own pieces)."""
        found = [o["id"] for o in self.level.objects if o["class"] == "GameObject" and o["fields"]["m_Name"] == name]
        if len(found) != 1:
            raise ValueError("race HUD: the race level holds %d objects named %s" % (len(found), name))
        return found[0]

    def script_of(self, class_name, go=None):
        """The one component of the script `class_name` in the level (on `go` when given)."""
        wanted = self.content.script(class_name)
        found = [o["id"] for o in self.level.objects if o["class"] == "MonoBehaviour" and
                 o["fields"].get("m_Script") == wanted and (go is None or o["fields"]["m_GameObject"]["id"] == go)]
        if len(found) != 1:
            raise ValueError("race HUD: the race level holds %d %s scripts" % (len(found), class_name))
        return found[0]

    def transform_of(self, go):
        return next(c["second"]["id"] for c in self.level.find(go)["fields"]["m_Component"] if c["first"] == 4)

    def collection(self):
        """The race HUD's one collection (the content's), which these pieces start."""
        content = self.content
        self.stub, self.ids = content.race_hud_sprites(self.level)
        for name, _, fill in LOOKS:
            content.markers.append({"screen": MARKER_SCREEN, "level": content.names["Levels"]["Play"],
                                    "sprite": name, "colour": list(fill), "position": None})

    def sprite(self, name, look, position, parent, layer=HUD_LAYER, shown=True, scale=None, active=True):
        """A piece drawing `look` of the collection; answers (object, transform, sprite)."""
        go, transform = self.level.game_object(name, position=position, parent=parent, layer=layer, scale=scale,
                                               active=active)
        self.level.drawn(go, shown)
        return go, transform, self.script(go, "Pix2dSprite", {"collection": ref(self.stub),
                                                              "_spriteId": self.ids[look]})

    def animated(self, name, looks, position, parent, mode, fps, clip="play"):
        """A hidden piece that plays `looks` as its default clip; answers (object, animator)."""
        go, _ = self.level.game_object(name, position=position, parent=parent, layer=HUD_LAYER)
        animator = self.content.animated_sprite(self.level, go, [(clip, mode, fps, [self.ids[look] for look in looks])],
                                                False, stub=self.stub, shown=False)
        return go, animator

    def label(self, name, text, parent, position=(0.0, 0.0, -0.5), tint=LABEL_COLOUR, layer=HUD_LAYER,
              characters=16, anchor=CENTRED, scale=None):
        go, _ = self.level.game_object(name, position=position, parent=parent, layer=layer,
                                       scale=None if scale is None else (scale, scale, 1.0))
        self.level.drawn(go)
        return go, self.script(go, "Pix2dTextMesh", {"data": {
            "font": ref(self.font), "dataVersion": 1, "text": text, "color": colour(tint),
            "bottomColor": colour(tint), "anchor": anchor, "maxCharacters": characters,
            "scale": {"x": 1, "y": 1, "z": 1}}})

    def button(self, go, size):
        self.level.component(go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
            "x": size[0] / UNIT, "y": size[1] / UNIT}})
        return self.script(go, "MenuButton")

    def build(self):
        self.collection()
        root, root_transform = self.level.game_object("HudRoot", parent=self.hud_transform, layer=HUD_LAYER,
                                                      active=False)
        self.root_transform = root_transform
        pause_corner = self.pause()
        coins = self.coin_counter()
        self.boost_fill()
        # A space until the finish: the text mesh is made with a glyph, as the timer's is.
        final, _ = self.label("FinalTime", " ", root_transform, position=FINAL_TIME_PLACE, tint=FINAL_TIME_COLOUR,
                              anchor=UPPER_LEFT)
        self.script(final, "FinalTimeLabel")
        self.death_overlay()
        self.flash()
        self.direction()
        self.hints()
        self.word_burst()
        tick, _, _ = self.sprite("UploadTick", "upload-tick", TICK_PLACE, root_transform, active=False)
        self.script(tick, "HudElement", {"shown": True})
        self.script(root, "FinishLift", {"groupA": [ref(self.named("Hud")), ref(self.named("TimerPanel")), ref(coins)],
                                         "groupB": [ref(self.named("BoostIcon")), ref(pause_corner)]})
        fields = self.level.find
        fields(self.script_of("GameController"))["fields"]["activateOnStart"] = ref(root)
        fields(self.script_of("GhostRace"))["fields"]["statusWidget"] = ref(tick)
        fields(self.script_of("TouchZones"))["fields"]["followTarget"] = ref(self.hud_transform)
        # The results' next mountain: its picture's looks are named by the mountains.
        self.script(self.named("results-next-mountain"), "MountainSprites", {"showNext": True})
        # The results' SHARE shares the run's recording.
        self.script(self.named("Level"), "RecordingControl", {
            "shareButton": ref(self.script_of("MenuButton", self.named("results-share")))})

    def pause(self):
        """The corner at the top left (ScreenAnchoredSprite moves it under
        the HUD camera, scaled by its plate of the device's platform), the
        button on it on the overlay layer with its own touch reader, and the
        panel."""
        level, layer = self.level, self.overlay_layer
        plates = self.content.sprite_variants("PausePlate", plate_painter, PLATE_PIXELS_PER_UNIT, pivot=(0.0, 1.0))
        corner, corner_transform = level.game_object("PauseCorner", parent=self.root_transform, layer=layer)
        level.component(corner, "SpriteRenderer", {"m_Enabled": False, "m_Sprite": ref(plates[0][2], RESOURCES),
                                                   "m_Color": colour((255, 255, 255)),
                                                   "m_Materials": [DEFAULT_SPRITE_MATERIAL]})
        self.script(corner, "PlatformSprite", {"platformNames": [platform for platform, _, _ in plates],
                                               "platformAssetIds": [variant for _, variant, _ in plates]})
        self.script(corner, "ScreenAnchoredSprite", {"viewCamera": ref(self.hud_view), "horizontal": 0,
                                                     "vertical": 0, "margin": PLATE_MARGIN,
                                                     "scaleFactor": PLATE_SCALE})
        panel, panel_transform, _ = self.sprite("PausePanel", "pause-panel", PAUSE_PANEL_PLACE, self.root_transform,
                                                layer=layer)
        self.label("PausePanelLabel", "PAUSED", panel_transform, layer=layer)
        button, _, icon = self.sprite("PauseButton", "pause", (PAUSE_MARGIN / UNIT, -PAUSE_MARGIN / UNIT, -0.1),
                                      corner_transform, layer=layer)
        clicks = self.button(button, LOOKS[self.ids["pause"]][1])
        self.script(button, "PauseButton", {"button": ref(clicks), "icon": ref(icon), "pausePanel": ref(panel)})
        reader, _ = level.game_object("PauseTouches", layer=layer)
        self.script(reader, "TouchInput", {"worldCamera": ref(self.hud_view), "layerMask": 1 << layer})
        return corner

    def coin_counter(self):
        """The counter moves itself in design pixels from the view's centre:
        it sits under a holder scaled to a design pixel a unit, its panel
        scaled back to the HUD's units. Answers the holder, which the finish
        lifts in the HUD's units (350 design pixels would leave the hidden
        panel in view)."""
        pixels, pixels_transform = self.level.game_object("HudPixels", position=(0.0, 0.0, HUD_PIXELS_DEPTH),
                                                          parent=self.root_transform, layer=HUD_LAYER,
                                                          scale=(1.0 / UNIT, 1.0 / UNIT, 1.0))
        counter, counter_transform = self.level.game_object("CoinCounter", position=(-459.0, -430.0, 1.0),
                                                            parent=pixels_transform, layer=HUD_LAYER)
        _, panel_transform, _ = self.sprite("CoinPanel", "coin-panel", COIN_PANEL_OFFSET + (0.0,), counter_transform,
                                            scale=(UNIT, UNIT, 1.0))
        _, text = self.label("CoinLabel", "0", panel_transform, position=(0.0, 0.0, SCALED_TEXT_DEPTH - COIN_PANEL_DEPTH))
        self.script(counter, "CoinCounter", {"label": ref(text)})
        return pixels

    def boost_fill(self):
        """A clipped sprite beside the icon; the meter clips it from the top as it empties."""
        icon = self.named("BoostIcon")
        go, _ = self.level.game_object("BoostFill", position=FILL_PLACE, parent=self.transform_of(icon),
                                       layer=HUD_LAYER)
        self.level.drawn(go)
        fill = self.script(go, "Pix2dClippedSprite", {"collection": ref(self.stub), "_spriteId": self.ids["boost-fill"]})
        self.level.find(self.script_of("BoostMeter"))["fields"]["fillSprite"] = ref(fill)

    def death_overlay(self):
        go, transform, _ = self.sprite("DeathOverlay", "death-overlay", DEATH_PLACE, self.root_transform,
                                       shown=False)
        animators = [self.animated("DeathSign" + part.upper(), ["death-%s-1" % part, "death-%s-2" % part], place,
                                   transform, LOOP, DEATH_FPS)[1]
                     for part, place in zip("ab", DEATH_ANIMATOR_PLACES)]
        sprite = self.level.find(go)["fields"]["m_Component"][-1]["second"]
        self.script(go, "DeathOverlay", {"overlay": sprite, "animatorA": ref(animators[0]),
                                         "animatorB": ref(animators[1])})

    def flash(self):
        """A small flat sprite stretched over the whole view, hidden until a flash."""
        size = LOOKS[self.ids["flash"]][1]
        stretch = (self.content.design[0] / size[0], self.content.design[1] / size[1], 1.0)
        go, _, sprite = self.sprite("ScreenFlash", "flash", (0.0, 0.0, FLASH_DEPTH), self.root_transform,
                                    shown=False, scale=stretch)
        self.script(go, "ScreenFlash", {"sprite": ref(sprite)})

    def direction(self):
        go, animator = self.animated("DirectionIndicator", ["spin-1", "spin-2", "spin-3"], (0.0, 0.0, DIRECTION_DEPTH),
                                     self.root_transform, ONCE, SPIN_FPS, clip="spin")
        self.script(go, "DirectionIndicator", {"animator": ref(animator), "scale": {"x": 1, "y": 1, "z": 1}})

    def word_burst(self):
        data = words.build(self.content, os.path.join(self.content.game_dir, "scripts"))
        self.content.markers.append({"screen": MARKER_SCREEN, "level": self.content.names["Levels"]["Play"],
                                     "sprite": "word-burst", "colour": list(words.COLOUR), "position": None})
        go, _ = self.level.game_object("WordBurst", position=WORDS_PLACE, parent=self.root_transform, layer=HUD_LAYER)
        skeleton = words.figure(self.content, self.level, go, data)
        self.script(go, "WordBurst", {"skeleton": ref(skeleton), "words": words.burst_words(
            os.path.join(self.content.game_dir, "scripts"))})

    def hints(self):
        """The hint picture, its two buttons (on the overlay layer, read by
        the pause's touch reader) and the info label, all hidden until a hint."""
        layer = self.overlay_layer
        go, transform, picture = self.sprite("HintPicture", "hint-Jump", HINT_PLACE, self.root_transform, layer=layer)
        buttons = []
        for (x, y), look, text in zip(HINT_BUTTONS, ("hint-resume", "hint-dismiss"), ("OK", "OFF")):
            button, button_transform, _ = self.sprite("HintButton-" + look.split("-")[1], look, (x, y, -0.1),
                                                      transform, layer=layer)
            self.label("HintLabel-" + look.split("-")[1], text, button_transform, layer=layer)
            buttons.append(self.button(button, LOOKS[self.ids[look]][1]))
        width = LOOKS[self.ids["hint-Info"]][1][0]
        room = width - INFO_MARK - INFO_MARGIN
        place = ((INFO_MARK + room / 2 - width / 2) / UNIT, 0.0, -0.5)
        info_go, info = self.label("HintInfo", "", transform, position=place, layer=layer, characters=64,
                                   scale=INFO_SCALE)
        # The room in the label's own units (the text mesh measures unscaled).
        self.level.script(info_go, self.content.script("TextWidth"), {"width": room / UNIT / INFO_SCALE})
        holder, _ = self.level.game_object("HintPanel", parent=self.root_transform, layer=layer)
        self.script(holder, "HintPanel", {"hintSprite": ref(picture), "resumeButton": ref(buttons[0]),
                                          "dismissButton": ref(buttons[1]), "infoLabel": ref(info)})


def build(content, level, hud_transform, hud_view, font):
    """The race HUD's pieces in `level`, of the content's race HUD
    collection, wired to the race's own (found by name and class)."""
    Hud(content, level, hud_transform, hud_view, font).build()


def hazard_places(course):
    """Where the course's hazards start: {hint kind: x of the first of that kind}."""
    found = {}
    for kind, _, x, _ in courses.items(course):
        if kind in HAZARD_ITEMS:
            found.setdefault(HAZARD_ITEMS[kind], x)
    if courses.pits(course):
        found[PIT_HINT] = courses.pits(course)[0][0]
    return found


def first_hazards(mountains):
    """{hint kind: the number of the first course, in worlds.json's order of
    play, that holds a hazard of that kind}: the player meets each there first."""
    firsts = {}
    for course in mountains:
        for kind in hazard_places(course):
            firsts.setdefault(kind, course["number"])
    return firsts


def hints(course, firsts):
    """The course's hint zones: (kind, x, y), the tutorial's at their
    fractions, and one HAZARD_LEAD before each first hazard of the game
    (`firsts`, by first_hazards)."""
    total = courses.length(course)
    places = [(kind, total * fraction) for kind, fraction in HINTS] if course["number"] == TUTORIAL else []
    places += sorted(((kind, x - HAZARD_LEAD) for kind, x in hazard_places(course).items()
                      if firsts.get(kind) == course["number"]), key=lambda place: place[1])
    return [(kind, round(x, 3), round(courses.surface(course, x), 3)) for kind, x in places]


def hint_triggers(content, res, root_transform, course, firsts):
    """The course's hint zones: tall triggers on the ground, each showing
    its kind's hint once; answers their places for the course list. A
    hint stops the game until a tap on its panel's resume or dismiss: a
    ride across the tutorial, or past the first hazards, taps them."""
    placed = []
    for kind, x, y in hints(course, firsts):
        go, _ = res.game_object("Hint" + kind, position=(x, y, 0.0), parent=root_transform)
        res.component(go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": True,
                                            "m_Size": {"x": 1, "y": HINT_HEIGHT}})
        res.script(go, content.script("HintTrigger"), {"kind": HINT_KINDS[kind]})
        placed.append({"kind": "hint", "name": "Hint" + kind, "x": x, "y": y})
    return placed

