#!/usr/bin/env python3
"""The game's content build, held to outside oracles:
- the generators run again give the build's source folder byte for byte;
- every effect and rider clip, decoded by sox, is at 44,100 Hz, as long
  as sounds.json lists, under full scale, free of clicks at its
  ends (a loop at its seam), and the matched filter takes no one-shot for
  another; the music is Ogg Vorbis;
- the medal ghosts arrive inside their medals' bands (the medal times of
  world_check) on their courses' ground;
- the names audit reads the Data folder with tools/read-serialized-files
  (not the generators' lists) and finds every name the scripts look up
  (names.json, the enumerations, the slot table, every layer name the
  scripts' sources ask the engine for) once, and no test-only
  script; every text a player reads (shown_texts.py) has its glyphs in
  the baked fonts, and every product key names the cart's row and the
  item;
- the glyphs of names with accents are in every baked font, each as the
  FreeType reference program draws it under its ink rim (font_glyphs.py);
- every layout label's text fits its panel less its margins, by its
  font's glyph table (shown_names.py);
- the Data folder's bytes by kind (data_budget.py) are printed beside
  game/content/budget.json's budgets: none over its budget, the whole
  under 48 MiB;
- the Data folder launches on a 1x and a 2x device: the first screen's
  shown log holds every panel where Python puts it from
  game/content/screens/*.json, from the device's variant of its
  collection, and the screenshot its labels, twice alike; the OpenGL ES 2
  device shows the 2x screen's pixels as the ES 3 device does (both
  sample the atlases' 16-bit formats);
- the race scene, loaded in the first level's place with a probe that
  picks the mountain, is ridden on every mountain and the tutorial by the
  probe's bot (jump plans made here from each course's mines, breakable
  obstacles and pits): each run
  starts (elsewhere than on the tutorial only after the start sign's count,
  whose clip length is checked on every sign), finishes without a death,
  and the medal the game's rule gives its time equals Python's rule; the
  crash mountain ridden untouched dies at its breakable, and a tap restarts it
  14 m behind the last checkpoint with the board on the ground; one course
  ridden untouched, by the bot's plan with its boosts and spins and by a
  bad plan answers as Python reads the plans (input_plans.py), the results'
  statistics the log's counts; a hint stopping the tutorial is resumed; the
  rides' processor time is printed and bounded; mountain 13's mix (the
  player's float32 WAV) has the start sign's count when the sign shows,
  the finish's clip at the finish and, from the run's start and after
  each music zone the rider enters (its frame read off the logged places),
  the world's piece of the zone's music kind, each found by clip_finder's
  matched filter against the clips as written;
  in every frame the race camera's scroller logs while the camera keeps to
  the course's line, each hill layer's shipped row crosses the view
  (race_scenery_check.row_failures), on every course; on a volcano course
  the frames show no other world's sky, and those of high flights the
  volcano's own under the hills' usual place (sky_failures); the tutorial's last
  frame shows the grass strip's rim, its body and the earth below it where
  the ground path and the camera's logged mapping put them.
"""

import argparse
import concurrent.futures
import filecmp
import json
import os
import re
import shutil
import struct
import subprocess
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "Classes", "tests"))
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
import asked_layers  # noqa: E402
import clip_finder  # noqa: E402
import data_budget  # noqa: E402
import font_glyphs  # noqa: E402
import shown_names  # noqa: E402
from race_rider import RIDE_HEIGHT, SUSPENSION_TRAVEL  # noqa: E402  (the board's centre over the ground)
import game_run  # noqa: E402
import input_plans  # noqa: E402
import race_scenery_check  # noqa: E402
import rider_content  # noqa: E402
import shown_log  # noqa: E402
import shown_texts  # noqa: E402
import terrain  # noqa: E402
from first_frame_check import read_png  # noqa: E402
from bootstrap_check import MODELS  # noqa: E402  (the sprite platform of each device model)
from state_check import DRESSED  # noqa: E402  (the slot table: class -> (slots, items in order))
from world_check import THRESHOLDS, medal_for  # noqa: E402  (the medal times per mountain, medals 1, 2, 3)

