#!/usr/bin/env python3
"""The art pipeline is what ships:

- Drawn as shipped: SAMPLED sprites of the manifest (game/art/manifest.json)
  that a shipped collection packs, drawn here by rsvg-convert itself at the
  high-resolution size their atlas gives them, equal the texels of that
  atlas as the Data folder holds it, read by tools/read-serialized-files
  (not the engine), within the rounding of the texture's format; the
  sample takes an atlas of each format first, so every format that ships
  (ETC's blocks among them) is compared. While the manifest holds fewer
  such sprites the comparison is skipped, saying so.
- Deterministic: every manifest sprite, and the fixture art of
  fixtures/art (gradients, a blur filter, a clip), drawn twice by art.py
  into two empty caches gives the same bytes.
- Listed: every sprite of every shipped sprite collection is in the
  manifest, drawn or painted, or is made from manifest entries only (a
  screen's panel from the widget kit's sprite and its icon), as the
  content generator's lists/art-sources.json gives; the ones that are not
  are counted (the check holds once EVERY_SPRITE_LISTED is set).
- Anti-aliased: every shipped sprite that has transparent texels shows
  partial alpha along its outline in its shipped atlases.
- Buttons: every button of the screens' layouts has a pressed look
  NAME-pressed beside it in each collection that packs it, of other
  texels than its normal look (the buttons without one are named: the
  check holds while EVERY_BUTTON_PRESSED is set).

    art_pipeline_check.py --data DATA --source SOURCE --work WORK

Exits 77 (skipped) when only the comparison with the atlas could not run
and all else held."""

import argparse
import json
import os
import shutil
import subprocess
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "game", "generators"))
import art  # noqa: E402
import png  # noqa: E402

READER = os.path.join(ROOT, "tools", "read-serialized-files")
FIXTURE_ART = os.path.join(HERE, "fixtures", "art")
SCREENS = os.path.join(ROOT, "game", "content", "screens")
HIGH_RESOLUTION = "2x"
SAMPLED = 5
SKIPPED = 77
EVERY_SPRITE_LISTED = True
EVERY_BUTTON_PRESSED = True
PRESSED = "-pressed"
# The largest difference of a premultiplied channel a format's storage makes:
# half a level of each stored channel (a 4-bit colour and a 4-bit alpha
# both rounded: a level of 17 in all); ETC's blocks are judged on the mean
# and on nearly all of a sprite's texels (ETC_MEAN, ETC_MOST). A format
# without alpha holds the opaque texels' colours only.
ROUNDING = {"RGBA32": 1, "ARGB32": 1, "BGRA32": 1, "RGB24": 1, "Alpha8": 1, "RGBA4444": 17, "ARGB4444": 17,
            "RGB565": 5}
ETC_MEAN, ETC_MOST, ETC_QUANTILE = 6.0, 40, 0.99
NO_ALPHA = {"RGB24", "RGB565", "ETC_RGB4", "ETC2_RGB"}


