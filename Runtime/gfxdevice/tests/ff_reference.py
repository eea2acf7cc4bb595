"""The fixed-function equations evaluated in Python, written from their
description rather than from the generated GLSL: per-vertex lighting with
directional, point and spot lights, and texture combiner words decoded from
their bit layout. Reads a scene file and prints the expected colour of each
sample pixel as "X Y R G B A" (bytes, as an RGBA8 target stores them).

Scene lines (numbers separated by spaces; '#' starts a comment):
  target W H
  mode lit | combiners
 lit:
  lightmodel R G B A / emission / ambient / diffuse / specular R G B A
  shininess S / specularon 0|1
  light TYPE  CR CG CB CA  PX PY PZ PW  SX SY SZ  AX AY AZ AW
        (type 0 spot, 1 directional, 2 point; eye-space vectors as uploaded)
  triangle three times: X Y Z NX NY NZ  (clip space with w 1, eye space the same)
 combiners:
  color R G B A                      (the constant vertex colour)
  texture UNIT W H  then W*H*4 bytes (rows from the bottom)
  unit UNIT COLORWORD ALPHAWORD  ER EG EB EA  (words in hexadecimal)
  (a full-screen quad, texture coordinates 0..1, nearest texels)
  sample X Y                         (a pixel; its centre is sampled)
"""
import math
import sys


def clamp(value, low=0.0, high=1.0):
    return max(low, min(high, value))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def normalize(v):
    length = math.sqrt(dot(v, v))
    return [x / length for x in v]


def to_byte(value):
    return int(math.floor(clamp(value) * 255.0 + 0.5))


# ---- lighting ----

def light_colour(scene, light, position, normal):
    """What one light adds to a vertex's colour."""
    kind, colour, light_position, spot_direction, atten = light
    if kind == 1:
        to_light = light_position[:3]
        attenuation = 1.0
        spot = 1.0
    else:
        # The direction from the vertex (w 1) to the light.
        to_light = [light_position[i] - position[i] * light_position[3] for i in range(3)]
        distance_squared = dot(to_light, to_light)
        attenuation = 1.0 / (1.0 + atten[2] * distance_squared)
        to_light = [x / math.sqrt(distance_squared) for x in to_light]
        spot = 1.0
        if kind == 0:
            rho = max(dot(to_light, spot_direction), 0.0)
            spot = clamp((rho - atten[0]) * atten[1])
    n_dot_l = max(dot(normal, to_light), 0.0)
    result = [n_dot_l * scene["diffuse"][i] * colour[i] for i in range(3)]
    if scene["specularon"] and n_dot_l > 0.0:
        half = normalize([to_light[0], to_light[1], to_light[2] + 1.0])
        h_dot_n = max(dot(normal, half), 0.0)
        power = h_dot_n ** scene["shininess"]
        result = [result[i] + power * scene["specular"][i] * colour[i] for i in range(3)]
    return [clamp(attenuation * spot * x) for x in result]


def vertex_colour(scene, vertex):
    position, normal = vertex[:3], normalize(vertex[3:6])
    colour = [scene["emission"][i] + scene["ambient"][i] * scene["lightmodel"][i] for i in range(3)]
    for light in scene["lights"][:4]:
        added = light_colour(scene, light, position, normal)
        colour = [colour[i] + added[i] for i in range(3)]
    return colour + [scene["diffuse"][3]]


def window(scene, x, y):
    return ((x + 1.0) * 0.5 * scene["width"], (y + 1.0) * 0.5 * scene["height"])


def lit_sample(scene, px, py):
    cx, cy = px + 0.5, py + 0.5
    for triangle in scene["triangles"]:
        corners = [window(scene, v[0], v[1]) for v in triangle]
        (x0, y0), (x1, y1), (x2, y2) = corners
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        b1 = ((cx - x0) * (y2 - y0) - (x2 - x0) * (cy - y0)) / area
        b2 = ((x1 - x0) * (cy - y0) - (cx - x0) * (y1 - y0)) / area
        b0 = 1.0 - b1 - b2
        if min(b0, b1, b2) < 0.0:
            continue
        colours = [vertex_colour(scene, v) for v in triangle]
        return [b0 * colours[0][i] + b1 * colours[1][i] + b2 * colours[2][i] for i in range(4)]
    sys.exit("sample %d %d is in no triangle" % (px, py))


# ---- combiners ----

