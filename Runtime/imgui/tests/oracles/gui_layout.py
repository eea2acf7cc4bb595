#!/usr/bin/env python3
"""Automatic GUI layout worked out from its rules, for comparison with the
engine's GetLastRect log.

Entries, groups, options, margins, spacing, stretch and the width, height
and placement passes, written here from the layout's rules alone. Styles
come from the skin's source (the m_ fields of Assets/BuiltinResources.json)
and text extents from the glyph reference program (FreeType alone) through
the text layout oracle, so nothing is taken from the engine.

    from gui_layout import Style, Entry, Group, ...

Used by the layout scene check; run directly it lays out a small table of
hand-worked cases and prints any difference.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "text", "tests", "oracles"))
import text_layout  # noqa: E402

FIXED_WIDTH, FIXED_HEIGHT, MIN_WIDTH, MAX_WIDTH, MIN_HEIGHT, MAX_HEIGHT, STRETCH_WIDTH, STRETCH_HEIGHT = range(8)
SPACING = 13
WORD_WRAP_MIN_WIDTH = 32.0
SCROLL_MIN = 32.0


def mround(v):
    """Nearest whole number, halves to the even neighbour."""
    return float(round(v))


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


def lerp(a, b, t):
    return a + (b - a) * clamp(t, 0.0, 1.0)


class Offset:
    def __init__(self, left=0, right=0, top=0, bottom=0):
        self.left, self.right, self.top, self.bottom = left, right, top, bottom

    @property
    def horizontal(self):
        return self.left + self.right

    @property
    def vertical(self):
        return self.top + self.bottom


class Style:
    """The fields of a style that layout and measuring read."""

    def __init__(self, name="", margin=(0, 0, 0, 0), padding=(0, 0, 0, 0), fixed=(0, 0), stretch=(False, False),
                 word_wrap=False, font_size=0, rich=True, image_position=0):
        self.name = name
        self.margin, self.padding = Offset(*margin), Offset(*padding)
        self.fixed_width, self.fixed_height = fixed
        self.stretch_width, self.stretch_height = stretch
        self.word_wrap, self.font_size, self.rich, self.image_position = word_wrap, font_size, rich, image_position

    @classmethod
    def from_skin(cls, fields):
        def sides(o):
            return (o["m_Left"], o["m_Right"], o["m_Top"], o["m_Bottom"])
        return cls(fields["m_Name"], sides(fields["m_Margin"]), sides(fields["m_Padding"]),
                   (fields["m_FixedWidth"], fields["m_FixedHeight"]),
                   (fields["m_StretchWidth"], fields["m_StretchHeight"]), fields["m_WordWrap"], fields["m_FontSize"],
                   fields["m_RichText"], fields["m_ImagePosition"])

    def copy(self, **changes):
        other = Style()
        other.__dict__.update({k: v for k, v in self.__dict__.items()})
        other.margin = Offset(self.margin.left, self.margin.right, self.margin.top, self.margin.bottom)
        other.padding = Offset(self.padding.left, self.padding.right, self.padding.top, self.padding.bottom)
        for key, value in changes.items():
            if key in ("margin", "padding"):
                value = Offset(*value)
            setattr(other, key, value)
        return other

    @property
    def height_depends_on_width(self):
        return self.fixed_height == 0 and self.word_wrap and self.image_position != 2


NONE = Style("none")
SPACE = Style("space")


class Measure:
    """Text extents of styled content: the text layout oracle over the
    reference program's glyphs, pixel-correct, rich text as the style says."""

    def __init__(self, glyphs):
        self.glyphs = glyphs

    def text_rect(self, style, text, wrap=0):
        laid = text_layout.lay_out(text_layout.units_of(text), self.glyphs, pixel_size=style.font_size,
                                   wrap=max(wrap, 0), tab=16, rich=style.rich, pc=True)
        return laid["rect"][2], laid["rect"][3]

    def line_height(self, style):
        return self.glyphs.line_height(style.font_size or self.glyphs.font_size)

    def calc_size(self, style, text):
        if style.fixed_width and style.fixed_height:
            return style.fixed_width, style.fixed_height
        w, h = self.text_rect(style, text, 0 - style.padding.horizontal if style.word_wrap else 0) if text else (0, 0)
        if not text:
            h = self.line_height(style)
        w += style.padding.horizontal
        h += style.padding.vertical
        if style.fixed_height:
            h = style.fixed_height
        if style.fixed_width:
            w = style.fixed_width
        return w, h

    def calc_height(self, style, text, width):
        if style.fixed_height:
            return style.fixed_height
        # No empty-text case here: an empty text's mesh is still one line tall.
        h = self.text_rect(style, text, width - style.padding.horizontal if style.word_wrap else 0)[1]
        return h + style.padding.vertical

    def min_max_width(self, style, text):
        if style.fixed_width:
            return style.fixed_width, style.fixed_width
        w = self.text_rect(style, text, 0)[0] if text else 0
        lo = min(w, WORD_WRAP_MIN_WIDTH) if style.word_wrap else w
        return lo + style.padding.horizontal, w + style.padding.horizontal


