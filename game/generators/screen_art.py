"""The menus' look: every sprite of a screen's collection drawn from the
widget kit (game/art/menus/), nine-sliced to its size, and the scene
behind the screens.

A piece is drawn by what it is, read from its layout: the sprite its
`art` names (the logo, an icon, a text field), with the icon its `icon`
names over it (centred, or at its left end beside a label with
`"icon-place": "left"`), a button (the layout's
`button`, a switch, a scrolling arrow, the wheel's relay), a tab of a bar
of choices (`select`), a mountain's tile (`mountain`), a banner (a
screen's header or banner), a list row (a row's state looks), a picture
of a mountain, a medal, the lock, a chip (a small mark, tick or swatch in
its own colour) or a panel. A piece's layout colour stays its accent where
its colour is what it says (a row's state, a chip, a mountain's world), so
the looks a script swaps between still differ."""

import re

import numpy

import art

BACKDROP = "menu-backdrop"          # the scene behind every screen, its own collection
VEIL_SIZE = (16, 16)                # design pixels of the picker's veil before its stretch
VEIL = (16, 34, 58, 224)            # the deep panel colour, nearly opaque
VEIL_SOURCE = "menu-veil"          # the manifest's procedural entry for the veil's flat fill
BACKDROP_DEPTH = 2.0                # behind the panels (0) and every piece in front of them
ICON_MARGIN = 8                     # design pixels between a widget's edge and its icon
SMALL = 60                          # design pixels: a widget shorter than this uses the small family
CHIP = 40                           # design pixels: a look no larger than this either way is a chip
MEDALS = ("gold", "silver", "bronze")
SHINE = "-shine"
MOUNTAIN_PICTURE = re.compile(r"^(mountain[_-]icon-|mountain_)\d+$")
LOOK_SUFFIXES = ("-pressed", "-disabled")
BANNER = re.compile(r"-(header|banner)$")


# Design pixels the middle of each kit sprite's face lies above the middle
# of its rect: the drop shadow under it (the pressed looks sink to the
# middle). A label is centred on the face, not on the rect.
FACE_LIFT = {"menu-panel": 3.0, "menu-banner": 3.0, "menu-button": 3.0, "menu-button-disabled": 3.0,
             "menu-tab": 3.0, "menu-tile": 3.0, "menu-tile-number": 3.0, "menu-inset": 2.0, "menu-row": 1.0,
             "menu-panel-small": 1.5, "menu-button-small": 1.5, "menu-button-small-disabled": 1.5,
             "menu-tab-small": 1.5}


def icon_room(widget):
    """The design pixels a widget's icon takes from the left of its face
    when it sits there: its label is centred on the rest."""
    if "icon" not in widget or widget.get("icon-place") != "left":
        return 0
    return ICON_MARGIN + min(widget["rect"][2:]) - 2 * ICON_MARGIN


def face_lift(widget):
    """Design pixels a widget's face centre lies above its rect's centre."""
    return FACE_LIFT.get(widget.get("art") or sprite_for(widget_kind(widget), widget["rect"][2:]), 0.0)


def widget_kind(widget):
    """What a screen's widget is drawn as (the sprite of the widget kit)."""
    if widget.get("cover"):
        return "cover"
    if "mountain" in widget:
        return "tile"
    if "select" in widget:
        return "tab"
    if any(key in widget for key in ("button", "switch", "scrolling", "relay")):
        return "button"
    if "touch" in widget:
        return "inset"
    if BANNER.search(widget["name"]):
        return "banner"
    return "panel"


def look_sprite(name, widget):
    """The manifest's sprite a further sprite of a screen (a look, a medal,
    a row's state) is drawn from: a medal's icon, the lock, a mountain's
    picture, a chip or a row, else its widget's own."""
    medal = name[:-len(SHINE)] if name.endswith(SHINE) else name
    metal = medal.rsplit("-", 1)[-1]
    if metal in MEDALS:
        return "icon-medal-" + metal + (SHINE if name.endswith(SHINE) else "")
    if name.endswith("-lock"):
        return "icon-lock"
    if MOUNTAIN_PICTURE.match(name):
        return "menu-tile"
    width, height = widget["rect"][2:]
    if min(width, height) <= CHIP or max(width, height) <= CHIP:
        return "menu-chip"
    if height <= 100 and width >= 4 * height:
        return "menu-row"
    return sprite_for(widget_kind(widget), (width, height))


