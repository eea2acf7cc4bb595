"""The rider's skeleton: the skeleton document, its premultiplied sprite
collection and the skeleton data asset, in the shared assets so that every
level's figures (the race's rider, the menus' characters, the ghosts) can
draw it.

The slots are the catalogue's (the skin classes' slot table: slot
"slot-C-K" is slot K of class C, attachment "att-C-K-I" what it shows for
item I), the flag slot and the results badge's three slots. Every
attachment is a tinted region over one of the drawn parts of
`rider_art` (a bone's undressed picture or a variant of what its class
wears), so the atlas stays small however many items the catalogue
lists. The default skin
holds every attachment; a skin per world (its name in lower case) gives the
undressed body parts the world's colours.

`figure(content, level, go, ...)` puts the rider on a level's game object.

The prize wheel's skeleton is made here too (`Wheel`): a rim, eight
segment slots (wedges turned a segment apart), the pegs and a hub over
an atlas of its own; the segments keep their colours in every skin, and a
skin per world (its name in lower case) gives the rim and the hub the
world's colours. `wheel_figure` puts it on a level's game object."""

import hashlib
import json
import math
import os

import numpy

import png
import rider_art
from sources import ref
import texel_formats

SHARED = "sharedassets0.assets"
KIT_ASSEMBLY = "Assembly-CSharp-firstpass.dll"
GAME_ASSEMBLY = "Assembly-CSharp.dll"
PREMULTIPLIED_SHADER = "kits/sprites2d/Shaders/PremulVertexColor.shader"
DOCUMENT = "Skeletons/rider.skeleton"
DESIGN_HEIGHT, UNITS = 640, 100.0     # the collection's target height and texels a metre
Z_STEP = 0.0005
DEFAULT_MIX = 0.1

# The skin classes' slot table, as the catalogue builds it: class order,
# colour classes' slot counts, and each dressed class's slots and items.
CLASS_ORDER = [8, 17, 18, 10, 0, 1, 2, 3, 4, 5, 6, 19, 12, 13, 15, 16]
COLOUR_SLOTS = {8: 16, 17: 35, 18: 6}


def ranges(*pairs):
    return [item for first, last in zip(pairs[::2], pairs[1::2]) for item in range(first, last + 1)]


DRESSED_ITEMS = {0: ranges(0, 9, 141, 153, 98, 124), 1: ranges(10, 19, 165, 175), 2: ranges(20, 29, 154, 164),
                 3: ranges(30, 37, 198, 199), 4: ranges(38, 47, 125, 134), 5: ranges(48, 57, 135, 140),
                 6: ranges(58, 67), 19: ranges(71, 73), 12: ranges(74, 79, 178, 184),
                 13: ranges(80, 85, 185, 197), 15: ranges(86, 91, 176, 177), 16: ranges(92, 97)}


def slot_name(c, k):
    return "slot-%d-%d" % (c, k)


def attachment_name(c, k, item):
    return "att-%d-%d-%d" % (c, k, item)


def class_slots(c):
    """The names of class c's slots, in order."""
    if c == 8:
        return [slot_name(2, 1) if k == 3 else slot_name(8, k) for k in range(1, 17)]
    if c in COLOUR_SLOTS:
        return [slot_name(c, k) for k in range(1, COLOUR_SLOTS[c] + 1)]
    if c == 10:
        return [slot_name(0, 1), slot_name(1, 2), slot_name(3, 1)]
    if c == 19:
        return [slot_name(17, 33), slot_name(17, 1), slot_name(17, 34)] + [slot_name(17, k + 1) for k in range(4, 15)]
    if c == 12:
        return [slot_name(18, 5), slot_name(18, 6)]
    count = {0: 2, 1: 2, 2: 1, 3: 2, 4: 5, 5: 5, 6: 5, 13: 1, 15: 1, 16: 1}[c]
    return [slot_name(c, k) for k in range(1, count + 1)]


