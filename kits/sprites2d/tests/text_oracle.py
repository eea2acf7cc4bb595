#!/usr/bin/env python3
"""The text scene against text_layout.py.

    text_oracle.py SOURCES LAYOUT LOG SCREENSHOT

- every text mesh the probe printed (formatted text, vertices, uvs,
  colours, indices) equals the layout's within 1e-6;
- the "deferred" mesh: the three setters left the flags set, the camera's
  flush cleared them before the frame was drawn, and the mesh holds the
  frame's last text;
- the probe's cases pass and no managed byte was allocated over 120 steady
  refreshes;
- the screenshot: every pixel under a glyph shows the glyph's texel times
  the layout's vertex colour over the clear colour (within 1/255, 2/255
  where a gradient runs), and every pixel under no glyph the clear colour.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from text_layout import layout_mesh  # noqa: E402


def parse_mesh(line):
    parts = line.split()
    name, formatted = parts[1], parts[3]
    mesh = {"f": "" if formatted == "-" else "".join(chr(int(c)) for c in formatted.split(","))}
    key = None
    for token in parts[4:]:
        if token in ("v", "uv", "c", "i", "none"):
            key = token
            mesh[key] = []
        elif key == "i":
            mesh[key].append(int(token))
        else:
            mesh[key].append([float(x) for x in token.split(",")])
    return name, mesh


def read_log(path):
    meshes, deferred, cases, garbage = {}, [], [], None
    with open(path, errors="replace") as f:
        for line in f:
            if not line.startswith("pix2d "):
                continue
            body = line[len("pix2d "):].strip()
            if body.startswith("text "):
                name, mesh = parse_mesh(body)
                meshes[name] = mesh
            elif body.startswith("deferred "):
                deferred.append(body.split())
            elif body.startswith("case "):
                cases.append(body)
            elif body.startswith("garbage "):
                garbage = body
    return meshes, deferred, cases, garbage


def close(a, b):
    return len(a) == len(b) and all(abs(p - q) <= 1e-6 for p, q in zip(a, b))


def check_meshes(layout, meshes, deferred_text):
    failures = []
    predicted = {}
    for record in layout["texts"]:
        name = record["name"]
        want = layout_mesh(record, layout["fonts"], layout["units_per_texel"],
                           deferred_text if name == "deferred" else None)
        predicted[name] = want
        got = meshes.get(name)
        if got is None:
            failures.append("%s: not printed" % name)
            continue
        if got["f"] != want["f"]:
            failures.append("%s: formatted %r, predicted %r" % (name, got["f"], want["f"]))
        for key in ("v", "uv"):
            if len(got.get(key, [])) != len(want[key]) or not all(close(a, b) for a, b in zip(got[key], want[key])):
                bad = next((k for k, (a, b) in enumerate(zip(got.get(key, []), want[key])) if not close(a, b)), None)
                failures.append("%s: %s differ (first at %s: %s, predicted %s)" % (
                    name, key, bad, got.get(key, [None])[bad] if bad is not None else len(got.get(key, [])),
                    want[key][bad] if bad is not None else len(want[key])))
        if [tuple(int(x) for x in c) for c in got.get("c", [])] != [tuple(c) for c in want["c"]]:
            failures.append("%s: colours %s, predicted %s" % (name, got.get("c", [])[:8], want["c"][:8]))
        if got.get("i") != want["i"]:
            failures.append("%s: indices differ" % name)
    return failures, predicted


def check_pixels(layout, predicted, font_png, shot):
    fw, fh, fch, font_rows = read_png(font_png)
    width, height, channels, rows = read_png(shot)
    ppm = layout["pixels_per_metre"]
    owner = {}
    expected = {}
    gradient_pixels = set()
    for record in layout["texts"]:
        name = record["name"]
        mesh = predicted[name]
        ox, oy = record["position"]
        for k in range(mesh["drawn"]):
            v, uv, c = mesh["v"][4 * k:4 * k + 4], mesh["uv"][4 * k:4 * k + 4], mesh["c"][4 * k:4 * k + 4]
            x0, x1 = ox + v[0][0], ox + v[1][0]
            y_top, y_bottom = oy + v[0][1], oy + v[2][1]
            if x1 <= x0 or y_top <= y_bottom:
                continue
            p0 = int((x0 + width / 2 / ppm) * ppm)
            p1 = int((x1 + width / 2 / ppm) * ppm) + 1
            q0 = int((height / 2 / ppm - y_top) * ppm)
            q1 = int((height / 2 / ppm - y_bottom) * ppm) + 1
            for py in range(max(0, q0 - 1), min(height, q1 + 1)):
                wy = (height / 2 - (py + 0.5)) / ppm
                fy = (wy - y_top) / (y_bottom - y_top)
                for px in range(max(0, p0 - 1), min(width, p1 + 1)):
                    wx = ((px + 0.5) - width / 2) / ppm
                    fx = (wx - x0) / (x1 - x0)
                    key = (px, py)
                    if owner.get(key, name) != name:
                        owner[key] = None
                        continue
                    edge = min(abs(wx - x0), abs(wx - x1), abs(wy - y_top), abs(wy - y_bottom)) * ppm
                    if fx < 0 or fx > 1 or fy < 0 or fy > 1:
                        if edge < 1.0:
                            owner[key] = owner.get(key, name)
                            expected.setdefault(key, None)
                        continue
                    owner[key] = name
                    if edge < 1.0:
                        expected[key] = None
                        continue
                    u = uv[0][0] + fx * (uv[1][0] - uv[0][0])
                    t = uv[0][1] + fy * (uv[2][1] - uv[0][1])
                    tx, ty = u * fw, (1.0 - t) * fh
                    if min(tx % 1, 1 - tx % 1, ty % 1, 1 - ty % 1) < 0.02:
                        expected[key] = None
                        continue
                    texel = font_rows[int(ty)][int(tx) * fch:int(tx) * fch + 4]
                    colour = [c[0][j] + fy * (c[2][j] - c[0][j]) for j in range(4)]
                    if c[0] != c[2]:
                        gradient_pixels.add(key)
                    if texel[3] == 0:
                        expected.setdefault(key, [0.0, 0.0, 0.0])
                        continue
                    a = colour[3] / 255.0
                    expected[key] = [colour[j] * texel[j] / 255.0 * a for j in range(3)]
    failures, judged = [], 0
    for py in range(height):
        for px in range(width):
            key = (px, py)
            if key in owner and owner[key] is None:
                continue
            want = expected.get(key, [0.0, 0.0, 0.0])
            if want is None:
                continue
            seen = rows[py][px * channels:px * channels + 3]
            tolerance = 2.0 if key in gradient_pixels else 1.0
            judged += 1
            if any(abs(seen[j] - want[j]) > tolerance for j in range(3)):
                failures.append("pixel (%d, %d) of %s: %s, predicted %s" % (
                    px, py, owner.get(key, "the clear colour"), list(seen), [round(w, 1) for w in want]))
    return failures, judged


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sources, layout_path, log, shot = sys.argv[1:]
    with open(layout_path) as f:
        layout = json.load(f)
    meshes, deferred, cases, garbage = read_log(log)
    failures = []

    if not deferred:
        failures.append("deferred: the probe printed nothing")
        last_text = None
    else:
        for parts in deferred:
            frame, text, flags, at_render, queued = int(parts[2]), parts[4], parts[6], int(parts[8]), int(parts[10])
            want = layout["deferred"]["final"][0 if frame >= layout["deferred"]["stable_from"] else frame & 1]
            if text != want or flags != "1,1,1" or at_render != 0 or queued != 0:
                failures.append("deferred frame %d: text %s (want %s), flags after the setters %s (want 1,1,1), "
                                "at render %d, queued %d (want 0, 0)" % (frame, text, want, flags, at_render, queued))
        last_text = deferred[-1][4]
    if deferred and not any(p[4] != deferred[-1][4] for p in deferred):
        failures.append("deferred: the text never changed between frames")
    print("deferred: %d frames checked" % len(deferred))

    failed_cases = [c for c in cases if not c.endswith(" ok")]
    failures += failed_cases
    if not cases:
        failures.append("the probe ran no cases")
    print("cases: %d run, %d failed" % (len(cases), len(failed_cases)))

    if garbage is None or not garbage.startswith("garbage 0 bytes"):
        failures.append("garbage: %s" % garbage)
    print(garbage)

    mesh_failures, predicted = check_meshes(layout, meshes, last_text)
    failures += mesh_failures
    print("meshes: %d text meshes checked, %d differ" % (len(layout["texts"]), len(mesh_failures)))

    pixel_failures, judged = check_pixels(layout, predicted, os.path.join(sources, "font.png"), shot)
    print("pixels: %d judged, %d differ" % (judged, len(pixel_failures)))
    failures += pixel_failures[:20]
    for failure in failures[:40]:
        print(failure)
    sys.exit(1 if failures or judged < 100000 else 0)


if __name__ == "__main__":
    main()
