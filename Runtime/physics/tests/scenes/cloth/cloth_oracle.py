#!/usr/bin/env python3
"""Checks the cloth scene's probe log against what the scene's plain
description says must hold, in double precision:

  the flag's vertices inside its pole stay on their places within 1e-3, the
  free edge hangs and no edge between neighbours stretches more than 5%;
  the drape rests on the ball: no vertex inside it, the top one within
  the thickness of its surface (the kit holds a touching vertex within its
  thickness of what it touches, not at it);
  the pulled sheet tore (its vertex count is the renderer's to raise: it
  has no renderer, so scripts still read the mesh's count);
  the ball under pressure keeps at least 90% of its volume, the one without
  keeps less than 50% once it lies on the ground;
  scripts read the clamped settings (0.2, 1, 1, 1) and fresh snapshots;
  the skinned cape keeps every vertex within its distance (0.1, after the
  fade-in of 0.1 s) of its skinned place, the mesh's vertex moved with its
  bone, yet hangs off it; a coefficient write of the wrong count changes
  nothing.

Arguments: cloth.json, the player log."""

import json
import math
import sys


def parse(log):
    cloths, clamps, snapshot = {}, {}, None
    capes, cape_coefficients = [], None
    for line in open(log):
        words = line.split()
        if not words:
            continue
        if words[0] == "cloth" and len(words) > 4:
            numbers = [float(w) for w in words[4:]]
            cloths[words[1]] = {"count": int(words[2]), "torn": words[3] == "True",
                                "vertices": [numbers[i:i + 3] for i in range(0, len(numbers), 3)]}
        elif words[0] == "clamp":
            clamps[words[1]] = float(words[2])
        elif words[0] == "snapshot":
            snapshot = words[1:]
        elif words[0] == "cape" and words[1] == "coefficients":
            cape_coefficients = words[2:]
        elif words[0] == "cape":
            numbers = [float(w) for w in words[2:]]
            capes.append({"frame": int(words[1]), "bone": numbers[0:3],
                          "vertices": [numbers[i:i + 3] for i in range(3, len(numbers), 3)]})
    return cloths, clamps, snapshot, capes, cape_coefficients


def distance(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))


def volume(vertices, triangles):
    total = 0.0
    for t in range(0, len(triangles), 3):
        a, b, c = (vertices[triangles[t + k]] for k in range(3))
        total += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                  a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0
    return total


def main():
    world = json.load(open(sys.argv[1]))
    cloths, clamps, snapshot, capes, cape_coefficients = parse(sys.argv[2])
    failures = []

    def check(condition, text):
        if not condition:
            failures.append(text)

    for name in ("Flag", "Drape", "Tear", "Balloon", "Flat"):
        if name not in cloths:
            print("no vertices logged for " + name)
            return 1
        check(cloths[name]["count"] == len(cloths[name]["vertices"]), name + ": the count is the array's length")

    flag = world["cloth"]["flag"]
    mesh = flag["vertices"]
    got = cloths["Flag"]["vertices"]
    pole = flag["pole"]
    n = int(round(math.sqrt(len(mesh))))
    held = [i for i, v in enumerate(mesh)
            if all(abs(v[k] - pole["position"][k]) <= pole["size"][k] / 2 for k in range(3))]
    check(len(held) == n, "flag: the pole holds its top row (%d vertices)" % len(held))
    for i in held:
        check(distance(got[i], mesh[i]) < 1e-3, "flag: held vertex %d moved by %g" % (i, distance(got[i], mesh[i])))
    check(got[-1][1] < pole["position"][1] - 0.8, "flag: the free edge hangs")
    worst = 0.0
    for row in range(n):
        for column in range(n):
            i = row * n + column
            for j in ([i + 1] if column + 1 < n else []) + ([i + n] if row + 1 < n else []):
                worst = max(worst, distance(got[i], got[j]) / distance(mesh[i], mesh[j]) - 1.0)
    check(worst < 0.05, "flag: an edge stretched by %g" % worst)

    drape = world["cloth"]["drape"]
    centre, radius = drape["ball"]["position"], drape["ball"]["radius"]
    rest = radius + drape["thickness"]
    closest = min(distance(v, centre) for v in cloths["Drape"]["vertices"])
    check(closest > radius, "drape: a vertex at %g from the ball's centre, inside it" % closest)
    top = max(cloths["Drape"]["vertices"], key=lambda v: v[1])
    check(radius <= distance(top, centre) <= rest and abs(top[0] - centre[0]) < 0.05 and abs(top[2] - centre[2]) < 0.05,
          "drape: the top rests at %s, not on the ball within %g" % (top, rest))

    check(cloths["Tear"]["torn"] and cloths["Tear"]["count"] >= world["cloth"]["tear"]["vertices"],
          "tear: the pulled sheet did not tear (%d vertices)" % cloths["Tear"]["count"])

    ball = world["cloth"]["ball"]
    initial = volume(ball["vertices"], ball["triangles"])
    kept = volume(cloths["Balloon"]["vertices"], ball["triangles"]) / initial
    lost = volume(cloths["Flat"]["vertices"], ball["triangles"]) / initial
    check(kept >= 0.9, "balloon: keeps %g of its volume" % kept)
    check(lost < 0.5, "flat ball: keeps %g of its volume" % lost)

    check(abs(clamps.get("thickness", 0) - 0.2) < 1e-7 and clamps.get("stretchingStiffness") == 1.0 and
          clamps.get("density") == 1.0 and clamps.get("bendingStiffness") == 1.0, "clamps: %s" % clamps)
    check(snapshot is not None and snapshot[0] == "True" and snapshot[1] == "True" and
          int(snapshot[2]) == len(ball["vertices"]) and int(snapshot[3]) == len(ball["vertices"]),
          "snapshot: %s" % snapshot)

    cape = world["cloth"]["cape"]
    count = len(cape["vertices"])
    check(cape_coefficients is not None and cape_coefficients[0] == str(count) and cape_coefficients[1] == str(count)
          and float(cape_coefficients[2]) == 0.05 and float(cape_coefficients[3]) == 0.5,
          "cape: coefficients %s" % cape_coefficients)
    check(len(capes) >= 10, "cape: %d frames logged" % len(capes))
    cape_farthest = 0.0
    for frame in capes:
        check(len(frame["vertices"]) == count, "cape: %d vertices at frame %d" % (len(frame["vertices"]), frame["frame"]))
        for i, v in enumerate(frame["vertices"][:count]):
            place = [cape["vertices"][i][k] + frame["bone"][k] for k in range(3)]
            away = distance(v, place)
            cape_farthest = max(cape_farthest, away)
            check(away <= cape["maxDistance"] + 1e-4,
                  "cape: vertex %d at %g from its place at frame %d" % (i, away, frame["frame"]))
    check(cape_farthest > 0.02, "cape: the cloth never left its skinned places (%g)" % cape_farthest)

    for text in failures[:30]:
        print(text)
    print("flag stretch %g, drape closest %g (rest %g), torn sheet %d vertices, balloon %g, flat %g, cape %g" %
          (worst, closest, rest, cloths["Tear"]["count"], kept, lost, cape_farthest))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
