"""The word burst's skeleton, built as the rider's and the wheel's are: a
row of letter slots (`letter1` ... on bones of their own under the root),
each holding an attachment a letter A-Z and the space, named by the
letter (the burst sets a slot's attachment to the word's character), over
one atlas of white letters that the attachments tint, and the `burst`
animation: the row springs up from nothing, holds, and ends (the burst
hides when it completes). Design pixels throughout, a skeleton unit each."""

import os
import re

import numpy

import rider
from sources import ref

DOCUMENT = "Skeletons/words.skeleton"
ART = "Skeletons/words.png"
SLOT_PREFIX = "letter"               # the burst's slot names: the prefix and the place from 1
ANIMATION = "burst"
LETTERS = 10                         # the longest word the burst spells: its slots
# Each letter, 5 wide and 7 high: a row a text, "#" inked.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    " ": ["....."] * 7,
}
CELL = 6                             # texels a glyph dot
GAP = 2                              # texels between two pictures of the atlas
LETTER_SIZE = (40, 56)               # a letter in design pixels
STEP = 46                            # design pixels from one letter slot to the next
COLOUR = (255, 150, 20)              # the letters' tint: the burst's marker colour


def picture(letter):
    return "word-" + ("space" if letter == " " else letter)


def glyph_texels(rows):
    """A white letter, premultiplied (its alpha is its coverage). The space
    keeps one texel of the least coverage: a picture with none has no mesh."""
    dots = numpy.array([[1 if c == "#" else 0 for c in row] for row in rows], dtype=numpy.uint8)
    value = numpy.kron(dots, numpy.ones((CELL, CELL), dtype=numpy.uint8)) * 255
    if not value.any():
        value[0, 0] = 1
    return numpy.dstack([value, value, value, value])


def document():
    width = (LETTERS - 1) * STEP + LETTER_SIZE[0]
    bones = [{"name": "root"}] + [{"name": "%s%d" % (SLOT_PREFIX, i + 1), "parent": "root",
                                   "x": round(i * STEP - (LETTERS - 1) * STEP / 2.0, 2)} for i in range(LETTERS)]
    slots, default = [], {}
    for i in range(LETTERS):
        name = "%s%d" % (SLOT_PREFIX, i + 1)
        slots.append({"name": name, "bone": name, "attachment": None})
        default[name] = {letter: {"path": picture(letter), "width": LETTER_SIZE[0], "height": LETTER_SIZE[1],
                                  "color": rider.hex_colour(COLOUR)} for letter in sorted(GLYPHS)}
    spring = [{"time": 0, "x": 0.05, "y": 0.05}, {"time": 0.25, "x": 1.2, "y": 1.2}, {"time": 0.4, "x": 1, "y": 1},
              {"time": 1.2, "x": 1, "y": 1}]
    return {"skeleton": {"hash": "words", "version": "1", "width": width, "height": LETTER_SIZE[1]},
            "bones": bones, "slots": slots, "skins": {"default": default},
            "animations": {ANIMATION: {"bones": {"root": {"scale": spring}}}}}


def burst_words(scripts_dir):
    """The words the burst picks from, as its script lists them."""
    with open(os.path.join(scripts_dir, "Hud", "Literals.cs"), encoding="utf-8") as f:
        source = f.read()
    listed = re.search(r"string\[\] Words\s*=\s*\{(.*?)\};", source, re.S)
    if listed is None:
        raise ValueError("words: no Words list in Hud/Literals.cs")
    return re.findall(r'"([^"]*)"', listed.group(1))


def build(content, scripts_dir):
    """The skeleton's document, atlas and data asset in the shared file
    (after the rider's, whose premultiplied shader it draws with); answers
    the data asset. A word the skeleton cannot spell is refused."""
    for word in burst_words(scripts_dir):
        if len(word) > LETTERS or any(letter not in GLYPHS for letter in word):
            raise ValueError("words: the burst cannot spell %r (%d slots, letters A-Z and the space)" % (
                word, LETTERS))
    rider.write_document(content, DOCUMENT, document())
    side = (CELL * 5, CELL * 7)
    letters = sorted(GLYPHS)
    atlas = numpy.zeros((side[1], len(letters) * (side[0] + GAP), 4), dtype=numpy.uint8)
    sprites = []
    for i, letter in enumerate(letters):
        x = i * (side[0] + GAP)
        atlas[:, x:x + side[0]] = glyph_texels(GLYPHS[letter])
        sprites.append({"name": picture(letter), "rect": [x, 0, side[0], side[1]]})
    # The rider's premultiplied shader: the rider is built first.
    data, _ = rider.skeleton_data(content.rider, "words", ART, atlas, sprites, DOCUMENT, content.rider.shader)
    return data


def figure(content, level, go, data):
    """The word burst's skeleton drawn on `go` of `level`, hidden until a
    word; answers the skeleton's animation component."""
    level.drawn(go, False)
    return level.script(go, content.rider.script("SkeletonAnimation"), {
        "dataAsset": ref(data, rider.SHARED), "startSkinName": "", "animationName": "",
        "loop": False, "timeScale": 1, "zStep": rider.Z_STEP})
