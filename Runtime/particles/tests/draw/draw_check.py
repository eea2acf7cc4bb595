#!/usr/bin/env python3
"""The draw scene on both devices, read back and checked from its sources.

    draw_check.py DATABUILD PLAYER WORK

Builds the draw scene (five paused systems, render modes 0 to 4, whose
particles a script sets), takes a screenshot of the third frame on ES 3
and with -gles2, and checks every particle against draw_prediction.py:
pixels at least one pixel inside its quad (or mesh triangle) have the
predicted colour within 1/255 (over the sheet, the texel the predicted
texture coordinate addresses), and pixels one to four pixels outside it
are the black background."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
from preload_environment import preload_environment  # noqa: E402
from draw_prediction import predict  # noqa: E402
from gl_recording import vertex_uploads  # noqa: E402
import make_scenes  # noqa: E402
import struct  # noqa: E402

INNER = 1.0
RING = 4.0
TEXEL_MARGIN = 0.2


def edge_distance(polygon, x, y):
    """Signed distance in pixels to the convex polygon's edges: positive inside."""
    area = sum(polygon[i][0] * polygon[i - 1][1] - polygon[i - 1][0] * polygon[i][1] for i in range(len(polygon)))
    sign = 1.0 if area < 0 else -1.0
    best = float("inf")
    for i in range(len(polygon)):
        (x0, y0), (x1, y1) = polygon[i - 1], polygon[i]
        length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
        if length < 1e-9:
            continue
        best = min(best, sign * ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / length)
    return best


def uv_at(shape, x, y):
    """The texture coordinate at a pixel: the quad is a parallelogram, its
    coordinates affine in the pixel."""
    (x0, y0), (x1, y1), _, (x3, y3) = shape["pixels"]
    ax, ay, bx, by = x1 - x0, y1 - y0, x3 - x0, y3 - y0
    det = ax * by - ay * bx
    a = ((x - x0) * by - (y - y0) * bx) / det
    b = (ax * (y - y0) - ay * (x - x0)) / det
    (u0, v0), (u1, v1), _, (u3, v3) = shape["uv"]
    return u0 + a * (u1 - u0) + b * (u3 - u0), v0 + a * (v1 - v0) + b * (v3 - v0)


def expected_texel(u, v):
    """The sheet texel's colour, or None near a texel edge."""
    columns, rows = make_scenes.SHEET_TEXELS
    tx, ty = u * columns, v * rows
    if min(tx % 1.0, 1.0 - tx % 1.0, ty % 1.0, 1.0 - ty % 1.0) < TEXEL_MARGIN:
        return None
    x, y_from_bottom = int(tx), int(ty)
    return list(make_scenes.uv_coded(x, rows - 1 - y_from_bottom)[:3])


def check_shot(label, shot, shapes):
    width, height, channels, rows = read_png(shot)
    failures, inner_counts = [], {}

    def pixel(column, row_from_bottom):
        row = rows[height - 1 - row_from_bottom]
        return list(row[column * channels:column * channels + 3])

    for shape in shapes:
        polygon = shape["pixels"]
        xs, ys = [p[0] for p in polygon], [p[1] for p in polygon]
        inner = 0
        for row in range(max(0, int(min(ys) - RING - 1)), min(height, int(max(ys) + RING + 2))):
            for column in range(max(0, int(min(xs) - RING - 1)), min(width, int(max(xs) + RING + 2))):
                x, y = column + 0.5, row + 0.5
                d = edge_distance(polygon, x, y)
                if d >= INNER:
                    if shape["uv"] is not None and shape["colour"] is None:
                        want = expected_texel(*uv_at(shape, x, y))
                        if want is None:
                            continue
                    else:
                        want = shape["colour"]
                    got = pixel(column, row)
                    inner += 1
                    if any(abs(g - w) > 1 for g, w in zip(got, want)) and len(failures) < 30:
                        failures.append("%s, %s: pixel (%d, %d from the bottom) is %s, expected %s" %
                                        (label, shape["label"], column, row, got, want))
                elif -RING <= d <= -INNER:
                    others = [s for s in shapes if s is not shape and edge_distance(s["pixels"], x, y) > -INNER]
                    got = pixel(column, row)
                    if not others and any(got) and len(failures) < 30:
                        failures.append("%s, %s: pixel (%d, %d from the bottom) outside it is %s, not background" %
                                        (label, shape["label"], column, row, got))
        inner_counts[shape["label"]] = inner_counts.get(shape["label"], 0) + inner
    for name, count in inner_counts.items():
        if count < 30:
            failures.append("%s, %s: only %d inner pixels checked" % (label, name, count))
    return failures, sum(inner_counts.values())