GENERATOR = os.path.join(ROOT, "game", "generators", "make_content.py")
READER = os.path.join(ROOT, "tools", "read-serialized-files")
LAYOUTS_LIST = os.path.join("lists", "script-layouts.json")
ENUMS = os.path.join(ROOT, "game", "scripts", "Enums")
MEMBER = re.compile(r"^\s*(\w+)\s*=\s*(-?\d+)\s*,?\s*(?://.*)?$", re.M)
MEDALS = {1: "bronze", 2: "silver", 3: "gold"}
FIXED_STEP = 0.02
SURFACE_TOLERANCE = 0.05
# The engine's own tags, which the TagManager does not store.
BUILTIN_TAGS = ("Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "GameController", "Player")
WORLD_MUSIC_KINDS = (0, 1, 2)   # each world has its own music of these kinds
RIDE_KIND = 0                   # the music kind a run starts with
FRAMES = 120
with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as _names:
    FIRST_LEVEL = json.load(_names)["Bootstrap"]["FirstLevel"]   # the screen a launch shows first
TOLERANCE = 6  # per channel, for the rasteriser's rounding of flat colours and RGB565's (4 at most)


def tree_differences(left, right):
    """Relative paths that differ, or exist on one side only."""
    found = []
    comparison = filecmp.dircmp(left, right)

    def walk(c, prefix):
        found.extend(os.path.join(prefix, n) for n in c.left_only + c.right_only + c.funny_files)
        for name in c.common_files:
            if not filecmp.cmp(os.path.join(c.left, name), os.path.join(c.right, name), shallow=False):
                found.append(os.path.join(prefix, name))
        for name, sub in sorted(c.subdirs.items()):
            walk(sub, os.path.join(prefix, name))
    walk(comparison, "")
    return sorted(found)


def check_determinism(args, work):
    again = os.path.join(work, "source-again")
    # The music's renders are the build's (music_check renders scores twice
    # and holds them to the shipped pieces), the art's too (the art checks
    # draw sprites with rsvg-convert themselves): no second render of them all.
    for kept in ("music-renders", "art-renders"):
        renders = os.path.join(work, kept)
        if not os.path.lexists(renders):
            os.symlink(os.path.abspath(os.path.join(args.source, "..", kept)), renders)
    subprocess.run([sys.executable, GENERATOR, os.path.join(ROOT, "game"), again, args.glyphs, args.etc_encode],
                   check=True, capture_output=True, timeout=300)
    # The script lister writes its layouts into the source folder after the
    # generators, from the built assemblies.
    return ["generators: %s differs from the build's" % path for path in tree_differences(args.source, again)
            if path != LAYOUTS_LIST]


def enum_members(name):
    with open(os.path.join(ENUMS, name + ".cs"), encoding="utf-8") as f:
        return [(member, int(value)) for member, value in MEMBER.findall(f.read())]


def dump(data):
    read = subprocess.run([sys.executable, READER, "--json", "--names", "--text", rider_content.DOCUMENT_NAME, data], capture_output=True, text=True,
                          timeout=300)
    if read.returncode != 0:
        raise RuntimeError("read-serialized-files refused the Data folder:\n" + read.stdout[-3000:] + read.stderr)
    return json.loads(read.stdout)


def check_names(files, names, source):
    """Every name the scripts look up resolves to exactly one object."""
    failures = []
    objects = [(os.path.basename(f["path"]), o) for f in files for o in f["objects"]]
    managers = {o["className"]: o for base, o in objects if base == "mainData" and
                o["className"] in ("TagManager", "BuildSettings", "ResourceManager")}
    tags, layers = managers["TagManager"]["tags"], managers["TagManager"]["layers"]
    for member, text in names["Tags"].items():
        count = tags.count(text) + (text in BUILTIN_TAGS)
        if count != 1:
            failures.append("TagManager: tag Tags.%s %r is there %d times" % (member, text, count))
    for member, text in names["Layers"].items():
        numbers = [n for n, layer in layers.items() if layer == text]
        if len(numbers) != 1 or int(numbers[0]) < 8:
            failures.append("TagManager: layer Layers.%s %r is user layer(s) %s" % (member, text, numbers))
    failures += asked_layers.check(os.path.join(ROOT, "game", "scripts"), names, layers)
    levels = [os.path.splitext(os.path.basename(level))[0] for level in managers["BuildSettings"]["levels"]]
    for member, text in [("Bootstrap.FirstLevel", names["Bootstrap"]["FirstLevel"]),
                         ("Levels.Start", names["Levels"]["Start"]), ("Levels.Play", names["Levels"]["Play"])]:
        if levels.count(text) != 1:
            failures.append("BuildSettings: level %s %r is listed %d times in %s" % (member, text,
                                                                                    levels.count(text), levels))
    # Resources: the container's paths name clips by their own names, one each.
    by_reference = {(base, o["pathID"]): o for base, o in objects}
    paths = {}
    for path, reference in managers["ResourceManager"]["container"]:
        folded = path.lower()
        if folded in paths:
            failures.append("resources: %r and %r differ only in case" % (paths[folded], path))
        paths[folded] = reference
    effects, music = names["AudioFolders"]["Effects"].lower(), names["AudioFolders"]["Music"].lower()
    wanted = ["%s/%s" % (effects, member.lower()) for member, _ in enum_members("SoundId")]
    kinds = dict((value, member) for member, value in enum_members("MusicKind"))
    wanted += ["%s/%s" % (music, member.lower()) for value, member in kinds.items()
               if value not in WORLD_MUSIC_KINDS]
    wanted += ["%s/%s_%s" % (music, world.lower(), kinds[kind].lower())
               for world, _ in enum_members("World") for kind in WORLD_MUSIC_KINDS]
    for path in wanted:
        reference = paths.get(path)
        if reference is None:
            failures.append("resources: no clip at %r" % path)
            continue
        target = by_reference.get(("resources.assets", reference["pathID"]))
        if target is None or target["className"] != "AudioClip" or \
                target["name"].lower() != path.rsplit("/", 1)[1]:
            failures.append("resources: %r names %s, not its clip" % (path, target))
    failures += check_courses(objects, paths, layers, names)
    failures += check_music_zone_tags(files, tags, levels, names)
    failures += check_ghost_resources(objects, paths, names)
    failures += check_catalogue(objects, paths, source)
    failures += check_shipped_scripts(objects)
    failures += check_collections(objects, paths, names, ["flags"] + sorted(screen_layouts()))
    failures += rider_content.check_document(files, names)
    return failures


def check_courses(objects, paths, layers, names):
    """A course per mountain and the tutorial, a scenery per world, each a
    resource named as the level builder loads it; the ground and the mines
    on their layers."""
    failures = []
    label = names["Courses"]
    by_reference = {(base, o["pathID"]): o for base, o in objects}
    wanted = [label["Tutorial"]] + ["%s%s%d" % (world, label["Separator"], value % 10)
                                    for value, world in mountain_worlds()]
    wanted += [world + label["ScenerySuffix"] for world, _ in enum_members("World")]
    for name in wanted:
        reference = paths.get(name.lower())
        target = by_reference.get(("resources.assets", reference["pathID"])) if reference else None
        if target is None or target["className"] != "GameObject" or target["name"] != name:
            failures.append("resources: %r is %s, not a game object of that name" % (name, target))
    in_resources = [o for base, o in objects if base == "resources.assets" and o["className"] == "GameObject"]
    layer_of = {name: int(number) for number, name in layers.items()}
    for kind, layer in (("Ground", names["Layers"]["Ground"]), ("Mine", names["Layers"]["Mine"])):
        pieces = [o for o in in_resources if re.match(kind + r"\d*$", o["name"])]
        wrong = [o["name"] for o in pieces if o["layer"] != layer_of[layer]]
        if not pieces or wrong:
            failures.append("resources: %d %s pieces, %s not on layer %r" % (len(pieces), kind, wrong, layer))
    markers = [o for o in in_resources if o["name"] == label["SceneryMarker"]]
    if len(markers) != len(enum_members("World")):
        failures.append("resources: %d scenery markers for %d worlds" % (len(markers), len(enum_members("World"))))
    return failures


FIRST_USER_TAG = 20000   # the engine's number of the TagManager's first tag
ZONES_PER_COURSE = 3


def check_music_zone_tags(files, tags, levels, names):
    """The music-zone tag (its number: the TagManager's first tag number
    and its place in the list) is carried by one object of the race level,
    the rider's music listener, and by nothing in the resources; the
    courses' music zones, three a course, carry neither it nor the body
    motion's zone tag (which would change the rider's jumps)."""
    failures = []
    tag_of = {text: FIRST_USER_TAG + number for number, text in enumerate(tags)}
    music, zone = tag_of.get(names["Tags"]["MusicZone"]), tag_of.get(names["Tags"]["Zone"])
    # The first scene (the bootstrap's) is mainData; scene n > 0 is level n-1.
    race = "level%d" % (levels.index(names["Levels"]["Play"]) - 1)
    objects = [(os.path.basename(f["path"]), o) for f in files for o in f["objects"] if o["className"] == "GameObject"]
    carriers = [(base, o["name"]) for base, o in objects if o["tag"] == music]
    if carriers != [(race, "MusicListener")]:
        failures.append("tags: the music-zone tag %s is carried by %s, not the race level %s's MusicListener" % (
            music, carriers, race))
    zones = [o for base, o in objects if base == "resources.assets" and re.match(r"MusicZone\d+$", o["name"])]
    wrong = [o["name"] for o in zones if o["tag"] in (music, zone)]
    courses_count = len(mountain_worlds()) + 1
    if len(zones) != ZONES_PER_COURSE * courses_count or wrong:
        failures.append("resources: %d music zones for %d courses, %s tagged for the rider or the zone mode" % (
            len(zones), courses_count, wrong))
    return failures


def check_collections(objects, paths, names, collections):
    """The sprite toolkit's system resource and both platform variants of
    each collection (the flags and every screen's) among the resources."""
    failures = []
    by_reference = {(base, o["pathID"]): o for base, o in objects}
    platforms = [names["Bootstrap"]["StandardPlatform"], names["Bootstrap"]["HighResolutionPlatform"]]
    wanted = ["pix2d/system"] + ["pix2d/res/%s-%s" % (c, p) for c in collections for p in platforms]
    for path in wanted:
        reference = paths.get(path)
        target = by_reference.get(("resources.assets", reference["pathID"])) if reference else None
        if target is None or target["className"] != "MonoBehaviour":
            failures.append("resources: the toolkit resource %r is %s" % (path, target))
    return failures


def check_catalogue(objects, paths, source):
    """The products and entries are text resources where the services load
    them; every product field is a JSON string, every dressed item of the
    slot table has exactly one product, and each class's first product
    (its default) is free."""
    failures = []
    by_reference = {(base, o["pathID"]): o for base, o in objects}
    for name in ("Products", "Entries"):
        reference = paths.get("catalogue/" + name.lower())
        target = by_reference.get(("resources.assets", reference["pathID"])) if reference else None
        if target is None or target["className"] != "TextAsset" or target["name"] != name:
            failures.append("resources: the catalogue's %s is %s" % (name, target))
    with open(os.path.join(source, "Catalogue", "Products.json"), encoding="utf-8") as f:
        products = json.load(f)
    if any(not isinstance(v, str) for row in products for v in row.values()) or \
            any(sorted(row) != ["class", "item", "key", "value"] for row in products):
        failures.append("catalogue: a product row is not four JSON strings")
        return failures
    listed = [(int(row["class"]), int(row["item"])) for row in products]
    wanted = [(c, item) for c, (_, items) in DRESSED.items() for item in items]
    if sorted(listed) != sorted(wanted):
        failures.append("catalogue: the products cover %d (class, item) pairs, the slot table %d, %d apart" % (
            len(listed), len(wanted), len(set(listed) ^ set(wanted))))
    first = {}
    for row in products:
        first.setdefault(row["class"], row)
    if any(row["value"] != "0" for row in first.values()):
        failures.append("catalogue: a class's first product is not free")
    # A cart row shows its key up to and with the cart's mark, the item
    # info what follows the separator: each key needs both names, and the
    # row's must end before the separator.
    separator = key_separator()
    nameless = [row["key"] for row in products if len(shown_texts.cart_name(row["key"])) < 2 or
                not shown_texts.item_name(row["key"]) or
                row["key"].find(separator) < len(shown_texts.cart_name(row["key"]))]
    if nameless:
        failures.append("catalogue: %d product keys lack a name before %r or after %r, such as %s" % (
            len(nameless), shown_texts.cart_mark(), separator, nameless[0]))
    # The cart's row tells the player what they buy: the item's name and its
    # class's, as the content source names them.
    with open(os.path.join(ROOT, "game", "content", "skins.json"), encoding="utf-8") as f:
        skins = json.load(f)
    class_names = {str(entry["class"]): entry["name"] for entry in skins["classes"]}
    unread = [row["key"] for row in products if not all(
        word and word in shown_texts.cart_name(row["key"])
        for word in (class_names.get(row["class"]), shown_texts.item_name(row["key"])))]
    if unread:
        failures.append("catalogue: %d cart rows do not name their item and its class, such as %r of %s" % (
            len(unread), shown_texts.cart_name(unread[0]), unread[0]))
    if len(set(row["key"] for row in products)) != len(products):
        failures.append("catalogue: two products share a key")
    return failures + shown_texts.missing_glyphs(source)


def key_separator():
    """The separator before a product key's item name (the ghost names' separator)."""
    return shown_texts.key_separator()


# Samples, tests and demos of the game and the kits: never in a shipped Data folder.
TEST_ONLY_SCRIPTS = {"GameCenterTestPanel", "PoolTestTurret", "RunLog", "PlatformerController", "AnalyticsExample",
                     "VideoSharingTestScreen", "FaceCamTestButtons", "JumpDemoController", "DemoGUIBase",
                     "Ridge2D_MouseSway", "Ridge2D_ScrollingCamera", "Ridge2D_StickyJumper", "Ridge2D_PushedBody",
                     "Ridge2D_RandomSpawner"}


def check_shipped_scripts(objects):
    """No test-only, sample or demo script is among the Data folder's scripts."""
    found = sorted({o["name"] for _, o in objects if o["className"] == "MonoScript"} & TEST_ONLY_SCRIPTS)
    return ["scripts: the test-only script %s is shipped" % name for name in found]


def ghost_names():
    return ["mountain%d_%s" % (value, MEDALS[medal]) for _, value in enum_members("Mountain") for medal in MEDALS]


def check_ghost_resources(objects, paths, names):
    """The 51 medal ghosts are text resources in the ghost folder."""
    failures = []
    by_reference = {(base, o["pathID"]): o for base, o in objects}
    for name in ghost_names():
        reference = paths.get((names["Ghosts"]["ResourceFolder"] + name).lower())
        target = by_reference.get(("resources.assets", reference["pathID"])) if reference else None
        if target is None or target["className"] != "TextAsset" or target["name"] != name:
            failures.append("resources: the ghost %r is %s" % (name, target))
    return failures


def surface_at(path, x):
    """The ground path's height at x, by its straight pieces."""
    low, high = 0, len(path) - 1
    while high - low > 1:
        middle = (low + high) // 2
        if path[middle][0] <= x:
            low = middle
        else:
            high = middle
    (x0, y0), (x1, y1) = path[low], path[high]
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0)


