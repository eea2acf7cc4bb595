"""The screens' behaviour: what a screen layout (content/screens/*.json)
asks beyond its panels and labels.

A widget may be a `button` (a collider and the game's menu button), a
`touch` area (a collider and a touch target) or a mountain button
(`mountain`: its mountain's value; a collider and the mountain button,
slot by order); a widget with a `group` sits under an empty holder of
that name. Every screen with such widgets gets the touch reader over its
camera. The layout's `script` names the screen's own script (put on an
object named after the screen) and its fields, each a reference made
from the layout (or a plain value, a number or a flag, as it stands):

  {"button": W}   the menu button of widget W
  {"touch": W}    the touch target of widget W
  {"object": W}   widget W's game object
  {"text": W}     the text mesh of W's label
  {"group": G}    the holder of group G
  {"holder": [x, y]}  an empty object of its own at (x, y) in design pixels
  {"anchor": [x, y]}  such an object's transform (a place a script moves a
                  piece to)
  {"flag": W}     a flag sprite (the flags collection) over widget W
  {"flag-sprite": W}  that flag's sprite
  {"intro": N}    a hidden sprite animator whose one clip, played once,
                  runs N frames (a screen's intro)
  {"input": W}    a text input over widget W's label: typing shows in that
                  label, and until then a copy of it shows the layout's
                  text as the placeholder
  {"list": [F, ...]}  a list of such references
  {"picker": [x, y]}         the country picker whose first cell sits at
  {"picker-object": [x, y]}  (x, y), inactive until opened, and its object
  {"cards": [[W, world], ...]}  a world card on each widget W, carrying
                  its World value (the carousel's strip, in strip order)
  {"row": {"class": C, "label": W, "size": [w, h], "text": F, "button": B}}
                  a list's row to copy, off the screen: a press area of that
                  size in design pixels with its menu button and script C,
                  whose field F is a name text in W's label's font, or in
                  the screen's font "font" names where W's is too wide for
                  the row (F may be a list of fields, each a text of its
                  own, side by side from the row's left, each cut to its
                  share of the row less the label margin, or to
                  "textWidth" design pixels where the row's pieces take
                  room, each centred at its "textX" when given: design
                  pixels from the row's centre); field B, when given, the menu button; field T,
                  as "toggle": T, a tick box at the row's right end, whose
                  on and off markers are the looks of "tick": {"x": x,
                  "size": [w, h], "on": fill, "off": fill, "outline": o}
                  when given, x design pixels right of
                  the box's centre; as "flag": {"field": G, "x": x}, field
                  G a flag sprite x design pixels from the row's centre, in
                  a group of its own; as "states": {"field": S, "looks":
                  {NAME: fill, ...}, "outline": o}, field S the row's own
                  sprite, which a script swaps to each NAME, a look of the
                  row's size, starting on the first; as "loading" and
                  "medal": {"field": L, "x": x, "size": [w, h], "fill" or
                  "medals": ..., "outline": o}, field L a sprite of that
                  look, or a medal icon over those medals (as the `medal`
                  kind's), x design pixels from the row's centre; as
                  "figure": {"field": R, "x": x, "scale": s, "animation":
                  A}, field R the skin applier of a rider standing there at
                  scale s; as "number": {"field": N, "x": x}, field N a
                  number display x design pixels from the row's centre, a
                  sprite of the numbers collection)
  {"script": C}   the screen's own script of class C (from `scripts`)
  {"rows": W}     the root of widget W's list (the layout's `lists`)
  {"mountain-icon": W}  a mountain icon on widget W's sprite (its
                  pictures are W's `looks`)
  {"lineup": {"places": [[x, y], ...], "scale": s, "animation": A}}
                  a line-up figure on a rider at each design place, drawn
                  at scale s, playing A
  {"scroll": W}         the scroll area over W's list's root, and its
  {"scroll-object": W}  object
  {"list-touches": W}   the touch reader of W's list (its TouchInput)
  {"body": "kinematic"}      a kinematic body on the screen's object
  {"relay": W}    the touch relay of widget W
  {"sprite": W}   widget W's sprite (a component with a renderer)
  {"class-tabs": [[W, class], ...]}  a skin class tab on each select
                  widget W, carrying its class, and the tabs' group script
                  on the holder of the widgets' group
  {"figure": [x, y, A]}           the rider (rider.figure) standing with its
  {"figure-look": [x, y, A]}      root at (x, y) in design pixels, playing
  {"figure-skeleton": [x, y, A]}  animation A: its animation helper, its
                  skin applier, its skeleton animation (one rider a place)
  {"figure-award": [x, y, A]}     the medal award badge on that rider
  {"group-figure": {"group": G, "place": [x, y], "scale": s, "animation": A}}
                  the skin applier of a rider under group G's holder at
                  design place (x, y), drawn at scale s (it shows and hides
                  with the group's renderers)
  {"panel": G}    the holder of group G as a panel: inactive until opened,
                  and in front of the screen's other panels and labels
  {"animator": [W, M, N]}  a sprite animator on widget W's sprite whose
                  default clip shows W's sprite for N frames, looping (M
                  "loop") or once ("once"), not played until asked
  {"renderer": W} widget W's renderer
  {"medal": W}    the medal icon on widget W: its `medals` (a fill each for
                  bronze, silver and gold, in the medals' order) are
                  further sprites of its art, with a shine of each (the
                  same fill in a white outline), played as the icon's
                  idle and shine clips
  {"panel": G}    the holder of group G, which starts inactive: a panel a
                  script shows (its widgets and labels hide with it)
  {"hud-element": W}  the HUD element on widget W's object, which shows
                  and hides the widget's panel
  {"bursts": [[x, y], ...]}  a particle burst at each design place (a
                  list of particle systems), played by the script
  {"wheel": P}    piece P of the prize wheel the layout's `wheel` section
                  makes (wheel.py): "body", "skinApplier", "focus",
                  "overlay", "icon", "disc", "camera", ...

  {"tab-classes": [[W, class], ...]}  as "class-tabs", answering the tabs'
                  group holder (a game object) instead of its group script
  {"colour-panel": [[class, x, y], ...]}  a holder, inactive until its
                  screen shows it, with a colour picker a class: its first
                  swatch centred at design (x, y), SWATCH_COLUMNS columns
                  SWATCH_SPACING design pixels apart, its colours that class's palette of the
                  look showcase (`palettes`), and its swatch template (an
                  inactive swatch with a collider: the frame, the selection
                  mark, the white colour sprite the swatch tints and the
                  unselected mark, sprites of the layout's `sprites`)
  {"list-camera": W}  widget W's list's camera, and {"list-layer": W} its
                  layer's mask
  {"list-figure": [W, A]}  a rider playing A in widget W's list space (off
                  its window until a script places it), under the list's
                  root (it scrolls with the rows), its object
  {"follower": s}  a smooth follower of speed s on the screen's camera,
                  aiming where the camera stands

A widget may also be a `relay` (a collider and a touch relay, for the
scripts that listen to a relay's touch) or a `select` button (a collider
and a select button, one of a bar whose choice stays lit; {"select": W}
names it), a `cover` (a full-screen sprite, say, drawn in front of every
panel and label; no marker shows it), or a `switch` ({"script": C, "on": text, "off": text,
"icons": [ON, OFF]}: a collider, a toggle switch whose label is the
widget's, showing the on or off text and widget ON's or OFF's sprite, and
script C beside it, which binds the switch to what it switches).

A layout's `lists` ({W: {"origin": [x, y]}}) give a list shown in
widget W's rect through a camera of its own, on the list layer, where a
unit is a design pixel and the list's root shows at design point (x, y);
a row whose `list` is W waits in that space, scaled up by the pixels a
unit, so its press area and texts keep their design sizes there. The list
has a touch reader of its own over the camera, for touches inside W. A
list's `rootScale` s scales its root by (s, s, 1): a script that measures
the rows in the root's own units and divides by 1/s gets design pixels.

`scripts` lists further scripts of the screen (each a class and fields),
on the same object, or on an object of their own when they name one
(`object`), on a group's holder (`group`: the group's labels and flags
then sit under it too, so the script's renderers are the group's), or on
a widget's label's object (`on-label`, for a script that takes the text
mesh beside it), or on the scroll area's object of widget W's list
(`on-list`: W, for a script over the list's whole hierarchy), on a
widget's own object (`on-widget`: W, for a script that finds the widget's
button beside it), on the screen's camera (`on-camera`: true) or on a
piece of the prize wheel (`on-wheel`: P): two scripts that hear a signal
by the same method name must not share an object.

A layout whose `unit` is "pixel" is built at a unit a design pixel: its
camera shows the design size in world units, and its panels, labels and
pieces hang under a root on the camera scaled up by the pixels a unit (so
they keep their design places and move with the camera); its riders stand
in the world at their design places of the opening view, so the camera
can glide between them. A button's label there hangs under the button,
so it hides, tints, shrinks and moves with it, and so does the label of
a widget of a group (a sliding strip's card). The groups of its `hidden`
start inactive. A layout's `sprites` ({"name", "size", "fill", "outline"})
are further sprites of its collection, after the rows' looks, each with a
marker colour of its own (without the platform's badge for `badge` false).
A layout's `selectMarks` ({"on": S, "off": O}, sprites of its `sprites`)
give each select button its on and off marks. A `picker` button widget is the country picker's back button, under the
picker (it shows and hides with it). A layout's `countryLabels` ({"font":
F, "colour": c, "width": w}, F one of its `fonts`) put a label under each
of the picker's flags: its country's name in font F and colour c, top
centred just under the flag, wrapped at spaces to w design pixels, its
characters `spacing` design pixels closer (a negative one) or further apart. A layout's `listGroups` ({G: W}) move group G into widget W's list (a
list with a `length` scrolls horizontally over that many design pixels;
its `origin` shows the group at its design places before it scrolls; the
group's pieces' own places there are design pixels). A layout's `mountainPieces` ({"selected": S, "lock": L, "medals": [B, S,
G]}, sprites of its `sprites`) give each mountain button its highlight,
its lock and its medal row. Every screen's
script object carries a scene marker. A layout's `hidden` (groups or
widgets, on a screen of either unit or an overlay) start inactive.
"""