def recorded_vertices(path):
    """The vertices of every draw from client arrays, rebuilt from the arrays
    of one draw (position, colour, texture coordinate; normal and the tangent's
    values where the position array's bytes reach them)."""
    draws, group = [], []
    for upload in vertex_uploads(path) + [{"how": "end"}]:
        if upload["how"] == "client array" and (not group or upload["attribute"] > group[-1]["attribute"]):
            group.append(upload)
            continue
        if group:
            arrays = {g["attribute"]: g for g in group}
            stride = group[0]["stride"]
            position = arrays[0]["bytes"]
            count = (len(position) - 12) // stride + 1
            vertices = []
            for k in range(count):
                at = k * stride
                vertex = {"position": struct.unpack_from("<3f", position, at)}
                if 1 in arrays:
                    vertex["colour"] = list(arrays[1]["bytes"][at:at + 4])
                if 3 in arrays:
                    vertex["uv"] = struct.unpack_from("<2f", arrays[3]["bytes"], at)
                if stride == 52 and at + 52 <= len(position):
                    vertex["normal"] = struct.unpack_from("<3f", position, at + 12)
                    vertex["tangent"] = struct.unpack_from("<4f", position, at + 36)
                vertices.append(vertex)
            draws.append((stride, vertices))
        group = [upload] if upload["how"] == "client array" else []
    return draws


def near(got, want, scale=None):
    scale = max(max(abs(v) for v in want), 1e-3) if scale is None else scale
    return all(abs(g - w) <= 1e-5 * max(scale, abs(w)) for g, w in zip(got, want))


def vertex_matches(recorded, predicted, stride):
    if stride == 24:
        position, colour, uv = predicted
        return near(recorded["position"], position) and recorded["colour"] == colour and near(recorded["uv"], uv, 1)
    position, normal, colour, uv, tangent = predicted
    if not (near(recorded["position"], position) and recorded["colour"] == colour and near(recorded["uv"], uv, 1)):
        return False
    return ("normal" not in recorded or near(recorded["normal"], normal, 1)) and (
        "tangent" not in recorded or near(recorded["tangent"], tangent, 1))


def check_recording(path, vertex_runs):
    """Every predicted particle's vertices appear, in order, in a draw."""
    draws = recorded_vertices(path)
    failures, checked = [], 0
    for run in vertex_runs:
        found = False
        for stride, vertices in draws:
            if stride != run["stride"]:
                continue
            n = len(run["vertices"])
            for start in range(0, len(vertices) - n + 1):
                if all(vertex_matches(vertices[start + k], run["vertices"][k], stride) for k in range(n)):
                    found = True
                    checked += n
                    break
            if found:
                break
        if not found:
            failures.append("GL recording: no draw hands GL the vertices of %s: %s" % (run["label"], run["vertices"]))
    return failures, checked


def main():
    databuild, player, work = sys.argv[1:4]
    sources, data = os.path.join(work, "sources"), os.path.join(work, "Data")
    make_scenes.SCENES["draw"]().write(sources)
    build = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused the scene:\n" + build.stdout + build.stderr)
        return 1
    shapes, vertex_runs = predict(sources, make_scenes.SCREEN)
    failures, summary = [], []
    for option in ("", "-gles2"):
        shot = os.path.join(work, "draw%s.png" % option)
        command = [player, "-datafolder", data, "-headless", "-frames", "3", "-screenshot", shot]
        if option:
            command.append(option)
        run = subprocess.run(command, capture_output=True, text=True, timeout=240,
                             env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
        if run.returncode != 0 or not os.path.exists(shot) or "ParticleDraw set" not in run.stdout + run.stderr:
            failures.append("%s: the player exited %d without its screenshot\n%s" %
                            (option or "ES 3", run.returncode, (run.stdout + run.stderr)[-2000:]))
            continue
        found, checked = check_shot(option or "ES 3", shot, shapes)
        failures += found
        summary.append("%s: %d inner pixels" % (option or "ES 3", checked))
    recording = os.path.join(work, "draw.glrec")
    recorder = os.environ.get("VELTO_GL_RECORDER_LIBRARY", "")
    if recorder:
        environment = preload_environment(recorder, VELTO_GL_RECORD=recording,
                                          VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
        run = subprocess.run([player, "-datafolder", data, "-headless", "-frames", "3"], capture_output=True,
                             text=True, timeout=240, env=environment)
        if run.returncode != 0:
            failures.append("the recorded run exited %d\n%s" % (run.returncode, (run.stdout + run.stderr)[-2000:]))
        else:
            found, checked = check_recording(recording, vertex_runs)
            failures += found
            summary.append("the recording: %d vertices as predicted" % checked)
    print("\n".join(failures))
    modes = sorted({s["label"].split(" particle")[0] for s in shapes})
    print("draw scene: %d shapes (%s), %s" % (len(shapes), ", ".join(modes), "; ".join(summary)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
