"""The texel format a texture ships in, chosen by what it holds, and its
texels rounded as that format keeps them.

Art that is opaque wherever it is drawn ships as RGB565; drawn art with
soft edges (some alpha between 0 and 255) as RGBA4444: half the bytes of
RGBA32 either way, and both are formats every GLES2 and GLES3 device
samples. Translucent art cut out with hard edges only (every alpha 0 or
255: the flat pieces not yet drawn from the art sources) keeps RGBA32,
whose exact colours the game's checks find those pieces by; RGB565's
rounding stays within the checks' tolerance, RGBA4444's would not. The data builder narrows a
channel by keeping its top bits, which is off by up to one step; rounding
here first, to the nearest value the format holds (its bits widened by
repeating them; the GL's widening is within one of it), makes that
narrowing exact, so the error is at most half a step (4 of 255 for 5 bits,
8 for 4 bits) and the PNG the builder reads shows the texels that ship.

Opaque art that a generator offers as ETC (`etc_name`) ships as ETC_RGB4,
an eighth of RGBA32's bytes, when the builder's encoder (the etc-encode
program, named by make_content) keeps its shown texels' channels within
ETC_MEAN of the art on average, all but one in a thousand within ETC_RARE,
and every 4x4 block within ETC_BLOCK on average. The last is what a
viewer sees: a disc's rim on the sky is a handful of texels, too few for
the percentile, but each block along it is wrong all over, where ETC1
cannot hold the two far hues of one half block, and at 2x the rim steps in
blocks. Art ETC_RGB4 misses so ships as ETC2_RGB, the same size, when its
planar, T and H blocks bring it within all three: every device the game
runs on samples it (the ES 3 device directly; an ES 2 device decodes it on
upload), while ETC_RGB4 stays first where it passes, an ES 2 device with
ETC1 sampling it directly too. Text, thin outlines and flat panels, whose
blocks would show all along their edges, pass neither and stay RGB565.
An ETC atlas's PNG holds the art itself: the builder encodes it,
deterministically, into the texels etc-encode showed here (ETC_MEASURES
keeps each offer's figures for lists/)."""

import subprocess

import numpy

OPAQUE, TRANSLUCENT, CUT_OUT = "RGB565", "RGBA4444", "RGBA32"
ETC_FORMATS = ("ETC_RGB4", "ETC2_RGB")   # in the order offered
ETC_MEAN, ETC_RARE, ETC_QUANTILE, ETC_BLOCK = 2.0, 32, 0.999, 16.0
ENCODER = None       # the etc-encode program; without it nothing ships as ETC
ETC_MEASURES = {}    # offered name: {"format", and each ETC format's {"max", "mean", "rare", "block"}}
BITS = {OPAQUE: (5, 6, 5, 0), TRANSLUCENT: (4, 4, 4, 4), CUT_OUT: (8, 8, 8, 8)}


def widened(bits):
    """The 8-bit values a channel of `bits` (4 to 8) bits holds, its bits repeated."""
    return numpy.array([(v << (8 - bits)) | (v >> (2 * bits - 8)) for v in range(1 << bits)], dtype=numpy.int32)


def nearest_table(bits):
    """For each 8-bit value, the nearest value a `bits`-bit channel holds."""
    held = widened(bits)
    return held[numpy.abs(numpy.arange(256)[:, None] - held[None, :]).argmin(axis=1)].astype(numpy.uint8)


TABLES = {bits: nearest_table(bits) for bits in (4, 5, 6, 8)}


def is_opaque(texels):
    return bool((texels[..., 3] == 255).all())


def has_soft_edges(texels):
    alpha = texels[..., 3]
    return bool(((alpha != 0) & (alpha != 255)).any())


