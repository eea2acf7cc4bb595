#!/usr/bin/env python3
"""A cube's shadow on a plane as the player draws it on both devices, checked from outside.

    shadow_scene_check.py DATABUILD PLAYER ASSETS WORK CENSUS

Merges the shadow scene (fixtures/shadow-scene/scene.json: a cube on a plane,
a shadowed directional light of strength s, a shadowed spot and point light
at the plane's far corners with a small box floating in the light of each, a
camera that sees only their layer) into a copy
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
pixel must be the lit colour. The same scene through the pre-pass path must
hold the same points and agree with the forward picture within 40 dB PSNR.

The spot and point light add colour x 2 x light x N.L x a' in the additive
pass, a' falling to 1 - s' in their shadows. The centre of a floating box's
shadow is the box's centre carried along the ray from the light onto the
plane. The spot's strength is 1, so there the pixel is the colour without the
spot, while a point of its cone beside the shadow is brighter. The point
light's strength is 1/2: at its shadow's centre the pixel holds half the
lamp's light (the render settings' attenuation curve over d^2 / r^2), and
beside the shadow all of it.

CENSUS is a library preloaded into every run that counts, at the GL and EGL
entry points, the textures, renderbuffers, framebuffers and contexts made
and ended: each run must end with none left, so the device deleted every
render target and shadow map and the shell ended its contexts.
"""

import json
import math
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "Runtime", "camera", "projection", "tests", "fixtures"))
from camera_reference import mat_mul, projection, rotation_matrix, world_to_camera  # noqa: E402
from camera_scene_check import attenuation_curve  # noqa: E402
from first_frame_check import read_png  # noqa: E402
from preload_environment import preload_environment  # noqa: E402

SCENE = os.path.join(HERE, "fixtures", "shadow-scene", "scene.json")
TOLERANCE = 2  # of 255, per channel
FRAMES = 3
MIN_PSNR = 40.0  # dB, the pre-pass picture against the forward one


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
        # Every box as (centre, half size): the cube and the two floating casters.
        self.boxes = [(self.cube, 0.5)]
        for transform_id in (961, 971):
            fields = by_id(objects, transform_id)["fields"]
            self.boxes.append((position(fields), fields["m_LocalScale"]["x"] / 2))
        self.lamps = []
        for transform_id, light_id in ((941, 942), (951, 952)):
            self.lamps.append((position(by_id(objects, transform_id)["fields"]),
                               by_id(objects, light_id)["fields"]["m_Range"]))
        lamp = by_id(objects, 952)["fields"]
        self.lamp_colour = [lamp["m_Color"][k] * lamp["m_Intensity"] for k in "rgb"]
        self.lamp_strength = lamp["m_Shadows"]["m_Strength"]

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

    @staticmethod
    def ray_meets(p, direction, box, reach=float("inf")):
        """Whether the ray p + t x direction, 0 <= t <= reach, meets the box (centre, half size)."""
        centre, half = box
        low, high = 0.0, reach
        for i in range(3):
            lo, hi = centre[i] - half, centre[i] + half
            if abs(direction[i]) < 1e-9:
                if not lo <= p[i] <= hi:
                    return False
                continue
            t0, t1 = (lo - p[i]) / direction[i], (hi - p[i]) / direction[i]
            low, high = max(low, min(t0, t1)), min(high, max(t0, t1))
        return low <= high

    def in_shadow(self, p):
        """Whether the ray from p towards the sun meets a box."""
        back = [-c for c in self.sun_forward]
        return any(self.ray_meets(p, back, box) for box in self.boxes)

    def in_lamp_shadow(self, p, lamp):
        """Whether a box stands between p and the lamp's position."""
        towards = [lamp[i] - p[i] for i in range(3)]
        return any(self.ray_meets(p, towards, box, 1.0) for box in self.boxes[1:])

    @staticmethod
    def cast_from(lamp, box):
        """The box's centre carried along the ray from the lamp onto the plane y = 0."""
        centre = box[0]
        t = lamp[1] / (lamp[1] - centre[1])
        return [lamp[i] + (centre[i] - lamp[i]) * t for i in range(3)]

    def lamp_light(self, p):
        """What the point light's additive pass adds at p of the plane, unshadowed."""
        lamp, reach = self.lamps[1]
        to_lamp = [lamp[i] - p[i] for i in range(3)]
        squared = sum(c * c for c in to_lamp)
        ndotl = max(0.0, to_lamp[1] / math.sqrt(squared))
        gain = 2 * ndotl * attenuation_curve(squared / reach ** 2)
        return [self.albedo[i] * self.lamp_colour[i] * gain for i in range(3)]

    def lamp_free(self, p):
        return all(math.dist(p, lamp) > reach + 0.5 for lamp, reach in self.lamps)


