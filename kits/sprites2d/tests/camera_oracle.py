"""The sprite camera's projection, viewport and extents under one screen,
and the pixel-perfect scaler's constants.

Computed from the resolution overrides of the scene's camera (the first
that matches the screen: exact size, aspect ratio, or always), its native
size, pixels per metre and centred origin, and the zoom the probe sets:
the override's scale, the native area's placement, the extents in world
units and the orthographic matrix over the camera's clip planes.
"""

import json
import math
import sys

NEAR, FAR = 0.3, 100.0


def matches(o, w, h):
    if o["matchBy"] == 0:
        return o["width"] == w and o["height"] == h
    if o["matchBy"] == 1:
        return abs(w * o["aspectDenominator"] / o["aspectNumerator"] - h) <= max(1e-6 * max(abs(h), 1), 1.1920929e-7 * 8)
    return o["matchBy"] == 2


def scale_of(o, W, H, nw, nh):
    mode = o["autoScaleMode"]
    if mode == 1:
        s = W / nw
    elif mode == 2:
        s = H / nh
    elif mode == 3:
        s = W / nw if W / H < nw / nh else H / nh
    elif mode == 4:
        return W / nw, H / nh
    elif mode == 5:
        s = W / nw if W / H < nw / nh else H / nh
        s = math.floor(s) if s > 1 else 2 ** math.floor(math.log2(s))
    elif mode == 6:
        s = 1.0
    elif mode == 7:
        s = max(W / nw, H / nh)
    else:
        s = o["scale"]
    return s, s


def predict(layout, W, H, zoom_factor):
    nw, nh = layout["screen"]
    o = next((o for o in layout["overrides"] if matches(o, W, H)), None)
    sx, sy = scale_of(o, W, H, nw, nh) if o else (1.0, 1.0)
    # fitMode 1 with a centred origin places nothing; the camera's origin is centred
    ox, oy = (0.0, 0.0) if o is None or o["fitMode"] == 1 else (-o["offsetPixels"]["x"], -o["offsetPixels"]["y"])
    minx, miny, maxx, maxy = ox - W / 2, oy - H / 2, W + ox - W / 2, H + oy - H / 2
    native_offset = (-(nw // 2), -(nh // 2))
    zoom = 1 / zoom_factor
    unit = 1 / layout["pixels_per_metre"]
    k = unit * zoom
    extents = (minx * k / sx, miny * k / sy, (maxx - minx) * k / sx, (maxy - miny) * k / sy)
    native = (native_offset[0] * k, native_offset[1] * k, nw * k, nh * k)
    left, right, bottom, top = unit * minx * zoom, unit * maxx * zoom, unit * miny * zoom, unit * maxy * zoom
    m = [[0.0] * 4 for _ in range(4)]
    m[0][0] = 2 / (right - left) * sx
    m[1][1] = 2 / (top - bottom) * sy
    m[2][2] = -2 / (FAR - NEAR)
    m[0][3] = -(right + left) / (right - left)
    m[1][3] = -(top + bottom) / (top - bottom)
    m[2][3] = -(FAR + NEAR) / (FAR - NEAR)
    m[3][3] = 1.0
    return [v for row in m for v in row], (0.0, 0.0, 1.0, 1.0), extents, native


def scaler_failures(log_path):
    """The scaler's rule: ratio = collection height / target height, then
    an orthographic camera gives d = ratio x size / collection size, k = 0;
    a perspective one k = ratio x tan(fov / 2) / collection size and
    d = -k x z. The probe's orthographic camera is H / 200 high for a
    collection of 640 pixels at size 3.2, so d = H / 640; its perspective
    one has a field of view of 60 at z = -10 with the defaults."""
    failures = []
    lines = [line.split()[2:] for line in open(log_path, errors="replace") if line.startswith("pix2d scaler ")]
    ortho = [v for v in lines if v[0] == "orthographic"]
    persp = [v for v in lines if v[0] == "perspective"]
    if len(ortho) != 1 or len(persp) != 1:
        return ["expected one line of each scaler, found %s" % lines]
    H, k, d, flag = float(ortho[0][1]), float(ortho[0][2]), float(ortho[0][3]), ortho[0][4]
    ratio = 640 / 640.0
    want_d = ratio * (H / 200) / 3.2
    if k != 0 or abs(d - want_d) > 1e-5 * want_d or flag != "True":
        failures.append("screen %g high: orthographic scaler k %g d %g %s, the rule gives k 0 d %g True" % (H, k, d, flag, want_d))
    want_k = math.tan(math.radians(30))
    k, d, flag, instance = float(persp[0][1]), float(persp[0][2]), persp[0][3], persp[0][4]
    if abs(k - want_k) > 1e-5 or abs(d - 10 * want_k) > 1e-4 or flag != "False" or instance != "True":
        failures.append("perspective scaler k %g d %g %s instance %s, the rule gives k %g d %g False True" % (
            k, d, flag, instance, want_k, 10 * want_k))
    print("screen %g high: scaler d %g (rule %g)" % (H, float(ortho[0][3]), want_d))
    return failures


def main():
    layout_path, log_path = sys.argv[1:3]
    with open(layout_path) as f:
        layout = json.load(f)
    lines = [line.split() for line in open(log_path, errors="replace") if line.startswith("pix2d camera ")]
    failures = scaler_failures(log_path)
    for parts in lines:
        values = parts[2:]
        zoom = float(values[1])
        W, H = float(values[3]), float(values[4])
        matrix = [float(v) for v in values[6:22]]
        rect = [float(v) for v in values[23:27]]
        extents = [float(v) for v in values[28:32]]
        native = [float(v) for v in values[33:37]]
        want = predict(layout, W, H, zoom)
        for label, got, exp in (("matrix", matrix, want[0]), ("rect", rect, want[1]),
                                ("extents", extents, want[2]), ("native", native, want[3])):
            if any(abs(g - e) > 1e-5 * max(1.0, abs(e)) for g, e in zip(got, exp)):
                failures.append("%gx%g zoom %g: %s %s, predicted %s" % (W, H, zoom, label, got, [round(v, 6) for v in exp]))
        print("%gx%g zoom %g: extents %s" % (W, H, zoom, [round(v, 4) for v in extents]))
    for failure in failures:
        print(failure)
    if len(lines) != 2:
        failures.append("expected two camera lines, found %d" % len(lines))
        print(failures[-1])
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
