"""The Data folder's bytes by kind, against game/content/budget.json.

Each object of the serialized files (read by tools/read-serialized-files,
not from the generators' lists) counts for one kind by its class and name:
the screens' atlases, the race's art (its collections, the terrain, the
particles and the rider's pictures), the fonts' glyph atlases, the flags
and the numbers, the medal ghosts' texts, the audio clips; the script
assemblies are the files of Managed; everything else (the levels, the
managers, the other objects, the engine's built-in resources, the files'
headers) counts as scenes. The
kinds add up to the folder's size. No texture may have a side over
ATLAS_SIDE, the longest every device loads.

    data_budget.py DATA_FOLDER   prints the bytes by kind and by class;
                                 exits 1 over a budget, over DATA_LIMIT or
                                 for a texture too large
"""

import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
READER = os.path.join(ROOT, "tools", "read-serialized-files")
BUDGET = os.path.join(ROOT, "game", "content", "budget.json")
SCREENS = os.path.join(ROOT, "game", "content", "screens")
DATA_LIMIT = 48 * 1024 * 1024   # bytes the whole Data folder may take
ATLAS_SIDE = 2048
KINDS = ("screens", "race art", "fonts", "flags and numbers", "ghosts", "audio", "scenes", "assemblies",
         "compiled code")
VARIANT = re.compile(r"^(.+)-(1x|2x)$")
GHOST = re.compile(r"^mountain\d+_(bronze|silver|gold)$")
FONT_ATLAS = re.compile(r"^dejavu-\d+(px|-1x|-2x)$")   # a pixel size's, or (older) a variant's
FLAGS_AND_NUMBERS = ("flags", "numbers")
BUILT_IN = "velto default resources"   # the engine's own resources file


OVERLAY_ART = ("persistent",)   # the persistent object's busy overlay and touch marker, drawn over the screens
BACKDROP_ART = ("menu-backdrop",)   # the scene every screen shows behind its panels


def screen_collections():
    """A screen's collection is named after its layout's file; the
    persistent object's overlay art and the screens' backdrop count with
    them."""
    return ({entry[:-len(".json")] for entry in os.listdir(SCREENS) if entry.endswith(".json")} |
            set(OVERLAY_ART) | set(BACKDROP_ART))


def kind_of(obj, screens):
    name = obj.get("name") or ""
    if obj["className"] == "Texture2D":
        if FONT_ATLAS.match(name):
            return "fonts"
        variant = VARIANT.match(name)
        collection = variant.group(1) if variant else None
        if collection in screens:
            return "screens"
        if collection in FLAGS_AND_NUMBERS:
            return "flags and numbers"
        return "race art"
    if obj["className"] == "TextAsset" and GHOST.match(name):
        return "ghosts"
    if obj["className"] == "AudioClip":
        return "audio"
    return "scenes"


def listing_of(folder):
    """The outside reader's listing of the Data folder's serialized files, names read."""
    return json.loads(subprocess.run([sys.executable, READER, "--json", "--names", folder], check=True,
                                     capture_output=True, text=True).stdout)


def measure(folder, listing=None):
    """{kind: bytes} of the Data folder; the kinds sum to its size."""
    listing = listing_of(folder) if listing is None else listing
    screens = screen_collections()
    sizes = dict.fromkeys(KINDS, 0)
    read = set()
    for entry in listing:
        if "error" in entry:
            raise ValueError("%s: %s" % (entry["path"], entry["error"]))
        path = os.path.normpath(entry["path"])
        read.add(path)
        rest = os.path.getsize(path)
        built_in = os.path.basename(path) == BUILT_IN
        for obj in entry["objects"]:
            sizes["scenes" if built_in else kind_of(obj, screens)] += obj["size"]
            rest -= obj["size"]
        sizes["scenes"] += rest
    managed = os.path.normpath(os.path.join(folder, "Managed"))
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.normpath(os.path.join(directory, name))
            if path in read:
                continue
            inside = os.path.commonpath([managed, path]) == managed
            kind = ("compiled code" if name.endswith(".dll.so") else "assemblies") if inside else "scenes"
            sizes[kind] += os.path.getsize(path)
    return sizes


def by_class(listing):
    """{class name: bytes} of the objects of the listing's files."""
    sizes = {}
    for entry in listing:
        for obj in entry.get("objects", ()):
            sizes[obj["className"]] = sizes.get(obj["className"], 0) + obj["size"]
    return sizes


def oversized(listing):
    """A line for each texture with a side over ATLAS_SIDE."""
    return ["%s: the texture %s is %d x %d, over %d a side" % (
        os.path.basename(entry["path"]), obj.get("name"), obj["width"], obj["height"], ATLAS_SIDE)
        for entry in listing for obj in entry.get("objects", ())
        if obj["className"] == "Texture2D" and max(obj["width"], obj["height"]) > ATLAS_SIDE]


def load_budget():
    with open(BUDGET, encoding="utf-8") as f:
        budget = json.load(f)["bytes"]
    if sorted(budget) != sorted(KINDS):
        raise ValueError("budget.json: the kinds are %s, not %s" % (sorted(budget), sorted(KINDS)))
    return budget


def report(sizes, budget, limit):
    """The printed table and the failures: a kind over its budget, the whole over `limit`."""
    lines, failures = [], []
    for kind in KINDS:
        lines.append("  %-18s %11d bytes of %11d" % (kind, sizes[kind], budget[kind]))
        if sizes[kind] > budget[kind]:
            failures.append("the Data folder's %s take %d bytes, over their budget of %d" %
                            (kind, sizes[kind], budget[kind]))
    total = sum(sizes.values())
    lines.append("  %-18s %11d bytes of %11d" % ("the whole", total, limit))
    if total > limit:
        failures.append("the Data folder takes %d bytes, over %d" % (total, limit))
    return lines, failures


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: data_budget.py DATA_FOLDER")
    listing = listing_of(sys.argv[1])
    lines, failures = report(measure(sys.argv[1], listing), load_budget(), DATA_LIMIT)
    classes = sorted(by_class(listing).items(), key=lambda item: (-item[1], item[0]))
    lines += ["the objects' bytes by class:"] + ["  %-22s %11d bytes" % item for item in classes]
    failures += oversized(listing)
    print("\n".join(lines + failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
