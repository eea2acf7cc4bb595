#!/usr/bin/env python3
"""A cube's shadow on a plane as the player draws it on both devices, checked from outside.

    shadow_scene_check.py DATABUILD PLAYER ASSETS WORK

Merges the shadow scene (fixtures/shadow-scene/scene.json: a cube on a plane,
a shadowed directional light of strength s, a shadowed spot and point light
at the plane's far corners, a camera that sees only their layer) into a copy
of ASSETS with the demo's cameras, lights and fog off and a quality level
with hard shadows, builds it, runs the player headless on each device with
-screenshot and decodes the PNG with zlib alone. ES 3 compares depth in the
sampler; ES 2 (Mesa's has no GL_EXT_shadow_samplers) reads a depth texture.

Worked out here from the scene's JSON alone: the base pass of
Velto/LitShadowed gives colour x (ambient + 2 x sun x N.L x a), a = 1 where
the light reaches and 1 - s in the shadow. The shadow's centre is the cube's
centre carried along the light onto the plane; there the pixel must be
darker than the lit plane by colour x 2 x sun x N.L x s, within 2/255, and at
points of the plane that no shadow and no spot or point light reaches the
pixel must be the lit colour.
"""

import json
import math
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "Runtime", "camera", "projection", "tests", "fixtures"))
from camera_reference import mat_mul, projection, rotation_matrix, world_to_camera  # noqa: E402
from first_frame_check import read_png  # noqa: E402

SCENE = os.path.join(HERE, "fixtures", "shadow-scene", "scene.json")
TOLERANCE = 2  # of 255, per channel
FRAMES = 3


def by_id(objects, wanted):
    return next(o for o in objects if o["id"] == wanted)


def merge(assets, copy, scene):
    shutil.copytree(assets, copy)
    path = os.path.join(copy, "mainData.json")
    with open(path) as source:
        data = json.load(source)
    for entry in data["objects"]:
        if entry["class"] in ("Camera", "Light"):
            entry["fields"]["m_Enabled"] = False
        elif entry["class"] == "RenderSettings":
            entry["fields"]["m_Fog"] = False
            entry["fields"]["m_AmbientLight"] = scene["ambient"]
            entry["fields"].pop("m_SkyboxMaterial", None)
        elif entry["class"] == "QualitySettings":
            entry["fields"]["m_CurrentQuality"] = 0
            entry["fields"]["m_QualitySettings"] = [scene["quality"]]
    data["objects"] += scene["mainData"]
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
    path = os.path.join(copy, "sharedassets0.json")
    with open(path) as source:
        shared = json.load(source)
    shared["objects"] += scene["sharedassets0"]
    with open(path, "w") as out:
        json.dump(shared, out, indent=1)


def quaternion(fields):
    q = fields["m_LocalRotation"]
    return [q["x"], q["y"], q["z"], q["w"]]


def position(fields):
    p = fields["m_LocalPosition"]
    return [p["x"], p["y"], p["z"]]


def colour(material):
    c = material["fields"]["m_SavedProperties"]["m_Colors"][0]["second"]
    return [c["r"], c["g"], c["b"]]


def to_byte(x):
    return math.floor(min(1.0, max(0.0, x)) * 255 + 0.5)


