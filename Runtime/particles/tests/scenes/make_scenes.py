#!/usr/bin/env python3
"""Writes the particle test scenes as data-builder sources.

    make_scenes.py SCENE FOLDER

SCENE is one of the names in SCENES. The Python model of the simulation
reads the same sources back (scene_sources.py writes them)."""

import sys

import math

from scene_sources import (Scene, colour_constant, colour_gradient, constant, curve, gradient, png_rgba,  # noqa: F401
                           rgba, two_constants, NAMESPACE)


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


def system(seed, length, shape, emission, initial, looping=True, prewarm=False, local=True, speed=1.0, **modules):
    fields = {"lengthInSec": length, "startDelay": 0.0, "speed": speed, "randomSeed": seed, "looping": looping,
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


def about_z(degrees):
    """The rotation quaternion by the given angle about the z axis."""
    half = math.radians(degrees) / 2.0
    return (0.0, 0.0, math.sin(half), math.cos(half))


def about_x(degrees):
    half = math.radians(degrees) / 2.0
    return (math.sin(half), 0.0, 0.0, math.cos(half))


def about_y(degrees):
    half = math.radians(degrees) / 2.0
    return (0.0, math.sin(half), 0.0, math.cos(half))


def falling(seed, rate, lifetime, **modules):
    """A world-space sphere emitter whose particles a constant force drives down."""
    return system(seed, 3.0, shape(0, radius=0.4), {"rate": constant(rate)},
                  {"startLifetime": constant(lifetime), "startSize": constant(0.1),
                   "startSpeed": two_constants(0.5, 1.5)}, local=False,
                  ForceModule={"x": constant(0.0), "y": constant(-6.0), "z": constant(0.0), "inWorldSpace": False,
                               "randomizePerFrame": False}, **modules)


def collision(planes, **values):
    fields = {"type": 0, "dampen": 0.1, "bounce": 0.6, "energyLossOnCollision": 0.3, "minKillSpeed": 0.4,
              "particleRadius": 0.05, "quality": 0, "voxelSize": 0.5, "collisionMessages": False}
    for i, plane in enumerate(planes):
        fields["plane%d" % i] = {"id": plane[1]["id"]}
    return dict(fields, **values)


def planes_scene():
    """Two tilted planes under a falling system, and a box of six planes
    whose third goes at frame 60."""
    scene = Scene("ParticlePlanes")
    systems = []
    tilted = [scene.game_object("TiltLeft", position=(-0.8, 0.0, 0.0), rotation=about_z(-20.0)),
              scene.game_object("TiltRight", position=(0.9, -0.6, 0.0), rotation=about_z(25.0))]
    owner = scene.game_object("TwoPlanes", position=(0.0, 2.5, 0.0))
    systems.append(scene.particle_system(owner, falling(6101, 40.0, 4.0, CollisionModule=collision(tilted)),
                                         renderer=False))
    # Floor, four walls facing in and a tilted lid, around (10, 0, 0).
    box = [scene.game_object("Floor", position=(10.0, -1.0, 0.0), rotation=about_x(4.0)),
           scene.game_object("WallLeft", position=(8.5, 0.0, 0.0), rotation=about_z(-90.0)),
           scene.game_object("WallRight", position=(11.5, 0.0, 0.0), rotation=about_z(90.0)),
           scene.game_object("WallFront", position=(10.0, 0.0, -1.5), rotation=about_x(90.0)),
           scene.game_object("WallBack", position=(10.0, 0.0, 1.5), rotation=about_x(-90.0)),
           scene.game_object("Lid", position=(10.0, 3.0, 0.0), rotation=about_z(170.0))]
    owner = scene.game_object("SixPlanes", position=(10.0, 1.5, 0.0))
    fields = falling(6102, 30.0, 5.0, CollisionModule=collision(box, bounce=0.9, dampen=0.05, energyLossOnCollision=0.1,
                                                              minKillSpeed=0.2))
    fields["InitialModule"]["startSpeed"] = two_constants(2.0, 4.0)
    fields["ShapeModule"] = shape(0, radius=0.3, randomDirection=True)
    systems.append(scene.particle_system(owner, fields, renderer=False))
    remover = scene.game_object("Remover")
    scene.script(remover, "ParticlePlaneRemover", {"target": {"id": box[2][0]["id"]}, "frame": 60})
    probe = scene.game_object("Probe")
    scene.script(probe, "ParticleProbe", {"systems": [{"id": entry["id"]} for entry in systems], "firstFrame": 30,
                                          "everyFrames": 30, "lastFrame": 240, "extraFrames": [59, 60, 61],
                                          "printCounts": True})
    return scene


def at_rest(seed, bursts=(), rate=0.0, lifetime=0.6, looping=True, length=1.0, delay=0.0):
    """A world-space sub-system: no shape, no speed of its own, half the parent particle's velocity."""
    emission = {"rate": constant(rate), "m_BurstCount": len(bursts)}
    for i, (time, count) in enumerate(bursts):
        emission["time%d" % i], emission["cnt%d" % i] = time, count
    fields = system(seed, length, {"enabled": False}, emission,
                    {"startLifetime": constant(lifetime), "startSize": constant(0.05), "startSpeed": constant(0.0),
                     "inheritVelocity": 0.5}, looping=looping, local=False)
    fields["playOnAwake"] = False
    fields["startDelay"] = delay
    return fields


def sub_references(birth=None, collision=None, death=None):
    fields = {}
    for name, entry in (("subEmitterBirth", birth), ("subEmitterCollision", collision), ("subEmitterDeath", death)):
        if entry is not None:
            fields[name] = {"id": entry["id"]}
    return fields


def sub_scene():
    """A burst parent bursting again where each particle dies, a parent whose
    particles trail a delayed birth emitter, and one splashing off a plane.
    The parents run faster than the frame, so their updates take two steps
    and the sub-systems catch up with what the first step emitted."""
    scene = Scene("ParticleSub")
    systems = []
    sparks = scene.particle_system(scene.game_object("DeathSparks"), at_rest(7201, bursts=[(0.0, 10)]),
                                   renderer=False)
    owner = scene.game_object("Burster", position=(0.0, 1.0, 0.0))
    systems.append(scene.particle_system(owner, system(
        7101, 2.0, shape(0, radius=0.3), {"rate": constant(0.0), "m_BurstCount": 1, "time0": 0.1, "cnt0": 12},
        {"startLifetime": two_constants(0.5, 1.0), "startSize": constant(0.1), "startSpeed": constant(2.0)},
        local=False, speed=3.0, SubModule=sub_references(death=sparks)), renderer=False))
    systems.append(sparks)

    puffs = scene.particle_system(scene.game_object("TrailPuffs"),
                                  at_rest(7202, rate=20.0, lifetime=0.4, looping=False, length=2.0, delay=0.5),
                                  renderer=False)
    owner = scene.game_object("Trail", position=(4.0, 0.0, 0.0))
    systems.append(scene.particle_system(owner, system(
        7102, 3.0, shape(4, radius=0.2, angle=15.0), {"rate": constant(3.0)},
        {"startLifetime": constant(3.0), "startSize": constant(0.1), "startSpeed": constant(1.0)},
        local=False, speed=2.0, SubModule=sub_references(birth=puffs)), renderer=False))
    systems.append(puffs)

    splash = scene.particle_system(scene.game_object("Splash"), at_rest(7203, bursts=[(0.0, 10)], lifetime=0.3),
                                   renderer=False)
    ground = [scene.game_object("Ground", position=(-4.0, -1.0, 0.0), rotation=about_z(10.0))]
    owner = scene.game_object("Faller", position=(-4.0, 1.0, 0.0))
    fields = falling(7103, 8.0, 3.0, CollisionModule=collision(ground), SubModule=sub_references(collision=splash))
    fields["speed"] = 2.5
    systems.append(scene.particle_system(owner, fields, renderer=False))
    systems.append(splash)

    probe = scene.game_object("Probe")
    scene.script(probe, "ParticleProbe", {"systems": [{"id": entry["id"]} for entry in systems], "firstFrame": 10,
                                          "everyFrames": 10, "lastFrame": 240, "printCounts": True})
    return scene


def wind_zone(scene, name, position, rotation, mode, radius, main, magnitude, frequency):
    owner = scene.game_object(name, position=position, rotation=rotation)
    return scene.component(owner, "WindZone", 182, {"m_Enabled": 1, "m_Mode": mode, "m_Radius": radius,
                                                    "m_WindMain": main, "m_WindTurbulence": 0.5,
                                                    "m_WindPulseMagnitude": magnitude,
                                                    "m_WindPulseFrequency": frequency})


def wind_scene():
    """A pulsing directional zone and a spherical one of radius 5 blowing on
    a system with external forces at half strength, and a second system out
    of the sphere's reach."""
    scene = Scene("ParticleWind")
    wind_zone(scene, "Gust", (0.0, 0.0, 0.0), about_y(60.0), 0, 20.0, 2.0, 0.5, 0.7)
    wind_zone(scene, "Swirl", (2.0, 1.0, 0.5), (0.0, 0.0, 0.0, 1.0), 1, 5.0, 3.0, 0.3, 0.4)
    systems = []
    for name, position, seed in (("Blown", (0.0, 0.0, 0.0), 8101), ("Far", (30.0, 0.0, 0.0), 8102)):
        owner = scene.game_object(name, position=position)
        systems.append(scene.particle_system(owner, system(
            seed, 3.0, shape(0, radius=0.3), {"rate": constant(30.0)},
            {"startLifetime": constant(3.0), "startSize": constant(0.2), "startSpeed": constant(0.5)},
            local=False, ExternalForcesModule={"multiplier": 0.5}), renderer=False))
    probe = scene.game_object("Probe")
    scene.script(probe, "ParticleProbe", {"systems": [{"id": entry["id"]} for entry in systems], "firstFrame": 30,
                                          "everyFrames": 30, "lastFrame": 240, "printLevelTime": True})
    return scene


def legacy_api_scene():
    """An ellipsoid emitter (emit off) with its animator and renderer, a
    Pipeline on another object, and the script driving their API."""
    scene = Scene("LegacyApi")
    owner = scene.game_object("Legacy")
    emitter = scene.component(owner, "EllipsoidParticleEmitter", 15, {
        "m_Enabled": True, "m_Emit": False, "minSize": 0.1, "maxSize": 0.1, "minEnergy": 3.0, "maxEnergy": 3.0,
        "minEmission": 10.0, "maxEmission": 10.0, "emitterVelocityScale": 0.05, "tangentVelocity": dict(x=0, y=0, z=0),
        "Simulate in Worldspace?": True, "m_Ellipsoid": {"x": 2.0, "y": 4.0, "z": 6.0}, "m_MinEmitterRange": 0.0})
    animator = scene.component(owner, "ParticleAnimator", 12, {
        "Does Animate Color?": True, "damping": 1.0, "sizeGrow": 0.0, "autodestruct": False})
    renderer = scene.component(owner, "ParticleRenderer", 26, {"m_Enabled": True, "m_StretchParticles": 0})
    scene.component(scene.game_object("Piped"), "Pipeline", 17, {})
    reporter = scene.game_object("Reporter")
    scene.script(reporter, "LegacyApiReport", {"emitter": {"id": emitter["id"]}, "animator": {"id": animator["id"]},
                                               "particleRenderer": {"id": renderer["id"]}})
    return scene


def vector(x, y, z):
    return {"x": x, "y": y, "z": z}


def legacy_emitter(scene, owner, class_name, class_id, **fields):
    values = {"m_Enabled": True, "m_Emit": True, "minSize": 0.1, "maxSize": 0.3, "minEnergy": 1.0, "maxEnergy": 2.0,
              "minEmission": 75.0, "maxEmission": 75.0, "worldVelocity": vector(0.0, 1.0, 0.0),
              "localVelocity": vector(0.5, 0.0, 0.0), "rndVelocity": vector(1.0, 0.5, 0.2),
              "emitterVelocityScale": 0.05, "tangentVelocity": vector(0.3, 0.2, 0.1), "angularVelocity": 30.0,
              "rndAngularVelocity": 20.0, "rndRotation": True, "Simulate in Worldspace?": True, "m_OneShot": False}
    values.update(fields)
    return scene.component(owner, class_name, class_id, values)


def legacy_animator(scene, owner, autodestruct=False):
    keys = [(255, 0, 0, 255), (0, 255, 0, 200), (0, 0, 255, 150), (255, 255, 0, 100), (10, 20, 30, 40)]
    fields = {"Does Animate Color?": True, "worldRotationAxis": vector(0.0, 1.0, 0.0),
              "localRotationAxis": vector(0.2, 0.0, 0.0), "sizeGrow": 0.2, "rndForce": vector(0.5, 0.5, 0.5),
              "force": vector(0.0, -1.0, 0.0), "damping": 0.5, "stopSimulation": False,
              "autodestruct": autodestruct}
    for i, key in enumerate(keys):
        fields["colorAnimation[%d]" % i] = rgba(*key)
    return scene.component(owner, "ParticleAnimator", 12, fields)


def legacy_scene():
    """An ellipsoid emitter at 2.5 particles per 1/30 s frame, turned 30
    degrees about y, with an animator of every kind of motion, in world
    space; a second one emitting from its surface only; a mesh emitter
    going through the four vertices of a quad in order, one over its
    triangles and one over a strip; a one-shot burst
    that destroys its game object when it is over; the probe."""
    scene = Scene("LegacyParticles")
    emitters = []
    for name, position, range_ in (("Ellipsoid", (1.0, 2.0, 0.0), 0.2), ("Shell", (-2.0, 0.0, 1.0), 1.0)):
        owner = scene.game_object(name, position=position, rotation=about_y(30.0))
        emitters.append(legacy_emitter(scene, owner, "EllipsoidParticleEmitter", 15,
                                       m_Ellipsoid=vector(1.0, 0.5, 0.25), m_MinEmitterRange=range_))
        legacy_animator(scene, owner)
    # Four vertices with normals leaning different ways, emitted from one after the other.
    quad = scene.mesh("LegacyQuad", [[0.0, 0.0, 0.0], [1.0, 0.0, 0.0], [1.0, 0.5, 0.5], [0.0, 1.0, 0.0]],
                      [0, 1, 2, 0, 2, 3], normals=[[0.0, 1.0, 0.0], [0.5, 1.0, 0.0], [0.0, 1.0, 1.0], [-1.0, 0.0, 0.0]])
    owner = scene.game_object("Grid", position=(0.0, -1.0, 2.0), rotation=about_y(30.0))
    emitters.append(legacy_emitter(scene, owner, "MeshParticleEmitter", 87, m_InterpolateTriangles=False,
                                   m_Systematic=True, m_MinNormalVelocity=0.5, m_MaxNormalVelocity=1.5,
                                   m_Mesh={"file": "sharedassets0.assets", "id": quad}))
    legacy_animator(scene, owner)
    # Random points of the quad's two triangles, and of a strip whose
    # triangles 1-3 are degenerate (the probe makes the mesh a strip).
    owner = scene.game_object("Triangles", position=(-1.0, 1.5, -1.0), rotation=about_y(30.0))
    emitters.append(legacy_emitter(scene, owner, "MeshParticleEmitter", 87, m_InterpolateTriangles=True,
                                   m_Systematic=False, m_MinNormalVelocity=0.2, m_MaxNormalVelocity=0.8,
                                   m_Mesh={"file": "sharedassets0.assets", "id": quad}))
    legacy_animator(scene, owner)
    strip = scene.mesh("LegacyStrip", [[0.0, 0.0, 0.0], [1.0, 0.0, 0.0], [0.0, 1.0, 0.2], [1.0, 1.0, 0.0],
                                       [0.0, 2.0, -0.3], [1.0, 2.0, 0.5]],
                       [0, 1, 2, 3, 4, 5], normals=[[0.0, 0.0, -1.0], [0.3, 0.0, -1.0], [0.0, 0.4, -1.0],
                                                    [0.0, 0.0, 1.0], [-0.5, 0.0, -1.0], [0.0, 1.0, 0.0]])
    owner = scene.game_object("Strip", position=(1.5, -0.5, 1.0), rotation=about_y(30.0))
    emitters.append(legacy_emitter(scene, owner, "MeshParticleEmitter", 87, m_InterpolateTriangles=True,
                                   m_Systematic=False, m_MinNormalVelocity=0.5, m_MaxNormalVelocity=1.0,
                                   m_Mesh={"file": "sharedassets0.assets", "id": strip}))
    legacy_animator(scene, owner)
    # One burst of 20 to 30 particles of 1 to 2 seconds, then the effect destroys itself.
    owner = scene.game_object("Burst", position=(2.0, 1.0, -1.0), rotation=about_y(30.0))
    emitters.append(legacy_emitter(scene, owner, "EllipsoidParticleEmitter", 15, m_OneShot=True, minEmission=20.0,
                                   maxEmission=30.0, m_Ellipsoid=vector(0.5, 0.5, 0.5), m_MinEmitterRange=0.0))
    legacy_animator(scene, owner, autodestruct=True)
    probe = scene.game_object("Probe")
    scene.script(probe, "LegacyProbe", {"emitters": [{"id": entry["id"]} for entry in emitters],
                                        "firstFrame": 30, "everyFrames": 30, "lastFrame": 300,
                                        "strip": {"file": "sharedassets0.assets", "id": strip},
                                        "stripIndices": [0, 1, 2, 2, 2, 3, 4, 5]})
    return scene


# The legacy draw scene's camera: orthographic at the draw scene's scale,
# turned 20 degrees about y and tilted down 35, so that mode 5's right axis
# is not the world's x and mode 4's squares show their faces.
LEGACY_DRAW_YAW = 20.0
LEGACY_DRAW_TILT = 35.0


def legacy_draw_camera_rotation():
    """The yaw about y after the tilt about x, as a quaternion (x, y, z, w)."""
    yaw, tilt = about_y(LEGACY_DRAW_YAW), about_x(LEGACY_DRAW_TILT)
    (ax, ay, az, aw), (bx, by, bz, bw) = yaw, tilt
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def legacy_draw_particles():
    """Per render mode 0-5, four particles as (view-space x, y, depth
    offset), world velocity in view axes, size, rotation in degrees, energy,
    start energy, colour bytes. Energies pick tiles 0-7 across the modes;
    mode 2's overlapping particles, listed nearest first, show its sort."""
    particles = []
    for mode in range(6):
        y = 8.2 - 3.2 * mode
        for i in range(4):
            tile = (i + 4 * (mode % 2) + mode // 2) % 8
            energy = 2.0 * (1.0 - (tile + 0.5) / 8.0)
            x, depth = -4.2 + 2.8 * i, 0.0
            velocity = (0.0, 0.0, 0.0)
            colour = (255, 255, 255, 255)
            if mode == 2:
                # Farther each time (view z is toward the viewer): the sort reverses them.
                x, depth = -2.2 + 1.3 * i, -1.5 * i
            if mode in (1, 3):
                velocity = ((1.5, 0.0, 0.0), (0.6, 1.2, 0.0), (-1.0, -0.7, 0.4), (0.3, -1.4, -0.8))[i]
            if mode == 3:
                colour = ((250, 40, 20, 255), (30, 220, 60, 255), (20, 60, 240, 255), (230, 210, 40, 255))[i]
            size = 1.1 + 0.1 * i if mode in (0, 2, 4, 5) else 0.55
            rotation = (0.0, 25.0, -40.0, 70.0)[i] if mode in (0, 2, 4, 5) else 0.0
            if mode == 0 and i == 3:
                energy = 2.5  # more energy than it started with shows tile 0
            particles.append((mode, (x, y, depth), velocity, size, rotation, energy, 2.0, colour))
    # The keyed row above them: an animator ages these and colours them by
    # its keys, one particle in each stretch between two keys and one past
    # the last.
    for i, energy in enumerate((0.3, 0.7, 1.15, 1.6, 1.95)):
        particles.append((LEGACY_DRAW_KEYED, (-4.0 + 2.0 * i, 9.75, 0.0), (0.0, 0.0, 0.0), 0.5, 0.0, energy, 2.0,
                          (255, 255, 255, 255)))
    return particles


# The keyed renderer's index after the six modes, and its opaque keys.
LEGACY_DRAW_KEYED = 6
LEGACY_DRAW_KEYS = ((255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255), (0, 255, 255, 255))


def legacy_draw_scene():
    """Six legacy renderers in world space, render modes 0-5 with 4x2 tiles,
    over the UV-coded sheet (white for mode 3, whose particles are
    coloured); their emitters emit nothing and have no animator, so the
    particles a script gives them at the start stay as given. A seventh,
    over white in mode 0, has an animator that only ages its particles and
    colours them by its keys."""
    scene = Scene("LegacyDraw")
    rotation = legacy_draw_camera_rotation()
    x, y, z, w = rotation
    forward = (2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y))
    camera = scene.game_object("Camera", position=tuple(-CAMERA_DISTANCE * c for c in forward), rotation=rotation)
    scene.orthographic_camera(camera, SCREEN[1] / (2.0 * PIXELS_PER_UNIT), near=0.3, far=60.0)
    sheet = scene.texture("Sheet", png_rgba(SHEET_TEXELS[0], SHEET_TEXELS[1], uv_coded))
    white = scene.texture("White", png_rgba(4, 4, lambda x, y: (255, 255, 255, 255)))
    blended = scene.shader("Particles-AlphaBlended", "Particles-AlphaBlended.shader")
    materials = {"sheet": scene.material("Sheet", blended, sheet), "white": scene.material("Flat", blended, white)}
    emitters = []
    for index in range(LEGACY_DRAW_KEYED + 1):
        mode = index if index < LEGACY_DRAW_KEYED else 0
        owner = scene.game_object("Mode%d" % index if index < LEGACY_DRAW_KEYED else "Keyed")
        emitters.append(legacy_emitter(scene, owner, "EllipsoidParticleEmitter", 15, m_Emit=False,
                                       m_Ellipsoid=vector(0.0, 0.0, 0.0), m_MinEmitterRange=0.0))
        material = materials["white" if mode == 3 or index == LEGACY_DRAW_KEYED else "sheet"]
        if index == LEGACY_DRAW_KEYED:
            # Ages and colours only: no force, damping, growth or turning.
            keys = {"colorAnimation[%d]" % k: rgba(*key) for k, key in enumerate(LEGACY_DRAW_KEYS)}
            scene.component(owner, "ParticleAnimator", 12, dict(keys, **{
                "Does Animate Color?": True, "worldRotationAxis": vector(0.0, 0.0, 0.0),
                "localRotationAxis": vector(0.0, 0.0, 0.0), "sizeGrow": 0.0, "rndForce": vector(0.0, 0.0, 0.0),
                "force": vector(0.0, 0.0, 0.0), "damping": 1.0, "stopSimulation": False, "autodestruct": False}))
        scene.component(owner, "ParticleRenderer", 26, {
            "m_Enabled": True, "m_CastShadows": False, "m_ReceiveShadows": False,
            "m_Materials": [{"file": "sharedassets0.assets", "id": material}],
            "m_CameraVelocityScale": 0.0, "m_StretchParticles": mode, "m_LengthScale": 2.0,
            "m_VelocityScale": 0.0, "m_MaxParticleSize": 0.25,
            "UV Animation": {"x Tile": SHEET[0], "y Tile": SHEET[1], "cycles": 1.0}})
    right = (1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y))
    up = (2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x))

    def world(v):
        """View axes (x right, y up, z away from the viewer) to world axes about the origin."""
        return tuple(right[k] * v[0] + up[k] * v[1] - forward[k] * v[2] for k in range(3))

    values, owners = [], []
    for mode, position, velocity, size, rotation_degrees, energy, start, colour in legacy_draw_particles():
        owners.append(mode)
        values += list(world(position)) + list(world(velocity)) + [size, rotation_degrees, energy, start]
        values += list(colour)
    setter = scene.game_object("Setter")
    scene.script(setter, "LegacyDrawSetter", {"emitters": [{"id": entry["id"]} for entry in emitters],
                                              "owners": owners, "values": values, "sortedMode": 2,
                                              "keyedEmitter": LEGACY_DRAW_KEYED})
    return scene


