"""The texts a player reads, gathered from their sources rather than from
the game's code that shows them: the screen layouts' labels and switch
texts, the shop's product keys (the cart's name up to and with its mark,
the item info's name after the key's separator) and class labels, the
flags' labels, the results' captions and the busy overlay's messages.
`missing_glyphs` holds them to the baked fonts' glyph tables."""

import json
import os
import re

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCREENS = os.path.join(ROOT, "game", "content", "screens")
SCRIPTS = os.path.join(ROOT, "game", "scripts")
NAMES = os.path.join(ROOT, "game", "names.json")
PRODUCTS = os.path.join("Catalogue", "Products.json")      # under the generated source folder
MISSING_CODE = 0                  # the box a font draws for a code it lacks


def literal(path, pattern):
    with open(os.path.join(SCRIPTS, path), encoding="utf-8") as f:
        return re.search(pattern, f.read(), re.S).group(1)


def key_separator():
    """The separator before the item's name in a product key (the ghost names')."""
    return literal(os.path.join("Services", "Literals.cs"), r"const char GhostNameSeparator = '(.)';")


def cart_mark():
    """The mark that ends the name a cart row shows of a product key."""
    return literal(os.path.join("Screens", "Literals.cs"), r"const char CartNameMark = '(.)';")


def cart_name(key):
    """What a cart row shows of a key: up to and with the mark; empty without one."""
    at = key.find(cart_mark())
    return "" if at < 0 else key[:at + 1]


def item_name(key):
    """What the item info shows of a key: what follows the separator, or the whole key."""
    at = key.find(key_separator())
    return key if at < 0 else key[at + 1:]


def layout_texts():
    """(where, text) of every label and switch state of the screen layouts."""
    found = []
    for name in sorted(os.listdir(SCREENS)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(SCREENS, name), encoding="utf-8") as f:
            layout = json.load(f)
        found += [(name, label["text"]) for label in layout.get("labels", [])]
        found += [(name, widget["switch"][state]) for widget in layout["widgets"] if "switch" in widget
                  for state in ("on", "off")]
    return found


def product_texts(source):
    with open(os.path.join(source, PRODUCTS), encoding="utf-8") as f:
        products = json.load(f)
    return [("product %s" % row["key"], text) for row in products
            for text in (cart_name(row["key"]), item_name(row["key"]))]


def script_texts():
    """The shop's and creation's class labels, the flags' labels, the busy overlay's messages, the results'
    captions and the mountains' titles."""
    screens = os.path.join("Screens", "Literals.cs")
    labels = literal(screens, r"ClassLabels =\s*\{(.*?)\};")
    found = [("class label", text) for text in re.findall(r'"([^"]*)"', labels)]
    found.append(("class label", literal(screens, r'DefaultClassLabel = "([^"]*)";')))
    replacements = re.findall(r'"([^"]*)"', literal(screens, r"ClassLabelReplacements =\s*\{(.*?)\};"))
    found += [("creation class label", text) for text in replacements[1::2]]
    with open(os.path.join(SCRIPTS, screens), encoding="utf-8") as f:
        found += [("message", text) for text in re.findall(r'const string \w+Message = "([^"]*)";', f.read())]
    with open(os.path.join(SCRIPTS, "Enums", "PlayerFlag.cs"), encoding="utf-8") as f:
        found += [("flag", member.replace("_", " ")) for member in re.findall(r"^\s*(\w+) = \d+,", f.read(), re.M)]
    with open(NAMES, encoding="utf-8") as f:
        names = json.load(f)
    found += [("result caption", text) for text in names["ResultTexts"].values()]
    found += [("mountain title", text) for text in names["MountainTitles"].values()]
    return found