CENSUS_LINE = re.compile(r"gl census at exit: (\d+) contexts, (\d+) textures, (\d+) renderbuffers, "
                         r"(\d+) framebuffers")


def left_at_exit(stderr):
    """None when the census saw nothing left at the exit, else what was left."""
    found = CENSUS_LINE.search(stderr)
    if found is None:
        return "the GL census printed nothing at the exit"
    if any(int(n) for n in found.groups()):
        return "left at the exit: " + found.group(0)[len("gl census at exit: "):]
    return None


def run(player, data, work, census, option, path=""):
    """The decoded screenshot, the fault of the run, and what the census found left at its exit."""
    shot = os.path.join(work, "shadow-frame%s%s.png" % (option, path))
    command = [player, "-datafolder", data, "-headless", "-frames", str(FRAMES), "-screenshot", shot]
    if option:
        command.append(option)
    env = preload_environment(census, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    result = subprocess.run(command, capture_output=True, text=True, timeout=240, env=env)
    if result.returncode != 0 or not os.path.exists(shot):
        return None, "the player exited %d without its screenshot\n%s" % (
            result.returncode, result.stdout[-3000:] + result.stderr[-3000:]), None
    return read_png(shot), None, left_at_exit(result.stderr)


def build(databuild, assets, work, scene, name):
    """The scene merged into a copy of ASSETS and built into WORK/NAME; None and the fault on failure."""
    copy = os.path.join(work, name, "assets")
    merge(assets, copy, scene)
    data = os.path.join(work, name, "Data")
    built = subprocess.run([databuild, copy, data], capture_output=True, text=True, timeout=300)
    if built.returncode != 0:
        return None, "the data builder failed\n" + built.stdout[-3000:] + built.stderr[-3000:]
    return data, None


def psnr(a, b):
    """Peak signal to noise of the colour channels of two decoded screenshots, in dB."""
    width, height, channels, rows = a
    if (width, height, channels) != b[:3]:
        return 0.0
    squared, count = 0.0, 0
    for row_a, row_b in zip(rows, b[3]):
        for i in range(0, width * channels, channels):
            for k in range(3):
                d = row_a[i + k] - row_b[i + k]
                squared += d * d
                count += 1
    return 100.0 if squared == 0 else 10 * math.log10(255.0 * 255.0 * count / squared)


def main():
    databuild, player, assets, work, census = sys.argv[1:6]
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(work)
    with open(SCENE) as source:
        scene = json.load(source)
    # The same scene through the pre-pass path: only the camera's rendering path differs.
    pre_pass = json.loads(json.dumps(scene))
    by_id(pre_pass["mainData"], 902)["fields"]["m_RenderingPath"] = 2
    folders = {}
    for name, source in (("forward", scene), ("prepass", pre_pass)):
        folders[name], fault = build(databuild, assets, work, source, name)
        if fault is not None:
            print(fault)
            return 1
    failures, checked = [], 0
    for option in ("", "-gles2"):
        label = option or "ES 3"
        image, fault, left = run(player, folders["forward"], work, census, option)
        if fault is not None:
            failures.append("%s: %s" % (label, fault))
            continue
        if left is not None:
            failures.append("%s: %s" % (label, left))
        count, faults = check(scene, image)
        checked = count
        failures += ["%s: %s" % (label, f) for f in faults]
        pre_image, fault, left = run(player, folders["prepass"], work, census, option, "-prepass")
        if fault is not None:
            failures.append("%s pre-pass: %s" % (label, fault))
            continue
        if left is not None:
            failures.append("%s pre-pass: %s" % (label, left))
        agreement = psnr(image, pre_image)
        print("%s: the pre-pass picture agrees with the forward one at %.1f dB" % (label, agreement))
        if agreement < MIN_PSNR:
            failures.append("%s: the pre-pass picture agrees with the forward one at %.1f dB, below %.0f" %
                            (label, agreement, MIN_PSNR))
        failures += ["%s pre-pass: %s" % (label, f) for f in check(scene, pre_image)[1]]
    for failure in failures:
        print(failure)
    print("shadow scene: shadow centres and %d lit points checked on each device and path; %s" %
          (checked, "%d failures" % len(failures) if failures else "all match"))
    return 1 if failures or checked < 5 else 0


def check(scene, image):
    """The number of lit points checked and the failures of one screenshot."""
    width, height, channels, rows = image
    model = Scene(scene, width, height)

    def pixel(p):
        """The pixel of a world point and where it is; (None, place) off the screen."""
        x, y = model.screen(p)
        at = (math.floor(x), math.floor(y))
        if not (0 <= at[0] < width and 0 <= at[1] < height):
            return None, at
        row = rows[height - 1 - at[1]]
        return list(row[at[0] * channels:at[0] * channels + 3]), at

    failures = []
    centre = model.shadow_centre()
    assert model.in_shadow(centre), "the scene's shadow centre must lie in the cube's shadow"
    lit = [to_byte(c) for c in model.plane_colour(False)]
    shadowed = [to_byte(c) for c in model.plane_colour(True)]
    got, at = pixel(centre)
    if got is None or any(abs(g - e) > TOLERANCE for g, e in zip(got, shadowed)):
        failures.append("shadow centre %s at pixel %s is %s, expected %s (lit %s, strength %.2f)" %
                        ([round(c, 3) for c in centre], at, got, shadowed, lit, model.strength))
    # Plane points in the open: no shadow, no spot or point light.
    checked = 0
    for x in (-3.5, -2.0, 0.0, 2.0, 3.5):
        for z in (-3.5, -2.0):
            p = [x, 0.0, z]
            if model.in_shadow(p) or not model.lamp_free(p):
                continue
            got, at = pixel(p)
            if got is None:
                continue
            checked += 1
            if any(abs(g - e) > TOLERANCE for g, e in zip(got, lit)):
                failures.append("lit point %s at pixel %s is %s, expected %s" % (p, at, got, lit))
    failures += check_lamp_shadows(model, pixel, lit)
    return checked, failures


def check_lamp_shadows(model, pixel, lit):
    """The spot's and the point light's shadows of their floating boxes."""
    failures = []
    spot = model.lamps[0][0]
    centre = model.cast_from(spot, model.boxes[1])
    beside = [centre[0] + 0.45, 0.0, centre[2]]
    assert model.in_lamp_shadow(centre, spot) and not model.in_lamp_shadow(beside, spot)
    assert not model.in_shadow(centre) and not model.in_shadow(beside)
    got, at = pixel(centre)
    if got is None or any(abs(g - e) > TOLERANCE for g, e in zip(got, lit)):
        failures.append("spot shadow centre %s at pixel %s is %s, expected the colour without the spot %s" %
                        ([round(c, 3) for c in centre], at, got, lit))
    got, at = pixel(beside)
    if got is None or max(g - e for g, e in zip(got, lit)) < 20:
        failures.append("spot-lit point %s at pixel %s is %s, not brighter than the colour without the spot %s" %
                        (beside, at, got, lit))

    lamp = model.lamps[1][0]
    centre = model.cast_from(lamp, model.boxes[2])
    beside = [centre[0] - 0.7, 0.0, centre[2]]
    assert model.in_lamp_shadow(centre, lamp) and not model.in_lamp_shadow(beside, lamp)
    assert not model.in_shadow(centre) and not model.in_shadow(beside)
    for p, share, what in ((centre, 1.0 - model.lamp_strength, "point shadow centre"), (beside, 1.0, "lamp-lit point")):
        added = [to_byte(c * share) for c in model.lamp_light(p)]
        expected = [min(255, b + a) for b, a in zip(lit, added)]
        got, at = pixel(p)
        if got is None or any(abs(g - e) > TOLERANCE for g, e in zip(got, expected)):
            failures.append("%s %s at pixel %s is %s, expected %s (the lamp adds %s of %s)" %
                            (what, [round(c, 3) for c in p], at, got, expected, added,
                             [to_byte(c) for c in model.lamp_light(p)]))
    return failures


if __name__ == "__main__":
    sys.exit(main())
