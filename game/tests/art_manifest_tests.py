#!/usr/bin/env python3
"""The art generator's manifest and sources on a made-up art folder:
- a manifest's source outside the art folder (a "..", an absolute path, a
  link out of it) is refused before it is read, as the data builder
  refuses such paths; a source that is not UTF-8 text (Latin-1, binary) or
  is a folder, and a manifest that is not JSON or not shaped as one, are
  refused naming the file (and the line);
- a sprite larger than an atlas holds is refused before the rasterizer
  runs (here a missing one: reaching it would fail otherwise);
- what the sources' SVG references outside their folder (an image by a
  relative or an absolute path or URL, another document's element) stays
  refused by librsvg: the sprite is drawn without it, transparent, while
  the same beside the composed document is drawn."""

import json
import os
import shutil
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import art  # noqa: E402
import png  # noqa: E402

SVG = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">%s</svg>\n'
DOT = '<symbol id="dot" viewBox="0 0 16 16"><rect width="16" height="16" fill="#ff0000"/></symbol>'
PEEK = '<symbol id="peek-%s" viewBox="0 0 16 16"><%s xlink:href="%s" width="16" height="16"/></symbol>'
RED = (255, 0, 0, 255)
BESIDE = ["beside-image", "beside-document"]


def fixture(work):
    """work/art (defs, shapes.svg, odd sources), work/outside (a secret SVG
    and an opaque PNG), work/renders for the cache: the composed document
    is drawn from there, so "../outside" is a real path from it. Answers
    the art folder and the names of the sprites that peek outside."""
    folder, outside = os.path.join(work, "art"), os.path.join(work, "outside")
    os.makedirs(os.path.join(folder, "folder.svg"))
    os.makedirs(outside)
    os.makedirs(os.path.join(work, "renders"))
    secret_png = os.path.join(outside, "secret.png")
    png.write(secret_png, np.full((16, 16, 4), 255, np.uint8))
    with open(secret_png, "rb") as f:
        binary = f.read()
    secret = SVG % DOT.replace('"dot"', '"secret"')
    # The same beside the composed document, where librsvg does load them: the check sees them drawn.
    shutil.copy(secret_png, os.path.join(work, "renders", "beside.png"))
    with open(os.path.join(work, "renders", "beside.svg"), "w", encoding="utf-8") as f:
        f.write(secret)
    peeks = {"relative": ("image", "../outside/secret.png"), "absolute": ("image", secret_png),
             "url": ("image", "file://" + secret_png), "document": ("use", "../outside/secret.svg#secret"),
             "beside-image": ("image", "beside.png"), "beside-document": ("use", "beside.svg#secret")}
    files = {
        "defs.svg": SVG % "<defs/>",
        "shapes.svg": SVG % (DOT + "".join(PEEK % (name, element, href) for name, (element, href) in peeks.items())),
        "latin1.svg": (SVG % ('\n<!-- caf\u00e9 -->\n' + DOT)).encode("latin-1"),
        "binary.svg": binary,
        "../outside/secret.svg": secret,
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode("utf-8"))
    os.symlink(os.path.join(outside, "secret.svg"), os.path.join(folder, "link.svg"))
    return folder, sorted(name for name in peeks if not name.startswith("beside"))


def sprite(**fields):
    return dict({"source": "shapes.svg", "symbol": "dot", "size": [16, 16], "atlas": "check"}, **fields)