def check_ghosts(source, course_list):
    """Each ghost arrives inside its medal's band and rides at the rider's
    ride height over its course's ground."""
    failures = []
    paths = {c["mountain"]: c["path"] for c in course_list["courses"]}
    for name in ghost_names():
        mountain, medal_name = name[len("mountain"):].split("_")
        mountain = int(mountain)
        medal = next(k for k, v in MEDALS.items() if v == medal_name)
        with open(os.path.join(source, "Ghosts", name + ".json"), encoding="utf-8") as f:
            array = json.load(f)
        steps, x, y, far, held, loose = [], None, None, 0.0, {}, []
        for sample in array:
            steps.append(sample["s"])
            x, y = sample.get("x", x), sample.get("y", y)
            far = max(far, abs(y - RIDE_HEIGHT - surface_at(paths[mountain], x)))
            # The format keeps two decimals and leaves out what the sample before said.
            for key, value in sample.items():
                if key != "s" and isinstance(value, float) and round(value, 2) != value:
                    loose.append("step %d's %s is %r, not at two decimals" % (sample["s"], key, value))
                if key != "s" and key in held and held[key] == value:
                    loose.append("step %d repeats the %s of the step before" % (sample["s"], key))
                held[key] = value
        if loose:
            failures.append("%s: %s (and %d more)" % (name, loose[0], len(loose) - 1))
        if steps != list(range(len(steps))):
            failures.append("%s: the steps are not 0, 1, 2, ..." % name)
        time = steps[-1] * FIXED_STEP
        own = THRESHOLDS[mountain][medal - 1]
        better = THRESHOLDS[mountain][medal] if medal < 3 else own - 1.0
        if not (better < time <= own if medal < 3 else better <= time <= own):
            failures.append("%s: arrives at %.2f s, outside (%.4f, %.4f]" % (name, time, better, own))
        if far > SURFACE_TOLERANCE:
            failures.append("%s: a sample lies %.3f off the ride height over the ground" % (name, far))
    return failures