class Entry:
    def __init__(self, min_w, max_w, min_h, max_h, style, options=None):
        self.min_width, self.max_width, self.min_height, self.max_height = min_w, max_w, min_h, max_h
        self.rect = [0.0, 0.0, 0.0, 0.0]
        self.style = style or NONE
        self.apply_style(self.style)
        self.apply_options(options)

    def apply_style(self, style):
        self.stretch_width = 1 if style.fixed_width == 0 and style.stretch_width else 0
        self.stretch_height = 1 if style.fixed_height == 0 and style.stretch_height else 0
        self.style = style

    @property
    def margin(self):
        return self.style.margin

    def apply_options(self, options):
        if options is None:
            return
        for kind, value in options:
            if kind == FIXED_WIDTH:
                self.min_width = self.max_width = value
                self.stretch_width = 0
            elif kind == FIXED_HEIGHT:
                self.min_height = self.max_height = value
                self.stretch_height = 0
            elif kind == MIN_WIDTH:
                self.min_width = value
                self.max_width = max(self.max_width, self.min_width)
            elif kind == MAX_WIDTH:
                self.max_width = value
                self.min_width = min(self.min_width, self.max_width)
                self.stretch_width = 0
            elif kind == MIN_HEIGHT:
                self.min_height = value
                self.max_height = max(self.max_height, self.min_height)
            elif kind == MAX_HEIGHT:
                self.max_height = value
                self.min_height = min(self.min_height, self.max_height)
                self.stretch_height = 0
            elif kind == STRETCH_WIDTH:
                self.stretch_width = value
            elif kind == STRETCH_HEIGHT:
                self.stretch_height = value
        if self.max_width != 0 and self.max_width < self.min_width:
            self.max_width = self.min_width
        if self.max_height != 0 and self.max_height < self.min_height:
            self.max_height = self.min_height

    def calc_width(self):
        pass

    def calc_height(self):
        pass

    def set_horizontal(self, x, width):
        self.rect[0], self.rect[2] = x, width

    def set_vertical(self, y, height):
        self.rect[1], self.rect[3] = y, height


class WordWrap(Entry):
    def __init__(self, measure, style, text, options=None):
        self.measure, self.text = measure, text
        super().__init__(0, 0, 0, 0, style, options)
        self.forced_min, self.forced_max = self.min_height, self.max_height

    def calc_width(self):
        if self.min_width == 0 or self.max_width == 0:
            lo, hi = self.measure.min_max_width(self.style, self.text)
            if self.min_width == 0:
                self.min_width = lo
            if self.max_width == 0:
                self.max_width = hi

    def calc_height(self):
        if self.forced_min == 0 or self.forced_max == 0:
            h = self.measure.calc_height(self.style, self.text, self.rect[2])
            self.min_height = self.forced_min or h
            self.max_height = self.forced_max or h


class Aspect(Entry):
    def __init__(self, aspect, options=None):
        super().__init__(0, 0, 0, 0, NONE, options)
        self.aspect = aspect

    def calc_height(self):
        self.min_height = self.max_height = self.rect[2] / self.aspect


