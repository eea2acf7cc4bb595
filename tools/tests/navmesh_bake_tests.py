#!/usr/bin/env python3
"""tools/navmesh-bake over descriptions it must refuse and over links that
share their ends, in both its modes (the geometry bake and --grid).

Every refused description (a table: what is changed in a small valid one)
ends within 10 s and 1 GB with exit status 1 and a message naming the file
and the field, never a traceback. A tile's links, however many share a
place, have their ends as the tile's last vertices, two a link in link
order, and no ground polygon uses them: the tile set is read back here
from its bytes, not from the bake's own listing. The geometry bake of the
room scene gives the same bytes twice."""

import copy
import json
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BAKER = os.path.join(HERE, "..", "navmesh-bake")
SECONDS, MEMORY = 10.0, 1 << 30

BASE = {"origin": [0.0, 0.0, 0.0], "tile_size": 8.0, "tiles": [2, 1], "cell": 2.0,
        "agent": {"radius": 0.4, "height": 2.0, "climb": 0.4},
        "boxes": [{"min": [0, 0], "max": [16, 8], "y": 0.0}]}
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def changed(**fields):
    def change(description):
        for path, value in fields.items():
            target = description
            keys = path.split("__")
            for key in keys[:-1]:
                target = target[int(key) if isinstance(target, list) else key]
            target[int(keys[-1]) if isinstance(target, list) else keys[-1]] = value
        return json.dumps(description)
    return change


def text(raw):
    return lambda description: raw


# (what, the description's text from the base, the field the message names)
CASES = [
    ("a negative cell", changed(cell=-1), "cell: -1"),
    ("a zero cell", changed(cell=0), "cell: 0"),
    ("a shift of a billion", changed(cell_shifts={"0,0": [1e9, -1e9]}), "cell_shifts.0,0[0]"),
    ("a shift naming no tile", changed(cell_shifts={"5,0": [0.5, 0.5]}), "cell_shifts"),
    ("cells past a tile's polygon count", changed(cell=0.04), "cell: 0.04"),
    ("a cell size of a tile too small", changed(cell_sizes={"1,0": 1e-4}), "cell_sizes.1,0"),
    ("boxes not a list", changed(boxes=5), "boxes: 5"),
    ("a box without min", changed(boxes=[{"max": [1, 1], "y": 0}]), "boxes[0]"),
    ("a box of a word's height", changed(boxes__0__y="high"), "boxes[0].y"),
    ("a box turned inside out", changed(boxes__0__min=[16, 0]), "boxes[0]"),
    ("a layer past the area bits", changed(boxes__0__layer=64), "boxes[0].layer"),
    ("holes a JSON object", changed(holes={"min": [0, 0]}), "holes"),
    ("agent radius NaN", changed(agent__radius=float("nan")), "agent.radius"),
    ("agent height -2", changed(agent__height=-2), "agent.height"),
    ("agent climb infinite", changed(agent__climb=float("inf")), "agent.climb"),
    ("no agent", lambda d: json.dumps({k: v for k, v in d.items() if k != "agent"}), "agent"),
    ("tiles of a billion columns", changed(tiles=[1000000000, 1]), "tiles[0]"),
    ("a tile size past a float", changed(tile_size=1e39), "tile_size"),
    ("an origin of two numbers", changed(origin=[0, 0]), "origin"),
    ("a link outside the tiles", changed(links=[{"start": [40, 0, 1], "end": [1, 0, 1]}]), "links[0].start"),
    ("a link of NaN radius", changed(links=[{"start": [1, 0, 1], "end": [3, 0, 1], "radius": float("nan")}]),
     "links[0].radius"),
    ("a link kind past 16 bits", changed(links=[{"start": [1, 0, 1], "end": [3, 0, 1], "kind": 70000}]),
     "links[0].kind"),
    ("jitter past half a cell", changed(jitter=3), "jitter"),
    ("not JSON", text("{\"cell\": 2,\n oops}"), "line 2: not JSON"),
    ("not UTF-8", text("\xff\xfe{}"), "not UTF-8"),
    ("a list, not an object", text("[1, 2]"), "description"),
]


# Refused by the geometry bake only (its own settings, a grid-only field).
GEOMETRY_CASES = [
    ("agent slope NaN", changed(agent__slope=float("nan")), "agent.slope"),
    ("agent slope past upright", changed(agent__slope=120), "agent.slope"),
    ("a cell height of 0", changed(cell_height=0), "cell_height"),
    ("an edge error of a word", changed(edge_error="far"), "edge_error"),
    ("a cell that does not divide the tile", changed(cell=3), "cell: 3"),
    ("a grid-only field", changed(jitter=0.1), "jitter: only the grid bake"),
    ("no walkable ground", changed(boxes=[]), "no walkable ground"),
]

