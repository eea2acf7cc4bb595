#!/usr/bin/env python3
"""The Data folder's textures against the PNGs the builder read, their
texels read here from the serialized files (the object table of
tools/read-serialized-files, not the engine):
- each texture ships in the format its source asks for;
- its texels, widened from RGB565 or RGBA4444 by repeating their bits,
  equal its PNG's narrowed as the builder narrows (each channel's top
  bits), and the atlases' PNGs (Art/) are what their format keeps: the
  generators round the art to it, so the narrowing loses nothing more;
- an ETC texture's blocks, decoded here (tools/texture_texels.py, not the
  builder's encoder nor the engine's decoder), are its PNG within the error
  texel_formats accepted the art by (the mean, the rare worst and the
  worst block's mean); one that ships as ETC2_RGB is art whose ETC_RGB4
  encoding (etc-encode's) those bounds refuse, since ETC_RGB4 is offered
  first;
- no two textures hold the same texels (a texture two files draw is one
  object the other file references, not a copy);
- the bounds themselves, on a small sun on a sky gradient: as ETC_RGB4 it
  passes the mean and the percentile, its rim a few texels, but not the
  worst block's bound, which its blocks along the rim break; as ETC2_RGB it
  passes all three.

    texel_formats_check.py --data DATA_FOLDER --source SOURCE_FOLDER --etc-encode ETC_ENCODE
"""

import argparse
import glob
import hashlib
import json
import os
import struct
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import data_budget  # noqa: E402
import texel_formats  # noqa: E402
import texture_texels  # noqa: E402
from first_frame_check import read_png_pixels  # noqa: E402

# Each 16-bit format's channels: (shift, bits) of R, G, B, A in a little-endian word.
WORDS = {"RGB565": ((11, 5), (5, 6), (0, 5), None), "RGBA4444": ((12, 4), (8, 4), (4, 4), (0, 4))}
BYTES_PER_TEXEL = {"RGB565": 2, "RGBA4444": 2, "RGBA32": 4, "Alpha8": 1}
ENCODED = {"ETC_RGB4": texture_texels.ETC_RGB4, "ETC2_RGB": texture_texels.ETC2_RGB}
ATLASES = os.sep + "Art" + os.sep   # the generators' rounded art; the fonts' glyphs are narrowed as baked


def source_textures(source):
    """{texture name: (PNG path, format)} of the builder sources' 2D textures."""
    found = {}
    for path in sorted(glob.glob(os.path.join(source, "*.json"))):
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        for obj in document.get("objects", ()) if isinstance(document, dict) else ():
            image = obj.get("image", {})
            if obj.get("class") == "Texture2D" and "png" in image:
                found[obj["fields"]["m_Name"]] = (os.path.join(source, image["png"]),
                                                  image.get("format", "RGBA32"))
    return found


def image_bytes(blob, obj):
    """The first image's largest mip, from the image data at the end of a
    texture object: its byte count, the images (each with its mipmaps),
    then up to 3 bytes of alignment."""
    count = obj["imageSize"]
    for padding in range(4):
        end = len(blob) - padding
        if end - count >= 4 and struct.unpack_from("<I", blob, end - count - 4)[0] == count:
            if obj["format"] in ENCODED:
                size = texture_texels.image_bytes(ENCODED[obj["format"]], obj["width"], obj["height"])
            else:
                size = obj["width"] * obj["height"] * BYTES_PER_TEXEL[obj["format"]]
            return blob[end - count:end - count + size]
    raise ValueError("%s: no image data of %d bytes at the object's end" % (obj["name"], count))


def widen(value, bits):
    return (value << (8 - bits)) | (value >> (2 * bits - 8))


def decode(data, width, height, texel_format):
    """RGBA texels (height x width x 4, uint8) of an image."""
    if texel_format in ENCODED:
        texels = texture_texels.decode(ENCODED[texel_format], width, height, data)
        return numpy.frombuffer(bytes(texels), dtype=numpy.uint8).reshape(height, width, 4)
    if texel_format == "RGBA32":
        return numpy.frombuffer(data, dtype=numpy.uint8).reshape(height, width, 4)
    if texel_format == "Alpha8":
        out = numpy.full((height, width, 4), 255, dtype=numpy.uint8)
        out[..., 3] = numpy.frombuffer(data, dtype=numpy.uint8).reshape(height, width)
        return out
    words = numpy.frombuffer(data, dtype="<u2").reshape(height, width).astype(numpy.int32)
    out = numpy.full((height, width, 4), 255, dtype=numpy.uint8)
    for channel, layout in enumerate(WORDS[texel_format]):
        if layout is not None:
            shift, bits = layout
            out[..., channel] = widen((words >> shift) & ((1 << bits) - 1), bits)
    return out


def etc_figures(mean, rare, block):
    return "%.2f on average, %d at the %g th percentile, %.2f in its worst block" % (
        mean, rare, texel_formats.ETC_QUANTILE * 100, block)


def encoded_differences(where, texel_format, shipped, drawn):
    """An ETC texture's texels against its PNG (opaque art: alpha 255),
    `drawn` in the PNG's order."""
    if not (drawn[..., 3] == 255).all():
        return ["%s: its PNG is not opaque, which %s cannot hold" % (where, texel_format)]
    # The blocks are cut from the stored rows, the PNG's last first.
    largest, mean, rare, block = texel_formats.etc_error(drawn[::-1], shipped)
    print("%s: %s differs from its PNG by %s, %d at most" % (where, texel_format, etc_figures(mean, rare, block),
                                                            largest))
    failures = []
    if not texel_formats.etc_acceptable(mean, rare, block):
        failures.append("%s: %s differs from its PNG by %s (at most %.1f, %d and %.1f)" % (
            where, texel_format, etc_figures(mean, rare, block), texel_formats.ETC_MEAN, texel_formats.ETC_RARE,
            texel_formats.ETC_BLOCK))
    if texel_format != texel_formats.ETC_FORMATS[0]:
        first = texel_formats.ETC_FORMATS[0]
        _, mean, rare, block = texel_formats.etc_error(drawn, texel_formats.as_etc(drawn, first))
        print("%s: as %s it would differ by %s" % (where, first, etc_figures(mean, rare, block)))
        if texel_formats.etc_acceptable(mean, rare, block):
            failures.append("%s ships as %s, but %s holds it within the bounds" % (where, texel_format, first))
    return failures


