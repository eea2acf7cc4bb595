"""The bitmap font and the text scene of the sprite toolkit's tests.

The font is a 128 x 64 PNG of 8 x 10 texel cells, one glyph a cell, each
glyph a pattern of white texels of its own (the top row always set, so the
glyph's orientation shows) over transparent ones. Its glyph table
(latin.glyphs) is the "bitmapFont" entry's input; dict-glyphs.json
adds a code above 255, so the second font takes the dictionary form.
Neither has a glyph for the line feed.
"""

import json
import os

FONT_SIZE = (128, 64)
CELL = (8, 10)
LINE_HEIGHT = 12
BASE = 10
UNITS_PER_TEXEL = 0.04
SMILE = 0x263A


def glyph_codes():
    return [0, 32, 46, 94] + list(range(48, 58)) + list(range(65, 73)) + [86]


def glyph_shape(code):
    """(w, h, xoffset, yoffset, advance) in texels."""
    if code == 32:
        return 0, 0, 0, 0, 4
    if code == 46:
        return 2, 2, 1, 8, 4
    if code == 94:
        return 5, 3, 0, 1, 6
    w = 5 + code % 2
    h = 6 if code % 3 == 0 else 8
    return w, h, code % 2, 2 + (2 if code % 3 == 0 else 0), w + 1 + code % 2


def glyph_texel(code, i, j):
    """Whether texel (column i, row j from the glyph's top) is set."""
    if code == 0:
        w, h = glyph_shape(0)[:2]
        return i in (0, w - 1) or j in (0, h - 1)
    return j == 0 or (i * 7 + j * 3 + code) % 5 < 3