import copy
import os
import re

import make_sounds
import particles
import race_rider
import rider
import screen_art
import wheel
from sources import TRANSFORM, ref

# The scripts a screen may carry: (class, namespace, assembly).
GAME_ASSEMBLY = "Assembly-CSharp.dll"
KIT_ASSEMBLY = "Assembly-CSharp-firstpass.dll"
SCRIPTS = [
    ("Pix2dUIItem", "", KIT_ASSEMBLY),
    ("Pix2dUITextInput", "", KIT_ASSEMBLY),
    ("Pix2dUICamera", "", KIT_ASSEMBLY),
    ("NameEntryPanel", "Screens", GAME_ASSEMBLY),
    ("CountryPicker", "Screens", GAME_ASSEMBLY),
    ("CountryCell", "Screens", GAME_ASSEMBLY),
    ("MenuButton", "Screens", GAME_ASSEMBLY),
    ("TouchTarget", "Screens", GAME_ASSEMBLY),
    ("MountainButton", "Menus", GAME_ASSEMBLY),
    ("FlagSprite", "Screens", GAME_ASSEMBLY),
    ("NumberSprite", "Screens", GAME_ASSEMBLY),
    ("TitleIntro", "Screens", GAME_ASSEMBLY),
    ("MainMenuScreen", "Menus", GAME_ASSEMBLY),
    ("PlayerCreationScreen", "Screens", GAME_ASSEMBLY),
    ("MountainSelectScreen", "Menus", GAME_ASSEMBLY),
    ("RunPreparation", "Screens", GAME_ASSEMBLY),
    ("RunResults", "Screens", GAME_ASSEMBLY),
    ("LeaderboardService", "Services", GAME_ASSEMBLY),
    ("WorldCarousel", "Menus", GAME_ASSEMBLY),
    ("WorldCard", "Menus", GAME_ASSEMBLY),
    ("RosterList", "Menus", GAME_ASSEMBLY),
    ("RosterRow", "Menus", GAME_ASSEMBLY),
    ("SceneButtons", "Hud", GAME_ASSEMBLY),
    ("PrizeWheel", "Prizes", GAME_ASSEMBLY),
    ("TouchRelay", "Screens", GAME_ASSEMBLY),
    ("SkeletonAnimationHelper", "Screens", GAME_ASSEMBLY),
    ("LeaderboardController", "Screens", GAME_ASSEMBLY),
    ("LeaderboardItemView", "Screens", GAME_ASSEMBLY),
    ("SkinShop", "Screens", GAME_ASSEMBLY),
    ("CartList", "Screens", GAME_ASSEMBLY),
    ("CartRow", "Screens", GAME_ASSEMBLY),
    ("CoinBalanceLabel", "Menus", GAME_ASSEMBLY),
    ("SelectButton", "Screens", GAME_ASSEMBLY),
    ("LeaderboardTabs", "Screens", GAME_ASSEMBLY),
    ("ToggleButton", "Screens", GAME_ASSEMBLY),
    ("SkinClassTabs", "Screens", GAME_ASSEMBLY),
    ("SkinClassTab", "Screens", GAME_ASSEMBLY),
    ("StepArrows", "Screens", GAME_ASSEMBLY),
    ("ProductLabel", "Screens", GAME_ASSEMBLY),
    ("ClassLabel", "Screens", GAME_ASSEMBLY),
    ("MedalIcon", "Hud", GAME_ASSEMBLY),
    ("MedalAward", "Hud", GAME_ASSEMBLY),
    ("Pix2dUIScrollableArea", "", KIT_ASSEMBLY),
    ("ScrollPanel", "Screens", GAME_ASSEMBLY),
    ("ButtonGroup", "Screens", GAME_ASSEMBLY),
    ("PlayerDetailsPopup", "Screens", GAME_ASSEMBLY),
    ("RivalLineup", "Screens", GAME_ASSEMBLY),
    ("LineupFigure", "Screens", GAME_ASSEMBLY),
    ("MountainIcon", "Menus", GAME_ASSEMBLY),
    ("Pix2dClippedSprite", "", KIT_ASSEMBLY),
    ("WheelSegment", "Prizes", GAME_ASSEMBLY),
    ("WheelPointer", "Prizes", GAME_ASSEMBLY),
    ("PrizeHandler", "Prizes", GAME_ASSEMBLY),
    ("KindIcon", "Hud", GAME_ASSEMBLY),
    ("PrizeOverlay", "Hud", GAME_ASSEMBLY),
    ("HudElement", "Hud", GAME_ASSEMBLY),
    ("RendererBlinker", "Screens", GAME_ASSEMBLY),
    ("LoadSceneButton", "Misc", GAME_ASSEMBLY),
    ("LinksPanel", "Menus", GAME_ASSEMBLY),
    ("DirectPlayButton", "Menus", GAME_ASSEMBLY),
    ("PlayButtonGate", "Misc", GAME_ASSEMBLY),
    ("TextBlinker", "Screens", GAME_ASSEMBLY),
    ("ColorPicker", "Screens", GAME_ASSEMBLY),
    ("ColorSwatch", "Screens", GAME_ASSEMBLY),
    ("SmoothFollower", "Screens", GAME_ASSEMBLY),
    ("MedalRow", "Menus", GAME_ASSEMBLY),
    ("MountainInfoPanel", "Menus", GAME_ASSEMBLY),
    ("HoldDetector", "Screens", GAME_ASSEMBLY),
    ("MountainSprites", "Hud", GAME_ASSEMBLY),
    ("SceneMarker", "Menus", GAME_ASSEMBLY),
    ("ToggleSwitch", "Screens", GAME_ASSEMBLY),
    ("SoundSwitch", "Screens", GAME_ASSEMBLY),
    ("MusicSwitch", "Screens", GAME_ASSEMBLY),
    ("ClosablePanel", "Menus", GAME_ASSEMBLY),
    ("RosterMenu", "Menus", GAME_ASSEMBLY),
    ("GameCenterButton", "Menus", GAME_ASSEMBLY),
    ("EndingFader", "Hud", GAME_ASSEMBLY),
]
FIGURES = {"figure": "helper", "figure-look": "skinApplier", "figure-skeleton": "skeleton"}
# An overlay's root starts this far above its place (in units) and its
# script slides it in; the root's holder sits this far in front of the camera.
OVERLAY_START = (0.0, 7.0, 0.0)
OVERLAY_DEPTH = 5.0

DEFAULT_LAYER_MASK = 1          # the widgets' colliders are on the engine's default layer
INTRO_FPS = 24.0
LOOP, ONCE = 0, 2                # the sprite toolkit's looping and play-once clip modes
FLAG_DEPTH = -1.0               # a flag shows in front of its panel
FIGURE_DEPTH = -0.5             # a rider stands in front of the panels, behind their labels
FLAGS = "flags"
FLAG_SIZE = (48, 32)            # a flag sprite in design pixels (the flags collection's)
NUMBERS = "numbers"             # a sprite a number, named by its decimal text
DEFAULT_FLAG = 251              # a new player's country
PICKER_DEPTH = -2.0             # the country picker: its veil and cells in front of the page's labels (-1)
PICKER_BACKDROP_DEPTH = 0.5      # the picker's backdrop: behind its cells, in front of the page's labels
# Units between the country picker's cells: room for two lines of their labels
# under a flag, and for a long name beside its neighbours' (the grid fills the screen's height).
PICKER_SPACING = 0.6
COUNTRY_LABEL_GAP = 1.0         # design pixels from a flag's bottom to its label's top
UPPER_CENTRE = 1                # the text mesh's upper-centre anchor
PICKER_COLUMNS = 5
INPUT_LENGTH = 3.0              # a text input's field at most, in units
INPUT_INSET = 16.0              # design pixels a text input's field keeps from its widget's sides
INPUT_CHARACTERS = 12           # the characters a name or subtitle keeps
ROW_PLACE = (2000.0, 0.0)       # a row to copy waits this far right of the screen, in design pixels
ROW_CHARACTERS = 32             # a roster row's name and second text
# The medal icon's clips: a prefix and the Medal member's name (the icon's literals).
MEDAL_IDLE, MEDAL_SHINE = "idle_", "shine_"
MEDALS = ("Bronze", "Silver", "Gold")   # the Medal members 1 to 3, in their order
MEDAL_FPS = 8.0
SHINE_OUTLINE = [255, 255, 255]
LIST_LAYER = 5                  # the engine's UI layer: a list's rows, seen by the list's camera alone
# A sideways list's swipe strip: a layer no renderer is on and no touch
# reader tests, so the UI kit's camera on the list's view finds the strip
# there and the rows' buttons keep their taps.
SWIPE_LAYER = 4
LIST_CAMERA_Z = -10.0           # the list's camera stands this far in front of its rows
BURST_UP = (-0.7071068, 0.0, 0.0, 0.7071068)   # a burst's cone turned from the view's depth to straight up
PIXEL_UNIT = "pixel"            # a layout's `unit` for a screen built at a unit a design pixel
PIXEL_CAMERA_Z = -10.0          # that screen's camera, in front of its world
ROW_FACE = "menu-row"            # the kit sprite a list row's state looks are drawn from
SWATCH_COLUMNS, SWATCH_SPACING = 4, 33.0   # a colour picker's columns and their gap, in design pixels: four rows at most, clear of the text fields
# A swatch's pieces, nearer the camera one after the other (in units of
# the screen's own scale): the unselected mark, the frame, the colour, the
# selection mark.
SWATCH_DEPTHS = {"unselected": -0.05, "frame": -0.1, "colour": -0.2, "selected": -0.3}
SWATCH_MARK = (0.12, 0.12)      # the selection mark's place from the swatch's centre (its top right), in units
SHOWCASE = "Screens/RandomLookShowcase.cs"   # the four palettes' source
# A mountain button's pieces, in units from its centre: the highlight just
# in front of the panel, the lock and the medals nearer still (its label,
# at -1, in front of all).
# A select button's marks: a bar this far right of the button's centre and
# up from its bottom edge, in design pixels, in front of the panel (its
# marker point, 12 in from its left halfway down, and its badge stay clear).
SELECT_MARK_X, SELECT_MARK_INSET, SELECT_MARK_DEPTH = 10.0, 6.0, -0.3
MOUNTAIN_DEPTHS = {"selected": -0.05, "lock": -0.3, "medal": -0.3}
MOUNTAIN_LOCK = (0.3, 0.3)   # the lock's centre: its top right corner, clear of the number
MOUNTAIN_MEDALS_Y, MOUNTAIN_MEDAL_STEP = -0.33, 0.25
PANEL_DEPTH = -1.5              # a panel's holder: its pieces in front of the screen's labels
COVER_DEPTH = -3.0              # a cover widget: in front of the panels' labels