def collections(source):
    """{atlas name (COLLECTION-PLATFORM): {sprite: [x, y, w, h] in the atlas, rows from the top}}."""
    with open(os.path.join(source, "resources.json"), encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    return {o["fields"]["displayName"]: {s["name"]: s["rect"] for s in o["spriteAtlas"]["sprites"]}
            for o in objects if o.get("spriteAtlas")}


def atlas_formats(source):
    """{texture name: the format its source asks for}."""
    with open(os.path.join(source, "resources.json"), encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    return {o["fields"]["m_Name"]: o["image"].get("format", "RGBA32") for o in objects
            if o.get("class") == "Texture2D" and "png" in o.get("image", {})}


def shipped_texels(data, atlas, work):
    """An atlas's texels as the Data folder holds them, rows from the top, and its format's name."""
    folder = os.path.join(work, "texels")
    os.makedirs(folder, exist_ok=True)
    read = subprocess.run([sys.executable, READER, "--json", "--texels", atlas, folder, data],
                          capture_output=True, text=True)
    if read.returncode != 0:
        raise RuntimeError("read-serialized-files refused the Data folder: %s" % (read.stdout[-2000:] +
                                                                                 read.stderr[-2000:]))
    found = [o["texture"] for f in json.loads(read.stdout) for o in f.get("objects", []) if "texture" in o]
    if len(found) != 1:
        raise RuntimeError("the Data folder holds %d textures named %s" % (len(found), atlas))
    texture = found[0]
    with open(texture["texels"], "rb") as f:
        texels = numpy.frombuffer(f.read(), dtype=numpy.uint8).reshape(texture["height"], texture["width"], 4)
    return texels[::-1], texture["formatName"]


def premultiplied(texels):
    t = texels.astype(numpy.int32)
    return numpy.concatenate([(t[..., :3] * t[..., 3:] + 127) // 255, t[..., 3:]], axis=-1)


def rasterized(drawing, name, width, height, work):
    """Sprite `name` drawn by rsvg-convert here, from the document art.py composes."""
    svg = os.path.join(work, name + ".svg")
    with open(svg, "w", encoding="utf-8") as f:
        f.write(drawing.document(name, width, height))
    out = os.path.join(work, name + ".png")
    subprocess.run([art.RASTERIZER, "--format", "png", "-o", out, svg], check=True, capture_output=True)
    return png.read(out)


def differences(drawn, shipped, fmt):
    """What keeps two sprites' texels apart beyond the format's rounding; None if nothing."""
    if fmt in NO_ALPHA:
        opaque = drawn[..., 3] == 255
        gap = numpy.abs(drawn[opaque][:, :3].astype(numpy.int32) - shipped[opaque][:, :3])
        if gap.size == 0:
            return None
    else:
        gap = numpy.abs(premultiplied(drawn) - premultiplied(shipped))
    if fmt in ROUNDING:
        worst = int(gap.max())
        return None if worst <= ROUNDING[fmt] else "a channel differs by %d (the %s rounding is %d)" % (
            worst, fmt, ROUNDING[fmt])
    mean, most = float(gap.mean()), float(numpy.quantile(gap, ETC_QUANTILE))
    if mean <= ETC_MEAN and most <= ETC_MOST:
        return None
    return "the channels differ by %.1f on average and %.0f at the %d th percentile (%s: at most %.0f and %d)" % (
        mean, most, ETC_QUANTILE * 100, fmt, ETC_MEAN, ETC_MOST)


def check_shipped(args, drawing, atlases):
    """(failures, the note when skipped)."""
    # The drawn sprites in their collection's high-resolution atlas, one
    # atlas after another, so the sample spans as many atlases as it can.
    by_atlas = {}
    for name in sorted(drawing.sprites):
        atlas = "%s-%s" % (drawing.entry(name).get("atlas"), HIGH_RESOLUTION)
        if name in atlases.get(atlas, {}):
            by_atlas.setdefault(atlas, []).append(name)
    # Each format's atlases in turn: the first of every format leads.
    formats, rank = atlas_formats(args.source), {}
    for atlas in sorted(by_atlas):
        rank[atlas] = sum(1 for other in rank if formats.get(other) == formats.get(atlas))
    queues = [[(name, atlas) for name in by_atlas[atlas]] for atlas in sorted(by_atlas, key=lambda a: (rank[a], a))]
    picked = [pair for turn in range(max(map(len, queues), default=0)) for queue in queues
              if turn < len(queue) for pair in [queue[turn]]][:SAMPLED]
    if len(picked) < SAMPLED:
        return [], ("the atlas comparison is skipped: the manifest draws %d sprites of the shipped collections, "
                    "%d are wanted" % (len(picked), SAMPLED))
    failures = []
    work = os.path.join(args.work, "drawn")
    os.makedirs(work, exist_ok=True)
    read = {}
    for name, atlas in picked:
        if atlas not in read:
            read[atlas] = shipped_texels(args.data, atlas, args.work)
        texels, fmt = read[atlas]
        x, y, w, h = atlases[atlas][name]
        drawn = rasterized(drawing, name, w, h, work)
        found = differences(drawn, texels[y:y + h, x:x + w], fmt)
        print("%s (%s, %d x %d, %s): %s" % (name, atlas, w, h, fmt, found or "equal within the format's rounding"))
        if found:
            failures.append("%s in %s: %s" % (name, atlas, found))
    return failures, None


def draws(drawing):
    """Every manifest sprite at its design size and twice that, as PNG bytes."""
    found = {}
    for name in sorted(drawing.sprites):
        w, h = drawing.size(name)
        for scale in (1, 2):
            drawing.draw(name, art.texel_size(w * scale), art.texel_size(h * scale))
    for entry in sorted(os.listdir(drawing.cache_dir)):
        with open(os.path.join(drawing.cache_dir, entry), "rb") as f:
            found[entry] = f.read()
    return found


def check_deterministic(args):
    failures = []
    for what, art_dir in (("the game's art", art.ART_DIR), ("the fixture art", FIXTURE_ART)):
        runs = []
        for copy in range(2):
            cache = os.path.join(args.work, "cache-%d" % copy)
            shutil.rmtree(cache, ignore_errors=True)
            drawing = art.Art(cache, art_dir)
            os.makedirs(cache)
            runs.append(draws(drawing))
            if drawing.drawn != len(runs[-1]):
                failures.append("%s: %d renders drawn into an empty cache, %d kept" % (what, drawing.drawn,
                                                                                        len(runs[-1])))
        print("%s: %d sprites, %d renders, drawn twice" % (what, len(drawing.sprites), len(runs[0])))
        if runs[0] != runs[1]:
            apart = sorted(set(runs[0]) ^ set(runs[1])) or [k for k in runs[0] if runs[0][k] != runs[1][k]]
            failures.append("%s: two draws into empty caches differ (%s)" % (what, ", ".join(apart[:5])))
    return failures


def made_sources(source):
    """{collection: {sprite: [the manifest entries the content generator made it from]}}."""
    with open(os.path.join(source, "lists", "art-sources.json"), encoding="utf-8") as f:
        return json.load(f)["collections"]


def unlisted(name, collection, entries, made):
    """Why a shipped sprite is not in the manifest, or None: it is a
    manifest entry itself, or every entry it was made from is one."""
    if name in entries:
        return None
    making = made.get(collection, {}).get(name)
    if not making:
        return "made from nothing the manifest names"
    strangers = [entry for entry in making if entry not in entries]
    return "made from %s, not in the manifest" % ", ".join(strangers) if strangers else None


def check_listed(drawing, atlases, made):
    entries = set(drawing.sprites) | set(drawing.procedural)
    missing = sorted({(name, atlas.rsplit("-", 1)[0]) for atlas, sprites in atlases.items() for name in sprites
                      if unlisted(name, atlas.rsplit("-", 1)[0], entries, made)})
    by_collection = {}
    for name, collection in missing:
        by_collection.setdefault(collection, []).append(name)
    print("sprites of the shipped collections not in the manifest: %d%s" % (len(missing), "".join(
        "\n  %s (%d): %s" % (c, len(names), ", ".join(names[:8]) + (" ..." if len(names) > 8 else ""))
        for c, names in sorted(by_collection.items()))))
    if EVERY_SPRITE_LISTED and missing:
        return ["%d sprites of the shipped collections are not in the manifest" % len(missing)]
    return []


def outline_figures(alpha):
    """(texels next to a transparent one that are opaque, those that are partly transparent)."""
    clear = alpha == 0
    beside = numpy.zeros_like(clear)
    beside[1:, :] |= clear[:-1, :]
    beside[:-1, :] |= clear[1:, :]
    beside[:, 1:] |= clear[:, :-1]
    beside[:, :-1] |= clear[:, 1:]
    edge = beside & ~clear
    return int((edge & (alpha == 255)).sum()), int((edge & (alpha < 255)).sum())


def check_outlines(args, atlases):
    failures, outlined = [], 0
    for atlas, sprites in sorted(atlases.items()):
        texels = png.read(os.path.join(args.source, "Art", atlas + ".png"))
        for name, (x, y, w, h) in sorted(sprites.items()):
            opaque, partial = outline_figures(texels[y:y + h, x:x + w, 3])
            if opaque + partial == 0:
                continue            # no transparent texel: no outline against the ground
            outlined += 1
            if partial == 0:
                failures.append("%s in %s: its outline's %d texels are all opaque" % (name, atlas, opaque))
    print("sprites with an outline against the ground: %d, %d of them hard (no partial alpha)" % (
        outlined, len(failures)))
    return failures


def buttons():
    """The button widgets of the screens' layouts."""
    found = set()
    for entry in sorted(os.listdir(SCREENS)):
        with open(os.path.join(SCREENS, entry), encoding="utf-8") as f:
            found |= {w["name"] for w in json.load(f)["widgets"] if w.get("button")}
    return found


def check_buttons(args, atlases):
    """Every layout button's collection packs its pressed look NAME-pressed
    beside it (drawn from the manifest's sprites), of other texels."""
    failures, waiting = [], []
    for button in sorted(buttons()):
        pressed = button + PRESSED
        shipped = [(atlas, sprites) for atlas, sprites in sorted(atlases.items()) if button in sprites]
        if not shipped or any(pressed not in sprites for _, sprites in shipped):
            waiting.append(button)
            continue
        for atlas, sprites in shipped:
            texels = png.read(os.path.join(args.source, "Art", atlas + ".png"))
            (x, y, w, h), (px, py, pw, ph) = sprites[button], sprites[pressed]
            if (w, h) == (pw, ph) and numpy.array_equal(texels[y:y + h, x:x + w], texels[py:py + ph, px:px + pw]):
                failures.append("%s in %s: the pressed look has the normal look's texels" % (button, atlas))
    print("buttons without a pressed look (%s) beside them: %d of %d" % (PRESSED, len(waiting), len(buttons())))
    if EVERY_BUTTON_PRESSED and waiting:
        failures.append("%d buttons have no pressed look: %s" % (len(waiting), ", ".join(waiting)))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--source", required=True, help="the generators' output")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    drawing = art.Art(os.path.join(args.work, "renders"))
    atlases = collections(args.source)
    failures, skipped = check_shipped(args, drawing, atlases)
    failures += check_deterministic(args)
    failures += check_listed(drawing, atlases, made_sources(args.source))
    failures += check_outlines(args, atlases)
    failures += check_buttons(args, atlases)
    for failure in failures:
        print(failure)
    if failures:
        return 1
    if skipped:
        print(skipped)
        return SKIPPED
    print("art: the sampled sprites ship as drawn, the art draws alike twice")
    return 0


if __name__ == "__main__":
    sys.exit(main())