def sun_on_sky(width=256, height=256, radius=8.0):
    """Opaque RGBA texels: a vertical sky gradient with an orange disc
    (its rim blended by cover) off the block grid."""
    y, x = numpy.mgrid[0:height, 0:width].astype(float)
    t = y / height
    sky = numpy.stack([120 + 60 * t, 160 + 50 * t, 200 + 30 * t], axis=-1)
    cover = numpy.clip(radius + 0.5 - numpy.hypot(x - 100.3, y - 60.7), 0, 1)[..., None]
    rgb = sky * (1 - cover) + numpy.array([240.0, 150.0, 40.0]) * cover
    out = numpy.full((height, width, 4), 255, dtype=numpy.uint8)
    out[..., :3] = numpy.round(rgb).astype(numpy.uint8)
    return out


def bound_failures():
    art, failures = sun_on_sky(), []
    for etc_format, accepted in zip(texel_formats.ETC_FORMATS, (False, True)):
        _, mean, rare, block = texel_formats.etc_error(art, texel_formats.as_etc(art, etc_format))
        print("a sun on the sky as %s: %s" % (etc_format, etc_figures(mean, rare, block)))
        if not (mean <= texel_formats.ETC_MEAN and rare <= texel_formats.ETC_RARE):
            failures.append("a sun on the sky as %s: beyond the mean or the percentile bound, which only the "
                            "block bound should refuse it by" % etc_format)
        if texel_formats.etc_acceptable(mean, rare, block) != accepted:
            failures.append("a sun on the sky as %s is %s; its rim's blocks should %s" % (
                etc_format, "accepted" if not accepted else "refused", "be refused" if not accepted else "pass"))
    return failures


def narrowed(texels, texel_format):
    """The texels as the builder's narrowing to `texel_format` keeps them."""
    out = texels.astype(numpy.int32)
    if texel_format in WORDS:
        for channel, layout in enumerate(WORDS[texel_format]):
            out[..., channel] = widen(out[..., channel] >> (8 - layout[1]), layout[1]) if layout else 255
    elif texel_format == "Alpha8":
        out[..., :3] = 255
    return out.astype(numpy.uint8)


def png_texels(path):
    pixels = read_png_pixels(path)
    height, width, channels = pixels.shape
    if channels == 3:
        pixels = numpy.concatenate([pixels, numpy.full((height, width, 1), 255, dtype=numpy.uint8)], axis=2)
    return pixels


def check(data, source):
    failures, seen, checked = [], {}, 0
    sources = source_textures(source)
    for entry in data_budget.listing_of(data):
        with open(entry["path"], "rb") as f:
            blob = f.read()
        for obj in entry["objects"]:
            if obj["className"] != "Texture2D" or obj["destroyed"]:
                continue
            name, width, height, texel_format = obj["name"], obj["width"], obj["height"], obj["format"]
            where = "%s: %s" % (os.path.basename(entry["path"]), name)
            if texel_format not in BYTES_PER_TEXEL and texel_format not in ENCODED:
                failures.append("%s: the format %s is not read here" % (where, texel_format))
                continue
            texels = image_bytes(blob[obj["start"]:obj["start"] + obj["size"]], obj)
            digest = hashlib.sha1(texels).hexdigest()
            if digest in seen:
                failures.append("%s holds the texels of %s" % (where, seen[digest]))
            seen[digest] = where
            if name not in sources:
                continue
            png, asked = sources[name]
            if texel_format != asked:
                failures.append("%s ships as %s, its source asks for %s" % (where, texel_format, asked))
                continue
            shipped, drawn = decode(texels, width, height, texel_format), png_texels(png)
            if shipped.shape != drawn.shape:
                failures.append("%s is %d x %d, its PNG %d x %d" % (where, width, height, drawn.shape[1],
                                                                    drawn.shape[0]))
                continue
            if texel_format in ENCODED:
                failures += encoded_differences(where, texel_format, shipped, drawn)
                checked += 1
                continue
            # The loader stores the PNG's bottom row first.
            drawn = drawn[::-1]
            kept = narrowed(drawn, texel_format)
            pairs = [("shipped", shipped, "its PNG as the builder narrows it", kept)]
            if ATLASES in png:
                pairs.append(("kept by the format", kept, "its PNG", drawn))
            for got_name, got, want_name, want in pairs:
                wrong = numpy.argwhere((got != want).any(axis=2))
                if len(wrong):
                    y, x = wrong[0]
                    failures.append("%s: %d texels %s differ from %s, the first at (%d, %d): %s, not %s" % (
                        where, len(wrong), got_name, want_name, x, height - 1 - y, tuple(got[y, x]),
                        tuple(want[y, x])))
            checked += 1
    if not checked:
        failures.append("no texture of the Data folder has a PNG in %s" % source)
    print("%d textures compared with their PNGs, %d read" % (checked, len(seen)))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--etc-encode", required=True, help="the data builder's ETC encoder")
    args = parser.parse_args()
    texel_formats.ENCODER = args.etc_encode
    failures = bound_failures() + check(args.data, args.source)
    print("\n".join(failures) if failures else "the textures ship as their PNGs, each once")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