def mountain_worlds():
    """(mountain value, world name): the tens digit less one is the world."""
    worlds = {value: name for name, value in enum_members("World")}
    return [(value, worlds[value // 10 - 1]) for _, value in enum_members("Mountain")]


CLIP_RATE = 44100
CLIP_PEAK = 10 ** (-0.1 / 20.0)     # no clip reaches full scale (the quietly played ones come near it)
EDGE_SAMPLES, EDGE_LEVEL = 8, 0.05  # a one-shot's first and last samples, of its peak: no click
LENGTH_TOLERANCE = 0.001            # seconds
DISTINCT = 0.7                      # the match a clip may reach where only another plays
# The finish line's chord and fanfare: the pitch classes counted over this
# band (the brass's fundamentals and first partials), a class strong at
# this share of the strongest.
CLASH_BAND, STRONG_CLASS = (100.0, 2000.0), 0.35


def decoded(path):
    """(rate, frames x channels) of a clip, decoded by sox."""
    channels = int(subprocess.run(["soxi", "-c", path], capture_output=True, text=True, check=True).stdout)
    rate = int(subprocess.run(["soxi", "-r", path], capture_output=True, text=True, check=True).stdout)
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-"],
                         capture_output=True, check=True).stdout
    return rate, numpy.frombuffer(raw, dtype="<f4").astype(numpy.float64).reshape(-1, channels)


def clip_failures(clip, rate, frames):
    """A clip, as sox decodes it: at the clips' rate, as long and with as
    many channels as listed, its peak under CLIP_PEAK; a one-shot starts
    and ends at silence, a loop's seam steps no more than its own samples do."""
    name, failures = clip["name"], []
    if rate != CLIP_RATE or frames.shape[1] != clip["channels"]:
        failures.append("sounds: %s is %d Hz with %d channels, not %d Hz with %d" % (
            name, rate, frames.shape[1], CLIP_RATE, clip["channels"]))
    if abs(len(frames) / float(rate) - clip["length"]) > LENGTH_TOLERANCE:
        failures.append("sounds: %s lasts %.4f s, listed %.4f s" % (name, len(frames) / float(rate), clip["length"]))
    peak = numpy.abs(frames).max()
    if peak > CLIP_PEAK:
        failures.append("sounds: %s peaks at %.3f, over %.3f" % (name, peak, CLIP_PEAK))
    if clip.get("loop"):
        inside = numpy.abs(numpy.diff(frames, axis=0)).max()
        seam = numpy.abs(frames[0] - frames[-1]).max()
        if seam > inside:
            failures.append("sounds: the loop %s steps %.4f at its seam, %.4f at most inside" % (name, seam, inside))
    else:
        edges = max(numpy.abs(frames[:EDGE_SAMPLES]).max(), numpy.abs(frames[-EDGE_SAMPLES:]).max())
        if edges > EDGE_LEVEL * peak:
            failures.append("sounds: %s starts or ends with a click (%.4f, its peak %.4f)" % (name, edges, peak))
    return failures


def clash_failures(shots, first, second, rate=CLIP_RATE):
    """The two one-shots started together (the finish line's chord and its
    fanfare) in tune: over the time both sound, no two of the strong pitch
    classes (each class's spectrum at STRONG_CLASS of the strongest or more)
    lie a semitone apart."""
    a, b = shots[first], shots[second]
    both = min(len(a), len(b))
    window = a[:both] + b[:both]
    spectrum = numpy.abs(numpy.fft.rfft(window * numpy.hanning(both)))
    frequency = numpy.fft.rfftfreq(both, 1.0 / rate)
    inside = (frequency >= CLASH_BAND[0]) & (frequency <= CLASH_BAND[1])
    classes = numpy.round(12 * numpy.log2(frequency[inside] / 261.63)).astype(int) % 12
    strength = numpy.bincount(classes, weights=spectrum[inside], minlength=12)
    strong = [c for c in range(12) if strength[c] >= STRONG_CLASS * strength.max()]
    names = "C C# D D# E F F# G G# A A# B".split()
    rubs = [(names[c], names[(c + 1) % 12]) for c in strong if (c + 1) % 12 in strong]
    return ["sounds: %s and %s rub together (%s)" % (first, second, ", ".join("%s against %s" % r for r in rubs))
            ] if rubs else []


def check_sounds(source):
    """Every effect and rider clip (sounds.json) held to clip_failures, the
    finish line's chord and fanfare in tune (clash_failures), and no
    one-shot taken for another: clip_finder's match of each where only
    another plays stays under DISTINCT. The music is Ogg Vorbis
    (music_check measures it)."""
    with open(os.path.join(source, "lists", "sounds.json"), encoding="utf-8") as f:
        listing = json.load(f)
    failures, shots = [], {}
    for clip in listing["clips"]:
        path = os.path.join(source, "Audio", clip["file"])
        if clip["kind"] == "music":
            if not path.endswith(".ogg") or not os.path.exists(path):
                failures.append("sounds: the music %s is not Ogg Vorbis" % clip["name"])
            continue
        rate, frames = decoded(path)
        failures += clip_failures(clip, rate, frames)
        if not clip.get("loop"):
            shots[clip["name"]] = frames.mean(axis=1)
    failures += clash_failures(shots, "Effect30", "FinishFanfare")
    alike = clip_finder.most_alike(shots)
    failures += ["sounds: %s matches %.2f where only %s plays" % (found, match, played)
                 for match, found, played in alike if match >= DISTINCT]
    print("sounds: %d clips; the most alike: %s" % (len(shots), ", ".join(
        "%s where %s plays %.2f" % (found, played, match) for match, found, played in alike[:3])))
    return failures


def screen_layouts():
    folder = os.path.join(ROOT, "game", "content", "screens")
    layouts = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                layouts[name[:-5]] = json.load(f)
    return layouts


FILL_INSET = 12     # a panel is looked for this far in from its left edge, halfway down
LABEL_TEXELS = 80   # texels of a label's colour a labelled panel shows at least at 2x ("0" shows 88)


def check_markers(listing, layouts):
    """markers.json against the screens: every panel once, at its point."""
    want = {}
    for screen, layout in layouts.items():
        for widget in layout["widgets"]:
            x, y, w, h = widget["rect"]
            want[(screen, widget["name"])] = (x + FILL_INSET, y + h / 2.0)
    pieces = [m for m in listing["markers"] if m["sprite"] is not None and m["screen"] in layouts]
    got = {(m["screen"], m["sprite"]): tuple(m["position"]) for m in pieces}
    if got != want or len(pieces) != len(want):
        return ["markers.json: %s, the screens give %s" % (sorted(got.items()), sorted(want.items()))]
    return []


def hidden_at_start(layout):
    """The names of the widgets a screen does not show once it has
    arrived: those of its panels (groups that start closed), those that
    play once with the intro and go (`passing`), those shown only with a
    player (`with-player`: the check may come before there is one), those
    a list shows only while it scrolls (`scrolling`), those the layout
    starts hidden (`hidden`: widgets or groups) and full-screen covers."""
    scripts = ([layout["script"]] if "script" in layout else []) + layout.get("scripts", [])
    panels = {value["panel"] for script in scripts for value in script["fields"].values()
              if isinstance(value, dict) and "panel" in value}
    hidden = set(layout.get("hidden", []))
    return {w["name"] for w in layout["widgets"]
            if w.get("group") in panels or w.get("passing") or w.get("with-player") or w.get("scrolling") or
            w.get("cover") or w["name"] in hidden or w.get("group") in hidden}


def texels_near(region, colour, reach):
    """The pixels of a (rows, columns, channels) region whose every colour
    channel is within `reach` of the colour's."""
    apart = numpy.abs(region[:, :, :3].astype(numpy.int16) - numpy.array(colour[:3], dtype=numpy.int16))
    return int(numpy.count_nonzero(apart.max(axis=2, initial=0) <= reach))


def check_screenshot(path, layout, design, platform):
    """Each shown panel is what shows at its point, drawn from the device's
    platform variant of its collection at its layout's rectangle (the shown
    log's lines; in one of its `sprites` when the widget names them), each
    label's text on its panel, all scaled from the design
    size to the screenshot's, and the background at the four corners where
    no art is drawn."""
    image = read_png(path)
    width, height, channels, rows = image
    pixels = numpy.frombuffer(b"".join(rows), dtype=numpy.uint8).reshape(height, width, channels)
    lines = shown_log.of_shot(path)
    if lines is None:
        return ["%s: no shown log beside %s" % (layout["level"], path)]
    failures = []

    def pixel(x, y):
        row = rows[int(y)]
        return tuple(row[int(x) * channels:int(x) * channels + 3])

    def near(a, b):
        return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))

    sx, sy = width / float(design[0]), height / float(design[1])
    hidden = hidden_at_start(layout)
    # A blinking label may be between its looks: it is not expected at launch.
    scripts = ([layout["script"]] if "script" in layout else []) + layout.get("scripts", [])
    blinking = {script["on-label"] for script in scripts if script.get("class") == "TextBlinker"}
    shown_widgets = [widget for widget in layout["widgets"] if widget["name"] not in hidden]
    for widget in shown_widgets:
        x, y, w, h = widget["rect"]
        at = ((x + FILL_INSET) * sx, (y + h / 2.0) * sy)
        entry = shown_log.top_at(lines, at)
        if entry is None or shown_log.name(entry) != widget["name"] or shown_log.platform(entry) != platform or \
                not shown_log.rect_near(entry, (x * sx, y * sy, w * sx, h * sy)) or \
                entry.get("sprite") not in widget.get("sprites", [entry.get("sprite")]):
            failures.append("%s: %s shows at %s, not %s of the %s sprites at %s" % (
                layout["level"], shown_log.describe(entry), at, widget["name"], platform,
                [x * sx, y * sy, w * sx, h * sy]))
    places = {w["name"]: w["rect"] for w in shown_widgets}
    for label in layout.get("labels", []):
        if label["widget"] not in places or label["widget"] in blinking:
            continue
        x, y, w, h = places[label["widget"]]
        # A label hangs under its widget (a text field's as its placeholder).
        texts = [e for e in lines if "text" in e and shown_log.visible(e) and
                 e["path"].split("/")[-2:-1] == [label["widget"]]]
        # Centred on it: a name longer than its panel may reach past its edges.
        if not texts or not all(shown_log.contains({"rect": (x * sx, y * sy, w * sx, h * sy)}, shown_log.centre(e))
                                for e in texts):
            failures.append("%s: the label %r is drawn as %s, not on its panel" % (
                layout["level"], label["text"], [shown_log.describe(e) for e in texts]))
        # Ink is what lies nearer the label's colour than halfway from what is
        # under it (the panel's art, its median): over a dark face a small
        # text's edges blend far from its colour.
        behind = shown_texts.behind_text(image, (x, y, w, h), design)
        reach = max(max(abs(a - b) for a, b in zip(behind, label["colour"])) / 2.0, TOLERANCE)
        shown = texels_near(pixels[int(y * sy):int((y + h) * sy), int(x * sx):int((x + w) * sx)],
                            label["colour"], reach)
        if shown < LABEL_TEXELS * sx * sy:
            failures.append("%s: the label %r shows %d texels of its colour" % (layout["level"], label["text"], shown))
    # An overlay has no background of its own: its level shows around it.
    corners = ((1, 1), (width - 2, 1), (1, height - 2), (width - 2, height - 2)) if "background" in layout else ()
    for corner in corners:
        if shown_log.top_at(lines, corner) is None and not near(pixel(*corner), layout["background"]):
            failures.append("%s: the background at %s is %s, not %s" % (
                layout["level"], corner, pixel(*corner), layout["background"]))
    return failures


# The two device sizes: a device of the standard sprites and one of the
# high-resolution sprites, both landscape at the design's aspect.
DEVICES = [("iPhone4,1", "480x320@1"), ("iPhone8,1", "480x320@2")]


# Log lines that carry addresses or the host's clock, which no two runs share.
CLOCKED = re.compile(r"0x[0-9a-f]+| ms\b|seconds|processor time")
DATA_LIMIT = data_budget.DATA_LIMIT


