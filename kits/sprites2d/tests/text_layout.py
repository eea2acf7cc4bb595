"""The text meshes' layout written again from the glyph tables and the
scene's settings, in float32 as the kit computes it: the glyph records the
"bitmapFont" entry writes, measuring, anchors with texel snapping, the
caret commands, kerning and word wrapping. Every routine answers what the
kit's would, so a mesh printed by the probe can be compared value by value.
"""

import math
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


class Glyph:
    def __init__(self, ax=0.0, ay=0.0, bx=0.0, by=0.0, u0=0.0, v0=0.0, u1=0.0, v1=0.0, advance=0.0):
        self.ax, self.ay, self.bx, self.by = ax, ay, bx, by
        self.u0, self.v0, self.u1, self.v1 = u0, v0, u1, v1
        self.advance = advance


class Font:
    """A font as the builder writes it from a glyph table."""

    def __init__(self, table, units_per_texel, dictionary=None):
        t = f32(units_per_texel)
        W, H, base = float(table["width"]), float(table["height"]), table["base"]
        self.glyphs = {}
        for g in table["glyphs"]:
            self.glyphs[g["code"]] = Glyph(
                f32(g["xoffset"] * t), f32((base - g["yoffset"]) * t),
                f32((g["xoffset"] + g["w"]) * t), f32((base - g["yoffset"] - g["h"]) * t),
                f32(g["x"] / W), f32(1.0 - f32(g["y"] / H)),
                f32((g["x"] + g["w"]) / W), f32(1.0 - f32((g["y"] + g["h"]) / H)),
                f32(g["advance"] * t))
        highest = max(self.glyphs)
        self.dictionary = highest >= 256 if dictionary is None else dictionary
        self.length = highest + 1
        self.kerning = [(k["first"], k["second"], f32(k["amount"] * t)) for k in table.get("kerning", [])]
        self.line_height = f32(table["lineHeight"] * t)
        self.texel = t
        self.data_version = 2

    def lookup(self, code):
        if self.dictionary:
            return self.glyphs.get(code, self.glyphs[0])
        if code >= self.length:
            code = 0
        return self.glyphs.get(code, Glyph())

    def kern(self, s, i):
        if i >= len(s) - 1:
            return 0.0
        for first, second, amount in self.kerning:
            if first == ord(s[i]) and second == ord(s[i + 1]):
                return amount
        return 0.0


def measured_command_length(c):
    return {"c": 5, "C": 9, "g": 9, "G": 17}.get(c, 1 if "0" <= c <= "9" else 0)


class Settings:
    def __init__(self, record):
        self.scale = [f32(v) for v in record["scale"]]
        self.spacing = f32(record["characterSpacing"])
        self.line_gap = f32(record["lineGap"])
        self.anchor = record["anchor"]
        self.max = record["maxCharacters"]
        self.markup = record["markupEnabled"]
        self.kerning = record["kerningEnabled"]
        self.wrap = record["wrapEnabled"]
        self.wrap_width = record["wrapWidth"]
        self.color = record["color"]
        self.bottom = record["bottomColor"]
        self.gradient = record["gradientEnabled"]


def line_height(font, st):
    return f32(f32(font.line_height + st.line_gap) * st.scale[1])


def measure(s, font, st):
    L = line_height(font, st)
    width = x = y = 0.0
    counted, skip, i = 0, False, 0
    while i < len(s) and counted < st.max:
        if skip:
            skip = False
            i += 1
            continue
        c = s[i]
        if c == "\n":
            width, x, y = max(x, width), 0.0, f32(y - L)
            i += 1
            continue
        if st.markup and c == "^" and i + 1 < len(s):
            if s[i + 1] == "^":
                skip = True
            else:
                i += measured_command_length(s[i + 1]) + 1
                continue
        g = font.lookup(ord(c))
        x = f32(x + f32(f32(g.advance + st.spacing) * st.scale[0]))
        if st.kerning:
            x = f32(x + f32(font.kern(s, i) * st.scale[0]))
        counted += 1
        i += 1
    return max(x, width), f32(y - L)


def vertical_offset(h, font, st):
    L = line_height(font, st)
    row = st.anchor // 3
    if row == 1:
        v = f32(f32(-h / 2.0) - L)
        t = f32(font.texel * st.scale[1])
        return f32(math.floor(f32(v / t)) * t)
    if row == 2:
        return f32(-h - L)
    return -L


def horizontal_offset(w, font, st):
    column = st.anchor % 3
    if column == 1:
        u = f32(-w / 2.0)
        t = f32(font.texel * st.scale[0])
        return f32(math.floor(f32(u / t)) * t)
    if column == 2:
        return -w
    return 0.0


def hex_value(c):
    return int(c, 16) if c in "0123456789abcdefABCDEF" else -1


def parse_colour(s, start, long_form):
    need = 8 if long_form else 4
    if len(s) - start < need:
        return None
    if long_form:
        channels = [(hex_value(s[start + 2 * k]), hex_value(s[start + 2 * k + 1])) for k in range(4)]
        if any(h < 0 or l < 0 for h, l in channels):
            return None
        return tuple(16 * h + l for h, l in channels)
    channels = [hex_value(s[start + k]) for k in range(4)]
    return None if any(v < 0 for v in channels) else tuple(17 * v for v in channels)


