#!/usr/bin/env python3
"""The player's first frames drawn by its cameras, checked from outside.

    first_frame_check.py DATABUILD PLAYER ASSETS WORK

Builds the demo's sources with one more camera and a cube turned 45
degrees about its vertical axis (the default sprite material: flat white),
the demo's own cameras and fog turned off and the new camera seeing only the
cube's layer,
runs the player headless on each device with -screenshot, and decodes the
PNG with zlib and numpy here. Each pixel well inside the cube's projected outline
(worked out here from the camera's field of view and aspect) must be white,
each well outside it the camera's background colour. A turn about the
vertical axis draws the same outline whichever way it turns, so no
convention of the engine's rotations is assumed.
"""

import json
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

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


def read_png(path):
    """(width, height, channels, rows) of an 8-bit RGB or RGBA PNG, each row
    a bytearray of its pixels, unfiltered here after zlib. The rows the
    encoder filtered by "none", "sub" or "up" are undone a row at a time by
    numpy; "average" and "Paeth" depend on the pixel just undone to their
    left, so they are undone byte by byte (a screenshot read by the checks
    costs a third of what a byte-by-byte pass over every row did)."""
    with open(path, "rb") as source:
        blob = source.read()
    assert blob[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(blob):
        length, kind = struct.unpack(">I4s", blob[pos:pos + 8])
        body = blob[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA expected, got %d/%d" % (depth, colour)
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = numpy.frombuffer(zlib.decompress(idat), dtype=numpy.uint8)
    assert raw.size == height * (stride + 1), "the image data is %d bytes, not %d" % (raw.size, height * (stride + 1))
    raw = raw.reshape(height, stride + 1)
    rows, previous = [], numpy.zeros(stride, dtype=numpy.uint8)
    for y in range(height):
        kind, line = raw[y, 0], raw[y, 1:]
        if kind == 0:
            undone = line.copy()
        elif kind == 1:
            # Each byte plus the undone one a pixel to its left: a running sum per channel, modulo 256.
            undone = line.reshape(width, channels).cumsum(axis=0, dtype=numpy.uint8).reshape(stride)
        elif kind == 2:
            undone = line + previous
        elif kind in (3, 4):
            undone, up = bytearray(line.tobytes()), previous.tolist()
            for i in range(channels):
                # The first pixel has zeros to its left: both filters take the byte above (halved for average).
                undone[i] = (undone[i] + (up[i] // 2 if kind == 3 else up[i])) & 255
            if kind == 3:
                for i in range(channels, stride):
                    undone[i] = (undone[i] + (undone[i - channels] + up[i]) // 2) & 255
            else:
                for i in range(channels, stride):
                    a, b, c = undone[i - channels], up[i], up[i - channels]
                    # The distances of a + b - c from a, b and c.
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    undone[i] = (undone[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            undone = numpy.frombuffer(bytes(undone), dtype=numpy.uint8)
        else:
            raise AssertionError("%s: row %d has the unknown filter type %d" % (path, y, kind))
        rows.append(bytearray(undone.tobytes()))
        previous = undone
    return width, height, channels, rows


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