def bleed(texels, reach=2):
    """The texels with each clear texel's colour taken from the shown
    texels beside it (their mean, alpha kept at 0), `reach` texels out: a
    filtered read at a sprite's edge blends its colour with the clear
    texels' colour, so clear black would draw a dark rim."""
    out = texels.copy()
    known = out[..., 3] > 0
    for _ in range(reach):
        total = numpy.zeros(out.shape[:2] + (3,), dtype=numpy.int64)
        count = numpy.zeros(out.shape[:2], dtype=numpy.int64)
        height, width = known.shape
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                if dy == 0 and dx == 0:
                    continue
                # The neighbour at (y + dy, x + dx) of every texel that has one.
                ys, yd = slice(max(dy, 0), height + min(dy, 0)), slice(max(-dy, 0), height + min(-dy, 0))
                xs, xd = slice(max(dx, 0), width + min(dx, 0)), slice(max(-dx, 0), width + min(-dx, 0))
                seen = known[ys, xs]
                total[yd, xd] += out[ys, xs, :3] * seen[..., None]
                count[yd, xd] += seen
        fill = ~known & (count > 0)
        out[fill, :3] = (total[fill] + count[fill][:, None] // 2) // count[fill][:, None]
        known = known | fill
    return out


def rounded(texels, texel_format, premultiplied=False):
    """The RGBA texels as `texel_format` keeps them: each channel the
    nearest value it holds; RGB565's alpha is 255 everywhere. Premultiplied
    colour stays at most its alpha."""
    out = numpy.empty_like(texels)
    for channel, bits in enumerate(BITS[texel_format]):
        out[..., channel] = TABLES[bits][texels[..., channel]] if bits else 255
    if premultiplied:
        out[..., :3] = numpy.minimum(out[..., :3], out[..., 3:4])
    return out


def as_etc(texels, etc_format):
    """The RGBA texels as `etc_format` ships them (etc-encode's answer)."""
    height, width = texels.shape[:2]
    run = subprocess.run([ENCODER, etc_format, str(width), str(height)],
                         input=numpy.ascontiguousarray(texels).tobytes(), capture_output=True, check=True)
    return numpy.frombuffer(run.stdout, dtype=numpy.uint8).reshape(height, width, 4)


def etc_error(texels, shipped):
    """(largest, mean, ETC_QUANTILE-th, worst block's mean) difference of a
    colour channel between the art and its ETC texels, over the texels the
    art shows (alpha 255); the blocks are the 4x4 ones from the first row
    and column, as the encoder cuts them."""
    shown = texels[..., 3] == 255
    if not shown.any():
        return 0, 0.0, 0, 0.0
    gap = numpy.abs(texels[..., :3].astype(numpy.int32) - shipped[..., :3]) * shown[..., None]
    height, width = shown.shape
    padded = (-height % 4, -width % 4)
    blocks = numpy.pad(gap, ((0, padded[0]), (0, padded[1]), (0, 0)))
    counts = numpy.pad(shown, ((0, padded[0]), (0, padded[1]))).astype(numpy.int64)
    rows, columns = blocks.shape[0] // 4, blocks.shape[1] // 4
    block_sums = blocks.reshape(rows, 4, columns, 4, 3).sum(axis=(1, 3, 4))
    block_counts = counts.reshape(rows, 4, columns, 4).sum(axis=(1, 3)) * 3
    worst = float((block_sums / numpy.maximum(block_counts, 1)).max())
    values = gap[shown]
    return int(values.max()), float(values.mean()), int(numpy.quantile(values, ETC_QUANTILE)), worst


def etc_acceptable(mean, rare, block):
    return mean <= ETC_MEAN and rare <= ETC_RARE and block <= ETC_BLOCK


def fit(texels, opaque=None, premultiplied=False, texel_format=None, etc_name=None):
    """(the texels rounded, the format's name) for a texture of `texels`;
    `opaque` says whether every texel a sprite shows is opaque (by default:
    every texel of the texture); `texel_format` one of the three formats
    in place of the one chosen here; `etc_name` offers opaque art as ETC,
    its figures kept under that name."""
    if texel_format is not None:
        if texel_format not in BITS:
            raise ValueError("texels: %s is not one of %s" % (texel_format, ", ".join(sorted(BITS))))
    elif is_opaque(texels) if opaque is None else opaque:
        texel_format = OPAQUE
    else:
        texel_format = TRANSLUCENT if has_soft_edges(texels) else CUT_OUT
    if texel_format == OPAQUE and etc_name is not None and ENCODER is not None:
        measures = {"format": texel_format}
        for etc_format in ETC_FORMATS:
            largest, mean, rare, block = etc_error(texels, as_etc(texels, etc_format))
            measures[etc_format] = {"max": largest, "mean": round(mean, 3), "rare": rare, "block": round(block, 3)}
            if etc_acceptable(mean, rare, block):
                measures["format"] = etc_format
                break
        ETC_MEASURES[etc_name] = measures
        if measures["format"] in ETC_FORMATS:
            out = texels.copy()
            out[..., 3] = 255
            return out, measures["format"]
    return rounded(texels, texel_format, premultiplied), texel_format