def axis_angle(axis, degrees):
    length = math.sqrt(sum(a * a for a in axis))
    half = math.radians(degrees) / 2.0
    return tuple(a / length * math.sin(half) for a in axis) + (math.cos(half),)


# The world scene: particles leave (0, 2, z) along (0.6, -0.8, 0) at 5 a
# second, meet the floor's top face (y = -0.5) and then the wall's left face
# (x = 2.5), bouncing fully.
WORLD_DIRECTION = (0.6, -0.8, 0.0)
WORLD_SPEED = 5.0
WORLD_BOXES = {"Floor": ((0.0, -1.0, 0.0), (20.0, 1.0, 20.0)), "Wall": ((3.0, 0.0, 0.0), (1.0, 6.0, 20.0))}
WORLD_SYSTEMS = {"Exact": ((0.0, 2.0, -2.0), 0), "Cached": ((0.0, 2.0, 2.0), 1)}


def world_scene():
    """Two box colliders under two world-collision systems, one casting
    every particle (quality 0), one the level's budget of 10 a frame from
    its cache (quality 1), both sending collision messages; every game
    object involved logs what it receives."""
    scene = Scene("ParticleWorld")
    scene.main.append({"id": 9, "class": "PhysicsManager", "fields": {"m_Gravity": {"x": 0, "y": -9.81, "z": 0}}})
    for name, (position, size) in WORLD_BOXES.items():
        owner = scene.game_object(name, position=position)
        scene.component(owner, "BoxCollider", 65, {"m_Enabled": True, "m_IsTrigger": False,
                                                   "m_Size": dict(zip("xyz", size)),
                                                   "m_Center": {"x": 0, "y": 0, "z": 0}})
        scene.script(owner, "ParticleCollisionReceiver", {})
    rotation = axis_angle((0.8, 0.6, 0.0), 90.0)
    for name, (position, quality_level) in WORLD_SYSTEMS.items():
        owner = scene.game_object(name, position=position, rotation=rotation)
        scene.particle_system(owner, system(
            9100 + quality_level, 4.0, {"enabled": False}, {"rate": constant(10.0)},
            {"startLifetime": constant(2.0), "startSize": constant(0.1), "startSpeed": constant(WORLD_SPEED)},
            local=False, CollisionModule=collision([], type=1, bounce=1.0, dampen=0.0, energyLossOnCollision=0.0,
                                                   minKillSpeed=0.0, quality=quality_level, voxelSize=0.5,
                                                   collisionMessages=True)), renderer=False)
        # The cached system's receiver sets the level's budget before the first frame.
        scene.script(owner, "ParticleCollisionReceiver", {"raycastBudget": 10 if quality_level else -1})
    return scene


SCENES = {"api": api_scene, "sim": sim_scene, "draw": draw_scene, "cull": cull_scene, "stress": stress_scene,
          "planes": planes_scene, "sub": sub_scene, "wind": wind_scene,
          "legacy-api": legacy_api_scene, "legacy": legacy_scene, "legacy-draw": legacy_draw_scene,
          "world": world_scene}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in SCENES:
        sys.stderr.write("usage: make_scenes.py {%s} FOLDER\n" % ",".join(sorted(SCENES)))
        return 2
    SCENES[sys.argv[1]]().write(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
