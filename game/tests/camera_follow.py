"""The follow camera recomputed from the run log in numpy float32: each
logged follow read the body's position and velocity and the camera's
settings, and moved the camera from where the previous follow left it.

    desired = (P.x + v.x / 3, P.y + 6 + v.y / 5, -10)
    camera  = Lerp(camera, desired, clamp01(follow * fixed))
    goal    = rest + v.x / 65 * (fast - rest)
    zoom    = Lerp(zoom, goal, clamp01(fixed * zoomspeed))

Steps within a landing's shake (0.4 s, plus a step) start from a displaced
camera and are left out.
"""

import re
import struct

import numpy as np

STEP = re.compile(r"RunLog step (.*) at=(\d+)")
LANDED = re.compile(r"RunLog signal Landed running=True at=(\d+)")
SHAKE_STEPS = 21
TOLERANCE = 1e-4


def bits(text):
    return np.float32(struct.unpack("<f", struct.pack("<I", int(text, 16)))[0])


def parse(output):
    steps = []
    for line in output.splitlines():
        found = STEP.search(line)
        if not found:
            continue
        fields = dict(part.split("=", 1) for part in found.group(1).split())
        row = {"at": int(found.group(2)), "grounded": fields["grounded"] == "True"}
        for name in ("pos", "vel", "cam"):
            row[name] = [bits(v) for v in fields[name].split(",")]
        for name in ("zoom", "follow", "zoomspeed", "rest", "fast", "fixed"):
            row[name] = bits(fields[name])
        steps.append(row)
    landings = [int(m.group(1)) for m in LANDED.finditer(output)]
    return steps, landings


def lerp(a, b, t):
    t = np.float32(min(max(t, np.float32(0)), np.float32(1)))
    return np.float32(a + np.float32(np.float32(b - a) * t))


def check(output):
    """(failures, steps checked)."""
    steps, landings = parse(output)
    failures = []
    if len(steps) < 200:
        return ["only %d camera steps logged" % len(steps)], 0
    shaken = set()
    for at in landings:
        shaken.update(range(at, at + SHAKE_STEPS + 1))
    checked = 0
    for before, now in zip(steps, steps[1:]):
        if now["at"] != before["at"] + 1 or now["at"] in shaken:
            continue
        p, v, fixed = now["pos"], now["vel"], now["fixed"]
        desired = [np.float32(p[0] + np.float32(v[0] / np.float32(3))),
                   np.float32(np.float32(p[1] + np.float32(6)) + np.float32(v[1] / np.float32(5))),
                   np.float32(-10)]
        rate = np.float32(now["follow"] * fixed)
        camera = [lerp(before["cam"][i], desired[i], rate) for i in range(3)]
        goal = np.float32(now["rest"] + np.float32(np.float32(v[0] / np.float32(65)) *
                                                   np.float32(now["fast"] - now["rest"])))
        zoom = lerp(before["zoom"], goal, np.float32(fixed * now["zoomspeed"]))
        errors = [abs(float(camera[i]) - float(now["cam"][i])) for i in range(3)]
        errors.append(abs(float(zoom) - float(now["zoom"])))
        if max(errors) > TOLERANCE:
            failures.append("camera step %d: got %s zoom %s, recomputed %s zoom %s" %
                            (now["at"], now["cam"], now["zoom"], camera, zoom))
        checked += 1
    if checked < len(steps) // 2:
        failures.append("only %d of %d camera steps could be checked" % (checked, len(steps)))
    return failures[:10], checked