def design_to_world(content, x, y, z=0.0):
    width, height = content.design
    return ((x - width / 2.0) / content.pixels_per_unit, (height / 2.0 - y) / content.pixels_per_unit, z)


class ScreenWiring:
    """The colliders, buttons, touch reader and screen script of one level."""

    def __init__(self, content, level, screen, objects, texts, collection, view, root=None, layer=0, parent=None,
                 camera=None):
        self.content, self.level, self.screen = content, level, screen
        # A screen at a unit a design pixel: its pieces hang under the
        # camera's scaled root, its riders stand in the world.
        self.pixel = screen.get("unit") == PIXEL_UNIT
        self.given_camera = camera
        self.place_parent = parent if self.pixel else None
        self.under_widgets = set()
        self.objects, self.texts, self.collection, self.view = objects, texts, collection, view
        self.root, self.layer = root, layer
        self.parent = parent        # the transform the pieces made here hang under (an overlay's root)
        self.buttons, self.touches, self.inputs, self.pickers, self.relays = {}, {}, {}, {}, {}
        self.selects = {}
        self.switches = []
        self.shared_stubs = {}
        self.screen_object = None
        self.figures = {}
        self.lists = {}
        self.flag_sprites, self.flag_scripts = {}, {}
        self.hud_elements = {}
        self.wheel_pieces = None
        self.bursts_made = []

    def wire(self):
        widgets = self.screen["widgets"]
        slot = 0
        if self.pixel:
            self.labels_under_widgets()
        for widget in widgets:
            kinds = [k for k in ("button", "touch", "mountain", "relay", "select", "switch") if k in widget]
            if len(kinds) > 1:
                raise ValueError("screens: %s is both %s" % (widget["name"], " and ".join(kinds)))
            if not kinds:
                continue
            go = self.objects[widget["name"]]
            _, _, width, height = widget["rect"]
            self.level.component(go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
                "x": width / self.content.pixels_per_unit, "y": height / self.content.pixels_per_unit}})
            if kinds[0] == "button":
                self.buttons[widget["name"]] = self.level.script(go, self.content.script("MenuButton"),
                                                                 screen_art.button_fields(widget))
            elif kinds[0] == "touch":
                self.touches[widget["name"]] = self.level.script(go, self.content.script("TouchTarget"))
            elif kinds[0] == "relay":
                self.relays[widget["name"]] = self.level.script(go, self.content.script("TouchRelay"))
            elif kinds[0] == "select":
                self.selects[widget["name"]] = self.level.script(go, self.content.script("SelectButton"),
                                                                 self.select_marks(widget, go))
            elif kinds[0] == "switch":
                self.switches.append(widget)
            else:
                fields = {"mountain": widget["mountain"], "slot": slot}
                if "mountainPieces" in self.screen:
                    fields.update(self.mountain_pieces(widget["name"], go))
                self.level.script(go, self.content.script("MountainButton"), fields)
                slot += 1
        for group, list_name in sorted(self.screen.get("listGroups", {}).items()):
            self.group_into_list(group, list_name)
        # An overlay's buttons are read by its level's own touch reader.
        for widget in self.switches:
            self.switch(widget)
        if (self.buttons or self.touches or self.relays or self.selects or self.switches or slot) and \
                self.root is None:
            reader, _ = self.level.game_object(self.screen["screen"] + "-touches")
            self.level.script(reader, self.content.script("TouchInput"),
                              {"worldCamera": ref(self.view), "layerMask": DEFAULT_LAYER_MASK})
        scripts = ([self.screen["script"]] if "script" in self.screen else []) + self.screen.get("scripts", [])
        if not scripts:
            return
        root = self.root
        if root is None:
            root, _ = self.level.game_object(self.screen["screen"] + "-screen")
        self.screen_object = root
        self.level.script(root, self.content.script("SceneMarker"))
        made, siblings = {}, []
        for script in scripts:
            fields = {}
            for name, value in sorted(script["fields"].items()):
                if isinstance(value, dict) and "script" in value:
                    siblings.append((script["class"], name, value["script"]))
                else:
                    fields[name] = self.field(name, value)
            holder = root
            if "object" in script:
                holder, _ = self.level.game_object(script["object"], layer=self.layer)
            elif "on-list" in script:
                holder = self.list_space(script["on-list"])["holder"]
            elif "on-widget" in script:
                holder = self.objects[script["on-widget"]]
            elif "on-label" in script:
                holder = self.level.find(self.texts[script["on-label"]])["fields"]["m_GameObject"]["id"]
            elif "on-camera" in script:
                holder = self.camera_object()
            elif "on-wheel" in script:
                holder = self.wheel()[script["on-wheel"]]
            elif "group" in script:
                holder = self.objects[script["group"]]
                self.adopt_labels(script["group"])
            made[script["class"]] = self.level.script(holder, self.content.script(script["class"]), fields)
        # A script's reference to another of the screen's is filled once all are made.
        for owner, name, wanted in siblings:
            if wanted not in made:
                raise ValueError("screens: %s's field %s names %s, no script of the screen" % (
                    self.screen["screen"], name, wanted))
            self.level.find(made[owner])["fields"][name] = ref(made[wanted])
        for group in self.screen.get("hidden", []):
            self.level.find(self.objects[group])["fields"]["m_IsActive"] = False

    def field(self, name, value):
        if not isinstance(value, dict):
            return value            # a plain value (a number, a flag) as it stands
        (kind, what), = value.items()
        if kind == "button":
            return ref(self.buttons[what])
        if kind == "touch":
            return ref(self.touches[what])
        if kind in ("object", "group"):
            return ref(self.objects[what])
        if kind == "panel":
            return ref(self.panel(what))
        if kind == "animator":
            widget, mode, frames = what
            order = next(i for i, w in enumerate(self.screen["widgets"]) if w["name"] == widget)
            clip = ("play", {"loop": LOOP, "once": ONCE}[mode], INTRO_FPS, [order] * frames)
            animator = self.content.sprite_animator(self.level, self.objects[widget], [clip], False,
                                                    ref(self.collection))
            self.current_clip(animator)
            return ref(animator)
        if kind == "renderer":
            return ref(next(c["second"]["id"] for c in self.level.find(self.objects[what])["fields"]["m_Component"]
                            if self.level.find(c["second"]["id"])["class"] == "MeshRenderer"))
        if kind == "text":
            return ref(self.texts[what])
        if kind in ("holder", "anchor"):
            go, transform = self.level.game_object("%s-%s" % (self.screen["screen"], name),
                                                   position=design_to_world(self.content, *what),
                                                   parent=self.place_parent)
            return ref(go if kind == "holder" else transform)
        if kind == "sprite":
            return ref(self.sprite_of(what))
        if kind == "class-tabs":
            return ref(self.class_tabs(what))
        if kind == "tab-classes":
            return ref(self.level.find(self.class_tabs(what))["fields"]["m_GameObject"]["id"])
        if kind == "colour-panel":
            return ref(self.colour_panel(name, what))
        if kind == "list-camera":
            return ref(self.list_space(what)["camera"])
        if kind == "list-layer":
            self.list_space(what)
            return 1 << LIST_LAYER
        if kind == "list-figure":
            widget_name, animation = what
            # Under the list's root: the rider scrolls with the rows it stands over.
            root = self.transform_of(self.list_space(widget_name)["root"])
            ppu = self.content.pixels_per_unit
            go, _ = self.level.game_object("%s-%s" % (self.screen["screen"], name), position=(
                ROW_PLACE[0], ROW_PLACE[1], 0.0), parent=root, layer=LIST_LAYER, scale=(ppu, ppu, 1.0))
            rider.figure(self.content, self.level, go, animation=animation)
            return ref(go)
        if kind == "follower":
            return ref(self.level.script(self.camera_object(), self.content.script("SmoothFollower"), {
                "speed": what, "target": dict(self.level.find(self.transform_of(self.camera_object()))["fields"][
                    "m_LocalPosition"])}))
        if kind == "flag":
            return ref(self.flag(what))
        if kind == "flag-sprite":
            self.flag(what)
            return ref(self.flag_sprites[what])
        if kind == "input":
            return ref(self.text_input(what))
        if kind == "list":
            return [self.field(name, item) for item in what]
        if kind == "picker":
            return ref(self.picker(what)[1])
        if kind == "picker-object":
            return ref(self.picker(what)[0])
        if kind == "cards":
            return [ref(self.level.script(self.objects[widget], self.content.script("WorldCard"), {"World": world}))
                    for widget, world in what]
        if kind == "row":
            return ref(self.row(what))
        if kind == "body":
            if what != "kinematic":
                raise ValueError("screens: %s's body %r is not kinematic" % (self.screen["screen"], what))
            return ref(self.level.component(self.screen_object, "Rigidbody2D",
                                            {"m_GravityScale": 0, "m_IsKinematic": True}))
        if kind == "rows":
            return ref(self.list_space(what)["root"])
        if kind == "scroll":
            return ref(self.list_space(what)["scroll"])
        if kind == "scroll-object":
            return ref(self.list_space(what)["holder"])
        if kind == "list-touches":
            return ref(self.list_space(what)["touches"])
        if kind == "relay":
            return ref(self.relays[what])
        if kind == "select":
            return ref(self.selects[what])
        if kind in FIGURES:
            return ref(self.figure(*what)[FIGURES[kind]])
        if kind == "figure-award":
            found = self.figure(*what)
            if "award" not in found:
                found["award"] = self.level.script(found["object"], self.content.script("MedalAward"))
            return ref(found["award"])
        if kind == "group-figure":
            return ref(self.group_figure(what))
        if kind == "hud-element":
            if what not in self.hud_elements:
                self.adopt_label(what)
                self.hud_elements[what] = self.level.script(self.objects[what], self.content.script("HudElement"),
                                                            {"shown": True})
            return ref(self.hud_elements[what])
        if kind == "bursts":
            return [ref(self.burst(x, y)) for x, y in what]
        if kind == "wheel":
            return ref(self.wheel()[what])
        if kind == "medal":
            return ref(self.medal_icon(what))
        if kind == "mountain-icon":
            return ref(self.level.script(self.objects[what], self.content.script("MountainIcon")))
        if kind == "lineup":
            return [ref(self.lineup_figure(x, y, what["scale"], what["animation"])) for x, y in what["places"]]
        if kind == "intro":
            go, _ = self.level.game_object(self.screen["screen"] + "-intro")
            animator = self.content.animated_sprite(self.level, go, [("intro", ONCE, INTRO_FPS, [0] * what)], False,
                                                    stub=self.collection, shown=False)
            self.current_clip(animator)
            return ref(animator)
        raise ValueError("screens: %s's field %s is of no known kind %r" % (self.screen["screen"], name, kind))

    def camera_object(self):
        """The game object of the screen's camera."""
        if self.given_camera is not None:
            return self.given_camera
        if self.view is None:
            raise ValueError("screens: the overlay %s has no camera of its own" % self.screen["screen"])
        return self.level.find(self.view)["fields"]["m_GameObject"]["id"]

    def wheel(self):
        """The prize wheel's pieces (made once, from the layout's `wheel`)."""
        if self.wheel_pieces is None:
            if "wheel" not in self.screen:
                raise ValueError("screens: %s names a wheel piece but has no `wheel`" % self.screen["screen"])
            go = self.camera_object()
            self.wheel_pieces = wheel.build(self.content, self.level, self, self.screen["wheel"], go,
                                            self.transform_of(go))
        return self.wheel_pieces

    def burst(self, x, y):
        """A particle burst of the title's kind at a design place."""
        go, _ = self.level.game_object("%s-burst-%d" % (self.screen["screen"], len(self.bursts_made) + 1),
                                       position=design_to_world(self.content, x, y, FIGURE_DEPTH), layer=self.layer,
                                       rotation=BURST_UP)
        self.bursts_made.append(go)
        return self.content.particle_system(self.level, go, particles.title_burst(len(self.bursts_made)),
                                            ref(self.content.confetti_material(), self.content.resources.file))

    def into_picker(self, widget_name, picker_transform):
        """A widget moves under the picker, at its own place: the picker's
        depth then puts it in front of the panels."""
        widget = self.transform_of(self.objects[widget_name])
        place = self.level.find(widget)["fields"]
        old = place.get("m_Father", {}).get("id")
        if old is not None:
            children = self.level.find(old)["fields"]["m_Children"]
            children[:] = [c for c in children if c["id"] != widget]
        at, origin = place["m_LocalPosition"], self.level.find(picker_transform)["fields"]["m_LocalPosition"]
        place["m_LocalPosition"] = {"x": at["x"] - origin["x"], "y": at["y"] - origin["y"], "z": 0.0}
        place["m_Father"] = ref(picker_transform)
        self.level.find(picker_transform)["fields"]["m_Children"].append(ref(widget))

    def world_scale(self):
        """World units a unit of the screen's pieces: the pixels a unit at a
        unit a design pixel, else 1."""
        return self.content.pixels_per_unit if self.pixel else 1.0

    def labels_under_widgets(self):
        """Each button's, touch area's and group member's label moves under
        its widget, at its centre (lifted as placed), so it hides, tints,
        shrinks and moves with it."""
        for widget in self.screen["widgets"]:
            if not (widget.get("button") or widget.get("touch") or widget.get("group")) or \
                    widget["name"] not in self.texts:
                continue
            label = self.level.find(self.texts[widget["name"]])["fields"]["m_GameObject"]["id"]
            label_transform = self.transform_of(label)
            place = self.level.find(label_transform)["fields"]
            old = place.get("m_Father", {}).get("id")
            if old is not None:
                children = self.level.find(old)["fields"]["m_Children"]
                children[:] = [c for c in children if c["id"] != label_transform]
            father = self.transform_of(self.objects[widget["name"]])
            place["m_Father"] = ref(father)
            # At the widget's centre, lifted as the content placed it (its capitals on the face's middle).
            place["m_LocalPosition"] = {"x": 0.0, "y": place["m_LocalPosition"]["y"],
                                        "z": place["m_LocalPosition"]["z"]}
            self.level.find(father)["fields"]["m_Children"].append(ref(label_transform))
            self.under_widgets.add(widget["name"])

    def colour_panel(self, name, pickers):
        """A holder, inactive, with a colour picker a class over its palette
        and its swatch template (one panel a field)."""
        holder, holder_transform = self.level.game_object("%s-%s" % (self.screen["screen"], name), active=False,
                                                          parent=self.place_parent, layer=self.layer)
        ids = row_look_ids(self.screen)
        looks = {sprite["name"]: sprite for sprite in self.screen.get("sprites", [])}
        colours = palettes(os.path.join(self.content.game_dir, "scripts"))
        ppu = self.content.pixels_per_unit
        for item_class, x, y in pickers:
            go, transform = self.level.game_object("%s-picker-%d" % (self.screen["screen"], item_class),
                                                   position=design_to_world(self.content, x, y, FLAG_DEPTH),
                                                   parent=holder_transform, layer=self.layer)
            swatch, swatch_transform = self.level.game_object("%s-swatch-%d" % (self.screen["screen"], item_class),
                                                              parent=transform, active=False, layer=self.layer)
            pieces = {}
            for role, depth in sorted(SWATCH_DEPTHS.items()):
                look = "%s-swatch-%s" % (self.screen["screen"], role)
                x, y = SWATCH_MARK if role == "selected" else (0.0, 0.0)
                piece, _ = self.level.game_object(look, position=(x, y, depth), parent=swatch_transform,
                                                  layer=self.layer)
                pieces[role] = self.collection_sprite(piece, ids[look])
            size = looks["%s-swatch-frame" % self.screen["screen"]]["size"]
            self.level.component(swatch, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
                "x": size[0] / ppu, "y": size[1] / ppu}})
            template = self.level.script(swatch, self.content.script("ColorSwatch"), {
                "frame": ref(pieces["frame"]), "selectionMark": ref(pieces["selected"]),
                "colourSprite": ref(pieces["colour"]), "unselectedMark": ref(pieces["unselected"])})
            self.level.script(go, self.content.script("ColorPicker"), {
                "colours": colours[item_class], "swatchTemplate": ref(template), "columns": SWATCH_COLUMNS,
                "spacing": SWATCH_SPACING / ppu * self.world_scale(), "skinClass": item_class})
        return holder

    def select_marks(self, widget, go):
        """A select button's marks, sprites of the layout's `sprites` as its
        `selectMarks` name them: a bar along the button's bottom, the `on`
        one shown while selected (hidden until then), the `off` one while
        not. Answers the button's fields (none without marks)."""
        marks = self.screen.get("selectMarks")
        if not marks:
            return {}
        ids = row_look_ids(self.screen)
        sizes = {sprite["name"]: sprite["size"] for sprite in self.screen["sprites"]}
        ppu = self.content.pixels_per_unit
        fields = {}
        for role, field in (("on", "onMarker"), ("off", "offSprite")):
            look = marks[role]
            y = -(widget["rect"][3] / 2.0 - SELECT_MARK_INSET - sizes[look][1] / 2.0) / ppu
            piece, _ = self.level.game_object("%s-%s" % (widget["name"], role), position=(
                SELECT_MARK_X / ppu, y, SELECT_MARK_DEPTH), parent=self.transform_of(go), layer=self.layer)
            fields[field] = ref(self.collection_sprite(piece, ids[look]))
            if role == "on":
                for component in self.level.find(piece)["fields"]["m_Component"]:
                    found = self.level.find(component["second"]["id"])
                    if found["class"] == "MeshRenderer":
                        found["fields"]["m_Enabled"] = False
        return fields

    def group_into_list(self, group, list_name):
        """A group's holder moves into a list's space, under its root: its
        widgets and their labels at their design places shown through the
        list's window when the list has not scrolled, their local places in
        design pixels (each scaled up by the pixels a unit), all of them on
        the list's layer."""
        space = self.list_space(list_name)
        ox, oy = self.screen["lists"][list_name]["origin"]
        ppu = self.content.pixels_per_unit
        self.adopt_labels(group)
        holder = self.transform_of(self.objects[group])
        root = self.transform_of(space["root"])
        self.level.find(holder)["fields"]["m_Father"] = ref(root)
        self.level.find(root)["fields"]["m_Children"].append(ref(holder))
        for child in self.level.find(holder)["fields"]["m_Children"]:
            place = self.level.find(child["id"])["fields"]
            at = place["m_LocalPosition"]
            # A design point (x, y) of the window shows the list's point (x - ox, oy - y).
            design_x, design_y = at["x"] * ppu + self.content.design[0] / 2.0, self.content.design[1] / 2.0 - at["y"] * ppu
            place["m_LocalPosition"] = {"x": design_x - ox, "y": oy - design_y, "z": at["z"]}
            place["m_LocalScale"] = {"x": ppu, "y": ppu, "z": 1.0}
        self.layer_down(holder, LIST_LAYER)

    def layer_down(self, transform, layer):
        """The objects of a transform's whole hierarchy onto a layer."""
        fields = self.level.find(transform)["fields"]
        self.level.find(fields["m_GameObject"]["id"])["fields"]["m_Layer"] = layer
        for child in fields["m_Children"]:
            self.layer_down(child["id"], layer)

    def mountain_pieces(self, widget_name, go):
        """A mountain button's pieces, sprites of the layout's `sprites` as
        its `mountainPieces` name them: the highlight over the panel while
        selected, the lock at its top right, the medal row of three along
        its bottom; the panel's own sprite is the normal one. Answers the
        button's fields."""
        pieces = self.screen["mountainPieces"]
        ids = row_look_ids(self.screen)
        transform = self.transform_of(go)

        def piece(name, look, x, y, depth, parent=transform, shown=True):
            made, _ = self.level.game_object("%s-%s" % (widget_name, name), position=(x, y, depth), parent=parent,
                                             layer=self.layer)
            sprite = self.collection_sprite(made, ids[look])
            for component in self.level.find(made)["fields"]["m_Component"]:
                found = self.level.find(component["second"]["id"])
                if found["class"] == "MeshRenderer":
                    found["fields"]["m_Enabled"] = shown
            return made, sprite

        # The highlight and the lock start hidden: the screen shows them as
        # it selects and locks, maybe before the buttons' own start.
        _, selected = piece("selected", pieces["selected"], 0.0, 0.0, MOUNTAIN_DEPTHS["selected"], shown=False)
        _, lock = piece("lock", pieces["lock"], MOUNTAIN_LOCK[0], MOUNTAIN_LOCK[1], MOUNTAIN_DEPTHS["lock"],
                        shown=False)
        row, row_transform = self.level.game_object(widget_name + "-medals", position=(0.0, MOUNTAIN_MEDALS_Y, 0.0),
                                                    parent=transform, layer=self.layer)
        medals = [ref(piece("medal-%d" % (i + 1), look, (i - 1) * MOUNTAIN_MEDAL_STEP, 0.0, MOUNTAIN_DEPTHS["medal"],
                            parent=row_transform)[1]) for i, look in enumerate(pieces["medals"])]
        return {"selectedSprite": ref(selected), "normalSprite": ref(self.sprite_of(widget_name)),
                "lockIcon": ref(lock),
                "medalRow": ref(self.level.script(row, self.content.script("MedalRow"), {"medals": medals}))}

    def current_clip(self, animator):
        """A plain Play() plays the animator's current clip, which is
        stored with it: its first clip, not an empty one."""
        library = self.level.find(self.level.find(animator)["fields"]["library"]["id"])
        self.level.find(animator)["fields"]["currentClip"] = library["fields"]["clips"][0]

    def panel(self, group):
        """Group G's holder as a panel: its widgets' labels under it,
        inactive, and moved in front of the screen's panels and labels (its
        widgets keep their places)."""
        holder = self.objects[group]
        self.adopt_labels(group)
        self.level.find(holder)["fields"]["m_IsActive"] = False
        self.level.find(self.transform_of(holder))["fields"]["m_LocalPosition"]["z"] = PANEL_DEPTH
        return holder

    def switch(self, widget):
        """A switch widget's toggle switch (its label, texts and icons) and
        the script that binds it, on the widget's object."""
        what = widget["switch"]
        on, off = what["icons"]
        go = self.objects[widget["name"]]
        self.level.script(go, self.content.script("ToggleSwitch"), {
            "label": ref(self.texts[widget["name"]]), "onText": what["on"], "offText": what["off"],
            "onIcon": ref(self.sprite_of(on)), "offIcon": ref(self.sprite_of(off)), "state": True})
        self.level.script(go, self.content.script(what["script"]))

    def sprite_of(self, widget_name):
        """Widget W's own sprite script."""
        sprite = self.content.script("Pix2dSprite")
        for component in self.level.find(self.objects[widget_name])["fields"]["m_Component"]:
            found = self.level.find(component["second"]["id"])
            if found["class"] == "MonoBehaviour" and found["fields"]["m_Script"] == sprite:
                return found["id"]
        raise ValueError("screens: %s's widget %s has no sprite" % (self.screen["screen"], widget_name))

    def class_tabs(self, tabs):
        """A skin class tab on each select widget, with its class; the
        group script on the holder of their one group, which finds the
        tabs among its children."""
        groups = {w.get("group") for w in self.screen["widgets"] if w["name"] in {name for name, _ in tabs}}
        if len(groups) != 1 or None in groups:
            raise ValueError("screens: %s's class tabs are not of one group: %s" % (self.screen["screen"], groups))
        for widget, item_class in tabs:
            if widget not in self.selects:
                raise ValueError("screens: %s's class tab %s is no select widget" % (self.screen["screen"], widget))
            self.level.script(self.objects[widget], self.content.script("SkinClassTab"), {
                "button": ref(self.selects[widget]), "itemClass": item_class})
        return self.level.script(self.objects[groups.pop()], self.content.script("SkinClassTabs"),
                                 {"selectedClass": tabs[0][1]})

    def text_input(self, widget_name):
        """The text input over the widget's label (one a widget)."""
        if widget_name in self.inputs:
            return self.inputs[widget_name]
        if not self.inputs:
            # The inputs' UI manager looks for items under a touch through a
            # UI camera: the screen's own, over the screen's layer.
            camera = self.given_camera if self.given_camera is not None else self.level.find(
                self.view)["fields"]["m_GameObject"]["id"]
            self.level.script(camera, self.content.script("Pix2dUICamera"), {
                "raycastMask": {"m_Bits": 1 << self.layer}, "raycastKind": 1})
        label = self.level.find(self.texts[widget_name])
        label_go = label["fields"]["m_GameObject"]["id"]
        label_transform = next(c["second"]["id"] for c in self.level.find(label_go)["fields"]["m_Component"]
                               if c["first"] == TRANSFORM)
        shown = label["fields"]["data"]
        # The placeholder is the label's sibling at its place: the input
        # switches the label's object off while the placeholder shows.
        place = self.level.find(label_transform)["fields"]
        at = place["m_LocalPosition"]
        father = place.get("m_Father", {}).get("id")
        holder, _ = self.level.game_object(widget_name + "-placeholder", position=(at["x"], at["y"], at["z"]),
                                           parent=father, layer=self.layer)
        self.level.drawn(holder)
        placeholder = self.level.script(holder, self.content.script("Pix2dTextMesh"), {"data": copy.deepcopy(shown)})
        go, _ = self.level.game_object(widget_name + "-input", layer=self.layer)
        caret, _ = self.level.game_object(widget_name + "-caret", parent=label_transform, layer=self.layer)
        item = self.level.script(go, self.content.script("Pix2dUIItem"))
        made = self.level.script(go, self.content.script("Pix2dUITextInput"), {
            "selectionItem": ref(item), "inputLabel": ref(self.texts[widget_name]), "placeholderLabel": ref(placeholder),
            "placeholderText": shown["text"], "cursorObject": ref(caret), "text": "",
            "fieldLength": self.input_length(widget_name) * self.world_scale(), "maxCharacters": INPUT_CHARACTERS})
        self.inputs[widget_name] = made
        return made

    def input_length(self, widget_name):
        """A text input's field in units: its widget's width less the insets, at most INPUT_LENGTH (a
        narrow field shows the end of a long text, not a text spilling over its neighbours)."""
        width = next(w["rect"][2] for w in self.screen["widgets"] if w["name"] == widget_name)
        return min(INPUT_LENGTH, (width - 2.0 * INPUT_INSET) / self.content.pixels_per_unit)

    def row(self, what):
        """A row for a list to copy: off the screen, a press area of its
        size in design pixels with its menu button and the row's script,
        and its name text in the font of a widget's label (empty until the
        row is set up)."""
        size = what["size"]
        layer, place, scale = self.layer, design_to_world(self.content, *ROW_PLACE), None
        if "list" in what:
            # In the list's space a unit is a design pixel: the row waits
            # ROW_PLACE's pixels off its window, its own units scaled up
            # (not in depth: its texts stay just in front of it).
            self.list_space(what["list"])
            layer, place = LIST_LAYER, (ROW_PLACE[0], ROW_PLACE[1], 0.0)
            scale = (self.content.pixels_per_unit, self.content.pixels_per_unit, 1.0)
        go, transform = self.level.game_object(self.screen["screen"] + "-row", position=place, layer=layer,
                                               scale=scale)
        self.level.component(go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
            "x": size[0] / self.content.pixels_per_unit, "y": size[1] / self.content.pixels_per_unit}})
        button = self.level.script(go, self.content.script("MenuButton"))
        names = what["text"] if isinstance(what["text"], list) else [what["text"]]
        fields = {}
        # The row's texts in its label's font (or its own), their capitals on the row's face's middle.
        font = what.get("font") or next(label["font"] for label in self.screen["labels"]
                                        if label["widget"] == what["label"])
        size_of = {f["name"]: f["size"] for f in self.screen["fonts"]}
        lift = (self.content.caps_lift(size_of[font]) + screen_art.FACE_LIFT[ROW_FACE]) / self.content.pixels_per_unit
        for i, field in enumerate(names):
            # One text alone is centred on the row; several share its width from the left, or
            # centre where "textX" puts them (design pixels from the row's centre) to clear its pieces.
            if "textX" in what:
                x = what["textX"][i] / self.content.pixels_per_unit
            else:
                x = 0.0 if len(names) == 1 else (size[0] * (i + 0.5) / len(names) - size[0] / 2.0) / self.content.pixels_per_unit
            suffix = "" if i == 0 else "-%d" % (i + 1)
            name, _ = self.level.game_object(self.screen["screen"] + "-row-name" + suffix, position=(x, lift, FLAG_DEPTH),
                                             parent=transform, layer=layer)
            self.level.drawn(name)
            data = copy.deepcopy(self.level.find(self.texts[what["label"]])["fields"]["data"])
            data.update({"text": "", "maxCharacters": ROW_CHARACTERS})
            if "font" in what:
                data["font"] = ref(self.font_stub(font))
            fields[field] = ref(self.level.script(name, self.content.script("Pix2dTextMesh"), {"data": data}))
            # Its share of the row, or the room the row's pieces leave it (`textWidth`).
            room = what.get("textWidth", size[0] / len(names) - 2 * self.content.text_margin)
            self.level.script(name, self.content.script("TextWidth"), {"width": room / self.content.pixels_per_unit})
        if "flag" in what:
            # The flag sits in a group of its own, which a row may hide.
            group, group_transform = self.level.game_object(self.screen["screen"] + "-row-flags", parent=transform,
                                                            layer=layer)
            _, _, sprite = self.flag_sprite(self.screen["screen"] + "-row-flag", (
                what["flag"]["x"] / self.content.pixels_per_unit, 0.0, FLAG_DEPTH), parent=group_transform, layer=layer)
            fields[what["flag"]["field"]] = ref(sprite)
        fields.update(self.row_pieces(what, go, transform, layer))
        if "button" in what:
            fields[what["button"]] = ref(button)
        if "toggle" in what:
            box, box_transform = self.level.game_object(self.screen["screen"] + "-row-tick", position=(
                (size[0] - size[1]) / 2.0 / self.content.pixels_per_unit, 0.0, FLAG_DEPTH), parent=transform,
                layer=layer)
            self.level.component(box, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
                "x": size[1] / self.content.pixels_per_unit, "y": size[1] / self.content.pixels_per_unit}})
            markers = {}
            if "tick" in what:
                # The tick box's two looks, one shown at a time by the toggle.
                ids = row_look_ids(self.screen)
                for state in ("on", "off"):
                    name = "%s-row-tick-%s" % (self.screen["screen"], state)
                    piece, _ = self.level.game_object(name, position=(
                        what["tick"]["x"] / self.content.pixels_per_unit, 0.0, -0.1), parent=box_transform,
                        layer=layer)
                    markers[state + "Marker"] = ref(self.collection_sprite(piece, ids[name]))
            fields[what["toggle"]] = ref(self.level.script(box, self.content.script("ToggleButton"), markers))
        return self.level.script(go, self.content.script(what["class"]), fields)

    def row_pieces(self, what, go, transform, layer):
        """A row's state backgrounds (the row's own sprite), loading
        indicator, medal icon and rider, as the row's layout asks: the
        row's script fields they fill."""
        ids = row_look_ids(self.screen)
        ppu = self.content.pixels_per_unit
        fields = {}
        if "states" in what:
            first = next(iter(what["states"]["looks"]))
            fields[what["states"]["field"]] = ref(self.collection_sprite(go, ids[first]))
        if "loading" in what:
            piece, _ = self.level.game_object(self.screen["screen"] + "-row-loading", position=(
                what["loading"]["x"] / ppu, 0.0, FLAG_DEPTH), parent=transform, layer=layer)
            fields[what["loading"]["field"]] = ref(self.collection_sprite(
                piece, ids[self.screen["screen"] + "-row-loading"]))
        if "medal" in what:
            name = self.screen["screen"] + "-row-medal"
            piece, _ = self.level.game_object(name, position=(what["medal"]["x"] / ppu, 0.0, FLAG_DEPTH),
                                              parent=transform, layer=layer)
            self.collection_sprite(piece, ids["%s-%s" % (name, MEDALS[0].lower())])
            fields[what["medal"]["field"]] = ref(self.medal_script(piece, name, len(what["medal"]["medals"]), ids))
        if "figure" in what:
            rider_piece = what["figure"]
            piece, _ = self.level.game_object(self.screen["screen"] + "-row-figure", position=(
                rider_piece["x"] / ppu, 0.0, FIGURE_DEPTH), parent=transform, layer=layer,
                scale=(rider_piece["scale"], rider_piece["scale"], 1.0))
            found = rider.figure(self.content, self.level, piece, animation=rider_piece["animation"])
            fields[rider_piece["field"]] = ref(found["skinApplier"])
        if "number" in what:
            piece, _ = self.level.game_object(self.screen["screen"] + "-row-number", position=(
                what["number"]["x"] / ppu, 0.0, FLAG_DEPTH), parent=transform, layer=layer)
            sprite = self.collection_sprite(piece, 0, self.numbers())
            fields[what["number"]["field"]] = ref(self.level.script(piece, self.content.script("NumberSprite"),
                                                                    {"sprite": ref(sprite)}))
        return fields

    def collection_sprite(self, go, sprite_id, collection=None):
        """Sprite `sprite_id` of a collection (the screen's when not given) drawn on `go`."""
        self.level.drawn(go)
        return self.level.script(go, self.content.script("Pix2dSprite"), {
            "collection": ref(self.collection if collection is None else collection), "_spriteId": sprite_id})

    def group_figure(self, what):
        """A rider under a group's holder at a design place and scale."""
        x, y = what["place"]
        go, _ = self.level.game_object("%s-%s-figure" % (self.screen["screen"], what["group"]),
                                       position=design_to_world(self.content, x, y, FIGURE_DEPTH),
                                       parent=self.transform_of(self.objects[what["group"]]), layer=self.layer,
                                       scale=(what["scale"], what["scale"], 1.0))
        return rider.figure(self.content, self.level, go, animation=what["animation"])["skinApplier"]

    def transform_of(self, go):
        return next(c["second"]["id"] for c in self.level.find(go)["fields"]["m_Component"] if c["first"] == TRANSFORM)

    def adopt_labels(self, group):
        """The labels of a group's widgets move under the group's holder
        (which sits at the origin, so they keep their places)."""
        father = self.transform_of(self.objects[group])
        for widget in self.screen["widgets"]:
            if widget.get("group") != group or widget["name"] not in self.texts or widget["name"] in self.under_widgets:
                continue
            label = self.level.find(self.texts[widget["name"]])["fields"]["m_GameObject"]["id"]
            place = self.level.find(self.transform_of(label))["fields"]
            old = place.get("m_Father", {}).get("id")
            if old == self.transform_of(self.objects[widget["name"]]):
                continue        # under its widget, it is in the group already
            if old is not None:
                children = self.level.find(old)["fields"]["m_Children"]
                children[:] = [c for c in children if c["id"] != self.transform_of(label)]
            place["m_Father"] = ref(father)
            self.level.find(father)["fields"]["m_Children"].append(ref(self.transform_of(label)))

    def adopt_label(self, widget_name):
        """Widget W's label moves under the widget's own object, at the same
        place, so it shows and hides with the widget."""
        if widget_name not in self.texts:
            return
        label = self.level.find(self.texts[widget_name])["fields"]["m_GameObject"]["id"]
        label_transform, father = self.transform_of(label), self.transform_of(self.objects[widget_name])
        place = self.level.find(label_transform)["fields"]
        old = place.get("m_Father", {}).get("id")
        if old == father:
            return          # made under its widget already
        if old is not None:
            children = self.level.find(old)["fields"]["m_Children"]
            children[:] = [c for c in children if c["id"] != label_transform]
        at, centre = place["m_LocalPosition"], self.level.find(father)["fields"]["m_LocalPosition"]
        place["m_LocalPosition"] = {"x": at["x"] - centre["x"], "y": at["y"] - centre["y"], "z": at["z"] - centre["z"]}
        place["m_Father"] = ref(father)
        self.level.find(father)["fields"]["m_Children"].append(ref(label_transform))

    def lineup_figure(self, x, y, scale, animation):
        """A line-up figure: a rider of its own at a design place, drawn at
        `scale`; its renderer is the one the figure switches."""
        go, _ = self.level.game_object("%s-lineup-%d" % (self.screen["screen"], len(self.figures) + 1),
                                       position=design_to_world(self.content, x, y, FIGURE_DEPTH), layer=self.layer,
                                       scale=(scale, scale, 1.0))
        found = rider.figure(self.content, self.level, go, animation=animation)
        self.figures[("lineup", x, y)] = found
        return self.level.script(go, self.content.script("LineupFigure"), {"figure": ref(found["skinApplier"])})

    def list_space(self, widget_name):
        """Widget W's list (one a widget): its camera over W's rect, a unit
        a design pixel, showing the root at the origin the layout's `lists`
        gives; the scroll area's holder at the list space's origin with the
        root under it; the list's touch reader. Answers the pieces' ids."""
        if widget_name in self.lists:
            return self.lists[widget_name]
        lists = self.screen.get("lists", {})
        if widget_name not in lists:
            raise ValueError("screens: %s names the list %s, which its `lists` lack" % (
                self.screen["screen"], widget_name))
        if self.view is None:
            raise ValueError("screens: the overlay %s cannot hold a list" % self.screen["screen"])
        x, y, width, height = next(w["rect"] for w in self.screen["widgets"] if w["name"] == widget_name)
        design_width, design_height = self.content.design
        ox, oy = lists[widget_name]["origin"]
        name = self.screen["screen"] + "-list"
        # The window's centre shows the list space's point (x + w/2 - ox, oy - y - h/2).
        go, _, view = self.content.camera(self.level, (x + width / 2.0 - ox, oy - y - height / 2.0, LIST_CAMERA_Z),
                                          self.screen["background"], hud=True)
        self.level.find(go)["fields"]["m_Name"] = name + "-camera"
        self.level.find(view)["fields"].update({
            "orthographic size": height / 2.0, "m_CullingMask": {"m_Bits": 1 << LIST_LAYER},
            "m_NormalizedViewPortRect": {"x": x / float(design_width), "y": (design_height - y - height) / float(
                design_height), "width": width / float(design_width), "height": height / float(design_height)}})
        self.level.find(self.view)["fields"]["m_CullingMask"]["m_Bits"] &= ~(1 << LIST_LAYER)
        holder, holder_transform = self.level.game_object(name + "-scroll", layer=LIST_LAYER)
        scale = lists[widget_name].get("rootScale")
        root, _ = self.level.game_object(name + "-root", parent=holder_transform, layer=LIST_LAYER,
                                         scale=None if scale is None else (scale, scale, 1.0))
        horizontal = "length" in lists[widget_name]
        scroll = self.level.script(holder, self.content.script("Pix2dUIScrollableArea"), {
            "contentRoot": ref(root), "visibleLength": width if horizontal else height,
            "contentLength": lists[widget_name]["length"] if horizontal else height, "scrollAxis": 0 if horizontal else 1})
        if horizontal:
            self.swipe_strip(name, view, scroll, (x + width / 2.0 - ox, oy - y - height / 2.0), (width, height))
        reader, _ = self.level.game_object(name + "-touches", layer=LIST_LAYER)
        touches = self.level.script(reader, self.content.script("TouchInput"), {
            "worldCamera": ref(view), "layerMask": 1 << LIST_LAYER, "viewOnly": True})
        self.lists[widget_name] = {"root": root, "holder": holder, "scroll": scroll, "camera": view,
                                   "touches": touches}
        return self.lists[widget_name]

    def swipe_strip(self, name, view, scroll, centre, size):
        """A sideways list scrolls by a swipe on its window: a strip over
        the window (list-space units, which stay while the rows move) is
        the scroll area's background item, found under a touch by the UI
        kit's camera on the list's view. That camera casts on the list's
        layer too, where the scroll area reads the finger's travel; a
        button there has no UI item, so a touch on it stays the button's."""
        self.level.find(view)["fields"]["m_CullingMask"]["m_Bits"] |= 1 << SWIPE_LAYER
        camera = self.level.find(view)["fields"]["m_GameObject"]["id"]
        self.level.script(camera, self.content.script("Pix2dUICamera"), {
            "raycastMask": {"m_Bits": 1 << SWIPE_LAYER | 1 << LIST_LAYER}, "raycastKind": 1})
        strip, _ = self.level.game_object(name + "-swipe", layer=SWIPE_LAYER)
        race_rider.box(self.level, strip, size, centre)
        item = self.level.script(strip, self.content.script("Pix2dUIItem"))
        self.level.find(scroll)["fields"]["backgroundItem"] = ref(item)

    def figure(self, x, y, animation):
        """The rider at a design place (one a place): its components by name."""
        if (x, y) not in self.figures and self.pixel:
            width, height = self.content.design
            ppu = self.content.pixels_per_unit
            go, _ = self.level.game_object("%s-figure-%d" % (self.screen["screen"], len(self.figures) + 1),
                                           position=(x - width / 2.0, height / 2.0 - y, FIGURE_DEPTH),
                                           layer=self.layer, scale=(ppu, ppu, 1.0))
            found = rider.figure(self.content, self.level, go, animation=animation)
            found["helper"] = self.level.script(go, self.content.script("SkeletonAnimationHelper"))
            found["object"] = go
            self.figures[(x, y)] = found
        if (x, y) not in self.figures:
            go, _ = self.level.game_object("%s-figure-%d" % (self.screen["screen"], len(self.figures) + 1),
                                           position=design_to_world(self.content, x, y, FIGURE_DEPTH),
                                           parent=self.parent, layer=self.layer)
            found = rider.figure(self.content, self.level, go, animation=animation)
            found["helper"] = self.level.script(go, self.content.script("SkeletonAnimationHelper"))
            found["object"] = go
            self.figures[(x, y)] = found
        return self.figures[(x, y)]

    def medal_icon(self, widget_name):
        """The medal icon on the widget's object: an animator over the
        widget's medal sprites of the screen's collection (idle and shine
        clips per medal) and the icon, which starts on the first medal's
        clips (the icon hides itself for no medal)."""
        widget = next(w for w in self.screen["widgets"] if w["name"] == widget_name)
        go = self.objects[widget_name]
        ids = {name: number for number, (name, _) in enumerate(medal_looks(self.screen["widgets"]),
                                                               start=looks_start(self.screen["widgets"]))}
        return self.medal_script(go, widget_name, len(widget["medals"]), ids)

    def medal_script(self, go, name, count, ids):
        """The medal icon on `go` over the first `count` medals' sprites
        named after `name` (ids: sprite numbers by name)."""
        clips = []
        for medal in MEDALS[:count]:
            idle, shine = ids["%s-%s" % (name, medal.lower())], ids["%s-%s-shine" % (name, medal.lower())]
            clips += [(MEDAL_IDLE + medal, LOOP, MEDAL_FPS, [idle]),
                      (MEDAL_SHINE + medal, ONCE, MEDAL_FPS, [shine, idle, shine])]
        animator = self.content.sprite_animator(self.level, go, clips, False, ref(self.collection))
        return self.level.script(go, self.content.script("MedalIcon"), {"animator": ref(animator), "medal": 1})

    def flags(self):
        """The level's stub of the flags collection (one a level)."""
        return self.shared_collection(FLAGS)

    def numbers(self):
        """The level's stub of the numbers collection (one a level)."""
        return self.shared_collection(NUMBERS)

    def shared_collection(self, name):
        """The level's stub of a collection all the screens share (one a level)."""
        if name not in self.shared_stubs:
            holder, _ = self.level.game_object(name + "-sprites")
            platforms = [platform for platform, _ in self.content.platforms()]
            self.shared_stubs[name] = self.level.script(holder, self.content.script("Pix2dSpriteCollectionData"), {
                "displayName": name, "usesPlatformAssets": True, "platformNames": platforms,
                "platformAssetIds": ["%s-%s" % (name, platform) for platform in platforms]})
        return self.shared_stubs[name]

    def flag_sprite(self, name, position, parent=None, active=True, layer=None):
        """A game object showing a flag sprite; answers (object, transform, sprite)."""
        go, transform = self.level.game_object(name, position=position, parent=parent, active=active,
                                               layer=self.layer if layer is None else layer)
        return go, transform, self.collection_sprite(go, self.default_flag_place(), self.flags())

    def default_flag_place(self):
        """The default country's sprite in the flags collection, which lists
        PlayerFlag's members in order (a sprite id is a place in that list,
        not the member's value)."""
        members = make_sounds.enum_members(os.path.join(self.content.game_dir, "scripts"), "PlayerFlag")
        return next(place for place, (_, value) in enumerate(members) if value == DEFAULT_FLAG)

    def flag(self, widget_name):
        """The flag over a widget (one a widget): its FlagSprite."""
        if widget_name in self.flag_scripts:
            return self.flag_scripts[widget_name]
        widget = next(w for w in self.screen["widgets"] if w["name"] == widget_name)
        x, y, width, height = widget["rect"]
        group = widget.get("group")
        go, _, sprite = self.flag_sprite(widget_name + "-flag", design_to_world(
            self.content, x + width / 2.0, y + height / 2.0, FLAG_DEPTH),
            parent=self.transform_of(self.objects[group]) if group else self.place_parent)
        self.flag_sprites[widget_name] = sprite
        self.flag_scripts[widget_name] = self.level.script(go, self.content.script("FlagSprite"), {"sprite": ref(sprite)})
        return self.flag_scripts[widget_name]

    def picker(self, place):
        """The country picker (one a place): (its object, its script). Its
        cell prefab is an inactive flag with a collider under it, which the
        picker copies for every country once it is opened."""
        key = tuple(place)
        if key not in self.pickers:
            go, transform = self.level.game_object(self.screen["screen"] + "-countries", position=design_to_world(
                self.content, place[0], place[1], PICKER_DEPTH), active=False, layer=self.layer,
                parent=self.place_parent)
            cell, _, _ = self.flag_sprite(self.screen["screen"] + "-country", (0.0, 0.0, 0.0), parent=transform,
                                          active=False)
            self.level.component(cell, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
                "x": FLAG_SIZE[0] / self.content.pixels_per_unit, "y": FLAG_SIZE[1] / self.content.pixels_per_unit}})
            cell_fields = {}
            if "countryLabels" in self.screen:
                cell_fields["label"] = ref(self.country_label(cell))
            prefab = self.level.script(cell, self.content.script("CountryCell"), cell_fields)
            self.picker_backdrop(transform, place)
            fields = {"cellPrefab": ref(prefab), "columns": PICKER_COLUMNS, "spacing": PICKER_SPACING * self.world_scale()}
            # The picker's own button (a `picker` widget) goes under it, so it shows and hides with it.
            for widget in self.screen["widgets"]:
                if widget.get("picker") and widget["name"] in self.buttons:
                    self.into_picker(widget["name"], transform)
                    fields["backButton"] = ref(self.buttons[widget["name"]])
            self.pickers[key] = (go, self.level.script(go, self.content.script("CountryPicker"), fields))
        return self.pickers[key]


    def picker_backdrop(self, picker_transform, place):
        """The layout's `pickerBackdrop` under the picker (it shows and hides
        with it): in front of the screen's panels, behind the picker's cells."""
        backdrops = screen_art.picker_looks(self.screen)
        if not backdrops:
            return
        (name, (x, y, w, h)), = backdrops
        centre, origin = (design_to_world(self.content, x + w / 2.0, y + h / 2.0),
                          design_to_world(self.content, place[0], place[1]))
        go, _ = self.level.game_object(name, position=(centre[0] - origin[0], centre[1] - origin[1],
                                                       PICKER_BACKDROP_DEPTH), parent=picker_transform,
                                       layer=self.layer, scale=(w / float(screen_art.VEIL_SIZE[0]),
                                                                h / float(screen_art.VEIL_SIZE[1]), 1.0))
        first = (looks_start(self.screen["widgets"]) + len(medal_looks(self.screen["widgets"])) +
                 len(row_looks(self.screen)) + len(screen_art.button_looks(self.screen["widgets"])))
        self.collection_sprite(go, first)

    def country_label(self, cell):
        """The label under a picker cell's flag (its text set by the cell):
        the layout's `countryLabels`, a text mesh on a child of the cell."""
        what = self.screen["countryLabels"]
        ppu = self.content.pixels_per_unit
        go, _ = self.level.game_object(self.screen["screen"] + "-country-label", position=(
            0.0, -(FLAG_SIZE[1] / 2.0 + COUNTRY_LABEL_GAP) / ppu, FLAG_DEPTH), parent=self.transform_of(cell),
            layer=self.layer)
        self.level.drawn(go)
        tint = {"r": what["colour"][0] / 255.0, "g": what["colour"][1] / 255.0, "b": what["colour"][2] / 255.0,
                "a": 1.0}
        return self.level.script(go, self.content.script("Pix2dTextMesh"), {"data": {
            "font": ref(self.font_stub(what["font"])), "dataVersion": 1, "text": "", "color": tint,
            "bottomColor": tint, "anchor": UPPER_CENTRE, "maxCharacters": ROW_CHARACTERS,
            "wrapEnabled": True, "wrapWidth": int(what["width"] * self.content.font_density),
            "characterSpacing": what.get("spacing", 0) / float(ppu), "scale": {"x": 1, "y": 1, "z": 1}}})

    def font_stub(self, font_name):
        """The level's stub of one of the layout's fonts (the screen's pieces made it)."""
        stub_script = self.content.script("Pix2dFontData")
        for go in self.level.objects:
            if go["class"] == "GameObject" and go["fields"]["m_Name"] == font_name + "-font":
                for component in go["fields"]["m_Component"]:
                    found = self.level.find(component["second"]["id"])
                    if found["class"] == "MonoBehaviour" and found["fields"]["m_Script"] == stub_script:
                        return found["id"]
        raise ValueError("screens: %s names the font %s, which its `fonts` lack" % (self.screen["screen"], font_name))