def glyph_table(codes):
    glyphs = []
    for index, code in enumerate(codes):
        w, h, xo, yo, adv = glyph_shape(code)
        x, y = CELL[0] * (index % 16), CELL[1] * (index // 16)
        glyphs.append({"code": code, "x": x, "y": y, "w": w, "h": h, "xoffset": xo, "yoffset": yo, "advance": adv})
    return {"lineHeight": LINE_HEIGHT, "base": BASE, "width": FONT_SIZE[0], "height": FONT_SIZE[1], "glyphs": glyphs,
            "kerning": [{"first": 65, "second": 86, "amount": -2}, {"first": 86, "second": 65, "amount": -1},
                        {"first": 66, "second": 67, "amount": 1}]}


def font_pixels():
    W, H = FONT_SIZE
    px = [[(0, 0, 0, 0)] * W for _ in range(H)]
    for g in glyph_table(glyph_codes() + [SMILE])["glyphs"]:
        for j in range(g["h"]):
            for i in range(g["w"]):
                if glyph_texel(g["code"], i, j):
                    px[g["y"] + j][g["x"] + i] = (255, 255, 255, 255)
    return W, H, px


# Text meshes: name -> position and the settings that differ from the
# record's defaults (font "latin" unless named).
def text_meshes():
    meshes = []
    for k in range(9):
        meshes.append(("anchor-%d" % k, (-4.2 + 1.1 * (k % 3), 2.6 - 0.9 * (k // 3)), {"text": "AB", "anchor": k}))
    meshes += [
        ("kerning", (-0.8, 2.6), {"text": "AVAVBC", "kerningEnabled": True}),
        ("red", (-0.8, 2.0), {"text": "A^cF00FBC", "markupEnabled": True}),
        ("magenta", (-0.8, 1.4), {"text": "A^cF0Z0BC", "markupEnabled": True}),
        ("short-command", (-0.8, 0.8), {"text": "AB^cF0", "markupEnabled": True}),
        ("gradient", (-0.8, 0.2), {"text": "^gF00F00FFABC", "markupEnabled": True}),
        ("caret", (-0.8, -0.4), {"text": "A^^B", "markupEnabled": True}),
        ("caret-raw", (-0.8, -1.0), {"text": "A^^B"}),
        ("digit", (0.9, -1.6), {"text": "^1AB", "markupEnabled": True, "anchor": 8}),
        ("max8", (-0.8, -2.2), {"text": "ABCDEFGHABCD", "maxCharacters": 8}),
        ("dictionary", (-0.8, -2.8), {"text": "AB\u263aZ", "font": "dict"}),
        ("centre-lines", (3.4, 2.2), {"text": "ABCDE\nAB", "anchor": 4}),
        ("wrap", (1.8, 1.2), {"text": "ABC DEF GH", "wrapEnabled": True, "wrapWidth": 26}),
        ("wrap-lines", (3.4, 0.9), {"text": "AB\nABC DEF", "wrapEnabled": True, "wrapWidth": 26}),
        ("wrap-caret", (3.4, -0.3), {"text": "A^^B CD", "wrapEnabled": True, "wrapWidth": 16, "markupEnabled": True}),
        ("wrap-word", (1.8, -0.2), {"text": "ABCDEFGHAB", "wrapEnabled": True, "wrapWidth": 30, "maxCharacters": 12}),
        ("tinted", (1.8, -1.4), {"text": "ABC", "color": [1, 0.5, 0.25, 1], "bottomColor": [0, 1, 0, 1],
                                 "gradientEnabled": True}),
        ("deferred", (1.8, -2.4), {"text": "AAA"}),
        ("scaled", (-4.4, -1.4), {"text": "AB", "scale": [1.5, 1.5, 1]}),
        ("digit-centre", (-3.0, -2.7), {"text": "^1AB.", "markupEnabled": True, "anchor": 7}),
        ("spacing", (-4.4, -2.2), {"text": "A.B", "characterSpacing": 0.04, "anchor": 6}),
    ]
    return meshes


DEFAULTS = {"text": "", "color": [1, 1, 1, 1], "bottomColor": [1, 1, 1, 1], "gradientEnabled": False,
            "gradientIndex": 0, "anchor": 6, "sortingOrder": 0, "scale": [1, 1, 1], "kerningEnabled": False,
            "maxCharacters": 16, "markupEnabled": False, "wrapEnabled": False, "wrapWidth": 0,
            "characterSpacing": 0.0, "lineGap": 0.0}

# What the probe sets on "deferred" every frame: three texts in one Update,
# the last one by the frame's parity.
DEFERRED_TEXTS = ["BBB", "CCC"]
DEFERRED_FINAL = ["CAB", "BAD"]


def font_assets(scene, layout, shared, script_ids, folder_files):
    """The font texture, its material and the two fonts ("latin" and
    "dict"); answers their component ids by name."""
    font_texture, font_material = scene.take(), scene.take()
    scene.objects.append({"id": font_texture, "class": "Texture2D", "fields": {
        "m_Name": "font", "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": 1}},
        "image": {"png": "font.png", "format": "RGBA32", "mipmaps": False}})
    scene.objects.append({"id": font_material, "class": "Material", "fields": {
        "m_Name": "font", "m_Shader": {"id": 20},
        "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
            "m_Texture": {"id": font_texture}, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}}],
            "m_Floats": [], "m_Colors": []}}})
    fonts = {}
    for name, glyphs, codes in (("latin", "latin.glyphs", glyph_codes()),
                                ("dict", "dict.glyphs", glyph_codes() + [SMILE])):
        table = glyph_table(codes)
        folder_files[glyphs] = json.dumps(table, indent=1)
        go, transform, component = scene.take(), scene.take(), scene.take()
        scene.objects.append({"id": go, "class": "GameObject", "fields": {
            "m_Name": "font-" + name, "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": transform}}, {"first": 114, "second": {"id": component}}]}})
        scene.objects.append({"id": transform, "class": "Transform", "fields": {"m_GameObject": {"id": go}}})
        scene.objects.append({"id": component, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": go}, "m_Enabled": True, "m_Script": shared(script_ids["Pix2dFontData"])},
            "bitmapFont": {"png": "font.png", "glyphs": glyphs, "material": {"id": font_material},
                           "unitsPerTexel": UNITS_PER_TEXEL, "size": {"orthoSize": 3.2, "targetHeight": 640}}})
        fonts[name] = {"id": component, "table": table}
    layout["fonts"] = {name: f["table"] for name, f in fonts.items()}
    layout["units_per_texel"] = UNITS_PER_TEXEL
    return fonts


def text_scene(scene, layout, shared, script_ids, folder_files):
    """Adds the font assets and the text meshes to scene; fills layout."""
    fonts = font_assets(scene, layout, shared, script_ids, folder_files)
    layout["texts"] = []
    for name, position, settings in text_meshes():
        record = dict(DEFAULTS)
        record.update({k: v for k, v in settings.items() if k != "font"})
        font = settings.get("font", "latin")
        data = {k: v for k, v in record.items() if k not in ("color", "bottomColor", "scale")}
        data.update({"font": {"id": fonts[font]["id"]}, "dataVersion": 1,
                     "color": dict(zip("rgba", record["color"])), "bottomColor": dict(zip("rgba", record["bottomColor"])),
                     "scale": dict(zip("xyz", record["scale"]))})
        scene.game_object(name, position=(position[0], position[1], 0), components=[
            (33, "MeshFilter", {}),
            (23, "MeshRenderer", {"m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False,
                                  "m_Materials": []}),
            (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(script_ids["Pix2dTextMesh"]), "data": data})])
        layout["texts"].append({"name": name, "position": position, "font": font, "settings": record})
    layout["deferred"] = {"texts": DEFERRED_TEXTS, "final": DEFERRED_FINAL, "stable_from": 166}