def shows(c, k, item):
    """What slot k of dressed class c shows for item: an attachment name or None."""
    if c == 0:
        return attachment_name(c, k, item) if (k == 1) == (item not in range(98, 125)) else None
    if c == 3:
        return attachment_name(c, k, item) if (k == 1) == (item in range(30, 38)) else None
    if c == 4:
        if k == 5:
            return attachment_name(c, k, item)
        return None if item in (129, 130) else attachment_name(c, 1 if k <= 2 else 3, item)
    if c == 5:
        return attachment_name(c, 1 if k == 1 else 2 if k <= 3 else 4, item)
    if c == 6:
        return attachment_name(c, 1 if k <= 2 else 3 if k <= 4 else 5, item)
    return attachment_name(c, k, item)


def slot_table():
    """(slot names in first-use order, {slot: [(class, item, attachment or None)]})."""
    order, entries = [], {}
    for c in CLASS_ORDER:
        for k, name in enumerate(class_slots(c), 1):
            if name not in order:
                order.append(name)
                entries[name] = []
            for item in DRESSED_ITEMS.get(c, []):
                entries[name].append((c, item, shows(c, k, item)))
    return order, entries


# Bones: (name, parent, x, y, length); no setup rotation, so a child's
# place is its offset. Units are the collection's texels (100 a metre).
BONES = [("root", None, 0, 0, 0), ("board", "root", 0, -88, 0), ("hip", "root", 0, -30, 20),
         ("torso", "hip", 0, 22, 30), ("chest", "torso", 0, 26, 24), ("neck", "chest", 0, 22, 10),
         ("head", "neck", 0, 12, 40), ("pack", "chest", -26, -4, 20), ("flag", "chest", -34, 10, 60),
         ("armL", "chest", -22, 14, 28), ("forearmL", "armL", 0, -28, 26), ("handL", "forearmL", 0, -26, 10),
         ("armR", "chest", 22, 14, 28), ("forearmR", "armR", 0, -28, 26), ("handR", "forearmR", 0, -26, 10),
         ("thighL", "hip", -12, -6, 28), ("shinL", "thighL", 0, -28, 26), ("footL", "shinL", 0, -26, 8),
         ("thighR", "hip", 12, -6, 28), ("shinR", "thighR", 0, -28, 26), ("footR", "shinR", 0, -26, 8),
         ("award", "root", 0, 150, 0)]
# Each bone's picture: its centre's offset from the bone and its size.
LOOKS = {"board": (0, 0, 180, 14), "hip": (0, 4, 40, 24), "torso": (0, 14, 44, 34),
         "chest": (0, 10, 50, 28), "neck": (0, 6, 16, 14), "head": (0, 20, 40, 42),
         "pack": (0, 0, 22, 36), "flag": (-24, 50, 44, 28),
         "armL": (0, -14, 14, 30), "forearmL": (0, -13, 12, 28), "handL": (0, -5, 14, 14),
         "armR": (0, -14, 14, 30), "forearmR": (0, -13, 12, 28), "handR": (0, -5, 14, 14),
         "thighL": (0, -14, 18, 30), "shinL": (0, -13, 16, 28), "footL": (6, -4, 28, 12),
         "thighR": (0, -14, 18, 30), "shinR": (0, -13, 16, 28), "footR": (6, -4, 28, 12),
         "award": (0, 0, 90, 90)}
BODY = ["head", "neck", "chest", "torso", "hip", "armL", "forearmL", "handL", "armR", "forearmR", "handR",
        "thighL", "shinL", "footL", "thighR", "shinR", "footR", "pack", "board"]
# The dressed classes' slots on the body, slot by slot (the owner's, for
# slots named after another class's).
DRESSED_BONES = {0: ["head", "head"], 1: ["head", "chest"], 2: ["neck"], 3: ["pack", "pack"],
                 4: ["armL", "armR", "forearmL", "forearmR", "handR"], 5: ["hip", "thighL", "thighR", "shinL", "shinR"],
                 6: ["shinL", "shinR", "footL", "footR", "footR"], 13: ["head"], 15: ["chest"], 16: ["board"]}