def palettes(scripts_dir):
    """The look showcase's four palettes by skin class, as colour fields
    (its `paletteN = new[] { new Color(r, g, b, a), ... }`)."""
    with open(os.path.join(scripts_dir, SHOWCASE), encoding="utf-8") as f:
        source = f.read()
    found = {}
    for item_class, body in re.findall(r"palette(\d+) = new\[\]\s*\{(.*?)\};", source, re.S):
        found[int(item_class)] = [{"r": float(r), "g": float(g), "b": float(b), "a": float(a)} for r, g, b, a in
                                  re.findall(r"new Color\(([\d.]+)f, ([\d.]+)f, ([\d.]+)f, ([\d.]+)f\)", body)]
    if sorted(found) != [8, 10, 17, 18]:
        raise ValueError("screens: the palettes of %s are %s, not those of classes 8, 10, 17 and 18" % (
            SHOWCASE, sorted(found)))
    return found


def pixel_screen(content, level, screen):
    """A screen at a unit a design pixel: its camera shows the design size
    in world units and holds the screen's root, scaled up by the pixels a
    unit, under which its panels, labels and pieces hang."""
    ppu = content.pixels_per_unit
    go, transform, view = content.camera(level, (0.0, 0.0, PIXEL_CAMERA_Z), screen["background"],
                                         {"cameraSettings": {"pixelsPerMeter": 1.0}})
    level.find(view)["fields"]["orthographic size"] = content.design[1] / 2.0
    _, root_transform = level.game_object(screen["screen"] + "-root", position=(0.0, 0.0, -PIXEL_CAMERA_Z),
                                          parent=transform, scale=(ppu, ppu, 1.0))
    objects, texts, collection = content.screen_pieces(level, screen, parent=root_transform)
    ScreenWiring(content, level, screen, objects, texts, collection, view, parent=root_transform, camera=go).wire()


