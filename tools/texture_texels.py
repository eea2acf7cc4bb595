"""A texture's stored image as 8-bit RGBA texels, decoded from the pixel
formats' own definitions (standard library only): the uncompressed 8-bit
and 16-bit formats, ETC1 and ETC2 (RGB, punch-through alpha, EAC alpha).

decode(format, width, height, data) answers the RGBA bytes of the first
image's first mip, rows in the order they are stored; a 16-bit channel of
n bits widens by repeating its bits (4 bits: n * 17)."""

import struct

# The engine's format numbers.
ALPHA8, ARGB4444, RGB24, RGBA32, ARGB32, RGB565, RGBA4444, BGRA32 = 1, 2, 3, 4, 5, 7, 13, 14
ETC_RGB4, ETC2_RGB, ETC2_RGBA1, ETC2_RGBA8 = 34, 45, 46, 47
NAMES = {ALPHA8: "Alpha8", ARGB4444: "ARGB4444", RGB24: "RGB24", RGBA32: "RGBA32", ARGB32: "ARGB32",
         RGB565: "RGB565", RGBA4444: "RGBA4444", BGRA32: "BGRA32", ETC_RGB4: "ETC_RGB4", ETC2_RGB: "ETC2_RGB",
         ETC2_RGBA1: "ETC2_RGBA1", ETC2_RGBA8: "ETC2_RGBA8"}
BYTES_PER_PIXEL = {ALPHA8: 1, ARGB4444: 2, RGB24: 3, RGBA32: 4, ARGB32: 4, RGB565: 2, RGBA4444: 2, BGRA32: 4}
BLOCK_BYTES = {ETC_RGB4: 8, ETC2_RGB: 8, ETC2_RGBA1: 8, ETC2_RGBA8: 16}


class Undecodable(Exception):
    pass