class Group(Entry):
    def __init__(self, style=NONE, options=None, vertical=True):
        self.own_margin = Offset()
        self.is_vertical, self.reset_origin, self.spacing = vertical, False, 0.0
        self.width_given = self.height_given = False
        self.entries = []
        super().__init__(0, 0, 0, 0, style, None)
        self.apply_options(options)

    def apply_style(self, style):
        super().apply_style(style)
        m = style.margin
        self.own_margin = Offset(m.left, m.right, m.top, m.bottom)

    def apply_options(self, options):
        if options is None:
            return
        super().apply_options(options)
        for kind, value in options:
            if kind in (FIXED_WIDTH, MIN_WIDTH, MAX_WIDTH):
                self.height_given = True
            elif kind in (FIXED_HEIGHT, MIN_HEIGHT, MAX_HEIGHT):
                self.width_given = True
            elif kind == SPACING:
                self.spacing = float(value)

    @property
    def margin(self):
        return self.own_margin

    def add(self, entry):
        self.entries.append(entry)
        return entry

    def empty_style(self):
        return self.style is NONE

    # The two size passes share one shape: along the stacking axis the
    # children add up (neighbouring margins collapsing), across it the
    # largest child counts and the margins all children share move out.
    def _size_pass(self, horizontal):
        near, far = ("left", "right") if horizontal else ("top", "bottom")
        lo_attr, hi_attr = ("min_width", "max_width") if horizontal else ("min_height", "max_height")
        stretch_attr = "stretch_width" if horizontal else "stretch_height"
        pad = self.style.padding
        if not self.entries:
            v = pad.horizontal if horizontal else pad.vertical
            setattr(self, lo_attr, v)
            setattr(self, hi_attr, v)
            return
        child_lo = child_hi = 0.0
        stretch_sum = 0
        first = True
        a = b = 0
        stacking = self.is_vertical != horizontal
        if not stacking:
            for child in self.entries:
                (child.calc_width if horizontal else child.calc_height)()
                m = child.margin
                if child.style is not SPACE:
                    if first:
                        a, b, first = getattr(m, near), getattr(m, far), False
                    else:
                        a, b = min(getattr(m, near), a), min(getattr(m, far), b)
                    extra = (m.horizontal if horizontal else 0)
                    child_lo = max(getattr(child, lo_attr) + extra, child_lo)
                    child_hi = max(getattr(child, hi_attr) + extra, child_hi)
                stretch_sum += getattr(child, stretch_attr)
            if horizontal:
                child_lo -= a + b
                child_hi -= a + b
        else:
            last = 0
            for child in self.entries:
                (child.calc_width if horizontal else child.calc_height)()
                m = child.margin
                if child.style is SPACE:
                    child_lo += getattr(child, lo_attr)
                    child_hi += getattr(child, hi_attr)
                else:
                    if first:
                        gap, first = 0, False
                    else:
                        gap = last if last > getattr(m, near) else getattr(m, near)
                    child_lo += getattr(child, lo_attr) + self.spacing + gap
                    child_hi += getattr(child, hi_attr) + self.spacing + gap
                    last = getattr(m, far)
                stretch_sum += getattr(child, stretch_attr)
            child_lo -= self.spacing
            child_hi -= self.spacing
            a, b = getattr(self.entries[0].margin, near), last
        given = self.width_given if horizontal else self.height_given
        if not self.empty_style() or given:
            pad_a, pad_b = max(getattr(pad, near), a), max(getattr(pad, far), b)
        else:
            setattr(self.own_margin, near, a)
            setattr(self.own_margin, far, b)
            pad_a = pad_b = 0
        if horizontal:
            self.child_min_width, self.child_max_width, self.stretch_sum_x = child_lo, child_hi, stretch_sum
        else:
            self.child_min_height, self.child_max_height, self.stretch_sum_y = child_lo, child_hi, stretch_sum
        lo = max(getattr(self, lo_attr), child_lo + pad_a + pad_b)
        hi = getattr(self, hi_attr)
        if hi == 0:
            own = self.style.stretch_width if horizontal else self.style.stretch_height
            setattr(self, stretch_attr, getattr(self, stretch_attr) + stretch_sum + (1 if own else 0))
            hi = child_hi + pad_a + pad_b
        else:
            setattr(self, stretch_attr, 0)
        hi = max(hi, lo)
        fixed = self.style.fixed_width if horizontal else self.style.fixed_height
        if fixed:
            lo = hi = fixed
            setattr(self, stretch_attr, 0)
        setattr(self, lo_attr, lo)
        setattr(self, hi_attr, hi)

    def calc_width(self):
        self._size_pass(True)

    def calc_height(self):
        self._size_pass(False)

    def _place(self, horizontal, pos, size):
        near, far = ("left", "right") if horizontal else ("top", "bottom")
        lo_attr, hi_attr = ("min_width", "max_width") if horizontal else ("min_height", "max_height")
        stretch_attr = "stretch_width" if horizontal else "stretch_height"

        def child_set(child, p, s):
            (child.set_horizontal if horizontal else child.set_vertical)(p, s)

        if self.reset_origin:
            pos = 0.0
        pad = self.style.padding
        stacking = self.is_vertical != horizontal
        if not stacking:
            if not self.empty_style():
                for child in self.entries:
                    m = child.margin
                    a = float(max(getattr(m, near), getattr(pad, near)))
                    p, s = pos + a, size - max(getattr(m, far), getattr(pad, far)) - a
                    place_across(child, p, s, lo_attr, hi_attr, stretch_attr, child_set)
            else:
                own = self.margin
                p0 = pos - getattr(own, near)
                s0 = size + (own.horizontal if horizontal else own.vertical)
                for child in self.entries:
                    m = child.margin
                    place_across(child, p0 + getattr(m, near), s0 - (m.horizontal if horizontal else m.vertical),
                                 lo_attr, hi_attr, stretch_attr, child_set)
            return
        if not self.empty_style():
            a, b = float(getattr(pad, near)), float(getattr(pad, far))
            if self.entries:
                a = max(a, getattr(self.entries[0].margin, near))
                b = max(b, getattr(self.entries[-1].margin, far))
            pos += a
            size -= a + b
        child_lo = self.child_min_width if horizontal else self.child_min_height
        child_hi = self.child_max_width if horizontal else self.child_max_height
        stretch_sum = self.stretch_sum_x if horizontal else self.stretch_sum_y
        avail = size - self.spacing * (len(self.entries) - 1)
        t = 0.0
        if child_lo != child_hi:
            t = clamp((avail - child_lo) / (child_hi - child_lo), 0.0, 1.0)
        extra = 0.0
        if avail > child_hi and stretch_sum > 0:
            extra = (avail - child_hi) / stretch_sum
        last, first = 0, True
        for child in self.entries:
            s = lerp(getattr(child, lo_attr), getattr(child, hi_attr), t) + extra * getattr(child, stretch_attr)
            if child.style is not SPACE:
                gap = getattr(child.margin, near)
                if first:
                    gap, first = 0, False
                pos += last if last > gap else gap
                last = getattr(child.margin, far)
            child_set(child, mround(pos), mround(s))
            pos += s + self.spacing

    def set_horizontal(self, x, width):
        super().set_horizontal(x, width)
        self._place(True, x, width)

    def set_vertical(self, y, height):
        super().set_vertical(y, height)
        if self.entries:
            self._place(False, y, height)