def looks_start(widgets):
    """The sprite number of the first medal sprite in a screen's
    collection: after the panels and their looks."""
    return len(widgets) + sum(len(w.get("looks", [])) for w in widgets)


def medal_looks(widgets):
    """The medal icons' sprites of a screen's collection, after the panels'
    looks: (name, the widget as that sprite paints it) for each medal, its
    own and its shine."""
    found = []
    for widget in widgets:
        for medal, fill in zip(MEDALS, widget.get("medals", [])):
            name = "%s-%s" % (widget["name"], medal.lower())
            found.append((name, dict(widget, fill=fill)))
            found.append((name + "-shine", dict(widget, fill=fill, outline=SHINE_OUTLINE)))
    return found


def screen_rows(screen):
    """The list rows a screen's scripts copy (their `row` fields)."""
    scripts = ([screen["script"]] if "script" in screen else []) + screen.get("scripts", [])
    return [value["row"] for script in scripts for value in script["fields"].values()
            if isinstance(value, dict) and "row" in value]


def row_looks(screen):
    """The sprites a screen's rows add to its collection, after the medal
    looks: (name, the widget as that sprite paints it) for each row's state
    backgrounds (the row's size), its loading indicator and its medal
    icon's medals with their shines."""
    found = []
    for row in screen_rows(screen):
        if "states" in row:
            for name, fill in row["states"]["looks"].items():
                found.append((name, {"name": name, "rect": [0, 0] + list(row["size"]), "fill": fill,
                                     "outline": row["states"]["outline"]}))
        if "tick" in row:
            for state in ("on", "off"):
                name = "%s-row-tick-%s" % (screen["screen"], state)
                found.append((name, {"name": name, "rect": [0, 0] + list(row["tick"]["size"]),
                                     "fill": row["tick"][state], "outline": row["tick"]["outline"]}))
        if "loading" in row:
            name = screen["screen"] + "-row-loading"
            found.append((name, {"name": name, "rect": [0, 0] + list(row["loading"]["size"]),
                                 "fill": row["loading"]["fill"], "outline": row["loading"]["outline"]}))
        if "medal" in row:
            medal = row["medal"]
            found += medal_looks([{"name": screen["screen"] + "-row-medal", "rect": [0, 0] + list(medal["size"]),
                                   "fill": medal["medals"][0], "outline": medal["outline"],
                                   "medals": medal["medals"]}])
    # The layout's further sprites, after the rows' looks.
    for sprite in screen.get("sprites", []):
        found.append((sprite["name"], {"name": sprite["name"], "rect": [0, 0] + list(sprite["size"]),
                                       "fill": sprite["fill"], "outline": sprite["outline"]}))
    return found