def image_bytes(fmt, width, height):
    """The bytes of one image of the format (block formats count whole 4 x 4 blocks)."""
    if fmt in BYTES_PER_PIXEL:
        return width * height * BYTES_PER_PIXEL[fmt]
    if fmt in BLOCK_BYTES:
        return ((width + 3) // 4) * ((height + 3) // 4) * BLOCK_BYTES[fmt]
    raise Undecodable("format %d has no decoder here" % fmt)


def table(function):
    return bytes(function(v) for v in range(256))


HIGH_NIBBLE = table(lambda v: (v >> 4) * 17)
LOW_NIBBLE = table(lambda v: (v & 15) * 17)
# RGB565 (a little-endian UInt16: red in bits 11-15, green 5-10, blue 0-4),
# its low byte p0 and its high byte p1: red from p1, blue from p0, green's
# bits from both (disjoint, so the two parts add).
RED_565 = table(lambda p1: ((p1 >> 3) << 3) | (p1 >> 5))
BLUE_565 = table(lambda p0: ((p0 & 31) << 3) | ((p0 & 31) >> 2))
GREEN_565_HIGH = table(lambda p1: ((p1 & 7) << 5) | ((p1 & 7) >> 1))
GREEN_565_LOW = table(lambda p0: (p0 >> 5) << 2)
OPAQUE = None


def joined(a, b):
    """Two byte strings of disjoint bits, byte by byte or-ed."""
    return (int.from_bytes(a, "little") | int.from_bytes(b, "little")).to_bytes(len(a), "little")


def uncompressed(fmt, count, data):
    out = bytearray(count * 4)
    channels = {
        ALPHA8: lambda: (b"\xff" * count, b"\xff" * count, b"\xff" * count, data[0::1]),
        RGB24: lambda: (data[0::3], data[1::3], data[2::3], b"\xff" * count),
        RGBA32: lambda: (data[0::4], data[1::4], data[2::4], data[3::4]),
        ARGB32: lambda: (data[1::4], data[2::4], data[3::4], data[0::4]),
        BGRA32: lambda: (data[2::4], data[1::4], data[0::4], data[3::4]),
        # Little-endian UInt16s: ARGB4444 is alpha in the high nibble of the high byte.
        ARGB4444: lambda: (data[1::2].translate(LOW_NIBBLE), data[0::2].translate(HIGH_NIBBLE),
                           data[0::2].translate(LOW_NIBBLE), data[1::2].translate(HIGH_NIBBLE)),
        RGBA4444: lambda: (data[1::2].translate(HIGH_NIBBLE), data[1::2].translate(LOW_NIBBLE),
                           data[0::2].translate(HIGH_NIBBLE), data[0::2].translate(LOW_NIBBLE)),
        RGB565: lambda: (data[1::2].translate(RED_565),
                         joined(data[1::2].translate(GREEN_565_HIGH), data[0::2].translate(GREEN_565_LOW)),
                         data[0::2].translate(BLUE_565), b"\xff" * count),
    }[fmt]()
    for i, channel in enumerate(channels):
        out[i::4] = channel
    return out


# ETC1's modifier tables (a pixel index 0..3 is +small, +large, -small, -large).
ETC_MODIFIERS = ((2, 8), (5, 17), (9, 29), (13, 42), (18, 60), (24, 80), (33, 106), (47, 183))
ETC2_DISTANCES = (3, 6, 11, 16, 23, 32, 41, 64)
EAC_MODIFIERS = (
    (-3, -6, -9, -15, 2, 5, 8, 14), (-3, -7, -10, -13, 2, 6, 9, 12), (-2, -5, -8, -13, 1, 4, 7, 12),
    (-2, -4, -6, -13, 1, 3, 5, 12), (-3, -6, -8, -12, 2, 5, 7, 11), (-3, -7, -9, -11, 2, 6, 8, 10),
    (-4, -7, -8, -11, 3, 6, 7, 10), (-3, -5, -8, -11, 2, 4, 7, 10), (-2, -6, -8, -10, 1, 5, 7, 9),
    (-2, -5, -8, -10, 1, 4, 7, 9), (-2, -4, -8, -10, 1, 3, 7, 9), (-2, -5, -7, -10, 1, 4, 6, 9),
    (-3, -4, -7, -10, 2, 3, 6, 9), (-1, -2, -3, -10, 0, 1, 2, 9), (-4, -6, -8, -9, 3, 5, 7, 8),
    (-3, -5, -7, -9, 2, 4, 6, 8))


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else v


def bits(word, high, count):
    """`count` bits of a 64-bit block word, the highest at bit `high`."""
    return (word >> (high - count + 1)) & ((1 << count) - 1)


def widen(v, count):
    return (v << (8 - count)) | (v >> (2 * count - 8))


def indices(word):
    """The 16 two-bit pixel indices, in column order (x * 4 + y)."""
    return [((word >> (i + 16)) & 1) << 1 | ((word >> i) & 1) for i in range(16)]


def shifted(colour, d):
    return tuple(clamp(c + d) for c in colour)


def etc_block(word, etc2, punch_through):
    """The 16 RGBA texels of an ETC1/ETC2 colour block (column order)."""
    flag = (word >> 33) & 1           # the differential bit, or punch-through's opaque bit
    transparent = punch_through and not flag
    if not flag and not punch_through:
        base1 = tuple(widen(bits(word, 63 - 8 * c, 4), 4) for c in range(3))
        base2 = tuple(widen(bits(word, 59 - 8 * c, 4), 4) for c in range(3))
    else:
        first = [bits(word, 63 - 8 * c, 5) for c in range(3)]
        delta = [bits(word, 58 - 8 * c, 3) for c in range(3)]
        second = [f + (d - 8 if d > 3 else d) for f, d in zip(first, delta)]
        if etc2 and not 0 <= second[0] <= 31:
            return t_or_h_block(word, transparent, h_mode=False)
        if etc2 and not 0 <= second[1] <= 31:
            return t_or_h_block(word, transparent, h_mode=True)
        if etc2 and not 0 <= second[2] <= 31:
            return planar_block(word)
        if not etc2 and not all(0 <= s <= 31 for s in second):
            raise Undecodable("an ETC1 block's differential colour leaves its range")
        base1 = tuple(widen(v, 5) for v in first)
        base2 = tuple(widen(v, 5) for v in second)
    tables = (bits(word, 39, 3), bits(word, 36, 3))
    flip = word & (1 << 32)
    out = []
    for i, index in enumerate(indices(word)):
        x, y = divmod(i, 4)
        second_half = (y if flip else x) >= 2
        small, large = ETC_MODIFIERS[tables[second_half]]
        if transparent and index == 2:
            out.append((0, 0, 0, 0))
            continue
        modifier = (small, large, -small, -large)[index]
        if transparent and index == 0:
            modifier = 0
        out.append(shifted(base2 if second_half else base1, modifier) + (255,))
    return out


def t_or_h_block(word, transparent, h_mode):
    if not h_mode:
        c1 = (bits(word, 60, 2) << 2 | bits(word, 57, 2), bits(word, 55, 4), bits(word, 51, 4))
        c2 = (bits(word, 47, 4), bits(word, 43, 4), bits(word, 39, 4))
        d = ETC2_DISTANCES[bits(word, 35, 2) << 1 | (word >> 32) & 1]
        a, b = tuple(widen(v, 4) for v in c1), tuple(widen(v, 4) for v in c2)
        paints = (a, shifted(b, d), b, shifted(b, -d))
    else:
        c1 = (bits(word, 62, 4), bits(word, 58, 3) << 1 | bits(word, 52, 1), bits(word, 51, 1) << 3 | bits(word, 49, 3))
        c2 = (bits(word, 46, 4), bits(word, 42, 4), bits(word, 38, 4))
        value = lambda c: c[0] << 8 | c[1] << 4 | c[2]
        d = ETC2_DISTANCES[bits(word, 34, 1) << 2 | ((word >> 32) & 1) << 1 | (value(c1) >= value(c2))]
        a, b = tuple(widen(v, 4) for v in c1), tuple(widen(v, 4) for v in c2)
        paints = (shifted(a, d), shifted(a, -d), shifted(b, d), shifted(b, -d))
    return [(0, 0, 0, 0) if transparent and index == 2 else paints[index] + (255,) for index in indices(word)]


def planar_block(word):
    origin = (widen(bits(word, 62, 6), 6), widen(bits(word, 56, 1) << 6 | bits(word, 54, 6), 7),
              widen(bits(word, 48, 1) << 5 | bits(word, 44, 2) << 3 | bits(word, 41, 3), 6))
    horizontal = (widen(bits(word, 38, 5) << 1 | bits(word, 32, 1), 6), widen(bits(word, 31, 7), 7),
                  widen(bits(word, 24, 6), 6))
    vertical = (widen(bits(word, 18, 6), 6), widen(bits(word, 12, 7), 7), widen(bits(word, 5, 6), 6))
    return [tuple(clamp((x * (h - o) + y * (v - o) + 4 * o + 2) >> 2)
                  for o, h, v in zip(origin, horizontal, vertical)) + (255,)
            for x in range(4) for y in range(4)]


def eac_alpha(word):
    """The 16 alphas of an EAC block (column order)."""
    base, multiplier, modifiers = bits(word, 63, 8), bits(word, 55, 4), EAC_MODIFIERS[bits(word, 51, 4)]
    return [clamp(base + modifiers[(word >> (45 - 3 * i)) & 7] * multiplier) for i in range(16)]


def compressed(fmt, width, height, data):
    out = bytearray(width * height * 4)
    size = BLOCK_BYTES[fmt]
    across = (width + 3) // 4
    for block in range(across * ((height + 3) // 4)):
        by, bx = divmod(block, across)
        start = block * size
        alphas = None
        if fmt == ETC2_RGBA8:
            alphas = eac_alpha(struct.unpack_from(">Q", data, start)[0])
            start += 8
        texels = etc_block(struct.unpack_from(">Q", data, start)[0], fmt != ETC_RGB4, fmt == ETC2_RGBA1)
        for i, texel in enumerate(texels):
            x, y = bx * 4 + i // 4, by * 4 + i % 4
            if x < width and y < height:
                at = (y * width + x) * 4
                out[at:at + 4] = bytes(texel[:3] + (alphas[i] if alphas else texel[3],))
    return out


def decode(fmt, width, height, data):
    """RGBA bytes of the image (rows as stored) of `data`, one image of the format."""
    need = image_bytes(fmt, width, height)
    if len(data) < need:
        raise Undecodable("a %d x %d %s image needs %d bytes, the texture holds %d" % (
            width, height, NAMES[fmt], need, len(data)))
    if fmt in BYTES_PER_PIXEL:
        return uncompressed(fmt, width * height, bytes(data[:need]))
    return compressed(fmt, width, height, data)
