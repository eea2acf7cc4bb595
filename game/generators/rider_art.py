"""The rider's pictures: which drawn part each slot of the skeleton shows
for each catalogue item, in which colour, and the atlas of the parts.

The parts are SVG symbols under game/art/rider/ (the manifest's `rider`
atlas), drawn in whites and greys: an attachment's colour tints its part
and the class colours the player picks tint the slots over that, so one
picture serves every colour. A bone's undressed picture is `BASE[bone]`;
a dressed class's picture slot (the K of "att-C-K-I") shows one of the
variants `DRESSED[(C, K)]`. Item I, the i-th of the items that show that
picture slot, wears variant i mod V (V its variants) in colour i div V of
the class's palette, from the class's own starting colour: neighbours in
the shop differ in shape, and no two items of a slot look alike while
V times the palette's colours cover its items (they do: the longest, the
helmets' and caps' 27, have 3 variants of 12 colours). Nothing here draws
a random number."""

import numpy

ATLAS = "rider"                      # the manifest's collection of the rider's parts
DENSITY = 1                          # texels a skeleton unit: the largest figures (the shop's, 2x) show a unit a pixel
PADDING = 2                          # texels between two parts: the filtering of one's edge reaches no other

BASE = {"head": "rider-head", "neck": "rider-neck", "chest": "rider-chest", "torso": "rider-torso",
        "hip": "rider-hip", "armL": "rider-arm", "armR": "rider-arm", "forearmL": "rider-forearm",
        "forearmR": "rider-forearm", "handL": "rider-hand", "handR": "rider-hand", "thighL": "rider-thigh",
        "thighR": "rider-thigh", "shinL": "rider-shin", "shinR": "rider-shin", "footL": "rider-foot",
        "footR": "rider-foot", "pack": "rider-pack", "board": "rider-board", "flag": "rider-flag",
        "award": "rider-award-rim"}


def family(name, count):
    return ["rider-%s-%s" % (name, letter) for letter in "abc"[:count]]


# (class, picture slot) -> the variants its items wear. The kit (19)
# dresses the undressed body's bones in their own pictures.
DRESSED = {(0, 1): family("helmet", 3), (0, 2): family("cap", 3), (1, 1): family("goggles", 3),
           (1, 2): family("collar", 2), (2, 1): family("scarf", 2), (3, 1): ["rider-pack-a"],
           (3, 2): ["rider-pack-b"], (4, 1): family("shoulder", 2), (4, 3): family("cuff", 2),
           (4, 5): family("glove", 2), (5, 1): family("pants-hip", 2), (5, 2): family("pants-thigh", 2),
           (5, 4): family("pants-shin", 2), (6, 1): family("boot-top", 2), (6, 3): family("boot", 2),
           (6, 5): ["rider-binding"], (12, 1): family("badge", 2), (12, 2): family("badge", 2),
           (13, 1): family("face", 3), (15, 1): family("emblem", 3), (16, 1): family("board", 3)}
BLINK = "rider-blink"
AWARD = {"rim": "rider-award-rim", "ribbon": "rider-award-ribbon", "place": "rider-award-place"}

# The items' colours: bright over snow and sky, apart from each other.
PALETTE = ["e8465a", "ffb23e", "4f9fdc", "67b84c", "8a5cc8", "ffcd3c", "2ab0a8", "f27fb2", "3a4256", "c8502a",
           "9fd0ee", "f4f8fc"]
HAIR = ["5a3a22", "2a2a30", "c0602a", "d8a840", "8a8a90", "7a4a30", "e8d8b0"]   # the faces' (moustache, sideburns)
# Each class's first colour (its default item's): a red helmet, orange
# goggles, a yellow scarf, a green pack, blue sleeves, slate trousers,
# rust boots, a teal board.
START = {0: 0, 1: 1, 2: 5, 3: 3, 4: 2, 5: 8, 6: 9, 19: 10, 12: 5, 13: 0, 15: 0, 16: 6}
PALETTES = {13: HAIR}


def item_look(c, k, item, items, bone):
    """(sprite, colour text) of picture slot k of class c on `bone` for
    `item`, one of `items`, the items that show the slot in order."""
    i = items.index(item)
    pictures = DRESSED.get((c, k), [BASE[bone]])
    palette = PALETTES.get(c, PALETTE)
    return pictures[i % len(pictures)], palette[(START[c] + i // len(pictures)) % len(palette)] + "ff"


def premultiplied(texels):
    """Straight-alpha RGBA texels with their colours multiplied by their
    alpha, rounded: the rider's shader blends premultiplied."""
    alpha = texels[:, :, 3:4].astype(numpy.uint32)
    rgb = (texels[:, :, :3].astype(numpy.uint32) * alpha + 127) // 255
    return numpy.concatenate([rgb.astype(numpy.uint8), texels[:, :, 3:4]], axis=2)


def atlas(art, pack, used):
    """The rider's atlas from the manifest's `rider` sprites: (texels,
    the collection's sprites). Every picture in `used` must be one of
    them, and every one of them used: a part nothing shows is dead art."""
    names = sorted(name for name, entry in art.sprites.items() if entry.get("atlas") == ATLAS)
    missing, unused = sorted(set(used) - set(names)), sorted(set(names) - set(used))
    if missing or unused:
        raise ValueError("rider: the skeleton shows %s, not in the manifest's %s atlas; the atlas has %s, "
                         "which nothing shows" % (missing, ATLAS, unused))
    drawn = [premultiplied(art.painter(name, DENSITY)(1)) for name in names]
    (width, height), places = pack([(t.shape[1], t.shape[0]) for t in drawn], padding=PADDING)
    pixels = numpy.zeros((height, width, 4), dtype=numpy.uint8)
    sprites = []
    for name, texels, (x, y) in zip(names, drawn, places):
        h, w = texels.shape[:2]
        pixels[y:y + h, x:x + w] = texels
        sprites.append({"name": name, "rect": [x, y, w, h]})
    return pixels, sprites
