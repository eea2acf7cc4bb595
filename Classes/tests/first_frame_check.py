#!/usr/bin/env python3
"""The player's first frames drawn by its cameras, checked from outside.

    first_frame_check.py DATABUILD PLAYER ASSETS WORK

Builds the demo's sources with one more camera and a cube turned 45
degrees about its vertical axis (the default sprite material: flat white),
the demo's own cameras and fog turned off and the new camera seeing only the
cube's layer,
runs the player headless on each device with -screenshot, and decodes the
PNG with libpng here. Each pixel well inside the cube's projected outline
(worked out here from the camera's field of view and aspect) must be white,
each well outside it the camera's background colour. A turn about the
vertical axis draws the same outline whichever way it turns, so no
convention of the engine's rotations is assumed.
"""

import ctypes
import ctypes.util
import json
import math
import os
import shutil
import struct
import subprocess
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Runtime", "bindings",
                                "rendering", "tests"))
from script_scene import quiet_demo  # noqa: E402

BACKGROUND = (0.2, 0.4, 0.6)
CAMERA_Z = -5.0
FIELD_OF_VIEW = 60.0
NEAR, FAR = 0.3, 100.0
# Pixels this close to an outline edge are left out (rasterisation rules).
MARGIN = 2.5
BUILTIN = "library/velto default resources"
LAYER = 31


def add_scene(main_data):
    with open(main_data) as source:
        data = json.load(source)
    # The demo's own cameras, fog and GUI stay out of this frame; its camera
    # sees only the box's layer.
    quiet_demo(data)
    data["objects"] += [
        {"id": 900, "class": "GameObject", "fields": {
            "m_Name": "Frame Camera", "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": 901}}, {"first": 20, "second": {"id": 902}}]}},
        {"id": 901, "class": "Transform", "fields": {
            "m_GameObject": {"id": 900}, "m_LocalPosition": {"x": 0, "y": 0, "z": CAMERA_Z}}},
        {"id": 902, "class": "Camera", "fields": {
            "m_GameObject": {"id": 900}, "m_Enabled": 1, "m_ClearFlags": 2,
            "m_BackGroundColor": {"r": BACKGROUND[0], "g": BACKGROUND[1], "b": BACKGROUND[2], "a": 1},
            "near clip plane": NEAR, "far clip plane": FAR, "field of view": FIELD_OF_VIEW,
            "m_CullingMask": {"m_Bits": 1 << LAYER}}},
        {"id": 910, "class": "GameObject", "fields": {
            "m_Name": "Box", "m_IsActive": True, "m_Layer": LAYER,
            "m_Component": [{"first": 4, "second": {"id": 911}}, {"first": 33, "second": {"id": 912}},
                            {"first": 23, "second": {"id": 913}}]}},
        {"id": 911, "class": "Transform", "fields": {
            "m_GameObject": {"id": 910}, "m_LocalRotation": {"euler": [0, 45, 0]}}},
        {"id": 912, "class": "MeshFilter", "fields": {
            "m_GameObject": {"id": 910}, "m_Mesh": {"file": BUILTIN, "id": 10202}}},
        {"id": 913, "class": "MeshRenderer", "fields": {
            "m_GameObject": {"id": 910}, "m_Enabled": True, "m_Materials": [{"file": BUILTIN, "id": 10754}]}},
    ]
    with open(main_data, "w") as out:
        json.dump(data, out, indent=1)


class _PngImage(ctypes.Structure):
    """libpng's simplified reading record (png.h's png_image)."""
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32), ("width", ctypes.c_uint32),
                ("height", ctypes.c_uint32), ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


_PNG_IMAGE_VERSION = 1
_PNG_FORMAT = {3: 2, 4: 3}  # channels -> libpng's PNG_FORMAT_RGB, PNG_FORMAT_RGBA
_libpng = None


def _png_library():
    global _libpng
    if _libpng is None:
        _libpng = ctypes.CDLL(ctypes.util.find_library("png16") or "libpng16.so.16")
        _libpng.png_image_begin_read_from_memory.argtypes = [ctypes.POINTER(_PngImage), ctypes.c_void_p,
                                                              ctypes.c_size_t]
        _libpng.png_image_finish_read.argtypes = [ctypes.POINTER(_PngImage), ctypes.c_void_p, ctypes.c_void_p,
                                                  ctypes.c_int32, ctypes.c_void_p]
        _libpng.png_image_free.argtypes = [ctypes.POINTER(_PngImage)]
    return _libpng