def operand(sources, source, modifier, channels):
    value = list(sources[source])
    if modifier in (2, 3):
        value = [1.0 - x for x in value]
    if modifier in (1, 3):
        value = [value[3]] * 4
    return value[:3] if channels == "rgb" else (value[3:] if channels == "a" else value)


def combine(word, sources, channels):
    """The combiner word's result for the channels (all, rgb or a)."""
    second = (word & 3, (word >> 2) & 0x3F)
    first = ((word >> 16) & 3, (word >> 18) & 0x3F)
    scale = word >> 24
    a = operand(sources, first[0], first[1], channels)
    b = operand(sources, second[0], second[1], channels)
    if word & 0x8000:
        function = (word >> 13) & 3
        # The third operand's modifier is an alpha one; interpolation weighs by its alpha.
        third = ((word >> 8) & 3, ((word >> 10) & 3) * 2 + 1)
        if function in (0, 2):
            t = operand(sources, third[0], third[1], "a")[0]
            result = [b[i] * (1.0 - t) + a[i] * t for i in range(len(a))]
        else:
            c = operand(sources, third[0], third[1], channels)
            sign = 1.0 if function == 1 else -1.0
            result = [a[i] * c[i] + sign * b[i] for i in range(len(a))]
    else:
        operation = (word >> 8) & 0xFF
        if operation == 0:
            result = a
        elif operation == 1:
            result = [a[i] * b[i] for i in range(len(a))]
        elif operation == 2:
            result = [a[i] + b[i] for i in range(len(a))]
        elif operation == 3:
            result = [a[i] + b[i] - 0.5 for i in range(len(a))]
        elif operation == 4:
            result = [a[i] - b[i] for i in range(len(a))]
        else:
            sys.exit("operation %d is not evaluated here" % operation)
    return [x * scale for x in result]


def combiner_sample(scene, px, py):
    u = (px + 0.5) / scene["width"]
    v = (py + 0.5) / scene["height"]
    colour = list(scene["color"])
    previous = colour
    for unit in sorted(scene["units"]):
        colour_word, alpha_word, constant = scene["units"][unit]
        width, height, texels = scene["textures"][unit]
        tx, ty = min(int(u * width), width - 1), min(int(v * height), height - 1)
        texel = [b / 255.0 for b in texels[(ty * width + tx) * 4:(ty * width + tx) * 4 + 4]]
        sources = [previous, texel, constant, scene["color"]]
        if colour_word == alpha_word:
            colour = combine(colour_word, sources, "all")
        else:
            colour = combine(colour_word, sources, "rgb") + combine(alpha_word, sources, "a")
        previous = colour
    return colour


def main():
    scene = {"lights": [], "triangles": [], "samples": [], "units": {}, "textures": {}}
    with open(sys.argv[1]) as text:
        for line in text:
            words = line.split("#")[0].split()
            if not words:
                continue
            key, values = words[0], words[1:]
            if key == "target":
                scene["width"], scene["height"] = int(values[0]), int(values[1])
            elif key == "mode":
                scene["mode"] = values[0]
            elif key in ("lightmodel", "emission", "ambient", "diffuse", "specular", "color"):
                scene[key] = [float(x) for x in values]
            elif key == "shininess":
                scene[key] = float(values[0])
            elif key == "specularon":
                scene[key] = values[0] == "1"
            elif key == "light":
                numbers = [float(x) for x in values[1:]]
                scene["lights"].append((int(values[0]), numbers[0:4], numbers[4:8], numbers[8:11], numbers[11:15]))
            elif key == "triangle":
                numbers = [float(x) for x in values]
                scene["triangles"].append([numbers[0:6], numbers[6:12], numbers[12:18]])
            elif key == "texture":
                unit, width, height = int(values[0]), int(values[1]), int(values[2])
                scene["textures"][unit] = (width, height, [int(x) for x in values[3:]])
            elif key == "unit":
                scene["units"][int(values[0])] = (int(values[1], 16), int(values[2], 16),
                                                  [float(x) for x in values[3:7]])
            elif key == "sample":
                scene["samples"].append((int(values[0]), int(values[1])))
            else:
                sys.exit("unknown line: " + line)
    evaluate = lit_sample if scene["mode"] == "lit" else combiner_sample
    for px, py in scene["samples"]:
        colour = evaluate(scene, px, py)
        print("%d %d %d %d %d %d" % ((px, py) + tuple(to_byte(c) for c in colour)))


if __name__ == "__main__":
    main()