def row_look_ids(screen):
    """The rows' looks' sprite numbers in the screen's collection, by name."""
    start = looks_start(screen["widgets"]) + len(medal_looks(screen["widgets"]))
    return {name: number for number, (name, _) in enumerate(row_looks(screen), start=start)}


def wire(content, level, screen, objects, texts, collection, view):
    ScreenWiring(content, level, screen, objects, texts, collection, view).wire()


def overlays(content, level, level_name, camera_transform, view):
    """The overlays of the level (`overlay` layouts naming it) under the
    camera, on the overlay layer, which the camera is made to show too: each
    under a root of its own that its script slides from OVERLAY_START to
    its holder's origin. The overlay's buttons have a touch reader of their
    own on that layer, so no collider of the level's own layers (a
    full-screen touch zone) stands in front of them."""
    layer = content.layer_numbers[content.names["Layers"]["Overlay"]]
    shown = [screen for screen in content.overlays if screen["level"] == level_name]
    if not shown:
        return
    mask = level.find(view)["fields"]["m_CullingMask"]
    mask["m_Bits"] |= 1 << layer
    for screen in shown:
        holder, holder_transform = level.game_object(screen["screen"] + "-holder", parent=camera_transform,
                                                     position=(0.0, 0.0, OVERLAY_DEPTH), layer=layer)
        root, root_transform = level.game_object(screen["screen"] + "-screen", parent=holder_transform,
                                                 position=OVERLAY_START, layer=layer)
        objects, texts, collection = content.screen_pieces(level, screen, parent=root_transform, layer=layer)
        ScreenWiring(content, level, screen, objects, texts, collection, None, root=root, layer=layer,
                     parent=root_transform).wire()
        reader, _ = level.game_object(screen["screen"] + "-touches", layer=layer)
        level.script(reader, content.script("TouchInput"), {"worldCamera": ref(view), "layerMask": 1 << layer})