def place_across(child, p, s, lo_attr, hi_attr, stretch_attr, child_set):
    if getattr(child, stretch_attr):
        child_set(child, p, s)
    else:
        child_set(child, p, clamp(s, getattr(child, lo_attr), getattr(child, hi_attr)))


class ScrollGroup(Group):
    def __init__(self, style, horizontal_bar, vertical_bar, options=None, always_h=False, always_v=False):
        super().__init__(style, None)
        self.horizontal_bar, self.vertical_bar = horizontal_bar, vertical_bar
        self.allow_h = self.allow_v = True
        self.needs_h, self.needs_v = always_h, always_v
        self.reset_origin = True
        self.stretch_width = self.stretch_height = 1
        self.client_width = self.client_height = 0.0
        self.apply_options(options)

    def calc_width(self):
        given_lo, given_hi = self.min_width, self.max_width
        if self.allow_h:
            self.min_width = self.max_width = 0
        super().calc_width()
        self.calc_min_width, self.calc_max_width = self.min_width, self.max_width
        if self.allow_h:
            self.min_width = min(self.min_width, SCROLL_MIN)
            if given_lo:
                self.min_width = given_lo
            if given_hi:
                self.max_width, self.stretch_width = given_hi, 0

    def calc_height(self):
        given_lo, given_hi = self.min_height, self.max_height
        if self.allow_v:
            self.min_height = self.max_height = 0
        super().calc_height()
        self.calc_min_height, self.calc_max_height = self.min_height, self.max_height
        if self.needs_h:
            room = self.horizontal_bar.fixed_height + self.horizontal_bar.margin.top
            self.min_height += room
            self.max_height += room
        if self.allow_v:
            self.min_height = min(self.min_height, SCROLL_MIN)
            if given_lo:
                self.min_height = given_lo
            if given_hi:
                self.max_height, self.stretch_height = given_hi, 0

    def set_horizontal(self, x, width):
        w = width - (self.vertical_bar.fixed_width + self.vertical_bar.margin.left if self.needs_v else 0)
        if self.allow_h and w < self.calc_min_width:
            self.needs_h = True
            self.min_width, self.max_width = self.calc_min_width, self.calc_max_width
            Group.set_horizontal(self, x, self.calc_min_width)
            self.rect[2] = width
            self.client_width = self.calc_min_width
            return
        self.needs_h = False
        if self.allow_h:
            self.min_width, self.max_width = self.calc_min_width, self.calc_max_width
        Group.set_horizontal(self, x, w)
        self.rect[2] = width
        self.client_width = w

    def set_vertical(self, y, height):
        h = height - (self.horizontal_bar.fixed_height + self.horizontal_bar.margin.top if self.needs_h else 0)
        if self.allow_v and h < self.calc_min_height:
            if not self.needs_h and not self.needs_v:
                self.client_width = max(self.rect[2] - self.vertical_bar.fixed_width - self.vertical_bar.margin.left,
                                        self.calc_min_width)
                outer = self.rect[2]
                self.set_horizontal(self.rect[0], self.client_width)
                self.calc_height()
                self.rect[2] = outer
            saved = self.min_height, self.max_height
            self.min_height, self.max_height = self.calc_min_height, self.calc_max_height
            Group.set_vertical(self, y, self.calc_min_height)
            self.min_height, self.max_height = saved
            self.rect[3] = height
            self.client_height = self.calc_min_height
            return
        if self.allow_v:
            self.min_height, self.max_height = self.calc_min_height, self.calc_max_height
        Group.set_vertical(self, y, h)
        self.rect[3] = height
        self.client_height = h