def check_launch(args, work, layouts, design):
    """Each device launches into the first screen; the first device twice,
    which must log the same lines and show the same pixels; the second
    again on the ES 2 device, which must show the same pixels (its log
    names its device and holds other objects)."""
    failures = []
    runs = {}
    first = next(layout for layout in layouts.values() if layout["level"] == FIRST_LEVEL)
    launches = [device + ((),) for device in DEVICES + DEVICES[:1]] + [DEVICES[1] + (("-gles2",),)]
    for run, (model, screen, device_options) in enumerate(launches):
        label = " ".join((model, screen) + device_options)
        sandbox = os.path.join(work, "sandbox-%d" % run)
        game_run.sandbox_documents(sandbox)
        shot = os.path.join(work, "menu-%d.png" % run)
        # Seeded: the title's figures blink at random.
        code, output = game_run.run_player(args, args.data, sandbox, FRAMES, options=("-screenshot", shot,
                                                                                      "-seed", "1") + device_options,
                                           env={"VELTO_DEVICE_MODEL": model, "VELTO_SCREEN": screen})
        if code != 0:
            failures.append("%s: the game exited with %d:\n%s" % (label, code, output[-3000:]))
        failures += ["%s: managed exception: %s" % (label, line) for line in game_run.managed_exceptions(output)]
        failures += ["%s: logged: %s" % (label, line) for line in output.splitlines()
                     if re.search(r"\b(error|Error|ERROR)\b", line)]
        if not os.path.exists(shot):
            failures.append("%s: no screenshot was written:\n%s" % (label, output[-3000:]))
        else:
            failures += ["%s: %s" % (label, f)
                         for f in check_screenshot(shot, first, design, MODELS[model])]
            with open(shot, "rb") as f:
                pixels = f.read()
            if device_options:
                if model in runs and runs[model][1] != pixels:
                    failures.append("%s: the screen shows otherwise than on the ES 3 device" % label)
                continue
            steady = [line for line in output.splitlines() if not CLOCKED.search(line)]
            if model in runs and runs[model] != (steady, pixels):
                failures.append("%s: a second launch logged or showed otherwise" % label)
            runs[model] = (steady, pixels)
    return failures


def check_budget(folder):
    """Each kind's bytes beside its budget, printed; a kind over its budget or
    the whole over DATA_LIMIT fails."""
    lines, failures = data_budget.report(data_budget.measure(folder), data_budget.load_budget(), DATA_LIMIT)
    print("the Data folder's bytes by kind:\n" + "\n".join(lines))
    return failures


RUN_LINE = re.compile(r"^ContentRun (\S+) frame=(\d+) x=(-?[\d.]+) y=(-?[\d.]+)", re.M)
RUN_FRAMES = 900
TUTORIAL = 10


def race_variant(args, work):
    """The game's sources with the race scene where the first level was
    and the ContentRun probe on the bootstrap object (it picks the tutorial
    mountain and logs the run), built into a Data folder of their own."""
    source = os.path.join(work, "race-source")
    shutil.copytree(args.source, source)
    first, race = os.path.join(source, "level0.json"), os.path.join(source, "level1.json")
    os.rename(first, first + ".swap")
    os.rename(race, first)
    os.rename(first + ".swap", race)
    game_run.add_bootstrap_probe(source, "ContentRun")
    return game_run.build_probe_data(args.databuild, source, args.data, args.probes,
                                     os.path.join(work, "race", "Data"))


VIEW_LINE = re.compile(r"^ContentView frame=(\d+) x0=(-?[\d.]+) y0=(-?[\d.]+) x1=(-?[\d.]+) y1=(-?[\d.]+)", re.M)
# The ground's look across the surface, in metres from it (up is positive):
# the snow along it, the world's ground below the snow, the fill further
# down. Each band's colours are the texels the ground's generator paints
# there (terrain.py over worlds.json's colours).
GROUND_BANDS = (("snow", 0.0), ("ground", -0.9), ("fill", -2.5))
HUD_HALF_HEIGHT, BOOST_ICON_AT, BOOST_READY = 3.2, (4.2, 2.6), (56, 152, 232)
HUD_CAMERA = "HudCamera"     # the HUD camera's object, as the shown log names the camera a sprite drew through
VIEW_COLUMNS = (0.1, 0.25, 0.75, 0.9)   # fractions of the view's width, clear of the rider in the middle


def check_race_view(shot, output, course, world):
    """The race screenshot against the course's ground path: through the
    camera's last logged mapping of the world to the screen, the snow
    along the surface, the ground below it and the fill further down, each
    in one of the colours the ground's textures hold at its depth, at each
    checked column."""
    views = VIEW_LINE.findall(output)
    if not views or not os.path.exists(shot):
        return ["race: no camera mapping logged or no screenshot written"]
    x0, y0, x1, y1 = (float(v) for v in views[-1][1:])
    width, height, channels, rows = read_png(shot)
    colours = {band: numpy.array(terrain.colours_at(world, depth), dtype=int) for band, depth in GROUND_BANDS}
    # The HUD's panels lie over the ground: a point one of them covers shows the panel.
    panels = [entry for entry in shown_log.of_shot(shot) or []
              if entry.get("camera") == HUD_CAMERA and "sprite" in entry and shown_log.visible(entry)]
    failures, seen = [], 0
    for fraction in VIEW_COLUMNS:
        px = int(width * fraction)
        x = (px + 0.5 - x0) / (x1 - x0)
        top = surface_at(course["path"], x)
        for band, depth in GROUND_BANDS:
            py = int(round(height - (y0 + (top + depth) * (y1 - y0))))
            if not 0 <= py < height:
                continue
            seen += 1
            if any(shown_log.contains(entry, (px + 0.5, py + 0.5)) for entry in panels):
                continue
            got = tuple(rows[py][px * channels:px * channels + 3])
            if numpy.abs(colours[band] - numpy.array(got)).max(axis=1).min() > TOLERANCE:
                failures.append("race: the %s at x = %.2f, %.2f from the surface (pixel %d, %d) is %s, none of its "
                                "%d colours" % (band, x, depth, px, py, got, len(colours[band])))
    if seen < len(VIEW_COLUMNS) * len(GROUND_BANDS):
        failures.append("race: only %d of the ground's checked points are in view" % seen)
    # The boost icon's place under the HUD camera (half height HUD_HALF_HEIGHT
    # metres, centred), a little right of and below its centre: the finish
    # lifted the icon out of view, so its fill is gone from there.
    scale = height / (2.0 * HUD_HALF_HEIGHT)
    px, py = int(width / 2.0 + BOOST_ICON_AT[0] * scale) + 4, int(height / 2.0 - BOOST_ICON_AT[1] * scale) + 4
    got = tuple(rows[py][px * channels:px * channels + 3])
    if all(abs(a - b) <= TOLERANCE for a, b in zip(got, BOOST_READY)):
        failures.append("race: the boost icon still shows at pixel %d, %d after the finish" % (px, py))
    return failures


COUNTDOWN_LINE = re.compile(r"^ContentCountdown (\S+) frames=(\d+)", re.M)


def check_countdowns(output):
    """Every start sign's clip reaches the frame the run starts at (read
    from the sign's script): a shorter clip would never start a run."""
    with open(os.path.join(ROOT, "game", "scripts", "Course", "CountdownSprite.cs"), encoding="utf-8") as f:
        start = int(re.search(r"const int StartFrame = (\d+);", f.read()).group(1))
    signs = COUNTDOWN_LINE.findall(output)
    if not signs:
        return ["race: no start sign in the race scene"]
    return ["race: the start sign %s's clip has %s frames, the run starts at frame %d" % (name, frames, start)
            for name, frames in signs if int(frames) <= start]


# The bot: each mountain's run is ridden by the probe's jump plan, made
# here from the course: over the stretch from JUMP_FROM to JUMP_UNTIL
# metres before each mine and each breakable obstacle, and from JUMP_FROM
# before each pit to its far edge, it presses the jump zone at every
# moment the rider is on the ground and not jumping (bumps throw it far: a
# single jump could land before the hazard). A jump flies about 130 m at
# the least ground speed, so one from the stretch's start lands past the
# mine. A flight that lands in front of a mine or an obstacle all the same
# meets its boost plan: from BOOST_FROM metres before it to BOOST_UNTIL past
# it the bot boosts whenever it can on the ground (a boost lasts 0.4 s,
# some 15 m), and the boost blows the piece up. The tutorial's last frame
# is read against its ground.
JUMP_FROM, JUMP_UNTIL = 90.0, 30.0
BOOST_FROM, BOOST_UNTIL = 12.0, 1.0
# Rides other than the tutorial's and the heard one cover five fixed steps a
# refresh (the probe's capture frame rate): the same steps in a sixth of the
# refreshes, which cost the same whatever their steps. Each ride may take
# the refreshes of its bronze time, half again, and the start; it quits a
# second after its time is announced.
CAPTURE_RATE, REFRESH_RATE = 10, 60
# A volcano course whose bot flies high more than once: its shots hold the
# sky where the hills drop low on the screen (race_scenery_check.sky_failures).
SKY_MOUNTAIN = 44
RIDE_MARGIN, RIDE_LEAD_SECONDS = 1.5, 10.0
BOT_CPU_LIMIT = 300.0               # seconds of processor time for all the rides together
TIME_LINE = re.compile(r"^ContentTime time=\S+ bits=(-?\d+) medal=(-?\d+)", re.M)
SIGN_SECONDS = 48 / 24.0            # the start sign's count before its frame 48, at 24 per second


