"""A figure's colour classes from its pixels: two screenshots of the same
frame, one with the figures in white and one in the colours under test,
read by the PNG decoder. The skins draw every colour slot as a white (or
tinted) shape, premultiplied, times the slot's colour, so wherever a
shape covers a pixel whole the coloured shot shows the colour times the
white shot's pixel, a level below or above it (the vertex colour is cut
to eight bits before the blend). Pixels at a
shape's edge (not alike with their eight neighbours in both shots) blend
with what lies behind, and are left out."""

from first_frame_check import read_png


LEVELS = 2.0   # the figures' atlas keeps 4 bits a channel: the tint multiplies a rounded texel


def within_a_level(after, before, colour):
    """Each channel of `after` is `before` times the colour's component,
    within LEVELS (the texel under both shots is rounded to its 16-bit
    format, and each shot rounds its product again)."""
    return all(abs(a - b * f) < LEVELS for a, b, f in zip(after, before, colour))


def compare(white_path, tinted_path, colours, box):
    """(pixels each colour explains, pixels no colour explains, pixels
    that changed) over the box (left, top, right, bottom) in the shots'
    pixels: a changed whole pixel is explained by colour c when the tinted
    shot shows c times the white shot there."""
    width, height, channels, white = read_png(white_path)
    _, _, _, tinted = read_png(tinted_path)

    def at(rows, x, y):
        return tuple(rows[y][x * channels:x * channels + 3])

    def whole(rows, x, y):
        here = at(rows, x, y)
        return all(at(rows, x + dx, y + dy) == here for dx in (-1, 0, 1) for dy in (-1, 0, 1))

    explained, unexplained, changed = [0] * len(colours), [], 0
    left, top, right, bottom = box
    for y in range(max(top, 1), min(bottom, height - 1)):
        for x in range(max(left, 1), min(right, width - 1)):
            before, after = at(white, x, y), at(tinted, x, y)
            if before == after:
                continue
            changed += 1
            if not (whole(white, x, y) and whole(tinted, x, y)):
                continue
            matches = [i for i, c in enumerate(colours) if within_a_level(after, before, c)]
            if matches:
                explained[matches[0]] += 1
            else:
                unexplained.append((x, y, before, after))
    return explained, unexplained, changed
