#!/usr/bin/env python3
"""Writes the particle test scenes as data-builder sources.

    make_scenes.py SCENE FOLDER

SCENE is one of the names in SCENES. The Python model of the simulation
reads the same sources back (scene_sources.py writes them)."""

import sys

import math

from scene_sources import (Scene, colour_constant, colour_gradient, constant, curve, gradient, png_rgba,  # noqa: F401
                           two_constants, NAMESPACE)


def quiet_system(**main):
    """A looping system that waits for a script: no shape, a steady rate, long lives."""
    fields = {"lengthInSec": 5.0, "randomSeed": 11, "looping": True, "playOnAwake": False,
              "InitialModule": {"startLifetime": constant(10.0), "startSpeed": constant(0.0),
                                "startSize": constant(1.0)},
              "ShapeModule": {"enabled": False},
              "EmissionModule": {"enabled": True, "m_Type": 0, "rate": constant(600.0), "m_BurstCount": 0}}
    fields.update(main)
    return fields


def api_scene():
    """root > A > A1 and root > B (no system) > B1, a spare system, and the
    reporting script holding all five."""
    scene = Scene("ParticleApi")
    root = scene.game_object("Root")
    child_a = scene.game_object("A", parent=root)
    grandchild_a1 = scene.game_object("A1", parent=child_a)
    child_b = scene.game_object("B", parent=root)
    grandchild_b1 = scene.game_object("B1", parent=child_b)
    spare = scene.game_object("Spare", position=(4.0, 0.0, 0.0))
    systems = {}
    for name, owner in (("root", root), ("childA", child_a), ("grandchildA1", grandchild_a1),
                        ("grandchildB1", grandchild_b1), ("spare", spare)):
        systems[name] = scene.particle_system(owner, quiet_system())
    reporter = scene.game_object("Reporter")
    scene.script(reporter, "ParticleApiReport", {name: {"id": entry["id"]} for name, entry in systems.items()})
    return scene


def disabled(*names):
    return {name: {"enabled": False} for name in names}


# Every optional module off unless a system turns it on.
OPTIONAL_MODULES = ("SizeModule", "RotationModule", "ColorModule", "UVModule", "VelocityModule", "ForceModule",
                    "ExternalForcesModule", "ClampVelocityModule", "SizeBySpeedModule", "RotationBySpeedModule",
                    "ColorBySpeedModule", "CollisionModule", "SubModule")


def system(seed, length, shape, emission, initial, looping=True, prewarm=False, local=True, **modules):
    fields = {"lengthInSec": length, "startDelay": 0.0, "speed": 1.0, "randomSeed": seed, "looping": looping,
              "prewarm": prewarm, "playOnAwake": True, "moveWithTransform": local,
              "InitialModule": dict({"enabled": True, "gravityModifier": 0.0, "inheritVelocity": 0.0,
                                     "maxNumParticles": 1000, "startRotation": constant(0.0),
                                     "startColor": colour_constant(255, 255, 255)}, **initial),
              "ShapeModule": shape, "EmissionModule": dict({"enabled": True, "m_Type": 0, "m_BurstCount": 0},
                                                           **emission)}
    fields.update(disabled(*OPTIONAL_MODULES))
    for name, values in modules.items():
        fields[name] = dict({"enabled": True}, **values)
    return fields


def shape(kind, **values):
    return dict({"enabled": True, "type": kind, "radius": 1.0, "angle": 25.0, "length": 5.0, "boxX": 1.0,
                 "boxY": 1.0, "boxZ": 1.0, "placementMode": 0, "randomDirection": False}, **values)


def emitter_mesh(scene):
    """Twelve triangles of different areas, each with its own three vertices,
    normals leaning different ways and vertex colours."""
    vertices, normals, colours, triangles = [], [], [], []
    for i in range(12):
        x, width, height, depth = 0.7 * i - 4.0, 0.3 + 0.05 * i, 0.2 + 0.11 * i, 0.1 * (i % 3)
        corners = [(x, 0.0, 0.0), (x + width, 0.0, depth), (x + 0.25 * width, height, -depth)]
        lean = (0.1 * (i % 4) - 0.15, 1.0, 0.2 * (i % 5) - 0.4)
        for k, corner in enumerate(corners):
            vertices.append(list(corner))
            normals.append(list(lean))
            colours.append([(40 + 17 * i + 60 * k) % 256, (200 - 13 * i) % 256, (90 + 29 * k) % 256, 255 - 5 * i])
        triangles += [3 * i, 3 * i + 1, 3 * i + 2]
    return scene.mesh("Emitter", vertices, triangles, normals=normals, colors32=colours)