def ride_rate(mountain):
    """The refreshes a second of game time of a mountain's ride."""
    return REFRESH_RATE if mountain in (TUTORIAL, HEARD) else CAPTURE_RATE


def jump_plan(course):
    stretches = sorted((item["x"] - JUMP_FROM, item["x"] + item["width"] if item["kind"] == "pit" else
                        item["x"] - JUMP_UNTIL)
                       for item in course["items"] if item["kind"] in ("mine", "breakable", "pit"))
    return ",".join("%.3f:%.3f" % stretch for stretch in stretches)


def boost_plan(course):
    stretches = sorted((item["x"] - BOOST_FROM, item["x"] + BOOST_UNTIL)
                       for item in course["items"] if item["kind"] in ("mine", "breakable"))
    return ",".join("%.3f:%.3f" % stretch for stretch in stretches)


def ride(args, data, work, course, screenshot, again=False, whole=False, plan=None):
    """One run of the race scene on the course's mountain (`again`: a
    second one, in folders of its own; `whole`: another, its ground drawn
    whole, not in pieces; `plan`: (a name, the bot's environment) in place of
    the bot's jump plan, in folders of its own; SKY_MOUNTAIN's first with the
    sky's shots); answers (the log, the screenshot's path or None,
    failures)."""
    mountain = course["mountain"]
    label = "race %d" % mountain
    name = "%d%s" % (mountain, "-whole" if whole else "-again" if again else "-" + plan[0] if plan else "")
    sandbox = os.path.join(work, "sandbox-race-%s" % name)
    game_run.sandbox_documents(sandbox)
    shot = os.path.join(work, "race-%s.png" % name) if screenshot else None
    wav = os.path.join(work, "race-%d.wav" % mountain)
    model, screen = DEVICES[0]
    # A fixed seed: the scripts' random numbers (the rider's blinks, the
    # zones' torques) are the same on every ride.
    options = ("-seed", "1") + (("-screenshot", shot) if screenshot else ()) + \
        (("-audiowav", wav) if mountain == HEARD else ())
    # llvmpipe draws these small frames on the main thread: its worker
    # threads would cost more processor time than they save.
    env = {"VELTO_DEVICE_MODEL": model, "VELTO_SCREEN": screen, "CONTENT_RUN_MOUNTAIN": str(mountain),
           "CONTENT_RUN_JUMPS": jump_plan(course), "CONTENT_RUN_BOOSTS": boost_plan(course), "LP_NUM_THREADS": "0"}
    if whole:
        env["CONTENT_RUN_WHOLE_GROUND"] = "1"
    if plan:
        env.update(plan[1])
    rate = ride_rate(mountain)
    if rate != REFRESH_RATE:
        env["CONTENT_RUN_CAPTURE"] = str(rate)
    if not screenshot:
        env["CONTENT_RUN_QUIT"] = str(rate)
    seconds = RIDE_LEAD_SECONDS + RIDE_MARGIN * (THRESHOLDS[mountain][0] if mountain in THRESHOLDS else 20.0)
    frames = RUN_FRAMES if screenshot else int(seconds * rate)
    scenario = None
    if mountain == SKY_MOUNTAIN and not again and plan is None:
        scenario = os.path.join(work, "sky-%d.txt" % mountain)
        with open(scenario, "w", encoding="utf-8") as f:
            f.write("\n".join(race_scenery_check.sky_shots(work, frames)) + "\n")
    code, output = game_run.run_player(args, data, sandbox, frames, scenario=scenario, options=options, env=env)
    failures = []
    if code != 0:
        failures.append("%s: the game exited with %d:\n%s" % (label, code, output[-3000:]))
    failures += ["%s: managed exception: %s" % (label, line) for line in game_run.managed_exceptions(output)]
    return output, shot, failures


PIECE_LINE = re.compile(r"^ContentRun ground piece x0=(-?[\d.]+) x1=(-?[\d.]+)$", re.M)


def check_ground_pieces(split, whole):
    """The course ground drawn in pieces shows the same pixels as drawn
    whole by the path terrain's one renderer (the tutorial's screenshot,
    which must show two pieces: its view, from the camera mapping logged
    last, overlaps the x ranges of two of the pieces the whole ride
    removed)."""
    label = "race %d" % TUTORIAL
    pieces = [(float(a), float(b)) for a, b in PIECE_LINE.findall(whole[0])]
    views = list(VIEW_LINE.finditer(split[0]))
    if len(pieces) < 2 or not views:
        return ["%s: the ground came in %d pieces (a camera mapping logged: %s)" % (label, len(pieces), bool(views))]
    x0, x1 = float(views[-1].group(2)), float(views[-1].group(4))
    width = read_png(split[1])[0]
    left, right = sorted((-x0 / (x1 - x0), (width - x0) / (x1 - x0)))
    shown = [p for p in pieces if p[0] < right and p[1] > left]
    if len(shown) < 2:
        return ["%s: the screenshot's view x %.1f to %.1f shows %d of the ground's pieces %s, not two" % (
            label, left, right, len(shown), pieces)]
    with open(split[1], "rb") as f, open(whole[1], "rb") as g:
        if f.read() != g.read():
            return ["%s: the ground in pieces shows otherwise than whole" % label]
    print("%s: the ground's %d pieces (%d in view) show the same pixels as the ground whole" % (
        label, len(pieces), len(shown)))
    return []


def check_ride(course, output):
    """The level builder built the course, the run started (at once on the
    tutorial, after the start sign's count elsewhere; the board standing at
    its ride height through the count), the rider rode over
    the finish line without dying, and the medal the game's rule gives the
    run's time is the one Python's rule gives its float32 bits."""
    mountain = course["mountain"]
    label = "race %d" % mountain
    failures = []
    if "LevelBuilder: building the course " + course["resource"] not in output:
        failures.append("%s: the level builder did not build %s" % (label, course["resource"]))
    events = [(m.group(1), int(m.group(2)), float(m.group(3))) for m in RUN_LINE.finditer(output)]
    kinds = [e[0] for e in events if e[0] != "at"]
    first = {e[0]: e[1] for e in reversed(events)}
    finished = [e for e in events if e[0] == "finished"]
    if "started" not in kinds or "built" not in kinds or not finished or \
            any(k.startswith("died") for k in kinds):
        return failures + ["%s: the run went %s" % (label, kinds)]
    counting = [e for e in events if e[0] == "counting"]
    if counting and mountain != TUTORIAL:
        # The rider stands on the flat lead-in through the count: the board at its ride height.
        height = float(re.search(r"ContentRun counting frame=\d+ x=\S+ y=(\S+)", output).group(1))
        if abs(height - RIDE_HEIGHT) > SUSPENSION_TRAVEL:
            failures.append("%s: the board stands %.2f over the start, not %.2f within %.2f" % (
                label, height, RIDE_HEIGHT, SUSPENSION_TRAVEL))
    finish = next(item for item in course["items"] if item["kind"] == "finish")
    if finished[0][2] < finish["x"] - 1.5:
        failures.append("%s: finished at x = %.2f, the finish line is at %.2f" % (label, finished[0][2], finish["x"]))
    if mountain != TUTORIAL and first["started"] - first["built"] < SIGN_SECONDS * ride_rate(mountain):
        failures.append("%s: the run started %d frames after the level was built, before the start sign "
                        "counted down" % (label, first["started"] - first["built"]))
    times = TIME_LINE.findall(output)
    if not times:
        return failures + ["%s: no run time was announced" % label]
    seconds = struct.unpack("<f", struct.pack("<i", int(times[0][0])))[0]
    medal = int(times[0][1])
    if mountain != TUTORIAL and medal != medal_for(mountain, seconds):
        failures.append("%s: the game gives %.4f s medal %d, the medal rule %d" % (
            label, seconds, medal, medal_for(mountain, seconds)))
    bands = "" if mountain == TUTORIAL else " (medal times %s)" % ", ".join("%g" % t for t in THRESHOLDS[mountain])
    print("%s: %d jumps, finished in %.3f s, medal %d%s" % (label, kinds.count("jumped"), seconds, medal, bands))
    return failures


HEARD = 13                          # the ride whose mix is written and listened to (the shortest)
REFRESH_SAMPLES = 735               # mix samples a frame (44,100 Hz at 60 frames a second)
ONSET_FRAMES = 15                   # an effect's onset lies this close to its event's frame
EVENT_MATCH = 0.4                   # the finish plays its clip and the celebration's together: each matches at a half