def cases(work):
    """(what, the manifest (an object or its bytes), the sprite drawn (None: the manifest loaded; a pair:
    the panel and the size it is stretched to), words the error holds)."""
    secret = os.path.join(work, "outside", "secret.svg")
    outside = 'relative path without ".."'
    return [
        ("a source up and out", {"sprites": {"s": sprite(source="../outside/secret.svg")}}, None, outside),
        ("a source up and out midway", {"sprites": {"s": sprite(source="x/../../outside/secret.svg")}}, None,
         outside),
        ("an absolute source", {"sprites": {"s": sprite(source=secret)}}, None, outside),
        ("a source linked out", {"sprites": {"s": sprite(source="link.svg", symbol="secret")}}, None, outside),
        ("a source not a string", {"sprites": {"s": sprite(source=7)}}, None, outside),
        ("a Latin-1 source", {"sprites": {"s": sprite(source="latin1.svg")}}, "s", "latin1.svg:2: not UTF-8"),
        ("a binary source", {"sprites": {"s": sprite(source="binary.svg")}}, "s", "binary.svg:1: not UTF-8"),
        ("a folder as a source", {"sprites": {"s": sprite(source="folder.svg")}}, "s", "folder.svg: cannot be read"),
        ("a sprite of 20,000 x 20,000", {"sprites": {"s": sprite(size=[20000, 20000])}}, "s", "2048"),
        ("a panel stretched to 20,000", {"sprites": {"s": sprite(size=[16, 16], slice=[4, 4, 4, 4])}},
         ("s", (20000, 16)), "2048"),
        ("a size of NaN", {"sprites": {"s": sprite(size=[float("nan"), 16])}}, None, '"size"'),
        ("a size of a word", {"sprites": {"s": sprite(size="big")}}, None, '"size"'),
        ("a size of one number", {"sprites": {"s": sprite(size=[16])}}, None, '"size"'),
        ("a size of 0", {"sprites": {"s": sprite(size=[0, 16])}}, None, '"size"'),
        ("borders of words", {"sprites": {"s": sprite(slice=["a", 1, 1, 1])}}, None, '"slice"'),
        ("a binary manifest", b"\x89PNG\r\n\x1a\n\xff", None, "manifest.json:1: not UTF-8"),
        ("a manifest not JSON", b'{\n"sprites": {', None, "manifest.json:2: not JSON"),
        ("a manifest a list", b"[]", None, "not a JSON object"),
        ("sprites a list", {"sprites": []}, None, "must be objects"),
    ]


def refusals(work, folder):
    failures = []
    drawing = art.RASTERIZER
    for what, manifest, name, words in cases(work):
        with open(os.path.join(folder, art.MANIFEST), "wb") as f:
            f.write(manifest if isinstance(manifest, bytes) else json.dumps(manifest).encode("utf-8"))
        # Nothing refused may reach the rasterizer: a missing one would fail other than with a refusal.
        art.RASTERIZER = os.path.join(work, "no-rasterizer")
        try:
            kit = art.Art(os.path.join(work, "renders"), art_dir=folder)
            if isinstance(name, tuple):
                kit.sliced_painter(name[0], name[1])(1)
            elif name is not None:
                kit.painter(name)(1)
            failures.append("%s: taken, not refused" % what)
        except ValueError as error:
            if words not in str(error):
                failures.append("%s: '%s' does not say '%s'" % (what, error, words))
        except Exception as error:        # noqa: BLE001 -- any other is the fault looked for
            failures.append("%s: %s (%s), not a refusal" % (what, type(error).__name__, error))
        finally:
            art.RASTERIZER = drawing
    return failures


def references(work, folder, peeks):
    """The plain sprite drawn red, an image and a document beside the
    composed document drawn; those that lie outside drawn without."""
    entries = {"dot": sprite()}
    entries.update(("peek-" + peek, sprite(symbol="peek-" + peek)) for peek in peeks + BESIDE)
    with open(os.path.join(folder, art.MANIFEST), "w", encoding="utf-8") as f:
        json.dump({"sprites": entries}, f)
    kit, failures = art.Art(os.path.join(work, "renders"), art_dir=folder), []
    if tuple(kit.painter("dot")(1)[8, 8]) != RED or not all(kit.painter("peek-" + b)(1)[..., 3].all() for b in BESIDE):
        failures.append("the plain sprite or what lies beside the document did not draw: the fixture is wrong")
    for peek in peeks:
        try:
            texels = kit.painter("peek-" + peek)(1)
        except ValueError:
            continue                      # refused outright: as good
        if texels[..., 3].any():
            failures.append("what lies outside the art folder (%s) was drawn" % peek)
    return failures


def main():
    work = tempfile.mkdtemp(prefix="art-manifest-")
    try:
        folder, peeks = fixture(work)
        failures = refusals(work, folder) + references(work, folder, peeks)
    finally:
        shutil.rmtree(work)
    for failure in failures:
        print("FAIL " + failure)
    print("art manifest: %d refusals, %d outside references: %s" % (
        len(cases(work)), len(peeks), "%d failures" % len(failures) if failures else "all held"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