def read_png_pixels(path):
    """The pixels of an 8-bit RGB or RGBA PNG as a numpy array (height, width,
    channels), top row first, decoded by libpng's own reader (the checks read
    thousands of screenshots: a decoder in Python spent most of their time
    undoing the encoder's row filters byte by byte)."""
    with open(path, "rb") as source:
        blob = source.read()
    assert blob[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    length, kind = struct.unpack(">I4s", blob[8:16])
    assert kind == b"IHDR", "%s: the first chunk is %r, not the header" % (path, kind)
    width, height, depth, colour = struct.unpack(">IIBB", blob[16:26])
    assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA expected, got %d/%d" % (depth, colour)
    channels = 3 if colour == 2 else 4
    library = _png_library()
    image = _PngImage(version=_PNG_IMAGE_VERSION)
    if not library.png_image_begin_read_from_memory(ctypes.byref(image), blob, len(blob)):
        raise AssertionError("%s: %s" % (path, image.message.decode(errors="replace")))
    image.format = _PNG_FORMAT[channels]
    pixels = numpy.empty((height, width, channels), dtype=numpy.uint8)
    if not library.png_image_finish_read(ctypes.byref(image), None, pixels.ctypes.data, 0, None):
        message = image.message.decode(errors="replace")
        library.png_image_free(ctypes.byref(image))
        raise AssertionError("%s: %s" % (path, message))
    return pixels


def read_png(path):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG, each row
    a bytearray of its pixels (read_png_pixels' array, row by row)."""
    pixels = read_png_pixels(path)
    height, width, channels = pixels.shape
    return width, height, channels, [bytearray(row.tobytes()) for row in pixels.reshape(height, -1)]


def outline(width, height):
    """The cube's corners projected to pixels (origin bottom left), as a convex hull."""
    h = math.sqrt(0.5)
    corners = [(x, y, z) for y in (-0.5, 0.5) for (x, z) in ((h, 0), (-h, 0), (0, h), (0, -h))]
    focal = 1.0 / math.tan(math.radians(FIELD_OF_VIEW) / 2)
    aspect = width / height
    points = []
    for x, y, z in corners:
        depth = z - CAMERA_Z
        points.append(((x * focal / aspect / depth + 1) * width / 2, (y * focal / depth + 1) * height / 2))
    points.sort()
    hull = []
    for sweep in (points, points[::-1]):
        start = len(hull)
        for p in sweep:
            while len(hull) >= start + 2:
                (ax, ay), (bx, by) = hull[-2], hull[-1]
                if (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax) > 0:
                    break
                hull.pop()
            hull.append(p)
        hull.pop()
    return hull


def signed_distance(hull, x, y):
    """Positive inside the counter-clockwise hull: the distance to its nearest edge line."""
    nearest = float("inf")
    for i, (ax, ay) in enumerate(hull):
        bx, by = hull[(i + 1) % len(hull)]
        length = math.hypot(bx - ax, by - ay)
        nearest = min(nearest, ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length)
    return nearest


def check(player, data, work, device_option):
    shot = os.path.join(work, "frame%s.png" % device_option)
    command = [player, "-datafolder", data, "-headless", "-frames", "10", "-screenshot", shot]
    if device_option:
        command.append(device_option)
    run = subprocess.run(command, capture_output=True, text=True, timeout=240,
                         env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    if run.returncode != 0 or not os.path.exists(shot):
        return ["%s: the player exited %d without its screenshot\n%s" % (device_option or "default", run.returncode,
                                                                         run.stdout[-2000:] + run.stderr[-2000:])]
    width, height, channels, rows = read_png(shot)
    hull = outline(width, height)
    background = [round(c * 255) for c in BACKGROUND]
    failures, inside, outside = [], 0, 0
    for row in range(0, height, 3):
        # The file's first row is the top of the screen.
        y = height - 1 - row + 0.5
        for column in range(0, width, 3):
            distance = signed_distance(hull, column + 0.5, y)
            if abs(distance) < MARGIN:
                continue
            pixel = list(rows[row][column * channels:column * channels + 3])
            expected = [255, 255, 255] if distance > 0 else background
            inside += distance > 0
            outside += distance < 0
            if any(abs(p - e) > 1 for p, e in zip(pixel, expected)) and len(failures) < 10:
                failures.append("%s: pixel (%d, %d) is %s, expected %s" % (device_option or "default", column,
                                                                           row, pixel, expected))
    if inside < 1000 or outside < 1000:
        failures.append("%s: the outline covers %d sampled pixels inside and %d outside" % (device_option or "default",
                                                                                            inside, outside))
    return failures


def main():
    databuild, player, assets, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    sources = os.path.join(work, "sources")
    shutil.copytree(assets, sources)
    add_scene(os.path.join(sources, "mainData.json"))
    data = os.path.join(work, "Data")
    build = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused the scene:\n" + build.stdout + build.stderr)
        return 1
    failures = []
    for option in ("", "-gles2"):
        failures += check(player, data, work, option)
    for failure in failures:
        print(failure)
    print("first frame: %s" % ("%d failures" % len(failures) if failures else "both devices draw the cube"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