def sim_scene():
    """Nine systems with fixed settings (two with seed 0) and the probe that
    prints them; a mover script drives the world-space one."""
    scene = Scene("ParticleSim")
    systems = []

    cone = scene.game_object("Cone", position=(0.0, 1.0, 0.0), rotation=(0.0, 0.0, 0.38268343, 0.92387953))
    systems.append(scene.particle_system(cone, system(
        1234, 4.0, shape(4, radius=0.5, angle=20.0),
        {"rate": constant(30.0), "m_BurstCount": 2, "time0": 0.5, "cnt0": 10, "time1": 2.0, "cnt1": 5},
        {"startLifetime": two_constants(1.5, 3.0), "startSize": two_constants(0.2, 0.6),
         "startRotation": two_constants(0.0, 3.0), "startSpeed": two_constants(2.0, 3.5),
         "startColor": colour_gradient([(0.0, (255, 40, 10)), (0.4, (30, 220, 90)), (1.0, (20, 60, 250))],
                                       [(0.0, 255), (1.0, 90)])},
        VelocityModule={"x": curve(1.5, [(0.0, 0.0, 0.0, 2.0), (0.45, 1.0, 0.5, 0.5), (1.0, -0.5, -1.0, 0.0)]),
                        "y": constant(0.0), "z": constant(0.0), "inWorldSpace": False},
        ForceModule={"x": two_constants(-0.3, 0.3), "y": two_constants(-2.5, -1.5), "z": two_constants(0.2, 0.8),
                     "inWorldSpace": False, "randomizePerFrame": False},
        ClampVelocityModule={"magnitude": constant(2.5), "separateAxis": False, "inWorldSpace": False,
                             "dampen": 0.5},
        RotationModule={"curve": two_constants(1.0, 3.0)}), renderer=False))

    mover = scene.game_object("Mover")
    systems.append(scene.particle_system(mover, system(
        77, 5.0, shape(0, radius=0.3, randomDirection=True), {"m_Type": 1, "rate": constant(8.0)},
        {"startLifetime": constant(1.2), "startSize": constant(0.1), "startSpeed": constant(1.0),
         "inheritVelocity": 0.5}, local=False), renderer=False))
    scene.script(mover, "ParticleMover", {"step": {"x": 0.05, "y": 0.02, "z": 0.0}})

    box = scene.game_object("Box", position=(3.0, 0.0, 0.0))
    systems.append(scene.particle_system(box, system(
        901, 2.0, shape(5, boxX=1.0, boxY=0.5, boxZ=2.0), {"rate": constant(50.0)},
        {"startLifetime": constant(5.0), "startSize": constant(0.3), "startSpeed": constant(0.5),
         "maxNumParticles": 40}, looping=False), renderer=False))
    shell = scene.game_object("Shell", position=(-3.0, 0.0, 0.0))
    systems.append(scene.particle_system(shell, system(
        902, 2.0, shape(3, radius=1.0), {"rate": constant(30.0)},
        {"startLifetime": constant(4.6), "startSize": constant(0.25), "startSpeed": constant(0.8),
         "maxNumParticles": 40}, looping=False), renderer=False))

    mesh_id = emitter_mesh(scene)
    for name, placement, seed in (("MeshTriangles", 2, 3301), ("MeshVertices", 0, 3302)):
        owner = scene.game_object(name, position=(0.0, -2.0, 1.0))
        systems.append(scene.particle_system(owner, system(
            seed, 3.0, shape(6, placementMode=placement, m_Mesh={"file": "sharedassets0.assets", "id": mesh_id}),
            {"rate": constant(25.0)},
            {"startLifetime": constant(1.7), "startSize": constant(0.2), "startSpeed": constant(0.6),
             "startColor": colour_constant(200, 150, 100, 250)}), renderer=False))

    prewarmed = scene.game_object("Prewarmed", position=(0.0, 3.0, 0.0))
    systems.append(scene.particle_system(prewarmed, system(
        555, 3.0, shape(1, radius=0.5), {"rate": constant(20.0), "m_BurstCount": 1, "time0": 1.0, "cnt0": 6},
        {"startLifetime": constant(2.0), "startSize": constant(0.4), "startSpeed": constant(1.0)},
        prewarm=True, ForceModule={"x": two_constants(0.0, 0.0), "y": two_constants(0.2, 0.8),
                                   "z": constant(0.0), "inWorldSpace": False, "randomizePerFrame": False}),
        renderer=False))

    for name in ("FreshSeedFirst", "FreshSeedSecond"):
        owner = scene.game_object(name, position=(0.0, -4.0, 0.0))
        systems.append(scene.particle_system(owner, system(
            0, 2.0, shape(0, radius=0.4), {"rate": constant(10.0)},
            {"startLifetime": constant(1.0), "startSize": constant(0.1), "startSpeed": two_constants(0.3, 0.7)}),
            renderer=False))

    probe = scene.game_object("Probe")
    scene.script(probe, "ParticleProbe", {
        "systems": [{"id": entry["id"]} for entry in systems], "firstFrame": 30, "everyFrames": 30,
        "lastFrame": 300, "simulateFrame": 30, "simulated": {"id": systems[6]["id"]}, "simulateTime": 2.5,
        "mover": {"id": mover[1]["id"]}})
    return scene