def layout_root(root, screen_width, screen_height):
    """A behaviour's root group laid out on the screen."""
    root.calc_width()
    root.set_horizontal(0, min(screen_width, root.max_width))
    root.calc_height()
    root.set_vertical(0, min(screen_height, root.max_height))


def layout_independent(group, window_rect=None):
    """An area (its fixed size kept) or a window (its rectangle clamped to
    its content's range)."""
    if window_rect is None:
        lo_w, hi_w = group.min_width, group.max_width
        group.calc_width()
        group.set_horizontal(group.rect[0], clamp(group.max_width, lo_w, hi_w))
        lo_h, hi_h = group.min_height, group.max_height
        group.calc_height()
        group.set_vertical(group.rect[1], clamp(group.max_height, lo_h, hi_h))
        return
    x, y, w, h = window_rect
    group.calc_width()
    group.set_horizontal(x, clamp(w, group.min_width, group.max_width))
    group.calc_height()
    group.set_vertical(y, clamp(h, group.min_height, group.max_height))


def self_test():
    """Hand-worked cases of the rules."""
    failures = []
    # Two buttons in a row with margins 4 left and 6 right: the gap is 6,
    # and the row without a style takes 4 and 6 as its own margins.
    button = Style("b", margin=(4, 6, 0, 0))
    row = Group(NONE, vertical=False)
    a, b = row.add(Entry(50, 50, 20, 20, button)), row.add(Entry(50, 50, 20, 20, button))
    row.calc_width()
    row.set_horizontal(0, 106)
    if (a.rect[0], b.rect[0], row.margin.left, row.margin.right) != (0, 56, 4, 6):
        failures.append("margin collapse: %s %s %s" % (a.rect, b.rect, vars(row.margin)))
    # Rounding halves to even: a child at 10.5 with width 20.5.
    if (mround(10.5), mround(20.5), mround(11.5)) != (10, 20, 12):
        failures.append("rounding")
    # A flexible space takes nearly all of the extra width.
    row = Group(NONE, vertical=False)
    e = row.add(Entry(10, 10, 10, 10, Style(stretch=(True, False))))
    f = row.add(Entry(0, 0, 0, 0, SPACE, [(STRETCH_WIDTH, 10000)]))
    row.calc_width()
    row.set_horizontal(0, 30)
    if not (e.rect[2] == 10 and f.rect[2] == 20):
        failures.append("flexible space: %s %s" % (e.rect, f.rect))
    return failures


if __name__ == "__main__":
    problems = self_test()
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)