def check_mix(wav, clips_dir, output, listing, course):
    """The ride's mix (the player's float32 WAV, read by its RIFF header):
    the start sign's count (Effect03) begins when the sign shows, the
    finish's (Effect30) when the rider crosses the line (clip_finder's
    matched filter), and the music follows the course's music zones."""
    rate, mix = clip_finder.read_float_wav(wav)
    heard_mix = clip_finder.Mix(wav, clips_dir)
    if rate != REFRESH_SAMPLES * 60:
        return ["mix: %d Hz, not %d" % (rate, REFRESH_SAMPLES * 60)]
    clips = {c["name"]: c for c in listing["clips"]}
    events = {(m.group(1)): int(m.group(2)) for m in reversed(list(RUN_LINE.finditer(output)))}
    failures = []
    for clip, event in (("Effect03", "counting"), ("Effect30", "finished")):
        if event not in events:
            failures.append("mix: no %s logged" % event)
            continue
        heard = clip_finder.find_all(clip, heard_mix, (0, len(mix) / float(REFRESH_SAMPLES)), EVENT_MATCH)
        if not any(abs(h - events[event]) <= ONSET_FRAMES for h in heard):
            failures.append("mix: %s's clip does not start near frame %d (starts at frames %s)" % (
                clip, events[event], ["%.0f" % h for h in heard]))
    if "started" in events and "finished" in events:
        failures += check_zone_music(heard_mix, output, listing, course)
        failures += check_rider_loop(heard_mix, events, clips)
    return failures


LOOP_POINTS = 4                     # places in the run where the rider's loop is listened for
LOOP_GAIN = 0.25                    # its volume (clip_finder.loop_gain): 0.5 to 0.7 as it plays, near 0 else


def check_rider_loop(heard, events, clips):
    """The rider's loop A sounds from the run's start to its finish (the
    run's start starts it) and not during the count before: its volume,
    the mix projected onto the loop as written."""
    loop = next(c for c in clips.values() if c["kind"] == "rider" and c.get("field") == "loopA")
    started, finished = events["started"], events["finished"]
    length = loop["length"] * clip_finder.FRAME_RATE
    heard_at = []
    for k in range(LOOP_POINTS):
        frame = started + ONSET_FRAMES + int((finished - started - 2 * ONSET_FRAMES - 2 * length) * k //
                                             (LOOP_POINTS - 1))
        heard_at.append((frame, clip_finder.loop_gain(loop["name"], heard, frame)))
    before = clip_finder.loop_gain(loop["name"], heard, started - ONSET_FRAMES - 2 * length)
    failures = ["mix: the rider's loop %s plays at %.3f at frame %d of the run, under %.3f" % (
        loop["name"], got, frame, LOOP_GAIN) for frame, got in heard_at if got < LOOP_GAIN]
    if before >= LOOP_GAIN:
        failures.append("mix: the rider's loop %s already sounds (%.3f) before the run's start" % (loop["name"], before))
    if not failures:
        print("mix: the rider's loop sounds from the run's start (%s) to its finish, %.3f before" % (
            ", ".join("%.3f" % got for _, got in heard_at), before))
    return failures


# The music zones: the rider's frame at a zone's x is read off the run's
# logged places (its start, jumps and every second), linearly between them;
# the mix is listened to ZONE_SETTLE frames before and after each change.
ZONE_SETTLE = 30


def zone_frames(output, course):
    """(frame, music kind) of each change of the run's music, from the run's
    start (the ride piece) through each music zone the rider passed
    before the finish."""
    places = sorted((int(m.group(2)), float(m.group(3))) for m in RUN_LINE.finditer(output))
    events = {(m.group(1)): int(m.group(2)) for m in reversed(list(RUN_LINE.finditer(output)))}
    started, finished = events["started"], events["finished"]
    places = [p for p in places if started <= p[0] <= finished]
    changes = [(started, RIDE_KIND)]
    for zone in course["zones"]:
        after = next((i for i, (_, x) in enumerate(places) if x >= zone["x"]), None)
        if after is None or after == 0:
            continue
        (f0, x0), (f1, x1) = places[after - 1], places[after]
        changes.append((int(round(f0 + (f1 - f0) * (zone["x"] - x0) / max(x1 - x0, 1e-6))), zone["music"]))
    return changes


def music_heard(heard, frame):
    """The music clip playing at a frame of the mix (clip_finder's match
    against every piece; None when none sounds), with its match and gain."""
    name, match, gain = clip_finder.music_at(heard, frame)
    return (heard.listing[name] if name else None), match, gain


def world_piece(listing, world, kind):
    return next(c for c in listing["clips"] if c["kind"] == "music" and c["value"] == kind and
                c.get("world") is not None and c["name"].startswith(world))


def check_zone_music(heard, output, listing, course):
    """Each music zone the rider enters switches the mix to its world's
    piece of the zone's kind: before the change the previous piece sounds,
    after it the zone's (the ride piece from the start)."""
    failures = []
    changes = zone_frames(output, course)
    if len(changes) != len(course["zones"]) + 1:
        failures.append("mix: the rider passed %d of the %d music zones" % (len(changes) - 1, len(course["zones"])))
    before = None
    for frame, kind in changes:
        want = world_piece(listing, course["world"], kind)
        checks = [(frame + ZONE_SETTLE, want, "after")]
        if before is not None:
            checks.append((frame - ZONE_SETTLE, before, "before"))
        for at, piece, when in checks:
            clip, match, gain = music_heard(heard, at)
            if clip is None or clip["name"] != piece["name"]:
                failures.append("mix: %d frames %s the change to music kind %d at frame %d the music is %s "
                                "(match %.2f, gain %.2f), not %s" % (ZONE_SETTLE, when, kind, frame,
                                                                    clip["name"] if clip else "none", match, gain,
                                                                    piece["name"]))
        before = want
    if not failures:
        print("mix: the music changed to kinds %s at frames %s, as the zones lie" % (
            [k for _, k in changes], [f for f, _ in changes]))
    return failures


# The crash: CRASH_MOUNTAIN ridden untouched into its breakable obstacle
# (the mines stand where an untouched ride flies over them); a second ride
# alike taps the jump zone CRASH_TAP_AFTER refreshes after the first one's
# death: the tap clears the dummies and restarts the run 14 m behind the
# last checkpoint passed (the start counts as one 14 m on), where the
# board stands at its ride height on the ground.
CRASH_MOUNTAIN, CRASH_TAP_AFTER, CRASH_RUN_AFTER = 14, 30, 80
JUMP_ZONE_POINT = (400, 160)        # key-window points in the right half of the 480 x 320 screen
RESTART_LINE = re.compile(r"^VornController: restarted at x=(-?[\d.]+) y=(-?[\d.]+)", re.M)
DEATH_LINE = re.compile(r"^VornController: died (\w+) at x=(-?[\d.]+)", re.M)
MINE_REACH = 2.5                    # the board's half length and the mine's radius, and more
BLASTING = ("mine", "breakable")    # the pieces that kill a rider who meets them unboosted
DIED_LINE = re.compile(r"^ContentRun died-\w+ frame=(\d+)", re.M)


def crash_course(course_list):
    return next(c for c in course_list if c["mountain"] == CRASH_MOUNTAIN)


def crash_ride(args, data, work, course):
    """The crash rides: answers (the second ride's log, failures)."""
    model, screen = DEVICES[0]
    env = {"VELTO_DEVICE_MODEL": model, "VELTO_SCREEN": screen, "CONTENT_RUN_MOUNTAIN": str(course["mountain"]),
           "CONTENT_RUN_JUMPS": "", "LP_NUM_THREADS": "0", "CONTENT_RUN_CAPTURE": str(CAPTURE_RATE),
           "CONTENT_RUN_QUIT": str(CRASH_TAP_AFTER)}
    sandbox = os.path.join(work, "sandbox-crash")
    game_run.sandbox_documents(sandbox)
    seconds = RIDE_LEAD_SECONDS + RIDE_MARGIN * THRESHOLDS[course["mountain"]][0]
    code, output = game_run.run_player(args, data, sandbox, int(seconds * CAPTURE_RATE), options=("-seed", "1"),
                                       env=env)
    died = DIED_LINE.search(output)
    if code != 0 or died is None:
        return output, ["crash %d: the untouched ride %s" % (course["mountain"], "exited with %d" % code if code
                                                             else "died nowhere")]
    scenario = os.path.join(work, "crash.txt")
    tap = int(died.group(1)) + CRASH_TAP_AFTER
    with open(scenario, "w", encoding="utf-8") as f:
        f.write("0 activate\n%d tap 1 %d %d   # the jump zone: clear the dummies\n" % ((tap,) + JUMP_ZONE_POINT))
    env.pop("CONTENT_RUN_QUIT")
    shutil.rmtree(sandbox, ignore_errors=True)
    game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, tap + CRASH_RUN_AFTER, scenario=scenario,
                                       options=("-seed", "1"), env=env)
    failures = [] if code == 0 else ["crash: the game exited with %d:\n%s" % (code, output[-3000:])]
    return output, failures + ["crash: managed exception: %s" % line for line in game_run.managed_exceptions(output)]