# The draw scene's camera: orthographic, 64 pixels per unit on the
# headless screen's 1334 rows, tilted down so that horizontal billboards
# show their faces.
SCREEN = (750, 1334)
PIXELS_PER_UNIT = 64.0
CAMERA_TILT = 35.0
CAMERA_DISTANCE = 20.0
SHEET = (4, 2)
SHEET_TEXELS = (64, 32)


def camera_pose():
    """(position, rotation quaternion) of a camera tilted down by CAMERA_TILT
    degrees that looks at the origin from CAMERA_DISTANCE."""
    half = math.radians(CAMERA_TILT) / 2.0
    tilt = math.radians(CAMERA_TILT)
    position = (0.0, CAMERA_DISTANCE * math.sin(tilt), -CAMERA_DISTANCE * math.cos(tilt))
    return position, (math.sin(half), 0.0, 0.0, math.cos(half))


def uv_coded(x, y):
    """The sheet texture: each texel's red gives its column, green its row
    counted from the bottom (the texture's v = 0)."""
    return (x * 4 + 2, (SHEET_TEXELS[1] - 1 - y) * 8 + 4, 128, 255)


def draw_particles():
    """(system index, position, velocity, axis, size, rotation in degrees, age, colour, seed) of every drawn
    particle."""
    particles = []
    # Billboards over the sheet: one particle in each of the eight tiles.
    for i in range(8):
        x, y = -4.2 + 2.8 * (i % 4), 8.4 - 2.6 * (i // 4)
        age = (i + 0.5) / 8.0
        size = 2.3 if i == 5 else 1.3 + 0.05 * i
        particles.append((0, (x, y, 0.0), (0.0, 0.0, 0.0), (0.0, 0.0, 1.0), size, 23.0 * i - 57.0, age,
                          (255, 255, 255, 255), 1000 + i))
    # Stretched along their velocities.
    for i, velocity in enumerate(((3.0, 0.0, 0.0), (0.0, 2.0, 0.0), (1.5, -1.5, 0.0), (-2.0, 0.5, 0.0))):
        particles.append((1, (-4.0 + 2.7 * i, 3.1, 0.0), velocity, (0.0, 0.0, 1.0), 0.6, 0.0, 0.15 + 0.22 * i,
                          (255, 230, 200, 255), 2000 + i))
    for i in range(4):
        particles.append((2, (-4.0 + 2.7 * i, 0.2, 0.0), (0.0, 0.0, 0.0), (0.0, 0.0, 1.0), 1.6, 20.0 * i, 0.1 + 0.25 * i,
                          (250, 250, 250, 255), 3000 + i))
    for i in range(4):
        particles.append((3, (-4.0 + 2.7 * i, -3.3, 0.0), (0.0, 0.0, 0.0), (0.0, 0.0, 1.0), 1.5, -17.0 * i,
                          0.05 + 0.3 * i, (200, 255, 240, 255), 4000 + i))
    for i in range(8):
        axis = ((0.0, 0.0, 1.0), (0.0, 1.0, 0.0), (1.0, 0.0, 0.0), (0.0, 0.0, 0.0))[i % 4]
        particles.append((4, (-4.2 + 2.8 * (i % 4), -6.4 - 2.4 * (i // 4), 0.0), (0.0, 0.0, 0.0), axis, 1.2,
                          (17.0, 40.0, 63.0, 25.0, 109.0, 132.0, 155.0, 200.0)[i], 0.5, (255, 255, 255, 255), 5003 + 7919 * i))
    return particles


def draw_scene():
    """Five paused systems, one per render mode, whose particles a script sets."""
    scene = Scene("ParticleDraw")
    camera_position, camera_rotation = camera_pose()
    camera = scene.game_object("Camera", position=camera_position, rotation=camera_rotation)
    scene.orthographic_camera(camera, SCREEN[1] / (2.0 * PIXELS_PER_UNIT), near=0.3, far=60.0)

    sheet = scene.texture("Sheet", png_rgba(SHEET_TEXELS[0], SHEET_TEXELS[1], uv_coded))
    white = scene.texture("White", png_rgba(4, 4, lambda x, y: (255, 255, 255, 255)))
    blended = scene.shader("Particles-AlphaBlended", "Particles-AlphaBlended.shader")
    additive = scene.shader("Particles-Additive", "Particles-Additive.shader")
    materials = [scene.material("Sheet", blended, sheet), scene.material("Glow", additive, white),
                 scene.material("Flat", blended, white)]
    triangle = scene.mesh("Triangle", [[-0.5, -0.4, 0.0], [0.5, -0.4, 0.0], [0.0, 0.6, 0.0]], [0, 1, 2],
                          uv=[[0, 0], [1, 0], [0.5, 1]], colors32=[[200, 120, 60, 255]] * 3)
    square = scene.mesh("Square", [[-0.45, -0.45, 0.0], [0.45, -0.45, 0.0], [-0.45, 0.45, 0.0], [0.45, 0.45, 0.0]],
                        [0, 2, 1, 1, 2, 3], uv=[[0, 0], [1, 0], [0, 1], [1, 1]])
    size_curve = {"curve": curve(1.0, [(0.0, 1.2, -0.6, -0.6), (1.0, 0.6, -0.6, -0.6)])}
    colours = {"gradient": colour_gradient([(0.0, (255, 60, 20)), (0.45, (40, 230, 120)), (1.0, (30, 80, 250))],
                                           [(0.0, 255), (1.0, 255)])}
    settings = [
        (0, materials[0], {"SizeModule": size_curve,
                           "UVModule": {"frameOverTime": curve(1.0, [(0.0, 0.0, 1.0, 1.0), (1.0, 1.0, 1.0, 1.0)]),
                                        "tilesX": SHEET[0], "tilesY": SHEET[1], "animationType": 0, "cycles": 1.0}},
         {"m_MaxParticleSize": 0.12}),
        (1, materials[1], {"SizeModule": size_curve, "ColorModule": colours},
         {"m_LengthScale": 2.0, "m_VelocityScale": 0.0}),
        (2, materials[2], {"SizeModule": size_curve, "ColorModule": colours}, {}),
        (3, materials[2], {"SizeModule": size_curve, "ColorModule": colours}, {}),
        (4, materials[2], {}, {"m_Mesh": {"file": "sharedassets0.assets", "id": triangle},
                               "m_Mesh1": {"file": "sharedassets0.assets", "id": square}}),
    ]
    systems = []
    for mode, material, modules, renderer in settings:
        owner = scene.game_object("Mode%d" % mode)
        fields = system(71 + mode, 5.0, {"enabled": False}, {"enabled": False},
                        {"startLifetime": constant(1.0), "startSpeed": constant(0.0)}, **modules)
        fields["playOnAwake"] = False
        systems.append(scene.particle_system(owner, fields, renderer=dict({
            "m_RenderMode": mode, "m_Materials": [{"file": "sharedassets0.assets", "id": material}],
            "m_MaxParticleSize": 0.5, "m_CameraVelocityScale": 0.0, "m_VelocityScale": 0.0, "m_LengthScale": 2.0,
            "m_SortMode": 0, "m_CastShadows": False, "m_ReceiveShadows": False, "m_UseLightProbes": False},
            **renderer)))
    values, seeds, owners = [], [], []
    for index, position, velocity, axis, size, rotation, age, colour, seed in draw_particles():
        owners.append(index)
        values += list(position) + list(velocity) + list(axis) + [size, rotation, 1.0 - age, 1.0] + list(colour)
        seeds.append(seed)
    setter = scene.game_object("Setter")
    scene.script(setter, "ParticleDrawSetter", {"systems": [{"id": entry["id"]} for entry in systems],
                                                "owners": owners, "values": values, "seeds": seeds})
    return scene


def camera_and_flat_material(scene, size):
    camera = scene.game_object("Camera", position=(0.0, 0.0, -20.0))
    scene.orthographic_camera(camera, size, near=0.3, far=60.0)
    white = scene.texture("White", png_rgba(4, 4, lambda x, y: (255, 255, 255, 255)))
    return scene.material("Flat", scene.shader("Particles-AlphaBlended", "Particles-AlphaBlended.shader"), white)


def cull_scene():
    """One system that allows the closed form: in view for ten frames, out
    of it for sixty, then back."""
    scene = Scene("ParticleCull")
    material = camera_and_flat_material(scene, 6.0)
    owner = scene.game_object("Culled")
    culled = scene.particle_system(owner, system(
        4242, 3.0, shape(0, radius=0.6), {"rate": constant(15.0), "m_BurstCount": 1, "time0": 0.5, "cnt0": 5},
        {"startLifetime": constant(2.5), "startSize": constant(0.3), "startSpeed": two_constants(0.5, 1.5)}),
        renderer={"m_RenderMode": 0, "m_Materials": [{"file": "sharedassets0.assets", "id": material}]})
    scene.script(owner, "ParticleCuller", {"leaveFrame": 11, "returnFrame": 71, "away": {"x": 100.0, "y": 0.0,
                                                                                         "z": 0.0}})
    probe = scene.game_object("Probe")
    scene.script(probe, "ParticleProbe", {"systems": [{"id": culled["id"]}], "firstFrame": 1000, "everyFrames": 1,
                                          "lastFrame": 100, "extraFrames": [10, 72, 100], "printCounts": True})
    return scene


def stress_scene():
    """Sixteen systems of 2,000 particles in view, each with its own modules."""
    scene = Scene("ParticleStress")
    material = camera_and_flat_material(scene, 9.0)
    systems = []
    for i in range(16):
        owner = scene.game_object("Stress%d" % i, position=(-3.75 + 2.5 * (i % 4), -6.3 + 4.2 * (i // 4), 0.0))
        modules = {"ColorModule": {"gradient": colour_gradient(
            [(0.0, (255, 200 - 10 * i, 40)), (1.0, (30 + 12 * i, 90, 255))], [(0.0, 255), (1.0, 120)])},
            "SizeModule": {"curve": curve(1.0, [(0.0, 1.0, -0.5, -0.5), (1.0, 0.5, -0.5, -0.5)])}}
        if i % 2:
            modules["VelocityModule"] = {"x": two_constants(-0.5, 0.5), "y": two_constants(0.0, 0.4),
                                         "z": constant(0.0), "inWorldSpace": False}
        if i % 3 == 0:
            modules["ForceModule"] = {"x": constant(0.0), "y": two_constants(-1.0, -0.2), "z": constant(0.0),
                                      "inWorldSpace": False, "randomizePerFrame": i % 6 == 0}
        if i % 4 == 1:
            modules["ClampVelocityModule"] = {"magnitude": constant(1.2), "separateAxis": False,
                                              "inWorldSpace": False, "dampen": 0.3}
        if i % 5 == 2:
            modules["RotationModule"] = {"curve": two_constants(-2.0, 2.0)}
        systems.append(scene.particle_system(owner, system(
            7000 + i, 2.0 + 0.25 * (i % 3), shape((0, 1, 4, 5)[i % 4], radius=0.8, boxX=1.5, boxY=1.5, boxZ=0.2),
            {"rate": constant(1500.0)},
            {"startLifetime": two_constants(1.6, 2.4), "startSize": two_constants(0.05, 0.12),
             "startSpeed": two_constants(0.3, 1.2), "maxNumParticles": 2000,
             "startColor": colour_constant(255, 255, 255, 255)}, local=i % 4 != 3, **modules),
            renderer={"m_RenderMode": 0, "m_Materials": [{"file": "sharedassets0.assets", "id": material}]}))
    probe = scene.game_object("Probe")
    scene.script(probe, "ParticleProbe", {"systems": [{"id": entry["id"]} for entry in systems], "firstFrame": 60,
                                          "everyFrames": 60, "lastFrame": 120, "digestOnly": True,
                                          "printCounts": True})
    return scene


SCENES = {"api": api_scene, "sim": sim_scene, "draw": draw_scene, "cull": cull_scene, "stress": stress_scene}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in SCENES:
        sys.stderr.write("usage: make_scenes.py {%s} FOLDER\n" % ",".join(sorted(SCENES)))
        return 2
    SCENES[sys.argv[1]]().write(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