FLAG_SLOT_BONE = "flag"
AWARD_SLOTS = ("rim", "ribbon", "place")
AWARD_ATTACHMENTS = {"place": [str(place) for place in range(1, 10)],
                     "ribbon": ["ribbon_gold", "ribbon_silver", "ribbon_bronze", "rim_shiny"],
                     "rim": ["rim_shiny", "rim_plain", "rim_none"]}
MEDAL_TINTS = {"gold": (238, 212, 52), "silver": (188, 200, 212), "bronze": (204, 122, 52)}


def bone_of(slot):
    """The bone a slot hangs on, from the class and place its name encodes."""
    c, k = (int(part) for part in slot.split("-")[1:])
    if c in DRESSED_BONES:
        return DRESSED_BONES[c][k - 1]
    return BODY[(c * 7 + k * 3) % len(BODY)]


def tint(text, low=48, high=232):
    """A fixed colour for a name (its digest), as the document's colour text."""
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "".join("%02x" % (low + digest[i] * (high - low) // 255) for i in range(3)) + "ff"


def hex_colour(rgb):
    return "".join("%02x" % c for c in rgb) + "ff"


def region(bone, colour, shrink=1.0, path=None):
    """The bone's picture (its size and place from LOOKS) showing the drawn
    part `path`, the bone's undressed picture unless given."""
    x, y, width, height = LOOKS[bone]
    entry = {"path": path or rider_art.BASE[bone], "width": round(width * shrink, 2),
             "height": round(height * shrink, 2), "color": colour}
    if x:
        entry["x"] = x
    if y:
        entry["y"] = y
    return entry


def animations():
    """The figure's animations: the ride's, the ghosts' and the screens'
    characters'. Each a few bones turned or moved over its length."""
    def rotate(*keys):
        return [{"time": t, "angle": a} for t, a in keys]

    def translate(*keys):
        return [{"time": t, "x": x, "y": y} for t, x, y in keys]

    def swing(length, amplitude, phase=0.0):
        """A turn to one side and back to the other over `length`."""
        q = length / 4.0
        keys = [(0, 0), (q, amplitude), (2 * q, 0), (3 * q, -amplitude), (length, 0)]
        if phase:
            keys = [(0, 0), (q, -amplitude), (2 * q, 0), (3 * q, amplitude), (length, 0)]
        return rotate(*[(round(t, 4), a) for t, a in keys])

    def bob(length, depth, bone="hip"):
        return {bone: {"translate": translate((0, 0, 0), (length / 2.0, 0, -depth), (length, 0, 0))}}

    def turn(length, full):
        """The whole figure turned once around (full = -360 forward)."""
        step = full / 4.0
        return {"root": {"rotate": rotate(*[(round(length * i / 4.0, 4), step * i) for i in range(5)])}}

    def merge(*parts):
        """The bones' timelines of several parts, in one."""
        out = {}
        for part in parts:
            for bone, timelines in part.items():
                out.setdefault(bone, {}).update(timelines)
        return out

    def arms(length, amplitude):
        return {"armL": {"rotate": swing(length, amplitude)}, "armR": {"rotate": swing(length, amplitude, 1)}}

    def raised(length, angle):
        return {"armL": {"rotate": rotate((0, 0), (length / 2.0, -angle), (length, 0))},
                "armR": {"rotate": rotate((0, 0), (length / 2.0, angle), (length, 0))}}

    def crouch(length, depth):
        return merge(bob(length, depth), {"thighL": {"rotate": rotate((0, 0), (length / 2.0, 20), (length, 0))},
                                          "thighR": {"rotate": rotate((0, 0), (length / 2.0, -20), (length, 0))}})

    def nod(length, angle):
        return {"head": {"rotate": rotate((0, 0), (length / 2.0, angle), (length, 0))}}

    def grow(length):
        return {"award": {"scale": [{"time": 0, "x": 0.1, "y": 0.1}, {"time": length * 0.7, "x": 1.15, "y": 1.15},
                                    {"time": length, "x": 1, "y": 1}]}}

    table = {
        # The ride (the animator's and the ghosts').
        "ride-start": merge(bob(1.2, 3), arms(1.2, 6)),
        "ride": merge(bob(0.6, 5), arms(0.6, 14)),
        "take-off": crouch(0.3, 12),
        "air": merge(raised(1.0, 40), nod(1.0, 8)),
        "spin-forward-start": merge(crouch(0.25, 10), raised(0.25, 60)),
        "spin-forward": turn(0.5, -360.0),
        "spin-back-start": merge(crouch(0.25, 10), raised(0.25, 50)),
        "spin-back": turn(0.5, 360.0),
        "push-off": merge(crouch(0.4, 14), {"armR": {"rotate": rotate((0, 0), (0.2, 70), (0.4, 0))}}),
        # The intro characters.
        "intro-idle": merge(bob(1.5, 2), nod(1.5, 4)),
        "intro-cheer": merge(raised(0.8, 150), bob(0.8, 8)),
        "intro-idle-b": merge(bob(1.3, 3)),
        "intro-wave-b": merge({"armR": {"rotate": swing(0.8, 50)}}, nod(0.8, 6)),
        "intro-clap-b": merge({"forearmL": {"rotate": swing(0.5, 30)}, "forearmR": {"rotate": swing(0.5, 30, 1)}}),
        # The title's characters.
        "wave": merge({"armL": {"rotate": swing(1.0, 60)}}),
        "cheer": merge(raised(1.0, 140)),
        "jump": merge({"hip": {"translate": translate((0, 0, 0), (0.3, 0, 40), (0.6, 0, 0))}}, raised(0.6, 30)),
        "nod": merge(nod(0.8, 14)),
        # The menu's character and player creation's previews.
        "menu-enter": merge({"root": {"translate": translate((0, -300, 0), (0.8, 0, 0))}}, arms(0.8, 10)),
        "menu-idle": merge(bob(1.6, 2), arms(1.6, 4)),
        "pose-stand": merge(bob(2.0, 1)),
        "pose-turn": merge({"root": {"rotate": rotate((0, 0), (0.5, 15), (1.0, 0))}}),
        "idle": merge(bob(1.4, 2), nod(1.4, 3)),
        # The results' medal badge.
        "award_in": merge(grow(0.5)),
        "award_idle": merge({"award": {"rotate": swing(1.6, 5)}}),
    }
    return {name: {"bones": bones} for name, bones in table.items()}


def document(worlds, names, medals):
    """The skeleton document and the shapes its attachments name."""
    order, entries = slot_table()
    skins_words = names["Skins"]
    flag_slot = skins_words["FlagSlot"]
    first_items = {c: items[0] for c, items in DRESSED_ITEMS.items()}
    default = {}
    slots = []
    for name in order:
        bone = bone_of(name)
        attachments = {}
        setup = None
        listed = entries[name]
        for c, item, picture in listed:
            if picture is not None and picture not in attachments:
                attachments[picture] = dressed_region(bone, picture)
        dressed = [(c, item, picture) for c, item, picture in listed if item == first_items[c]]
        if dressed:
            setup = dressed[0][2]
        elif not listed:
            # A body part only coloured by its class: it shows its base picture.
            setup = name + "-base"
            attachments[setup] = region(bone, "ffffffff")
        slots.append({"name": name, "bone": bone, "attachment": setup})
        default[name] = attachments
    # The eyes' closed pictures for the blink.
    default[slot_name(1, 1)][skins_words["BlinkClosedA"]] = region(bone_of(slot_name(1, 1)), "202020ff", 0.5,
                                                                   rider_art.BLINK)
    default[slot_name(13, 1)][skins_words["BlinkClosedB"]] = region(bone_of(slot_name(13, 1)), "402818ff", 0.6,
                                                                    rider_art.BLINK)
    # The flag-bearers (the medal ghosts): a world's piece in a slot for each
    # suffix, and a flag per medal in the flag slot.
    for world in worlds:
        lower = world["name"].lower()
        for suffix_key in sorted(k for k in skins_words if k.startswith("Suffix") and len(k) == 7):
            picture = lower + skins_words[suffix_key]
            for slot in FLAGBEARER_SLOTS[suffix_key]:
                default[slot][picture] = region(bone_of(slot), hex_colour(world["ground"]), 1.05,
                                                first_variant(slot))
    slots.append({"name": flag_slot, "bone": FLAG_SLOT_BONE, "attachment": None})
    default[flag_slot] = {skins_words["FlagPrefix"] + medal.lower(): region(FLAG_SLOT_BONE, hex_colour(
        MEDAL_TINTS[medal.lower()])) for medal in medals}
    for slot in AWARD_SLOTS:
        slots.append({"name": slot, "bone": "award", "attachment": None})
        default[slot] = {picture: region("award", tint(picture), {"rim": 1.0, "ribbon": 0.8, "place": 0.5}[slot],
                                         rider_art.AWARD[slot]) for picture in AWARD_ATTACHMENTS[slot]}
    skins = {"default": default}
    # A skin per world: the body's base pictures in the world's colours.
    for world in worlds:
        skins[world["name"].lower()] = {
            s["name"]: {s["attachment"]: region(s["bone"], hex_colour(world["fill"] if i % 2 else world["sky"]))}
            for i, s in enumerate(slots) if s["attachment"] and s["attachment"].endswith("-base")}
    bones = []
    for name, parent, x, y, length in BONES:
        entry = {"name": name}
        for key, value in (("parent", parent), ("x", x), ("y", y), ("length", length)):
            if value:
                entry[key] = value
        bones.append(entry)
    return {"skeleton": {"hash": "rider", "version": "1", "width": 200, "height": 260}, "bones": bones,
            "slots": slots, "skins": skins, "animations": animations()}


def picture_items(c, k):
    """The items of class c, in the catalogue's order, that show picture
    slot k ("att-C-K-I")."""
    count = len(class_slots(c))
    return [item for item in DRESSED_ITEMS[c]
            if any(shows(c, slot, item) == attachment_name(c, k, item) for slot in range(1, count + 1))]


def dressed_region(bone, picture):
    """Attachment "att-C-K-I" on `bone`: item I's variant of what picture
    slot K of class C wears, in the item's colour."""
    c, k, item = (int(part) for part in picture.split("-")[1:])
    path, colour = rider_art.item_look(c, k, item, picture_items(c, k), bone)
    return region(bone, colour, path=path)


def first_variant(slot):
    """The first variant a dressed slot's pictures show (the flag-bearers'
    pieces wear it in their world's colour)."""
    _, entries = slot_table()
    c, item, picture = next((c, item, picture) for c, item, picture in entries[slot] if picture is not None)
    return dressed_region(bone_of(slot), picture)["path"]


def pictures_shown(doc):
    """Every drawn part the document's attachments name."""
    return {a["path"] for skin in doc["skins"].values() for slot in skin.values() for a in slot.values()}


# The slots the flag-bearers dress with each suffix's piece (the medal
# rules' table).
FLAGBEARER_SLOTS = {
    "SuffixA": [slot_name(0, 2)], "SuffixB": [slot_name(0, 1)], "SuffixC": [slot_name(1, 2)],
    "SuffixD": [slot_name(1, 1)], "SuffixE": [slot_name(2, 1)], "SuffixF": [slot_name(3, 1)],
    "SuffixG": [slot_name(4, 5)], "SuffixH": [slot_name(6, 5)], "SuffixI": [slot_name(4, 1), slot_name(4, 2)],
    "SuffixJ": [slot_name(4, 3), slot_name(4, 4)], "SuffixK": [slot_name(5, 1)],
    "SuffixL": [slot_name(5, 2), slot_name(5, 3)], "SuffixM": [slot_name(5, 4), slot_name(5, 5)],
    "SuffixN": [slot_name(6, 3), slot_name(6, 4)],
}


class Rider:
    """The rider's assets in the shared file, made once by `build`."""

    def __init__(self, content):
        self.content = content
        self.data = None
        self.shader = None

    def script(self, class_name, namespace="", assembly=KIT_ASSEMBLY):
        """The MonoScript of a class, added to the shared file once and
        listed with the content's scripts, which the script manager
        registers: a script it does not list is missing at load."""
        if class_name not in self.content.script_ids:
            self.content.script_ids[class_name] = self.content.shared.add("MonoScript", {
                "m_Name": class_name, "m_ClassName": class_name, "m_Namespace": namespace,
                "m_AssemblyName": assembly})
        return self.content.script(class_name)

    def build(self, worlds, medals, pack):
        """The document, and its atlas of the drawn parts packed by `pack`
        (the content's shelf packer)."""
        content = self.content
        doc = document(worlds, content.names, medals)
        write_document(content, DOCUMENT, doc)
        atlas, sprites = rider_art.atlas(content.art, pack, pictures_shown(doc))
        # In 16 bits: flat whites, greys and ink lose nothing to four bits a
        # channel. No mipmaps: a small figure's part (the board of a list
        # row's rider) keeps its own colour inside its outline.
        self.data, self.shader = skeleton_data(self, "rider", "Skeletons/rider.png", atlas, sprites, DOCUMENT,
                                               texture_format="RGBA4444")
        return doc


def write_document(content, name, doc):
    """A skeleton document under the builder sources, compact and sorted."""
    path = os.path.join(content.out_dir, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        json.dump(doc, out, indent=None, separators=(",", ":"), sort_keys=True)
        out.write("\n")


def skeleton_data(rider, name, art, atlas, sprites, document_path, shader=None, texture_format=None):
    """A skeleton's premultiplied sprite collection over its atlas (written
    to `art`) and its data asset over the document, in the shared file; a
    premultiplied shader of its own unless one is given. Answers (the data
    asset, the shader)."""
    content, shared = rider.content, rider.content.shared
    atlas, texel_format = texel_formats.fit(atlas, premultiplied=True, texel_format=texture_format)
    png.write(os.path.join(content.out_dir, art), atlas)
    texture = shared.add("Texture2D", {"m_Name": name, "m_TextureSettings": {"m_FilterMode": 1, "m_WrapMode": 1}},
                         image={"png": art, "format": texel_format, "mipmaps": False})
    if shader is None:
        shader = shared.add("Shader", {"m_Name": "Pix2d-PremulVertexColor"}, tintora=PREMULTIPLIED_SHADER)
    material = shared.add("Material", {"m_Name": name, "m_Shader": ref(shader), "m_SavedProperties": {
        "m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
            "m_Texture": ref(texture), "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
        "m_Floats": [], "m_Colors": []}})
    holder, _ = shared.game_object(name + "-sprites")
    collection = shared.script(holder, rider.script("Pix2dSpriteCollectionData"), {"displayName": name})
    shared.find(collection)["spriteAtlas"] = {
        "texture": ref(texture), "material": ref(material), "physics": "3d", "premultipliedAlpha": True,
        "size": {"orthoSize": DESIGN_HEIGHT / 2.0 / UNITS, "targetHeight": DESIGN_HEIGHT}, "sprites": sprites}
    data = shared.add("MonoBehaviour", {"m_Name": name + "Data", "m_Enabled": True,
                                        "m_Script": rider.script("SkeletonDataAsset")},
                      skeletonData={"document": document_path, "collection": ref(collection), "scale": 1,
                                    "defaultMix": DEFAULT_MIX, "mixes": []})
    return data, shader


def figure(content, level, go, animation="ride-start", skin="", loop=True, animator=False):
    """The rider drawn on `go` of `level`: a mesh, the skeleton's animation
    component over the shared data asset and the skin applier; with
    `animator`, the ride's animator too. Answers the components by name."""
    rider = content.rider
    level.drawn(go)
    found = {"skeleton": level.script(go, rider.script("SkeletonAnimation"), {
        "dataAsset": ref(rider.data, SHARED), "startSkinName": skin, "animationName": animation, "loop": loop,
        "timeScale": 1, "zStep": Z_STEP})}
    found["skinApplier"] = level.script(go, rider.script("VornSkinApplier", "Skins", GAME_ASSEMBLY))
    if animator:
        found["animator"] = level.script(go, rider.script("VornAnimator", "Rider", GAME_ASSEMBLY))
    return found


WHEEL_DOCUMENT = "Skeletons/wheel.skeleton"
WHEEL_ART = "Skeletons/wheel.png"
WEDGE_TEXELS = (96, 78)              # a wedge's region texels: its length and its chord's
WHEEL_DISC_TEXELS = 96
ATLAS_GAP = 4                        # texels between the wheel atlas' two pictures
WEDGE_OVERLAP = 0.5                  # degrees each wedge reaches past its edges: no seam shows between two


def segment_slot(number):
    """The slot (and bone) of segment `number`, 1 to 8: the wheel's code
    and the generator's segment objects share these names."""
    return "segment-%d" % number


def wedge_texels(size, half_angle):
    """A white wedge of a disc, premultiplied: its apex at the left middle,
    its arc's chord at the right, `half_angle` degrees each side of the
    horizontal."""
    width, height = size
    y, x = numpy.mgrid[0:height, 0:width]
    u = (x + 0.5) / width
    v = ((y + 0.5) / height - 0.5) * height / width
    # The arc's edge is smoothed over a texel (it shows against the rim);
    # the straight edges overlap the neighbours' and stay sharp.
    coverage = numpy.clip((1.0 - numpy.hypot(u, v)) * width + 0.5, 0.0, 1.0)
    coverage[numpy.abs(numpy.degrees(numpy.arctan2(v, u))) > half_angle] = 0.0
    value = numpy.round(coverage * 255).astype(numpy.uint8)
    return numpy.dstack([value, value, value, value])


def disc_texels(size):
    """A flat white disc, premultiplied, its edge smoothed over a texel:
    the rim is drawn many times its texels' size."""
    y, x = numpy.mgrid[0:size, 0:size]
    # A texel of margin all round: the edge's filtering must not meet the picture's border.
    inner = size - 2.0
    r = numpy.hypot((x + 0.5 - size / 2.0) / (inner / 2.0), (y + 0.5 - size / 2.0) / (inner / 2.0))
    coverage = numpy.clip((1.0 - r) * inner / 2.0 + 0.5, 0.0, 1.0)
    value = numpy.round(coverage * 255).astype(numpy.uint8)
    return numpy.dstack([value, value, value, value])


def wheel_document(wheel, worlds):
    """The wheel's skeleton document from the layout's `wheel` section:
    `radius` and `rim` (design pixels, a skeleton unit each), the
    segments' `colours`, `pegs` on a circle of `pegRadius`, each
    `pegSize` across in `pegColour`, and the rim's and hub's default
    colours."""
    radius, count = wheel["radius"], len(wheel["colours"])
    arc = 360.0 / count
    half = arc / 2.0 + WEDGE_OVERLAP
    # The wedge's region: the apex on the bone, the chord's height from the texels' ratio.
    length = float(radius)
    chord = length * WEDGE_TEXELS[1] / WEDGE_TEXELS[0]
    if chord < 2 * length * math.sin(math.radians(half)):
        raise ValueError("wheel: %d segments are too wide for the wedge's texels" % count)
    bones = [{"name": "root"}] + [{"name": segment_slot(i + 1), "parent": "root", "rotation": arc * i}
                                  for i in range(count)]
    slots = [{"name": "rim", "bone": "root", "attachment": "rim"}]
    slots += [{"name": segment_slot(i + 1), "bone": segment_slot(i + 1), "attachment": "wedge"} for i in range(count)]
    slots += [{"name": "peg-%d" % (j + 1), "bone": "root", "attachment": "peg-%d" % (j + 1)}
              for j in range(wheel["pegs"])]
    slots.append({"name": "hub", "bone": "root", "attachment": "hub"})

    def disc(size, rgb, x=0.0, y=0.0):
        entry = {"path": "wheel-disc", "width": size, "height": size, "color": hex_colour(rgb)}
        if x:
            entry["x"] = round(x, 4)
        if y:
            entry["y"] = round(y, 4)
        return entry

    rim_size, hub_size = 2 * (radius + wheel["rim"]), wheel["hub"]
    default = {"rim": {"rim": disc(rim_size, wheel["rimColour"])}, "hub": {"hub": disc(hub_size, wheel["hubColour"])}}
    for i, rgb in enumerate(wheel["colours"]):
        default[segment_slot(i + 1)] = {"wedge": {"path": "wheel-wedge", "x": length / 2.0, "width": length,
                                                  "height": round(chord, 4), "color": hex_colour(rgb)}}
    for j, (x, y) in enumerate(peg_places(wheel)):
        default["peg-%d" % (j + 1)] = {"peg-%d" % (j + 1): disc(wheel["pegSize"], wheel["pegColour"], x, y)}
    skins = {"default": default}
    for world in worlds:
        skins[world["name"].lower()] = {"rim": {"rim": disc(rim_size, world["fill"])},
                                        "hub": {"hub": disc(hub_size, world["ground"])}}
    return {"skeleton": {"hash": "wheel", "version": "1", "width": rim_size, "height": rim_size}, "bones": bones,
            "slots": slots, "skins": skins, "animations": {}}


def peg_places(wheel):
    """The pegs' centres in design pixels from the wheel's centre (y up):
    evenly spaced and none on a segment's edge (two a segment, a quarter
    of its arc in from each edge), so a pointer held back by a peg rests
    inside a segment, never astride two."""
    count, arc = wheel["pegs"], 360.0 / len(wheel["colours"])
    first = -arc / 4.0
    return [(wheel["pegRadius"] * math.cos(math.radians(first + 360.0 * j / count)),
             wheel["pegRadius"] * math.sin(math.radians(first + 360.0 * j / count))) for j in range(count)]


class Wheel:
    """The prize wheel's skeleton in the shared file, made once by `build`."""

    def __init__(self, content):
        self.content = content
        self.data = None

    def build(self, wheel, worlds):
        content = self.content
        doc = wheel_document(wheel, worlds)
        write_document(content, WHEEL_DOCUMENT, doc)
        half = 180.0 / len(wheel["colours"]) + WEDGE_OVERLAP
        wedge = wedge_texels(WEDGE_TEXELS, half)
        disc = disc_texels(WHEEL_DISC_TEXELS)
        # Transparent texels between the two: the filtering of one's edge must not reach the other.
        left = WEDGE_TEXELS[0] + ATLAS_GAP
        atlas = numpy.zeros((max(WEDGE_TEXELS[1], WHEEL_DISC_TEXELS), left + WHEEL_DISC_TEXELS, 4), dtype=numpy.uint8)
        atlas[:WEDGE_TEXELS[1], :WEDGE_TEXELS[0]] = wedge
        atlas[:WHEEL_DISC_TEXELS, left:] = disc
        sprites = [{"name": "wheel-wedge", "rect": [0, 0, WEDGE_TEXELS[0], WEDGE_TEXELS[1]]},
                   {"name": "wheel-disc", "rect": [left, 0, WHEEL_DISC_TEXELS, WHEEL_DISC_TEXELS]}]
        # The rider's premultiplied shader: the rider is built first.
        self.data, _ = skeleton_data(content.rider, "wheel", WHEEL_ART, atlas, sprites, WHEEL_DOCUMENT,
                                     content.rider.shader)
        return doc


def wheel_figure(content, level, go):
    """The wheel's skeleton drawn on `go` of `level` with its skin applier;
    answers the components by name."""
    rider = content.rider
    level.drawn(go)
    found = {"skeleton": level.script(go, rider.script("SkeletonAnimation"), {
        "dataAsset": ref(content.wheel.data, SHARED), "startSkinName": "", "animationName": "", "loop": True,
        "timeScale": 1, "zStep": Z_STEP})}
    found["skinApplier"] = level.script(go, rider.script("VornSkinApplier", "Skins", GAME_ASSEMBLY))
    return found
