"""The rider's skeleton in the game's Data folder, for the content check:
- from the Data folder's dump (read-serialized-files), the skeleton's text
  asset and its atlas are in the shared assets, and the
  document the text holds has every slot of the slot table (written out
  in state_check, not the generator's), the flag slot, the closed eyes and
  the flag-bearers' pictures of names.json, and a skin per world; every
  item of the catalogue (game/content/skins.json) wears a picture of its
  own: no two items of a class look alike (the same pictures in the same
  colours on the same slots), and every dressed class but the kit, which
  colours the body's own pictures, shows at least two drawn pictures over
  its items, a variant of its part and not a colour alone;
- from the tutorial's ride, the game's own code (ContentRider in the
  probe) found every slot, picture, animation and skin it asks for in the
  skeleton as the runtime read it, and the rider shows pictures.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from state_check import COLOUR_SLOTS, DRESSED  # noqa: E402  (the slot table's classes)

# Slots named after another class's slot: (class, slot) -> the owner's.
SHARED_SLOTS = dict([((8, 3), (2, 1)), ((10, 1), (0, 1)), ((10, 2), (1, 2)), ((10, 3), (3, 1)), ((19, 1), (17, 33)),
                     ((19, 2), (17, 1)), ((19, 3), (17, 34)), ((12, 1), (18, 5)), ((12, 2), (18, 6))] +
                    [((19, k), (17, k + 1)) for k in range(4, 15)])
WORLDS = ("Valley", "Glacier", "Desert", "Volcano")
CATALOGUE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "game", "content", "skins.json")
COLOUR_ONLY = {19}                # the kit: the body's own pictures in the kit's colours
ATTACHMENT = re.compile(r"^att-(\d+)-(\d+)-(\d+)$")
MEDALS = ("bronze", "silver", "gold")
TABLE_SLOTS, DISTINCT_SLOTS = 101, 81
DOCUMENT_NAME, SHARED = "rider", "sharedassets0.assets"   # the skeleton's text asset and atlas, and their file
RIDER_LINE = re.compile(r"^ContentRider (\S+) (.*)$", re.M)


def table_slot_names():
    """The slot table's distinct slot names, by its naming rule."""
    names = set()
    for cls, count in list(COLOUR_SLOTS.items()) + [(c, n) for c, (n, _) in DRESSED.items()]:
        for k in range(1, count + 1):
            owner = SHARED_SLOTS.get((cls, k), (cls, k))
            names.add("slot-%d-%d" % owner)
    return names


def check_document(files, names):
    """The skeleton's assets among the dumped objects and its document."""
    objects = [(os.path.basename(f["path"]), o) for f in files for o in f["objects"]]
    texts = [o for base, o in objects if base == SHARED and o["className"] == "TextAsset" and
             o["name"] == DOCUMENT_NAME]
    atlases = [o for base, o in objects if base == SHARED and o["className"] == "Texture2D" and
               o["name"] == DOCUMENT_NAME]
    if len(atlases) != 1 or len(texts) != 1:
        return ["rider: %d skeleton texts and %d atlases named %s in the shared assets" % (
            len(texts), len(atlases), DOCUMENT_NAME)]
    text = texts[0].get("text")
    if text is None:
        return ["rider: the dump shows no text of the skeleton's text asset"]
    doc = json.loads(text)
    failures = []
    slots = [s["name"] for s in doc["slots"]]
    skins = doc["skins"]
    words = names["Skins"]
    wanted = table_slot_names() | {words["FlagSlot"]}
    if len(table_slot_names()) != DISTINCT_SLOTS:
        failures.append("rider: the slot table's rule gives %d names" % len(table_slot_names()))
    missing = sorted(wanted - set(slots))
    if missing or len(slots) != len(set(slots)):
        failures.append("rider: the document lacks the slots %s or repeats one" % missing[:5])
    default = skins.get("default", {})
    pictures = [("slot-1-1", words["BlinkClosedA"]), ("slot-13-1", words["BlinkClosedB"])]
    pictures += [(words["FlagSlot"], words["FlagPrefix"] + medal) for medal in MEDALS]
    suffixes = [words[k] for k in sorted(words) if re.match(r"Suffix[A-N]$", k)]
    for world in WORLDS:
        for suffix in suffixes:
            if not any(world.lower() + suffix in pictures_of for pictures_of in default.values()):
                failures.append("rider: no slot has the flag-bearer's %s" % (world.lower() + suffix))
        if world.lower() not in skins:
            failures.append("rider: no skin %s" % world.lower())
    for slot, picture in pictures:
        if picture not in default.get(slot, {}):
            failures.append("rider: slot %s has no picture %s" % (slot, picture))
    return failures + check_items(default)


def catalogue_items():
    """{class: [item, ...]} of the shop's catalogue, its ranges unrolled."""
    with open(CATALOGUE, encoding="utf-8") as f:
        classes = json.load(f)["classes"]
    return {entry["class"]: [i for first, last in entry["items"] for i in range(first, last + 1)]
            for entry in classes}


def check_items(default):
    """Each catalogue item's look, {slot: (picture, colour)} over the default
    skin's attachments named for it, is its own within its class."""
    looks = {}
    for slot, attachments in default.items():
        for name, region in attachments.items():
            found = ATTACHMENT.match(name)
            if found:
                c, _, item = (int(g) for g in found.groups())
                looks.setdefault((c, item), {})[slot] = (region["path"], region["color"])
    failures = []
    for c, items in sorted(catalogue_items().items()):
        seen = {}
        for item in items:
            look = looks.get((c, item))
            if not look:
                failures.append("rider: item %d of class %d shows nothing" % (item, c))
                continue
            key = tuple(sorted(look.items()))
            if key in seen:
                failures.append("rider: items %d and %d of class %d look alike" % (seen[key], item, c))
            seen.setdefault(key, item)
        pictures = {path for item in items for path, _ in looks.get((c, item), {}).values()}
        if c not in COLOUR_ONLY and len(items) > 1 and len(pictures) < 2:
            failures.append("rider: class %d's %d items all wear %s: colours, not variants" % (
                c, len(items), sorted(pictures)))
    return failures


def check_ride_log(output):
    """The game's code found every name it asks of the skeleton."""
    lines = RIDER_LINE.findall(output)
    failures = ["rider: the game's code misses %s" % rest for kind, rest in lines if kind == "missing"]
    checked = [dict(pair.split("=", 1) for pair in rest.split()) for kind, rest in lines if kind == "checked"]
    if not checked:
        return failures + ["rider: no skeleton audit was logged"]
    counts = checked[0]
    if int(counts["slots"]) != TABLE_SLOTS or int(counts["skeletonSlots"]) < DISTINCT_SLOTS + 1 or \
            int(counts["shown"]) < 20:
        failures.append("rider: the audit counted %s" % counts)
    print("rider: %s" % " ".join("%s=%s" % item for item in sorted(counts.items())))
    return failures
