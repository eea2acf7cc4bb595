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
    def __init__(self, reference, font, font_size):
        self.reference, self.font, self.cache = reference, font, {}
        metrics = json.loads(subprocess.run([reference, "metrics", font, str(font_size), "0", "A"],
                                            capture_output=True, text=True, check=True).stdout)
        self.ascent, self.line_spacing, self.font_size = metrics["ascent"], metrics["lineSpacing"], font_size

    def advance(self, code, size, style):
        key = (code, size, style)
        if key not in self.cache:
            out = subprocess.run([self.reference, "glyphs", self.font, str(size), "0", str(style), chr(code)],
                                 capture_output=True, text=True, check=True).stdout.split()
            self.cache[key] = 0.0 if out[1] == "none" else float(out[5])
        return self.cache[key]

    def line_height(self, size):
        return self.line_spacing * size / self.font_size if size else self.line_spacing


def parse(units):
    """[(position, length, flags, size)]; none when the tags do not nest."""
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
        size = int(math.floor(int(value) + 0.5)) if name == "size" and not closing else 0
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


def layout(case, glyphs):
    pc = case.get("pixelCorrect", False)
    R = (lambda v: math.floor(v + 0.5)) if pc else (lambda v: v)
    units = list(case["text"].encode("utf-16-le"))
    units = [units[k] | units[k + 1] << 8 for k in range(0, len(units), 2)]
    n = len(units)
    pixel_size = case.get("fontSize", 0) or glyphs.font_size
    style = case.get("fontStyle", 0)
    spacing = case.get("lineSpacing", 1.0)
    wrap = case.get("wrap", 0)
    tab = int(case.get("tab", 4))
    alignment = case.get("alignment", 0)
    changes = parse(units) if case.get("rich", False) else []
    smallest = min([pixel_size] + [(c[3] or pixel_size) for c in changes if c[2] & FLAG_SIZE and not c[2] & CLOSING])
    base = R(glyphs.line_height(smallest) * spacing)
    line_height = base
    stack = [(style, pixel_size)]
    cursor = [[0.0, 0.0] for _ in range(n + 1)]
    markup = set()
    char_lh = []
    cx = cy = 0.0
    line_start = word_start = 0
    line_width = word_width = space_run = word_start_x = pending = max_width = 0.0
    first_line, first_offset = True, 0.0

    def move(a, b, dx, dy):
        for k in range(a, min(b, n) + 1):
            cursor[k][0] += dx
            cursor[k][1] += dy

    def align(a, b, w):
        if alignment == 1:
            move(a, b - 1, R(-0.5 * w), 0)
        elif alignment == 2:
            move(a, b - 1, -w, 0)

    current, ci = 0, 0
    while current <= n:
        ended = False
        while ci < len(changes) and changes[ci][0] <= current:
            pos, length, flags, size = changes[ci]
            start = current
            current += length
            if current > n:
                current = n
                char_lh.append(line_height)
                ended = True
                ci += 1
                break
            for k in range(start, current):
                markup.add(k)
                char_lh.append(line_height)
            if flags & CLOSING:
                stack.pop()
            else:
                top_style, top_size = stack[-1]
                stack.append((top_style | (flags & 3), size or pixel_size if flags & FLAG_SIZE else top_size))
            ci += 1
        if not ended:
            char_lh.append(R(glyphs.line_height(stack[-1][1]) * spacing))
        cursor[current] = [cx, cy]
        c = units[current] if current < n else 10
        top_style, top_size = stack[-1]
        if c == 9:
            if pending == 0:
                space_run = cx
            pending = 0
            stop = tab * (math.floor(cx / tab) + 1)
            if 0 < wrap < stop:
                align(line_start, current, line_width)
                line_height = base
                cy += base
                cx = line_width = tab
                line_start = word_start = current + 1
                max_width = max(max_width, tab)
            else:
                cx = line_width = stop
                word_start = current + 1
                word_width = 0
                word_start_x = cx
        elif c == 32:
            advance = glyphs.advance(32, top_size, top_style)
            if pending == 0:
                space_run = cx
            pending += advance
            word_start = current + 1
            word_width = 0
            cx += advance
            word_start_x = cx
        elif c == 10:
            align(line_start, current + 1, line_width)
            if first_line:
                first_offset = R(glyphs.ascent * (line_height * glyphs.font_size / glyphs.line_spacing /
                                                  glyphs.font_size - 1))
                move(line_start, current, 0, first_offset)
                first_line = False
                e = first_offset + base
            else:
                if line_height > base:
                    move(line_start, current, 0, line_height - base)
                e = line_height
                if line_height == base:
                    e = char_lh[current]
            cy += e
            line_height = base
            max_width = max(max_width, line_width)
            cx = line_width = pending = 0
            line_start = word_start = current + 1
        else:
            advance = R(glyphs.advance(c, top_size, top_style))
            line_height = max(line_height, char_lh[current])
            if 0 < wrap < cx + advance:
                if word_start == line_start:
                    word_start = current
                    word_width = 0
                    space_run = word_start_x = cx
                heights = char_lh[line_start:word_start] or [0]
                w = max(heights)
                if first_line:
                    first_offset = R(glyphs.ascent * (w * glyphs.font_size / glyphs.line_spacing /
                                                      glyphs.font_size - 1))
                    move(line_start, current, 0, first_offset)
                    cy += first_offset
                    first_line = False
                elif w > base:
                    move(line_start, current, 0, w - base)
                    cy += w - base
                line_height = max(char_lh[word_start:current + 1])
                align(line_start, word_start, space_run)
                max_width = max(max_width, word_start_x)
                cy += line_height
                move(word_start, current, -word_start_x, line_height)
                cx -= word_start_x
                line_width = word_width
                line_start = word_start
                word_start_x = 0
                pending = 0
            word_width += advance
            cx += advance
            line_width += advance + pending
            pending = 0
        current += 1
    width = R(max_width)
    x = 0 if alignment == 0 else (-(math.floor(width / 2 + 0.5)) if pc else -width / 2) if alignment == 1 else -width
    return {"cursor": cursor, "markup": sorted(markup), "rect": [x, 0, abs(width), cy - first_offset]}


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