class Scene:
    def __init__(self, scene, width, height):
        objects = scene["mainData"]
        camera = by_id(objects, 902)["fields"]
        transform = by_id(objects, 901)["fields"]
        self.eye = position(transform)
        view = world_to_camera(self.eye, quaternion(transform))
        self.clip = mat_mul(projection({"near": camera["near clip plane"], "far": camera["far clip plane"],
                                        "aspect": width / height, "orthographic": False,
                                        "fov": camera["field of view"]}), view)
        self.width, self.height = width, height
        sun = by_id(objects, 932)["fields"]
        r = rotation_matrix(quaternion(by_id(objects, 931)["fields"]))
        self.sun_forward = [r[i][2] for i in range(3)]
        self.sun = [sun["m_Color"][k] * sun["m_Intensity"] for k in "rgb"]
        self.strength = sun["m_Shadows"]["m_Strength"]
        self.ambient = [scene["ambient"][k] for k in "rgb"]
        ground = next(m for m in scene["sharedassets0"] if m["id"] == 900)
        self.albedo = colour(ground)
        self.cube = position(by_id(objects, 921)["fields"])
        self.lamps = []
        for transform_id, light_id in ((941, 942), (951, 952)):
            self.lamps.append((position(by_id(objects, transform_id)["fields"]),
                               by_id(objects, light_id)["fields"]["m_Range"]))

    def screen(self, p):
        """Pixel (x from the left, y from the bottom) of a world point."""
        v = [sum(self.clip[r][k] * (p + [1.0])[k] for k in range(4)) for r in range(4)]
        return (v[0] / v[3] + 1) * 0.5 * self.width, (v[1] / v[3] + 1) * 0.5 * self.height

    def ndotl(self):
        # The plane's normal is +y.
        return max(0.0, -self.sun_forward[1])

    def plane_colour(self, shadowed):
        a = 1.0 - self.strength if shadowed else 1.0
        return [self.albedo[i] * (self.ambient[i] + 2 * self.sun[i] * self.ndotl() * a) for i in range(3)]

    def shadow_centre(self):
        """The cube's centre carried along the light onto the plane y = 0."""
        t = self.cube[1] / -self.sun_forward[1]
        return [self.cube[i] + self.sun_forward[i] * t for i in range(3)]

    def in_shadow(self, p):
        """Whether the ray from p towards the light meets the unit cube."""
        back = [-c for c in self.sun_forward]
        low, high = 0.0, float("inf")
        for i in range(3):
            lo, hi = self.cube[i] - 0.5, self.cube[i] + 0.5
            if abs(back[i]) < 1e-9:
                if not lo <= p[i] <= hi:
                    return False
                continue
            t0, t1 = (lo - p[i]) / back[i], (hi - p[i]) / back[i]
            low, high = max(low, min(t0, t1)), min(high, max(t0, t1))
        return low <= high

    def lamp_free(self, p):
        return all(math.dist(p, lamp) > reach + 0.5 for lamp, reach in self.lamps)


def run(player, data, work, option):
    shot = os.path.join(work, "shadow-frame%s.png" % option)
    command = [player, "-datafolder", data, "-headless", "-frames", str(FRAMES), "-screenshot", shot]
    if option:
        command.append(option)
    result = subprocess.run(command, capture_output=True, text=True, timeout=240,
                            env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    if result.returncode != 0 or not os.path.exists(shot):
        return None, "the player exited %d without its screenshot\n%s" % (
            result.returncode, result.stdout[-3000:] + result.stderr[-3000:])
    return read_png(shot), None


def main():
    databuild, player, assets, work = sys.argv[1:5]
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(work)
    with open(SCENE) as source:
        scene = json.load(source)
    copy = os.path.join(work, "assets")
    merge(assets, copy, scene)
    data = os.path.join(work, "Data")
    built = subprocess.run([databuild, copy, data], capture_output=True, text=True, timeout=300)
    if built.returncode != 0:
        print("the data builder failed\n" + built.stdout[-3000:] + built.stderr[-3000:])
        return 1
    failures, checked = [], 0
    for option in ("", "-gles2"):
        label = option or "ES 3"
        image, fault = run(player, data, work, option)
        if fault is not None:
            failures.append("%s: %s" % (label, fault))
            continue
        count, faults = check(scene, image)
        checked = count
        failures += ["%s: %s" % (label, f) for f in faults]
    for failure in failures:
        print(failure)
    print("shadow scene: shadow centre and %d lit points checked on each device; %s" %
          (checked, "%d failures" % len(failures) if failures else "all match"))
    return 1 if failures or checked < 5 else 0


def check(scene, image):
    """The number of lit points checked and the failures of one screenshot."""
    width, height, channels, rows = image
    model = Scene(scene, width, height)

    def pixel(p):
        x, y = model.screen(p)
        row = rows[height - 1 - int(y)]
        return list(row[int(x) * channels:int(x) * channels + 3]), (int(x), int(y))

    failures = []
    centre = model.shadow_centre()
    assert model.in_shadow(centre), "the scene's shadow centre must lie in the cube's shadow"
    lit = [to_byte(c) for c in model.plane_colour(False)]
    shadowed = [to_byte(c) for c in model.plane_colour(True)]
    got, at = pixel(centre)
    if any(abs(g - e) > TOLERANCE for g, e in zip(got, shadowed)):
        failures.append("shadow centre %s at pixel %s is %s, expected %s (lit %s, strength %.2f)" %
                        ([round(c, 3) for c in centre], at, got, shadowed, lit, model.strength))
    # Plane points in the open: no shadow, no spot or point light.
    checked = 0
    for x in (-3.5, -2.0, 0.0, 2.0, 3.5):
        for z in (-3.5, -2.0):
            p = [x, 0.0, z]
            if model.in_shadow(p) or not model.lamp_free(p):
                continue
            checked += 1
            got, at = pixel(p)
            if any(abs(g - e) > TOLERANCE for g, e in zip(got, lit)):
                failures.append("lit point %s at pixel %s is %s, expected %s" % (p, at, got, lit))
    return checked, failures


if __name__ == "__main__":
    sys.exit(main())