def font_codes(source):
    """The codes every baked font holds a glyph for (the box for missing codes left out)."""
    tables = []
    for folder, _, files in os.walk(source):
        for name in files:
            if name.endswith(".glyphs"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    tables.append({g["code"] for g in json.load(f)["glyphs"]} - {MISSING_CODE})
    return set.intersection(*tables) if tables else set()


def missing_glyphs(source):
    """A failure for every shown text holding a character no font draws."""
    codes = font_codes(source)
    if not codes:
        return ["fonts: no glyph table under %s" % source]
    failures = []
    for where, text in layout_texts() + product_texts(source) + script_texts():
        lacking = sorted({c for c in text if ord(c) not in codes})
        if lacking:
            failures.append("texts: %s shows %r, whose %s the fonts lack" % (where, text, lacking))
    return failures


def font_table(source, font_name):
    """The glyph table of a layout font ("dejavu-36": the 36-pixel atlas's), by code."""
    size = int(font_name.rsplit("-", 1)[1])
    with open(os.path.join(source, "Fonts", "dejavu-%dpx.glyphs" % size), encoding="utf-8") as f:
        table = json.load(f)
    # Each drawn glyph's rectangle holds its ink rim, this wide on each side.
    return {g["code"]: dict(g, outline=table.get("outline", 0) if g["w"] else 0) for g in table["glyphs"]}


def ink_width(table, text, spacing=0):
    """The text's ink from its first glyph's left to its last one's right,
    in font texels, laid out by the advances and the text's character
    `spacing` (the glyphs' own ink, inside their rims)."""
    pen, left, right = 0, None, None
    for c in text:
        glyph = table.get(ord(c), table[MISSING_CODE])
        if glyph["w"]:
            rim = glyph.get("outline", 0)
            left = pen + glyph["xoffset"] + rim if left is None else left
            right = pen + glyph["xoffset"] + glyph["w"] - rim
        pen += glyph["advance"] + spacing
    return 0 if left is None else right - left


def wrapped(table, text, limit, spacing=0):
    """The lines a text mesh wrapping at `limit` texels makes of the text
    (each glyph's advance and the character `spacing` apart): a glyph that
    would end past the limit breaks the line at its last space (or before
    the glyph when the line has none)."""
    lines, line, width, space = [], "", 0, None
    for c in text:
        glyph = table.get(ord(c), table[MISSING_CODE])
        if c == " ":
            line, width, space = line + c, width + glyph["advance"] + spacing, len(line)
        elif width + glyph["xoffset"] + glyph["w"] <= limit or not line:
            line, width = line + c, width + glyph["advance"] + spacing
        elif space is not None:
            lines.append(line[:space])
            line = line[space + 1:] + c
            width, space = sum(table.get(ord(k), table[MISSING_CODE])["advance"] + spacing for k in line), None
        else:
            lines.append(line)
            line, width = c, glyph["advance"] + spacing
    return lines + [line]


def behind_text(image, rect, design):
    """What lies under a text in the rect (in design pixels): the median of
    its pixels per channel, the text's strokes being the few."""
    width, height, channels, rows = image
    sx, sy = width / float(design[0]), height / float(design[1])
    x, y, w, h = rect
    top, bottom = max(int(y * sy), 0), min(int((y + h) * sy), height)
    left, right = max(int(x * sx), 0), min(int((x + w) * sx), width)
    if top >= bottom or left >= right:
        return (0, 0, 0)
    region = numpy.frombuffer(b"".join(rows[top:bottom]), dtype=numpy.uint8).reshape(bottom - top, width, channels)
    pixels = region[:, left:right, :3].reshape(-1, 3)
    return tuple(int(value) for value in numpy.sort(pixels, axis=0)[len(pixels) // 2])


def measured_width(image, rect, colour, design, behind):
    """Device pixels from the first to the last column of the rect (in
    design pixels) holding ink of the text's colour: a pixel nearer the
    colour than halfway from `behind` (what lies under the text)."""
    width, height, channels, rows = image
    sx, sy = width / float(design[0]), height / float(design[1])
    x, y, w, h = rect
    reach = max(abs(p - q) for p, q in zip(behind, colour)) / 2.0
    columns = [column for column in range(max(int(x * sx), 0), min(int((x + w) * sx), width))
               if any(max(abs(p - q) for p, q in zip(rows[row][column * channels:column * channels + 3], colour)) <
                      reach for row in range(max(int(y * sy), 0), min(int((y + h) * sy), height)))]
    return columns[-1] - columns[0] + 1 if columns else 0