def sprite_for(kind, size):
    """The widget kit's sprite for a kind at a size (design pixels)."""
    small = min(size) < SMALL
    if kind in ("panel", "banner") and small:
        return "menu-panel-small"
    if kind in ("button", "tab", "inset") and small:
        return "menu-%s-small" % kind
    if kind == "tile":
        return "menu-tile-number"       # a mountain's button: its number on a plate
    return "menu-" + kind


def button_looks(widgets):
    """A button's pressed and disabled looks, sprites of the screen's
    collection after all its others: (name, the widget, its kit sprite)
    for each look button_fields names: a button drawn from its own `art`
    (a text field) is pressed in that art's pressed look, the others in
    the kit button's."""
    found = []
    for widget in widgets:
        if "button" not in widget:
            continue
        sprite = widget.get("art") or sprite_for("button", widget["rect"][2:])
        found += [(widget["name"] + suffix, widget, sprite + suffix) for suffix in LOOK_SUFFIXES
                  if widget["name"] + suffix in button_fields(widget).values()]
    return found


def picker_looks(screen):
    """The country picker's backdrop, a sprite of the screen's collection
    after the buttons' looks: (name, the layout's `pickerBackdrop` rect),
    none without one. It is a small veil stretched over the rect by its
    object's scale (a panel drawn at that size would cost the atlas a
    screen's worth of texels)."""
    if "pickerBackdrop" not in screen:
        return []
    return [(screen["screen"] + "-picker-backdrop", list(screen["pickerBackdrop"]))]


def button_fields(widget):
    """The menu button's fields that name its looks: a pressed look and a
    disabled one; only the pressed one for a button whose sprite a script
    swaps (a disabled look shown over a swap would bring the old sprite
    back when lit) or that is drawn from its own `art` (a text field,
    never disabled): those tint when unlit."""
    pressed = {"pressedLook": widget["name"] + LOOK_SUFFIXES[0]}
    if "looks" in widget or "art" in widget:
        return pressed
    return dict(pressed, disabledLook=widget["name"] + LOOK_SUFFIXES[1])


def over(base, top, x, y):
    """Straight-alpha texels `top` laid over `base` with its top left at
    (x, y): a copy of `base`."""
    out = base.astype(float) / 255.0
    h, w = top.shape[:2]
    under, above = out[y:y + h, x:x + w], top.astype(float) / 255.0
    alpha = above[..., 3:] + under[..., 3:] * (1.0 - above[..., 3:])
    colour = above[..., :3] * above[..., 3:] + under[..., :3] * under[..., 3:] * (1.0 - above[..., 3:])
    under[..., :3] = numpy.divide(colour, alpha, out=numpy.zeros_like(colour), where=alpha > 0)
    under[..., 3:] = alpha
    return numpy.rint(out * 255.0).astype(numpy.uint8)


class ScreenArt:
    """Paints a screen's pieces through the content's art."""

    def __init__(self, art, density):
        self.art, self.density = art, density

    def painter(self, sprite, widget):
        """paint(scale) -> a piece of the widget's size drawn from `sprite`:
        nine-sliced where the sprite is a panel, else stretched (an icon)."""
        size = tuple(widget["rect"][2:])
        if self.art.borders(sprite) is None:
            return self.art.painter(sprite, self.density, size=size, colour=widget["fill"])
        return self.art.sliced_painter(sprite, size, self.density, colour=widget["fill"])

    def widget_painter(self, widget):
        """A widget's own sprite: the one its layout's `art` names, else its
        kind's; under its `icon` where it has one."""
        sprite = widget.get("art") or sprite_for(widget_kind(widget), widget["rect"][2:])
        paint = self.painter(sprite, widget)
        if "icon" not in widget:
            return paint
        side = min(widget["rect"][2:]) - 2 * ICON_MARGIN
        icon = self.art.painter(widget["icon"], self.density, size=(side, side))
        left = widget.get("icon-place") == "left"

        def paint_with_icon(scale):
            base, top = paint(scale), icon(scale)
            margin = (base.shape[0] - top.shape[0]) // 2
            return over(base, top, margin if left else (base.shape[1] - top.shape[1]) // 2, margin)
        return art.made_from(paint_with_icon, sprite, widget["icon"])

    def look_painter(self, name, widget):
        return self.painter(look_sprite(name, widget), widget)

    def button_look_painter(self, widget, sprite):
        return self.art.sliced_painter(sprite, tuple(widget["rect"][2:]), self.density)

    def veil_painter(self):
        density = self.density

        def paint(scale):
            side = int(round(VEIL_SIZE[0] * scale * density))
            return numpy.full((side, side, 4), VEIL, dtype=numpy.uint8)
        return art.made_from(paint, VEIL_SOURCE)

    def backdrop_painter(self):
        return self.art.painter(BACKDROP, self.density)