MAGENTA = (255, 0, 255, 255)
WHITE = (255, 255, 255, 255)


def build(text, font, st):
    """(positions, uvs, untinted colours) of every slot, and the drawn count."""
    top, bottom = WHITE, WHITE
    size_w, size_h = measure(text, font, st)
    dy = vertical_offset(size_h, font, st)
    L = line_height(font, st)
    sx, sy = st.scale[0], st.scale[1]
    pos, uvs, cols = [], [], []
    x = y = 0.0
    line_start, i = 0, 0

    def shift(first, end, dx):
        for k in range(4 * first, 4 * end):
            pos[k][0] = f32(pos[k][0] + dx)

    while i < len(text) and len(pos) // 4 < st.max:
        c = text[i]
        if c == "\n":
            slot = len(pos) // 4
            if line_start != slot:
                shift(line_start, slot, horizontal_offset(x, font, st))
            line_start, x, y = slot, 0.0, f32(y - L)
            i += 1
            continue
        if st.markup and c == "^":
            if i + 1 < len(text) and text[i + 1] == "^":
                i += 1
            else:
                taken = 0
                if i + 1 < len(text):
                    command = text[i + 1]
                    if command in "cCgG":
                        two, long_form = command in "gG", command in "CG"
                        digits = 8 if long_form else 4
                        need = (2 if two else 1) * digits
                        first = parse_colour(text, i + 2, long_form) if len(text) - (i + 2) >= need else None
                        second = parse_colour(text, i + 2 + digits, long_form) if two and first else first
                        if first is None or second is None:
                            top = bottom = MAGENTA
                        else:
                            top, bottom = first, second
                        taken = need + 1
                    elif "0" <= command <= "9":
                        taken = 1
                i += taken + 1
                continue
        g = font.lookup(ord(c))
        left, right = f32(x + f32(g.ax * sx)), f32(x + f32(g.bx * sx))
        up, down = f32(f32(dy + y) + f32(g.ay * sy)), f32(f32(dy + y) + f32(g.by * sy))
        pos += [[left, up, 0.0], [right, up, 0.0], [left, down, 0.0], [right, down, 0.0]]
        uvs += [(g.u0, g.v0), (g.u1, g.v0), (g.u0, g.v1), (g.u1, g.v1)]
        cols += [top, top, bottom, bottom]
        x = f32(x + f32(f32(g.advance + st.spacing) * sx))
        if st.kerning:
            x = f32(x + f32(font.kern(text, i) * sx))
        i += 1
    slot = len(pos) // 4
    if line_start != slot:
        shift(line_start, slot, horizontal_offset(x, font, st))
    drawn = slot
    for _ in range(slot, st.max):
        pos += [[0.0, 0.0, 0.0]] * 4
        uvs += [(0.0, 0.0)] * 4
        cols += [top, top, bottom, bottom]
    return pos, uvs, cols, drawn


def to_byte(c):
    return int(f32(min(1.0, max(0.0, f32(c))) * 255.0))


def tint(cols, st):
    top = [to_byte(c) for c in st.color]
    bottom = [to_byte(c) for c in (st.bottom if st.gradient else st.color)]
    out = []
    for i, u in enumerate(cols):
        t = top if i % 4 < 2 else bottom
        out.append(tuple(u[k] * t[k] // 255 for k in range(4)))
    return out


def wrap(source, font, st):
    if not st.wrap or st.wrap_width == 0 or font.texel == 0:
        return source
    limit = f32(font.texel * st.wrap_width)
    sx = st.scale[0]
    out = []
    line = at_space = 0.0
    space_out = space_in = -1
    skip = False
    i = 0
    while i < len(source):
        c = source[i]
        g = font.lookup(ord(c))
        if skip:
            skip = False
            i += 1
            continue
        if st.markup and c == "^" and i + 1 < len(source):
            if source[i + 1] == "^":
                skip = True
                out.append("^")
            else:
                n = measured_command_length(source[i + 1])
                out.extend(source[i:min(len(source), i + 1 + n)])
                i += n + 1
                continue
        advance = f32(f32(g.advance + st.spacing) * sx)
        if c == "\n":
            line = at_space = 0.0
            space_out, space_in = len(out), i
            out.append(c)
        elif c == " ":
            line = f32(line + advance)
            at_space = line
            space_out, space_in = len(out), i
            out.append(c)
        elif f32(line + f32(g.bx * sx)) <= limit:
            line = f32(line + advance)
            out.append(c)
        elif at_space > 0:
            del out[space_out + 1:]
            out.append("\n")
            line = at_space = 0.0
            i = space_in
        else:
            out.append("\n")
            line = advance
            out.append(c)
        i += 1
    return "".join(out)


def layout_mesh(text_record, fonts, units_per_texel, text=None):
    """What the probe should print for one text mesh: formatted text,
    vertices, uvs, colours and indices."""
    font = Font(fonts[text_record["font"]], units_per_texel)
    st = Settings(text_record["settings"])
    source = text_record["settings"]["text"] if text is None else text
    formatted = wrap(source, font, st)
    pos, uvs, cols, drawn = build(formatted, font, st)
    indices = []
    for k in range(st.max):
        b = 4 * k
        indices += [b, b + 1, b + 3, b + 2, b, b + 3]
    return {"f": formatted, "v": pos, "uv": uvs, "c": tint(cols, st), "i": indices, "drawn": drawn}