HERE_SCENES = os.path.join(HERE, "..", "..", "Runtime", "navigation", "tests", "scenes")
sys.path.insert(0, os.path.join(HERE_SCENES, "..", "oracle"))
from tile_bytes import read_tiles  # noqa: E402  (the tests' own reader of the format)


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))


def run_bake(path, folder, mode=(), out="out.navtiles"):
    """The bake's result and seconds; a bake past the time limit is stopped
    and answers status -1."""
    started = time.monotonic()
    try:
        result = subprocess.run([sys.executable, BAKER, path, "--tiles", os.path.join(folder, out)] + list(mode),
                                capture_output=True, text=True, errors="replace", timeout=SECONDS,
                                preexec_fn=limit_memory)
    except subprocess.TimeoutExpired:
        result = subprocess.CompletedProcess([], -1, "", "(stopped after %g s)" % SECONDS)
    return result, time.monotonic() - started


def refused_cases(folder, mode, cases):
    for what, make, field in cases:
        what = "%s (%s)" % (what, " ".join(mode) or "geometry")
        path = os.path.join(folder, "case.json")
        content = make(copy.deepcopy(BASE))
        with open(path, "wb") as out:
            out.write(content.encode("latin-1") if "\xff" in content else content.encode())
        result, seconds = run_bake(path, folder, mode)
        message = result.stderr.strip()
        check(result.returncode == 1, "%s: exit status %d, not 1 (%s)" % (what, result.returncode, message[-300:]))
        check("Traceback" not in message, "%s: a traceback: %s" % (what, message[-300:]))
        check(message.startswith("navmesh-bake: %s: " % path) and field in message,
              "%s: the message does not name the file and %r: %s" % (what, field, message[-300:]))
        check(seconds < SECONDS, "%s: %.1f s" % (what, seconds))
    result, _ = run_bake(folder, folder, mode)
    check(result.returncode == 1 and "Traceback" not in result.stderr and "cannot be read" in result.stderr,
          "a folder as the description: %s" % result.stderr.strip()[-300:])


def same_bytes_twice(folder):
    sys.path.insert(0, HERE_SCENES)
    import geometry_scenes
    geometry_scenes.write(folder)
    blobs = []
    for out in ("first.navtiles", "second.navtiles"):
        result, _ = run_bake(os.path.join(folder, "room.bake.json"), folder,
                             ["--scene", os.path.join(folder, "room.scene.json")], out)
        check(result.returncode == 0, "the room: %s" % result.stderr.strip()[-300:])
        with open(os.path.join(folder, out), "rb") as blob:
            blobs.append(blob.read())
    check(blobs[0] == blobs[1] and len(blobs[0]) > 1000, "the room baked twice differs")


def shared_link_ends(folder, mode):
    description = copy.deepcopy(BASE)
    # Ends on ground corners, ends shared by many links, a two-way pair.
    description["links"] = ([{"start": [2.0, 0.0, 2.0], "end": [6.0, 0.0, 4.0]}] * 12 +
                            [{"start": [3.5, 0.0, 4.5], "end": [12.5, 0.0, 4.5], "bidirectional": True}] * 5 +
                            [{"start": [12.5, 0.0, 4.5], "end": [3.5, 0.0, 4.5]}])
    path = os.path.join(folder, "links.json")
    with open(path, "w") as out:
        json.dump(description, out)
    result, _ = run_bake(path, folder, mode)
    check(result.returncode == 0, "links sharing ends: %s" % result.stderr.strip()[-300:])
    if result.returncode != 0:
        return
    with open(os.path.join(folder, "out.navtiles"), "rb") as blob:
        tiles = read_tiles(blob.read())
    placed = 0
    for t, tile in enumerate(tiles):
        links = len(tile["links"])
        first = len(tile["vertices"]) - 2 * links
        for p, polygon in enumerate(tile["polygons"]):
            if polygon["type"] == 0:
                check(all(v < first for v in polygon["vertices"]), "tile %d: ground polygon %d on a link end" % (t, p))
        for k, link in enumerate(tile["links"]):
            placed += 1
            check(link[8] == tile["base"] + k, "tile %d: link %d owns polygon %d" % (t, k, link[8]))
            polygon = tile["polygons"][tile["base"] + k]
            check(polygon["vertices"] == [first + 2 * k, first + 2 * k + 1],
                  "tile %d: link %d's ends are vertices %s" % (t, k, polygon["vertices"]))
            ends = [tile["vertices"][first + 2 * k], tile["vertices"][first + 2 * k + 1]]
            check(ends == [tuple(link[0:3]), tuple(link[3:6])], "tile %d: link %d's ends %s" % (t, k, ends))
    check(placed == 18, "%d links in the tiles, not 18" % placed)


def main():
    with tempfile.TemporaryDirectory() as folder:
        for mode in ((), ("--grid",)):
            refused_cases(folder, mode, CASES + (GEOMETRY_CASES if not mode else []))
            shared_link_ends(folder, mode)
        same_bytes_twice(folder)
    for failure in failures:
        print("FAIL:", failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
