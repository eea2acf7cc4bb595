#!/usr/bin/env python3
"""The text layout worked out from its rules, for comparison with the engine.

    text_layout.py GLYPH_REFERENCE FONT_ROOT CASES ENGINE_RESULTS

CASES (layout_cases.json) names a font file, its size and the cases; the
glyph advances, ascent and line spacing come from the reference program
(FreeType alone). Each case is laid out here: markup, line breaks at spaces
and at the wrap width (a word longer than the line broken where it
overflows), tabs, newlines, the first line's correction of a dynamic font,
line spacing, alignment, pixel-correct rounding and the block's bounds. The
engine's cursor positions (markup characters excepted) and bounds
(ENGINE_RESULTS, written by the test) must equal these, or lie within 1e-4
when not pixel-correct. Prints one line per difference; exit 1 on any.
"""

import json
import math
import subprocess
import sys

FLAG_BOLD, FLAG_ITALIC, FLAG_COLOR, FLAG_SIZE, CLOSING = 1, 2, 4, 8, 32768
TAGS = {"b": FLAG_BOLD, "i": FLAG_ITALIC, "color": FLAG_COLOR, "size": FLAG_SIZE}


class Glyphs:
    """Advances and glyph boxes from the reference program, one run per
    size, style and set of characters."""

    def __init__(self, reference, font, font_size):
        self.reference, self.font, self.cache = reference, font, {}
        metrics = json.loads(subprocess.run([reference, "metrics", font, str(font_size), "0", "A"],
                                            capture_output=True, text=True, check=True).stdout)
        self.ascent, self.line_spacing, self.font_size = metrics["ascent"], metrics["lineSpacing"], font_size

    def load(self, codes, size, style):
        wanted = sorted({c for c in codes if (c, size, style) not in self.cache and c >= 32})
        if not wanted:
            return
        out = subprocess.run([self.reference, "glyphs", self.font, str(size), "0", str(style),
                              "".join(chr(c) for c in wanted)], capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            fields = line.split()
            code = int(fields[0])
            if fields[1] == "none":
                self.cache[(code, size, style)] = (0, 0, 0, 0, 0.0)
            else:
                w, rows, left, top, advance = (int(v) for v in fields[1:6])
                self.cache[(code, size, style)] = (w, rows, left, top, float(advance))

    def glyph(self, code, size, style):
        """(width, rows, left, top, advance) of the character at that size and style."""
        if (code, size, style) not in self.cache:
            self.load([code], size, style)
        return self.cache.get((code, size, style), (0, 0, 0, 0, 0.0))

    def advance(self, code, size, style):
        return self.glyph(code, size, style)[4]

    def line_height(self, size):
        return self.line_spacing * size / self.font_size if size else self.line_spacing


def parse(units, scale=1.0):
    """[(position, length, flags, size)]; none when the tags do not nest.
    Sizes are scaled and rounded as the parser does."""
    changes, i, n = [], 0, len(units)
    text = "".join(chr(u) for u in units)
    while i < n:
        if text[i] != "<":
            i += 1
            continue
        closing = text.startswith("</", i)
        start = i + (2 if closing else 1)
        found = None
        for name, flag in TAGS.items():
            if text.startswith(name, start):
                end = start + len(name)
                if end < n and (text[end] == ">" or (text[end] == "=" and not closing)):
                    found = (name, flag, end)
                    break
        if not found:
            i += 1
            continue
        name, flag, end = found
        value = ""
        if text[end] == "=":
            close = text.find(">", end)
            close = n if close < 0 else close
            value, end = text[end + 1:close], close
        size = int(math.floor(int(value) * scale + 0.5)) if name == "size" and not closing else 0
        changes.append((i, end - i + 1, flag | (CLOSING if closing else 0), size))
        i = end + 1
    stack = []
    for _, _, flags, _ in changes:
        if flags & CLOSING:
            if not stack or stack[-1] != flags & ~CLOSING:
                return []
            stack.pop()
        else:
            stack.append(flags)
    return changes if not stack else []


def units_of(text):
    data = text.encode("utf-16-le")
    return [data[k] | data[k + 1] << 8 for k in range(0, len(data), 2)]


def lay_out(units, glyphs, pixel_size=0, style=0, spacing=1.0, wrap=0, tab=4, alignment=0, rich=False,
            pc=False, scale=1.0, max_height=float("inf")):
    """The layout of the units: cursor positions, the glyphs' vertex
    corners, advances, lines, the bounds and whether the text fit
    max_height (the layout stops at the line that does not fit)."""
    R = (lambda v: math.floor(v + 0.5)) if pc else (lambda v: v)
    n = len(units)
    pixel_size = int(math.floor(scale * (pixel_size or glyphs.font_size) + 0.5))
    changes = parse(units, scale) if rich else []
    sizes = [int(scale * c[3]) if c[3] else pixel_size for c in changes if c[2] & FLAG_SIZE and not c[2] & CLOSING]
    smallest = min([pixel_size] + sizes)
    base = R(glyphs.line_height(smallest) * spacing)
    prepared = max_height >= base
    stack = [(style, pixel_size)]
    cursor = [[0.0, 0.0] for _ in range(n + 1)]
    advances = [0.0] * (n + 1)
    quads = {}
    markup = set()
    char_lh = []
    line_starts, line_heights = [], []
    st = {"cx": 0.0, "cy": 0.0, "line_start": 0, "word_start": 0, "line_width": 0.0, "word_width": 0.0,
          "space_run": 0.0, "word_start_x": 0.0, "pending": 0.0, "max_width": 0.0, "first_line": True,
          "first_offset": 0.0, "line_height": base}
    laid = n + 1

    def move(a, b, dx, dy):
        for k in range(a, min(b, n) + 1):
            cursor[k][0] += dx
            cursor[k][1] += dy

    def align(a, b, w):
        if alignment == 1:
            move(a, b - 1, R(-0.5 * w), 0)
        elif alignment == 2:
            move(a, b - 1, -w, 0)

    def first_line_offset(height):
        return R(glyphs.ascent * (height * glyphs.font_size / glyphs.line_spacing / glyphs.font_size - 1))

    fits = True
    current, ci = 0, 0
    while current <= n:
        ended = False
        while ci < len(changes) and changes[ci][0] <= current:
            pos, length, flags, size = changes[ci]
            start = current
            current += length
            if current > n:
                current = n
                char_lh.append(st["line_height"])
                ended = True
                ci += 1
                break
            for k in range(start, current):
                markup.add(k)
                char_lh.append(st["line_height"])
            if flags & CLOSING:
                stack.pop()
            else:
                top_style, top_size = stack[-1]
                stack.append((top_style | (flags & 3), size or pixel_size if flags & FLAG_SIZE else top_size))
            ci += 1
        if not ended:
            char_lh.append(R(glyphs.line_height(stack[-1][1]) * spacing))
        cursor[current] = [st["cx"], st["cy"]]
        c = units[current] if current < n else 10
        top_style, top_size = stack[-1]
        if c == 9:
            if st["pending"] == 0:
                st["space_run"] = st["cx"]
            st["pending"] = 0
            stop = tab * (math.floor(st["cx"] / tab) + 1)
            if 0 < wrap < stop:
                align(st["line_start"], current, st["line_width"])
                line_starts.append(st["line_start"])
                line_heights.append(st["line_height"])
                st["line_height"] = base
                st["cy"] += base
                st["cx"] = st["line_width"] = tab
                st["line_start"] = st["word_start"] = current + 1
                st["max_width"] = max(st["max_width"], tab)
            else:
                st["cx"] = st["line_width"] = stop
                st["word_start"] = current + 1
                st["word_width"] = 0
                st["word_start_x"] = st["cx"]
        elif c == 32:
            advance = glyphs.advance(32, top_size, top_style)
            advances[current] = advance
            if st["pending"] == 0:
                st["space_run"] = st["cx"]
            st["pending"] += advance
            st["word_start"] = current + 1
            st["word_width"] = 0
            st["cx"] += advance
            st["word_start_x"] = st["cx"]
        elif c == 10:
            align(st["line_start"], current + 1, st["line_width"])
            if st["first_line"]:
                st["first_offset"] = first_line_offset(st["line_height"])
                move(st["line_start"], current, 0, st["first_offset"])
                st["first_line"] = False
                e = st["first_offset"] + base
            else:
                if st["line_height"] > base:
                    move(st["line_start"], current, 0, st["line_height"] - base)
                e = st["line_height"]
                if st["line_height"] == base:
                    e = char_lh[current]
            st["cy"] += e
            line_starts.append(st["line_start"])
            line_heights.append(e)
            st["line_height"] = base
            st["max_width"] = max(st["max_width"], st["line_width"])
            if base + st["cy"] - st["first_offset"] > max_height:
                laid = current + 1
                fits = current == n
                break
            st["cx"] = st["line_width"] = st["pending"] = 0
            st["line_start"] = st["word_start"] = current + 1
        else:
            w, rows, left, top, advance = glyphs.glyph(c, top_size, top_style)
            # The quad's corners relative to the pen, y down.
            vx, vy, vw, vh = R(left), R(top - glyphs.ascent), R(w), R(-rows)
            advance = R(advance)
            advances[current] = advance
            quads[current] = (vx, -vy, vx + vw, -(vy + vh))
            st["line_height"] = max(st["line_height"], char_lh[current])
            if 0 < wrap < st["cx"] + advance:
                if st["word_start"] == st["line_start"]:
                    st["word_start"] = current
                    st["word_width"] = 0
                    st["space_run"] = st["word_start_x"] = st["cx"]
                heights = char_lh[st["line_start"]:st["word_start"]] or [0]
                widest = max(heights)
                if st["first_line"]:
                    st["first_offset"] = first_line_offset(widest)
                    move(st["line_start"], current, 0, st["first_offset"])
                    st["cy"] += st["first_offset"]
                    st["first_line"] = False
                elif widest > base:
                    move(st["line_start"], current, 0, widest - base)
                    st["cy"] += widest - base
                st["line_height"] = max(char_lh[st["word_start"]:current + 1])
                line_starts.append(st["line_start"])
                line_heights.append(st["line_height"])
                align(st["line_start"], st["word_start"], st["space_run"])
                st["max_width"] = max(st["max_width"], st["word_start_x"])
                st["cy"] += st["line_height"]
                if st["cy"] + st["line_height"] - st["first_offset"] > max_height:
                    laid = st["word_start"]
                    fits = False
                    break
                move(st["word_start"], current, -st["word_start_x"], st["line_height"])
                st["cx"] -= st["word_start_x"]
                st["line_width"] = st["word_width"]
                st["line_start"] = st["word_start"]
                st["word_start_x"] = 0
                st["pending"] = 0
            st["word_width"] += advance
            st["cx"] += advance
            st["line_width"] += advance + st["pending"]
            st["pending"] = 0
        current += 1
    width = R(st["max_width"])
    x = 0 if alignment == 0 else (-(math.floor(width / 2 + 0.5)) if pc else -width / 2) if alignment == 1 else -width
    glyph_corners = {k: (cursor[k][0] + q[0], cursor[k][1] + q[1], cursor[k][0] + q[2], cursor[k][1] + q[3])
                     for k, q in quads.items() if k < laid}
    return {"cursor": cursor, "markup": sorted(markup), "rect": [x, 0, abs(width), st["cy"] - st["first_offset"]],
            "advances": advances, "quads": glyph_corners, "laid": laid, "fits": fits, "prepared": prepared,
            "lineStarts": line_starts, "lineHeights": line_heights, "lineHeight": st["line_height"]}


def layout(case, glyphs):
    """A case of the layout table (layout_cases.json)."""
    return lay_out(units_of(case["text"]), glyphs, pixel_size=case.get("fontSize", 0),
                   style=case.get("fontStyle", 0), spacing=case.get("lineSpacing", 1.0), wrap=case.get("wrap", 0),
                   tab=int(case.get("tab", 4)), alignment=case.get("alignment", 0), rich=case.get("rich", False),
                   pc=case.get("pixelCorrect", False))


FIT_PLAIN, FIT_OVERFLOW, FIT_SHRINK, FIT_GROW, FIT_BEST = range(5)


def generate(case, glyphs):
    """A text generator's population: the fit mode's size search, the
    placement in the extents by anchor and pivot, y turned up. Returns the
    chosen size, the extents, the glyph corners, the cursor positions with
    advances and the lines; None when no size gives a result."""
    units = units_of(case["text"])
    anchor = case.get("anchor", 0)
    mode = case.get("wrapMode", 0)
    width, height = case["extents"]
    overflow = mode == FIT_OVERFLOW
    wrap_limit = 0 if overflow else width
    height_limit = float("inf") if overflow else height
    base_size = case.get("fontSize", 0) or glyphs.font_size

    def run(size, strict):
        result = lay_out(units, glyphs, pixel_size=base_size, style=case.get("fontStyle", 0), wrap=wrap_limit,
                         alignment=anchor % 3, rich=case.get("rich", False), scale=size / base_size,
                         max_height=height_limit)
        return result["fits"] and (result["prepared"] or not strict), result

    chosen = None
    if mode in (FIT_PLAIN, FIT_OVERFLOW):
        chosen = (base_size, run(base_size, False)[1])
    else:
        size, growing, first = base_size, mode == FIT_GROW, True
        if mode == FIT_BEST:
            fits, _ = run(size, True)
            growing, first = fits, False
            size += 1 if fits else -1
        if not growing:
            while size > 0:
                fits, result = run(size, True)
                if fits:
                    chosen = (size, result)
                    break
                size -= 1
        else:
            while True:
                fits, result = run(size, not first)
                if fits:
                    first = False
                    size += 1
                    continue
                if first:
                    chosen = (size, result)
                elif size - 1 > 0:
                    chosen = (size - 1, run(size - 1, True)[1])
                break
    if chosen is None:
        return None
    size, result = chosen
    if result["lineHeight"] > height_limit and 3 <= anchor <= 8:
        anchor %= 3
    bounds = result["rect"]
    extents = (width, height)
    if overflow:
        extents = (math.floor(bounds[2] + 0.5), math.floor(bounds[3] + 0.5))
    w, h = extents
    extra = max(h - bounds[3], 0)
    column, row = anchor % 3, anchor // 3
    pivot = case.get("pivot", (0, 0))
    ox = (0, w / 2, w)[column] - w * pivot[0]
    oy = (0, extra / 2, extra)[row] - h * (1 - pivot[1])
    quads = {k: (x0 + ox, -(y0 + oy), x1 + ox, -(y1 + oy)) for k, (x0, y0, x1, y1) in result["quads"].items()}
    characters = [(c[0] + ox, -(c[1] + oy), a) for c, a in zip(result["cursor"], result["advances"])]
    return {"size": size, "extents": extents, "quads": quads, "characters": characters,
            "markup": result["markup"], "laid": result["laid"],
            "lines": list(zip(result["lineStarts"], [int(v) for v in result["lineHeights"]]))}


def main():
    reference, root, cases_path, results_path = sys.argv[1:5]
    with open(cases_path) as f:
        cases = json.load(f)
    with open(results_path) as f:
        results = json.load(f)
    glyphs = Glyphs(reference, root + "/" + cases["font"], cases["fontSize"])
    faults = 0
    for case in cases["cases"]:
        expected = layout(case, glyphs)
        got = results[case["name"]]
        tolerance = 0 if case.get("pixelCorrect") else 1e-4
        for k, (e, g) in enumerate(zip(expected["rect"], got["rect"])):
            if abs(e - g) > tolerance:
                print("%s: rect[%d] is %s, expected %s" % (case["name"], k, g, e))
                faults += 1
        if len(got["cursor"]) != len(expected["cursor"]):
            print("%s: %d cursor positions, expected %d" % (case["name"], len(got["cursor"]),
                                                            len(expected["cursor"])))
            faults += 1
            continue
        for k, (e, g) in enumerate(zip(expected["cursor"], got["cursor"])):
            if k in expected["markup"]:
                continue
            if abs(e[0] - g[0]) > tolerance or abs(e[1] - g[1]) > tolerance:
                print("%s: cursor %d is %s, expected %s" % (case["name"], k, g, e))
                faults += 1
                break
    print("layout: %d cases, %d differences" % (len(cases["cases"]), faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