def check_crash(course, output):
    """The first death is a blast's (kind Blown, where the board meets a
    mine or a breakable obstacle), the dummies are thrown and cleared by the tap, the restart
    stands 14 m behind the last checkpoint passed and the run resumes with
    the board at its ride height over the ground there."""
    label = "crash %d" % course["mountain"]
    deaths = DEATH_LINE.findall(output)
    if not deaths:
        return ["%s: the untouched rider died nowhere" % label]
    kind, x = deaths[0][0], float(deaths[0][1])
    hazards = [item["x"] for item in course["items"] if item["kind"] in BLASTING]
    mines = [at for at in hazards if abs(at - x) <= MINE_REACH]
    failures = []
    if kind != "Blown" or not mines:
        failures.append("%s: the first death is %s at x = %.2f, at no mine or breakable of %s" % (
            label, kind, x, hazards))
    mine = {"x": mines[0] if mines else float("nan")}
    after = output[output.index("VornController: died"):]
    thrown, cleared = "CrashSpawner: threw the dummies", "CrashSpawner: cleared the dummies"
    if thrown not in after or cleared not in after.split(thrown, 1)[-1]:
        failures.append("%s: the dummies were not thrown and then cleared by the tap" % label)
    restart = RESTART_LINE.search(after)
    passed = [item["x"] for item in course["items"] if item["kind"] == "checkpoint" and item["x"] < x]
    want = (max(passed) if passed else 14.0) - 14.0
    if restart is None or abs(float(restart.group(1)) - want) > 0.01:
        return failures + ["%s: the restart stands at %s, not at x = %.2f" % (
            label, restart.group(0) if restart else "nothing", want)]
    resumed = [m for m in RUN_LINE.finditer(after) if m.group(1) == "resumed"]
    if not resumed:
        return failures + ["%s: the run did not resume after the restart" % label]
    at_x, at_y = float(resumed[0].group(3)), float(resumed[0].group(4))
    height = at_y - surface_at(course["path"], at_x)
    if abs(at_x - want) > 0.5 or abs(height - RIDE_HEIGHT) > SUSPENSION_TRAVEL:
        failures.append("%s: the run resumed with the board at x = %.2f, %.2f over the ground, not at %.2f, %.2f "
                        "within %.2f" % (label, at_x, height, want, RIDE_HEIGHT, SUSPENSION_TRAVEL))
    if not failures:
        print("%s: died %s at x = %.2f (the piece at %.2f), restarted at x = %.2f, resumed %.2f over the ground" % (
            label, kind, x, mine["x"], want, height))
    return failures


def steady_lines(output):
    """The log without its clocked lines and without the camera mapping's
    lines (two rides' cameras wander apart over their first seconds, though
    the rides and their last frames are alike)."""
    return [line for line in output.splitlines() if not CLOCKED.search(line) and not VIEW_LINE.match(line)]


def check_rides(args, work):
    """Every mountain and the tutorial ridden by the bot, two at a time;
    the countdowns and the tutorial's ground checked on the way, and a
    second tutorial ride logs and shows the same; all the rides' processor
    time printed and held under BOT_CPU_LIMIT."""
    data = race_variant(args, work)
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        course_list = sorted(json.load(f)["courses"], key=lambda c: c["mountain"])
    with open(os.path.join(ROOT, "game", "content", "worlds.json"), encoding="utf-8") as f:
        worlds = {w["name"]: w for w in json.load(f)["worlds"]}
    before = os.times()
    tutorial = next(c for c in course_list if c["mountain"] == TUTORIAL)
    # The input course's own ride takes the good plan; its untouched and bad
    # plans are two rides more.
    answering = next(c for c in course_list if c["mountain"] == input_plans.MOUNTAIN)
    plans = input_plans.plans(jump_plan(answering))
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        rides = list(pool.map(lambda c: ride(args, data, work, c, c["mountain"] == TUTORIAL, plan=(
            "good", plans["good"]) if c is answering else None), course_list))
        others = {name: pool.submit(ride, args, data, work, answering, False, plan=(name, plans[name]))
                  for name in ("untouched", "bad")}
        crash = pool.submit(crash_ride, args, data, work, crash_course(course_list))
        repeat = pool.submit(ride, args, data, work, tutorial, True, True)
        whole = pool.submit(ride, args, data, work, tutorial, True, True, True).result()
        repeat = repeat.result()
    after = os.times()
    seconds = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    failures = []
    with open(os.path.join(args.source, "level1.json"), encoding="utf-8") as f:
        race_level = json.load(f)
    kept = {}
    for course, (output, shot, run_failures) in zip(course_list, rides):
        failures += run_failures + check_ride(course, output) + check_countdowns(output)
        rows, kept[course["mountain"]] = race_scenery_check.row_failures(race_level, output, course["mountain"])
        failures += rows
        if course["mountain"] == SKY_MOUNTAIN:
            sky, high = race_scenery_check.sky_failures(work, output, SKY_MOUNTAIN)
            failures += sky
            print("race %d: the world's own sky in %d shots of high flights, no other world's in any" % (
                SKY_MOUNTAIN, high))
        if course["mountain"] == TUTORIAL:
            failures += rider_content.check_ride_log(output)
        if shot is not None:
            failures += check_race_view(shot, output, course, worlds[course["world"]])
        if course["mountain"] == HEARD:
            with open(os.path.join(args.source, "lists", "sounds.json"), encoding="utf-8") as f:
                failures += check_mix(os.path.join(work, "race-%d.wav" % HEARD), os.path.join(args.source, "Audio"),
                                      output, json.load(f), course)
    first = next(r for c, r in zip(course_list, rides) if c is tutorial)
    failures += repeat[2]
    with open(first[1], "rb") as f, open(repeat[1], "rb") as g:
        same_pixels = f.read() == g.read()
    if not same_pixels or steady_lines(first[0]) != steady_lines(repeat[0]):
        failures.append("race %d: a second ride logged or showed otherwise" % TUTORIAL)
    failures += whole[2] + check_ground_pieces(first, whole)
    crash = crash.result()
    failures += crash[1] + check_crash(crash_course(course_list), crash[0])
    outputs = {name: future.result() for name, future in others.items()}
    failures += [f for _, (_, _, ride_failures) in sorted(outputs.items()) for f in ride_failures]
    outputs["good"] = next(r for c, r in zip(course_list, rides) if c is answering)
    failures += input_plans.check(answering, {name: r[0] for name, r in outputs.items()}, jump_plan(answering))
    print("race: the hills' rows in view in every logged frame on the course's line: %s" % ", ".join(
        "%d: %d" % item for item in sorted(kept.items())))
    failures += ["race %d: no frame the scroller logged kept to the course's line" % mountain
                 for mountain, count in sorted(kept.items()) if not count]
    print("race: the %d rides and the tutorial's second took %.1f s of processor time" % (len(course_list), seconds))
    if seconds > BOT_CPU_LIMIT:
        failures.append("race: the rides took %.1f s of processor time, over %.0f" % (seconds, BOT_CPU_LIMIT))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--data", required=True, help="the game's Data folder")
    parser.add_argument("--source", required=True, help="the game's builder source folder")
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--probes", required=True, help="the folder of GameProbes.dll")
    parser.add_argument("--glyphs", required=True, help="the FreeType reference program the fonts are drawn by")
    parser.add_argument("--etc-encode", required=True, help="the program the generators measure ETC's error with")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "content")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(args.source, "lists", "markers.json"), encoding="utf-8") as f:
        listing = json.load(f)
    layouts = screen_layouts()
    failures = check_determinism(args, work)
    failures += check_sounds(args.source)
    failures += font_glyphs.check(args.source, args.glyphs)
    failures += shown_names.layout_labels_fit(args.source, layouts)
    failures += check_markers(listing, layouts)
    with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as f:
        failures += check_names(dump(args.data), json.load(f), args.source)
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        failures += check_ghosts(args.source, json.load(f))
    failures += check_budget(args.data)
    failures += check_launch(args, work, layouts, listing["design"])
    failures += check_rides(args, work)
    for failure in failures:
        print(failure)
    print("content: %s" % ("%d failures" % len(failures) if failures else
                           "generated twice alike, the names audited; the game launches into its first screen "
                           "and the bot rides every mountain to its finish"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
