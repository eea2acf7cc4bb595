#!/usr/bin/env python3
"""Writes the 3D physics test scenes as data builder sources, each also as
plain JSON beside its folder (reference.json, queries.json, touch.json,
cloth.json, controller.json, joints.json, car.json) for the
programs and scripts that check the player from outside.

The scenes are kept in the repo; this script is how they were made and how
they are made again after a change:

    python3 make_scenes.py      # from this folder
"""
import json
import math
import random


def managers(product, assemblies, fixed_step=0.02, physics=None):
    fields = {"m_Gravity": {"x": 0, "y": -9.81, "z": 0}}
    fields.update(physics or {})
    return [
        {"id": 1, "class": "PlayerSettings", "fields": {"productName": product}},
        {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "TagManager", "fields": {"User Layer 8": "Ground", "User Layer 9": "Props"}},
        {"id": 6, "class": "MonoManager", "fields": {"m_AssemblyNames": assemblies}},
        {"id": 7, "class": "GraphicsSettings"},
        {"id": 8, "class": "TimeManager", "fields": {"Fixed Timestep": fixed_step, "Maximum Allowed Timestep": 0.1,
                                                     "m_TimeScale": 1}},
        {"id": 9, "class": "DelayedCallManager"},
        {"id": 10, "class": "PhysicsManager", "fields": fields},
        {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/Physics.scene"]}},
        {"id": 12, "class": "QualitySettings"},
        {"id": 13, "class": "ResourceManager", "fields": {}},
    ]


def axis_angle(axis, degrees):
    """A unit quaternion (x, y, z, w), rounded to 8 places."""
    length = math.sqrt(sum(a * a for a in axis))
    half = math.radians(degrees) / 2
    s = math.sin(half) / length
    return [round(axis[0] * s, 8), round(axis[1] * s, 8), round(axis[2] * s, 8), round(math.cos(half), 8)]


def vec(v):
    return {"x": v[0], "y": v[1], "z": v[2]}


class Scene:
    """Game objects with their components, kept twice: as the builder's
    objects and as a plain world description."""

    def __init__(self, first_id=100):
        self.objects = []
        self.next_id = first_id
        self.world = {"materials": [], "meshes": [], "objects": []}
        self.transforms = {}
        self.material_ids = {}
        self.mesh_ids = {}

    def take(self):
        self.next_id += 1
        return self.next_id - 1

    def material(self, name, dynamic, static, bounciness, friction_combine=0, bounce_combine=0):
        """Combine modes in the stored (kit) numbering: 0 average, 1 minimum, 2 multiply, 3 maximum."""
        object_id = self.take()
        self.objects.append({"id": object_id, "class": "PhysicMaterial", "fields": {
            "m_Name": name, "dynamicFriction": dynamic, "staticFriction": static, "bounciness": bounciness,
            "frictionCombine": friction_combine, "bounceCombine": bounce_combine}})
        self.world["materials"].append({"name": name, "dynamicFriction": dynamic, "staticFriction": static,
                                        "bounciness": bounciness, "frictionCombine": friction_combine,
                                        "bounceCombine": bounce_combine})
        self.material_ids[name] = object_id
        return name

    def mesh(self, name, vertices, triangles, uv=None, normals=None):
        object_id = self.take()
        source = {"vertices": vertices, "submeshes": [triangles]}
        if uv:
            source["uv"] = uv
        if normals:
            source["normals"] = normals
        self.objects.append({"id": object_id, "class": "Mesh", "fields": {"m_Name": name}, "mesh": source})
        self.world["meshes"].append({"name": name, "vertices": vertices, "triangles": triangles, "uv": uv or []})
        self.mesh_ids[name] = object_id
        return name

    def game_object(self, name, position, rotation=(0, 0, 0, 1), scale=(1, 1, 1), body=None, colliders=(),
                    parent=None, layer=0, extra=()):
        """body: Rigidbody fields or None; colliders: (kind, fields) in component order; extra:
        other components (class ID, class name, fields) after them."""
        game_object = self.take()
        transform = self.take()
        components = []
        if body is not None:
            components.append((54, "Rigidbody", body_fields(body)))
        for kind, fields in colliders:
            components.append(collider_component(kind, fields, self))
        components.extend(extra)
        ids = [self.take() for _ in components]
        self.objects.append({"id": game_object, "class": "GameObject", "fields": {
            "m_Name": name, "m_Layer": layer, "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": transform}}] +
                           [{"first": c[0], "second": {"id": i}} for c, i in zip(components, ids)]}})
        transform_fields = {"m_GameObject": {"id": game_object}, "m_LocalPosition": vec(position),
                            "m_LocalRotation": dict(zip("xyzw", rotation)), "m_LocalScale": vec(scale)}
        if parent is not None:
            father = self.transforms[parent]
            transform_fields["m_Father"] = {"id": father["id"]}
            father["fields"].setdefault("m_Children", []).append({"id": transform})
        transform_object = {"id": transform, "class": "Transform", "fields": transform_fields}
        self.objects.append(transform_object)
        self.transforms[name] = transform_object
        for (class_id, cls, fields), object_id in zip(components, ids):
            merged = {"m_GameObject": {"id": game_object}}
            merged.update(fields)
            self.objects.append({"id": object_id, "class": cls, "fields": merged})
        self.world["objects"].append({
            "name": name, "parent": parent, "position": list(position), "rotation": list(rotation),
            "scale": list(scale), "layer": layer, "body": body_world(body) if body is not None else None,
            "colliders": [collider_world(kind, fields) for kind, fields in colliders]})
        return name

    def script(self, name, assembly_file_id=2):
        holder = self.take()
        holder_transform = self.take()
        behaviour = self.take()
        self.objects.append({"id": holder, "class": "GameObject", "fields": {
            "m_Name": name, "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": holder_transform}},
                            {"first": 114, "second": {"id": behaviour}}]}})
        self.objects.append({"id": holder_transform, "class": "Transform", "fields": {"m_GameObject": {"id": holder}}})
        self.objects.append({"id": behaviour, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": holder}, "m_Enabled": True,
            "m_Script": {"file": "sharedassets0.assets", "id": assembly_file_id}}})


BODY_DEFAULTS = {"mass": 1.0, "drag": 0.0, "angularDrag": 0.05, "useGravity": True, "isKinematic": False,
                 "constraints": 0, "interpolate": 0}


def body_world(body):
    merged = dict(BODY_DEFAULTS)
    merged.update(body)
    return merged


def body_fields(body):
    b = body_world(body)
    return {"m_Mass": b["mass"], "m_Drag": b["drag"], "m_AngularDrag": b["angularDrag"],
            "m_UseGravity": b["useGravity"], "m_IsKinematic": b["isKinematic"], "m_Interpolate": b["interpolate"],
            "m_Constraints": b["constraints"], "m_CollisionDetection": 0}


COLLIDER_DEFAULTS = {
    "box": {"size": [1, 1, 1], "center": [0, 0, 0]},
    "sphere": {"radius": 0.5, "center": [0, 0, 0]},
    "capsule": {"radius": 0.5, "height": 2.0, "direction": 1, "center": [0, 0, 0]},
    "mesh": {"convex": False},
}


def collider_world(kind, fields):
    merged = {"type": kind, "material": None, "isTrigger": False}
    merged.update(COLLIDER_DEFAULTS[kind])
    merged.update(fields)
    return merged


def collider_component(kind, fields, scene):
    c = collider_world(kind, fields)
    out = {"m_Enabled": True, "m_IsTrigger": c["isTrigger"]}
    if c["material"]:
        out["m_Material"] = {"id": scene.material_ids[c["material"]]}
    if kind == "box":
        out.update({"m_Size": vec(c["size"]), "m_Center": vec(c["center"])})
        return (65, "BoxCollider", out)
    if kind == "sphere":
        out.update({"m_Radius": c["radius"], "m_Center": vec(c["center"])})
        return (135, "SphereCollider", out)
    if kind == "capsule":
        out.update({"m_Radius": c["radius"], "m_Height": c["height"], "m_Direction": c["direction"],
                    "m_Center": vec(c["center"])})
        return (136, "CapsuleCollider", out)
    out.update({"m_Convex": c["convex"], "m_SmoothSphereCollisions": False,
                "m_Mesh": {"id": scene.mesh_ids[c["mesh"]]}})
    return (64, "MeshCollider", out)


def write(name, objects):
    with open(name, "w") as out:
        out.write('{\n  "objects": [\n')
        out.write(",\n".join("    " + json.dumps(o) for o in objects))
        out.write("\n  ]\n}\n")


def write_world(name, world):
    with open(name, "w") as out:
        json.dump(world, out, indent=1)
        out.write("\n")


def write_shared_scripts(name, scripts):
    """A shared assets file of script assets (ids from 2) and its preload list."""
    objects = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2 + i} for i in range(len(scripts))]}}]
    for i, (cls, namespace, assembly) in enumerate(scripts):
        objects.append({"id": 2 + i, "class": "MonoScript", "fields": {
            "m_Name": cls, "m_ClassName": cls, "m_Namespace": namespace, "m_AssemblyName": assembly}})
    with open(name, "w") as out:
        out.write('{\n  "file": "sharedassets0.assets",\n  "objects": [\n')
        out.write(",\n".join("    " + json.dumps(o) for o in objects))
        out.write("\n  ]\n}\n")


def bumpy_grid(n, size, height):
    """An n x n grid of quads over [-size, size]^2 in xz, its heights a fixed
    pattern, front faces up; texture coordinates span 0..1."""
    vertices, uv, triangles = [], [], []
    for j in range(n + 1):
        for i in range(n + 1):
            x = -size + 2 * size * i / n
            z = -size + 2 * size * j / n
            y = height * ((i * 7 + j * 3) % 5) / 4
            vertices.append([round(x, 6), round(y, 6), round(z, 6)])
            uv.append([round(i / n, 6), round(j / n, 6)])
    for j in range(n):
        for i in range(n):
            a = j * (n + 1) + i
            b, c, d = a + 1, a + n + 1, a + n + 2
            triangles += [a, c, d, a, d, b]
    return vertices, triangles, uv


def cs_vector(v):
    return "new Vector3(%sf, %sf, %sf)" % tuple(repr(float(x)) for x in v)


def write_actions(name, namespace, actions):
    """The script's copy of the actions table, generated so both sides read one list."""
    lines = []
    for a in actions:
        lines.append('            new Action(%d, "%s", "%s", %s, %s, %d),' % (
            a["step"], a["body"], a["call"], cs_vector(a["value"]), cs_vector(a.get("position", [0, 0, 0])),
            a.get("mode", 0)))
    with open(name, "w") as out:
        out.write("// Made by make_scenes.py from the same list as reference.json; do not edit.\n")
        out.write("using VeltoEngine;\n\nnamespace %s\n{\n    static class ReferenceActions\n    {\n" % namespace)
        out.write("        public static readonly Action[] All =\n        {\n")
        out.write("\n".join(lines) + "\n        };\n    }\n}\n")


def reference_scene():
    """Stacks, a ramp, spinning bodies, a compound body, a kinematic mover,
    scaled and mirrored mesh colliders, every force mode, frozen axes, a
    trigger a bouncing ball passes through and a falling body's trigger."""
    scene = Scene()
    ice = scene.material("Ice", 0.1, 0.1, 0.0)
    bouncy = scene.material("Bouncy", 0.4, 0.4, 0.8, bounce_combine=3)
    vertices, triangles, _ = bumpy_grid(4, 1.0, 0.3)
    scene.mesh("Bumps", vertices, triangles)

    scene.game_object("Ground", (0, -0.5, 0), colliders=[("box", {"size": [80, 1, 80]})], layer=8)
    ramp = axis_angle((0, 0, 1), 25)
    scene.game_object("Ramp", (20, 2, 0), ramp, colliders=[("box", {"size": [12, 0.5, 6]})], layer=8)
    # Resting on the ramp's top face: tan 25 degrees is between the two frictions.
    for name, z, material in [("RampStay", -1.5, None), ("RampSlide", 1.5, ice)]:
        up = (20 - math.sin(math.radians(25)) * 0.76, 2 + math.cos(math.radians(25)) * 0.76, z)
        scene.game_object(name, tuple(round(c, 6) for c in up), ramp, body={"mass": 2.0},
                          colliders=[("box", {"material": material})])
    for i in range(4):
        scene.game_object("Stack%d" % i, (-10, 0.505 + 1.01 * i, 0), body={"mass": 1.0 + 0.5 * i},
                          colliders=[("box", {})])
    scene.game_object("SpinBox", (-4, 6, 6), axis_angle((1, 2, 0), 20), body={"useGravity": False},
                      colliders=[("box", {"size": [1, 2, 3]})])
    scene.game_object("SpinCapsule", (4, 6, 6), body={"useGravity": False, "angularDrag": 0.3},
                      colliders=[("capsule", {"radius": 0.3, "height": 1.6, "direction": 0})])
    scene.game_object("Compound", (0, 4, 0), axis_angle((1, 0, 0), 30), body={"mass": 3.0})
    scene.game_object("CompoundBar", (0, 0, 0), parent="Compound", colliders=[("box", {"size": [2, 0.5, 0.5]})])
    scene.game_object("CompoundKnob", (1, 0.5, 0), parent="Compound", colliders=[("sphere", {"radius": 0.4})])
    scene.game_object("CompoundPeg", (-1, 0, 0), axis_angle((0, 1, 0), 40), parent="Compound",
                      colliders=[("capsule", {"radius": 0.2, "height": 1.2, "direction": 2, "center": [0, 0.1, 0]})])
    scene.game_object("Mover", (-20, 0.5, 10), body={"isKinematic": True}, colliders=[("box", {})])
    scene.game_object("Pushed", (-17, 0.5, 10), body={"mass": 1.5}, colliders=[("box", {})])
    scene.game_object("MeshWide", (0, 0.05, -15), scale=(3, 1, 3), colliders=[("mesh", {"mesh": "Bumps"})],
                      layer=8)
    scene.game_object("MeshMirror", (10, 0.05, -15), scale=(-2, 1, 2), colliders=[("mesh", {"mesh": "Bumps"})],
                      layer=8)
    scene.game_object("BallOnWide", (0.7, 2, -14.2), body={}, colliders=[("sphere", {"radius": 0.5})])
    scene.game_object("BallOnMirror", (10.4, 2, -15.6), body={}, colliders=[("sphere", {"radius": 0.4})])
    scene.game_object("Bouncer", (-6, 5, -6), body={}, colliders=[("sphere", {"radius": 0.5, "material": bouncy})])
    for i, name in enumerate(["ForceForce", "ForceImpulse", "ForceVelocityChange", "ForceAcceleration"]):
        scene.game_object(name, (-12 + 3 * i, 12, -8), body={"mass": 2.0, "useGravity": False},
                          colliders=[("box", {"size": [1, 0.5, 0.8]})])
    scene.game_object("ForceAtPosition", (3, 12, -8), body={"mass": 1.0, "useGravity": False, "drag": 0.5},
                      colliders=[("sphere", {"radius": 0.5})])
    # Position z and rotation x and y frozen.
    scene.game_object("Frozen", (6, 3, 4), axis_angle((0, 0, 1), 10), body={"constraints": 8 | 16 | 32},
                      colliders=[("box", {"size": [1, 1, 2]})])
    scene.game_object("Dragged", (-6, 0.5, 14), body={"drag": 2.0, "angularDrag": 1.0}, colliders=[("box", {})])
    # A static sphere trigger the bouncing ball falls through, and through again at each bounce.
    scene.game_object("Mist", (-6, 2.2, -6), colliders=[("sphere", {"radius": 0.8, "isTrigger": True})])
    # A falling box carrying a sphere trigger that reaches the ground before the box does.
    scene.game_object("Lantern", (12, 3, 12), body={"mass": 1.0},
                      colliders=[("box", {}), ("sphere", {"radius": 1.2, "isTrigger": True})])

    actions = [
        {"step": 0, "body": "SpinBox", "call": "SetAngularVelocity", "value": [3, 0.5, 0.2]},
        {"step": 0, "body": "SpinCapsule", "call": "SetAngularVelocity", "value": [0, 4, 1]},
        {"step": 0, "body": "Frozen", "call": "SetVelocity", "value": [1, 2, 3]},
        {"step": 0, "body": "Frozen", "call": "SetAngularVelocity", "value": [1, 1, 1]},
        {"step": 0, "body": "Dragged", "call": "SetVelocity", "value": [6, 0, 0]},
        {"step": 0, "body": "Compound", "call": "SetAngularVelocity", "value": [0, 2, 0]},
    ]
    modes = {"ForceForce": 0, "ForceImpulse": 1, "ForceVelocityChange": 2, "ForceAcceleration": 5}
    for step in range(20):
        for name, mode in modes.items():
            actions.append({"step": step, "body": name, "call": "AddForce", "value": [0.5, 0.2, 0], "mode": mode})
            if step < 10:
                actions.append({"step": step, "body": name, "call": "AddTorque", "value": [0, 0.1, 0.05], "mode": mode})
        actions.append({"step": step, "body": "ForceAtPosition", "call": "AddForceAtPosition", "value": [0, 0, 2],
                        "position": [3.5, 12, -8], "mode": 0})
    for step in range(0, 200):
        actions.append({"step": step, "body": "Mover", "call": "MovePosition",
                        "value": [round(-20 + 0.04 * (step + 1), 6), 0.5, 10]})

    write_shared_scripts("reference/sharedassets0.json", [("PosePrinter", "PhysicsReference",
                                                          "PhysicsReferenceScripts.dll")])
    scene.script("Printer")
    write("reference/mainData.json",
          managers("PhysicsReference", ["VeltoEngine.dll", "VeltoEditor.dll", "PhysicsReferenceScripts.dll"]) +
          scene.objects)
    world = {"fixedStep": 0.02, "gravity": [0, -9.81, 0], "steps": 500,
             "printed": [0, 1, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500]}
    world.update(scene.world)
    actions.sort(key=lambda a: a["step"])
    world["actions"] = actions
    write_world("reference.json", world)
    write_actions("reference/ReferenceActions.cs", "PhysicsReference", actions)


def outward(vertices, triangles):
    """The triangles wound so that (b - a) x (c - a) points away from the
    origin: the front faces of a closed mesh around it."""
    out = []
    for k in range(0, len(triangles), 3):
        a, b, c = (vertices[i] for i in triangles[k:k + 3])
        e1 = [b[i] - a[i] for i in range(3)]
        e2 = [c[i] - a[i] for i in range(3)]
        n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        centre = [(a[i] + b[i] + c[i]) / 3 for i in range(3)]
        if sum(n[i] * centre[i] for i in range(3)) > 0:
            out += triangles[k:k + 3]
        else:
            out += [triangles[k], triangles[k + 2], triangles[k + 1]]
    return out


def crate_mesh():
    """A unit cube of six separate faces, each face its own cell of a 3 x 2
    texture atlas."""
    vertices, uv, triangles = [], [], []
    for face in range(6):
        axis, sign = face // 2, 1 if face % 2 == 0 else -1
        u_axis, v_axis = (axis + 1) % 3, (axis + 2) % 3
        first = len(vertices)
        for du, dv in [(0, 0), (1, 0), (1, 1), (0, 1)]:
            p = [0.0, 0.0, 0.0]
            p[axis] = 0.5 * sign
            p[u_axis] = du - 0.5
            p[v_axis] = dv - 0.5
            vertices.append(p)
            uv.append([round((face % 3 + du) / 3, 6), round((face // 3 + dv) / 2, 6)])
        triangles += [first, first + 1, first + 2, first, first + 2, first + 3]
    return vertices, outward(vertices, triangles), uv


def gem_mesh():
    vertices = [[1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1]]
    triangles = []
    for x in (0, 1):
        for y in (2, 3):
            for z in (4, 5):
                triangles += [x, y, z]
    return vertices, outward(vertices, triangles)


def random_rotation(rng):
    axis = [rng.uniform(-1, 1) for _ in range(3)]
    if sum(a * a for a in axis) < 1e-3:
        axis = [0, 1, 0]
    return axis_angle(axis, rng.uniform(0, 180))


def write_names(name, namespace, names):
    with open(name, "w") as out:
        out.write("// Made by make_scenes.py from the scene's objects; do not edit.\n")
        out.write("namespace %s\n{\n    static class ColliderNames\n    {\n" % namespace)
        out.write("        public static readonly string[] All =\n        {\n")
        out.write("\n".join('            "%s",' % n for n in names) + "\n        };\n    }\n}\n")


def query_scene():
    """Primitives and meshes under seeded poses and scales (negative ones
    too) on several layers, two triggers, a compound body, a body whose mass
    the script sets by density, a damped body, an interpolated one and a hull
    body the script sweeps."""
    rng = random.Random(49)
    scene = Scene()
    grid_vertices, grid_triangles, grid_uv = bumpy_grid(4, 1.0, 0.3)
    scene.mesh("Bumps", grid_vertices, grid_triangles, grid_uv)
    crate_vertices, crate_triangles, crate_uv = crate_mesh()
    scene.mesh("Crate", crate_vertices, crate_triangles, crate_uv)
    gem_vertices, gem_triangles = gem_mesh()
    scene.mesh("Gem", gem_vertices, gem_triangles)

    def place():
        return tuple(round(rng.uniform(-7, 7), 6) for _ in range(3))

    def scale(low=0.5, high=2.0):
        return tuple(round(rng.uniform(low, high), 6) for _ in range(3))

    def centre():
        return [round(rng.uniform(-0.3, 0.3), 6) for _ in range(3)]

    names = []
    for i, layer in enumerate([0, 0, 9, 0, 8, 2]):
        s = scale()
        if i == 3:
            s = (-s[0], s[1], s[2])
        size = [round(rng.uniform(0.5, 3.0), 6) for _ in range(3)]
        names.append(scene.game_object("Box%d" % i, place(), random_rotation(rng), s, layer=layer,
                                       colliders=[("box", {"size": size, "center": centre()})]))
    for i, (layer, trigger) in enumerate([(0, False), (0, False), (9, False), (0, True)]):
        names.append(scene.game_object("Ball%d" % i, place(), random_rotation(rng), scale(0.6, 1.4), layer=layer,
                                       colliders=[("sphere", {"radius": round(rng.uniform(0.4, 1.5), 6),
                                                              "center": centre(), "isTrigger": trigger})]))
    for i in range(3):
        names.append(scene.game_object("Pill%d" % i, place(), random_rotation(rng), scale(0.6, 1.6),
                                       layer=9 if i == 1 else 0,
                                       colliders=[("capsule", {"radius": round(rng.uniform(0.3, 0.8), 6),
                                                               "height": round(rng.uniform(1.5, 4.0), 6),
                                                               "direction": i, "center": centre(),
                                                               "isTrigger": i == 2})]))
    names.append(scene.game_object("Terrain", (0, -7.5, 0), axis_angle((1, 0, 0.5), 8), (6, 2, 6), layer=8,
                                   colliders=[("mesh", {"mesh": "Bumps"})]))
    names.append(scene.game_object("Crate", place(), random_rotation(rng), (1.5, 0.8, 1.2),
                                   colliders=[("mesh", {"mesh": "Crate"})]))
    names.append(scene.game_object("CrateMirror", place(), random_rotation(rng), (-1.3, 1.0, 0.9),
                                   colliders=[("mesh", {"mesh": "Crate"})]))
    names.append(scene.game_object("Gem", place(), random_rotation(rng), (1.2, 1.6, 1.0),
                                   colliders=[("mesh", {"mesh": "Gem", "convex": True})]))
    names.append(scene.game_object("GemMirror", place(), random_rotation(rng), (1.0, -1.4, 1.1), layer=9,
                                   colliders=[("mesh", {"mesh": "Gem", "convex": True})]))
    # Bodies stay put until the probe has cast: no gravity, no velocity.
    scene.game_object("Compound", (2, 3, -2), axis_angle((1, 1, 0), 30), body={"mass": 3.0, "useGravity": False})
    names.append(scene.game_object("CompoundBar", (0, 0, 0), parent="Compound",
                                   colliders=[("box", {"size": [2, 0.5, 0.5]})]))
    names.append(scene.game_object("CompoundKnob", (1, 0.5, 0), parent="Compound",
                                   colliders=[("sphere", {"radius": 0.4})]))
    names.append(scene.game_object("CompoundPeg", (-1, 0, 0.2), axis_angle((0, 1, 0), 40), (1.5, 1.5, 1.5),
                                   parent="Compound",
                                   colliders=[("capsule", {"radius": 0.2, "height": 1.2, "direction": 2,
                                                           "center": [0, 0.1, 0]})]))
    names.append(scene.game_object("Lone", (-3, 5, 4), axis_angle((0, 0, 1), 70), (1.2, 0.7, 1.2),
                                   body={"useGravity": False},
                                   colliders=[("capsule", {"radius": 0.5, "height": 3.0, "center": [0.2, 0, 0]})]))
    names.append(scene.game_object("Dragged", (400, 0, 0), body={"useGravity": False, "drag": 10.0,
                                                                  "angularDrag": 4.0},
                                   colliders=[("box", {})]))
    names.append(scene.game_object("Glider", (-60, 0, 0), body={"useGravity": False, "angularDrag": 0.0,
                                                                  "interpolate": 1},
                                   colliders=[("sphere", {})]))

    # The hull the probe sweeps through the scene by SweepTest: kinematic, kept far out of the other queries.
    scene.game_object("Caster", (0, 1000, 0), scale=(0.8, 1.1, 0.7), body={"useGravity": False, "isKinematic": True},
                      colliders=[("mesh", {"mesh": "Gem", "convex": True})])

    write_shared_scripts("queries/sharedassets0.json", [("QueryProbe", "PhysicsQueries", "PhysicsQueryScripts.dll")])
    scene.script("Probe")
    write("queries/mainData.json",
          managers("PhysicsQueries", ["VeltoEngine.dll", "VeltoEditor.dll", "PhysicsQueryScripts.dll"],
                   physics={"m_RaycastsHitTriggers": True}) + scene.objects)
    world = {"fixedStep": 0.02, "gravity": [0, -9.81, 0]}
    world.update(scene.world)
    write_world("queries.json", world)
    write_names("queries/ColliderNames.cs", "PhysicsQueries", sorted(names))


TOUCH_CAMERA = {"position": [0.5, 2.0, -20.0], "rotation": axis_angle((1, 0.2, 0), 6), "fieldOfView": 50.0,
                "near": 0.3, "far": 50.0, "cullingMask": ~(1 << 9) & 0xFFFFFFFF, "clearFlags": 2}


def camera_component(camera):
    mask = camera["cullingMask"]
    return (20, "Camera", {"m_Enabled": 1, "m_ClearFlags": camera["clearFlags"],
                           "m_BackGroundColor": {"r": 0.1, "g": 0.1, "b": 0.2, "a": 1},
                           "near clip plane": camera["near"], "far clip plane": camera["far"],
                           "field of view": camera["fieldOfView"], "m_Depth": 0,
                           "m_CullingMask": {"m_Bits": mask}})


def touch_scene():
    """A camera over boxes, balls, a mesh, a body with a child collider, an
    Ignore Raycast object before a pillar, a trigger, an object on a layer
    the camera does not draw and one beyond its far plane; taps on each and
    on a grid over the screen."""
    scene = Scene()
    crate_vertices, crate_triangles, crate_uv = crate_mesh()
    scene.mesh("Crate", crate_vertices, crate_triangles, crate_uv)
    camera = TOUCH_CAMERA
    scene.game_object("Main Camera", camera["position"], camera["rotation"], extra=[camera_component(camera)])
    targets = [
        scene.game_object("Block", (-3, 1, 2), axis_angle((0, 1, 0), 30), (1.5, 2, 1), colliders=[("box", {})]),
        scene.game_object("Ball", (2.5, 3, 4), colliders=[("sphere", {"radius": 1.2})]),
        scene.game_object("Drum", (0, -1.5, 3), axis_angle((0, 0, 1), 90),
                          colliders=[("capsule", {"radius": 0.6, "height": 3})]),
        scene.game_object("Chest", (3, -2, 1), axis_angle((1, 1, 0), 25), (2, 1, 1.5),
                          colliders=[("mesh", {"mesh": "Crate"})]),
        scene.game_object("Mist", (-2.5, 4.5, 0), colliders=[("sphere", {"radius": 0.8, "isTrigger": True})]),
    ]
    scene.game_object("Cart", (-1, -4, 2), axis_angle((0, 1, 0), -20), body={"isKinematic": True})
    targets.append(scene.game_object("CartSeat", (0, 0.5, 0), parent="Cart", colliders=[("box", {"size": [2, 1, 1]})]))
    scene.game_object("Pillar", (5, 0, 6), colliders=[("box", {"size": [1, 6, 1]})])
    targets.append(scene.game_object("Ghost", (4.6, 0, 2), layer=2, colliders=[("box", {"size": [1.5, 1.5, 0.2]})]))
    scene.game_object("Wall", (-5, -2, 8), colliders=[("box", {"size": [2, 3, 0.5]})])
    targets.append(scene.game_object("Veiled", (-4.8, -2, 5), layer=9, colliders=[("box", {"size": [1.5, 1.5, 0.5]})]))
    targets.append(scene.game_object("Distant", (0, 6, 60), colliders=[("box", {"size": [8, 4, 1]})]))

    write_shared_scripts("touch/sharedassets0.json", [("TouchProbe", "PhysicsTouch", "PhysicsTouchScripts.dll")])
    scene.script("Probe")
    write("touch/mainData.json",
          managers("PhysicsTouch", ["VeltoEngine.dll", "VeltoEditor.dll", "PhysicsTouchScripts.dll"]) + scene.objects)
    world = {"fixedStep": 0.02, "gravity": [0, -9.81, 0], "camera": camera}
    world.update(scene.world)
    write_world("touch.json", world)

    # Taps in points (the screen is 750 x 1334 pixels at 2 pixels a point,
    # y down): on each target's centre, then a grid.
    taps = []
    for name in targets:
        o = next(o for o in world["objects"] if o["name"] == name)
        centre = o["position"]
        if o["parent"]:
            parent = next(p for p in world["objects"] if p["name"] == o["parent"])
            centre = [a + b for a, b in zip(parent["position"], o["position"])]
        taps.append(project_to_points(camera, centre, 750, 1334, 2))
    for j in range(12):
        for i in range(8):
            taps.append((round(12 + i * 50.1, 2), round(140 + j * 41.3, 2)))
    lines = ["0 activate"]
    refresh = 10
    for x, y in taps:
        lines.append("%d tap 1 %s %s" % (refresh, x, y))
        refresh += 4
    lines.append("%d terminate" % (refresh + 10))
    with open("touch/taps.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


def project_to_points(camera, world_point, width, height, scale):
    """The screen point of a world point in points, y down, rounded to 0.01."""
    q = camera["rotation"]
    inverse = [-q[0], -q[1], -q[2], q[3]]
    offset = [world_point[i] - camera["position"][i] for i in range(3)]
    local = rotate_vector(inverse, offset)
    tangent = math.tan(math.radians(camera["fieldOfView"]) / 2)
    aspect = width / height
    ndc_x = local[0] / (local[2] * tangent * aspect)
    ndc_y = local[1] / (local[2] * tangent)
    px = (ndc_x + 1) / 2 * width
    py = (ndc_y + 1) / 2 * height
    return round(px / scale, 2), round((height - py) / scale, 2)


def rotate_vector(q, v):
    x, y, z, w = q
    # v + 2 w (u x v) + 2 u x (u x v), u the vector part.
    u = [x, y, z]
    c1 = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    c2 = [u[1] * c1[2] - u[2] * c1[1], u[2] * c1[0] - u[0] * c1[2], u[0] * c1[1] - u[1] * c1[0]]
    return [v[i] + 2 * w * c1[i] + 2 * c2[i] for i in range(3)]


def cloth_sheet(n, spacing, corner, across, down):
    """n x n vertices from the corner along the two axes, with their normals
    (across x down) and two triangles a square."""
    normal = [across[1] * down[2] - across[2] * down[1], across[2] * down[0] - across[0] * down[2],
              across[0] * down[1] - across[1] * down[0]]
    vertices = []
    for row in range(n):
        for column in range(n):
            vertices.append([round(corner[i] + across[i] * column * spacing + down[i] * row * spacing, 6)
                             for i in range(3)])
    triangles = []
    for row in range(n - 1):
        for column in range(n - 1):
            a = row * n + column
            triangles += [a, a + n, a + 1, a + 1, a + n, a + n + 1]
    return vertices, triangles, [normal] * len(vertices)


def cloth_ball(radius, rings, segments):
    """A closed sphere about the origin, wound outward, with outward normals."""
    vertices = [[0, radius, 0]]
    for r in range(1, rings):
        polar = math.pi * r / rings
        for k in range(segments):
            around = 2 * math.pi * k / segments
            vertices.append([round(radius * math.sin(polar) * math.cos(around), 6), round(radius * math.cos(polar), 6),
                             round(radius * math.sin(polar) * math.sin(around), 6)])
    vertices.append([0, -radius, 0])
    bottom = len(vertices) - 1

    def at(ring, k):
        return 1 + (ring - 1) * segments + k % segments
    triangles = []
    for k in range(segments):
        triangles += [0, at(1, k + 1), at(1, k)]
        for r in range(1, rings - 1):
            triangles += [at(r, k), at(r, k + 1), at(r + 1, k), at(r, k + 1), at(r + 1, k + 1), at(r + 1, k)]
        triangles += [at(rings - 1, k), at(rings - 1, k + 1), bottom]
    normals = [[round(c / radius, 6) for c in v] for v in vertices]
    return vertices, triangles, normals


CLOTH_DEFAULTS = {"bendingStiffness": 0.0, "stretchingStiffness": 1.0, "damping": 0.0, "thickness": 0.2,
                  "useGravity": True, "selfCollision": False, "friction": 0.5, "density": 1.0, "pressure": 0.0,
                  "collisionResponse": 0.0, "tearFactor": 0.0, "attachmentTearFactor": 0.5,
                  "attachmentResponse": 0.2}


def cloth_component(scene, mesh, settings, attached=()):
    """An InteractiveCloth over the mesh; attached: names of game objects whose
    (first) collider holds the cloth."""
    c = dict(CLOTH_DEFAULTS)
    c.update(settings)
    attachments = []
    for name in attached:
        holder = next(o["id"] for o in scene.objects if o["class"] == "GameObject" and o["fields"]["m_Name"] == name)
        collider = next(o["id"] for o in scene.objects if o["class"].endswith("Collider") and
                        o["fields"]["m_GameObject"]["id"] == holder)
        attachments.append({"m_Collider": {"id": collider}, "m_TwoWayInteraction": False, "m_Tearable": False})
    fields = {"m_Enabled": True, "m_Mesh": {"id": scene.mesh_ids[mesh]},
              "m_BendingStiffness": c["bendingStiffness"], "m_StretchingStiffness": c["stretchingStiffness"],
              "m_Damping": c["damping"], "m_Thickness": c["thickness"], "m_UseGravity": c["useGravity"],
              "m_SelfCollision": c["selfCollision"], "m_ExternalAcceleration": vec([0, 0, 0]),
              "m_RandomAcceleration": vec(settings.get("randomAcceleration", [0, 0, 0])),
              "m_Friction": c["friction"], "m_Density": c["density"], "m_Pressure": c["pressure"],
              "m_CollisionResponse": c["collisionResponse"], "m_AttachmentTearFactor": c["attachmentTearFactor"],
              "m_AttachmentResponse": c["attachmentResponse"], "m_TearFactor": c["tearFactor"],
              "m_AttachedColliders": attachments}
    return (160, "InteractiveCloth", fields)


def cloth_scene():
    """A flag pinned to a pole, a sheet draped over a ball, a soft tearable
    sheet held by one edge and pulled by the probe (a stiff one holds: the
    links' solver takes the pull back), a closed ball under pressure
    and one without (soft: stiff edges alone hold a closed shape), each an interactive cloth,
    and a cape skinned to a swaying bone in world space; the probe
    logs what scripts read of them."""
    scene = Scene()
    flag = cloth_sheet(7, 0.15, [-0.45, 3.0, 4.0], [1, 0, 0], [0, -1, 0])
    scene.mesh("FlagMesh", flag[0], flag[1], normals=flag[2])
    drape = cloth_sheet(9, 0.2, [-0.8, 2.0, -0.8], [1, 0, 0], [0, 0, 1])
    scene.mesh("DrapeMesh", drape[0], drape[1], normals=drape[2])
    torn = cloth_sheet(6, 0.2, [3.0, 3.0, 0.0], [1, 0, 0], [0, -1, 0])
    scene.mesh("TearMesh", torn[0], torn[1], normals=torn[2])
    ball = cloth_ball(0.5, 8, 12)
    scene.mesh("BallMesh", ball[0], ball[1], normals=ball[2])

    scene.game_object("Pole", (0, 3.0, 4.0), colliders=[("box", {"size": [1.2, 0.06, 0.1]})])
    scene.game_object("Ball", (0, 1.0, 0), colliders=[("sphere", {"radius": 0.5})])
    scene.game_object("TearRail", (3.0, 2.5, 0), colliders=[("box", {"size": [0.06, 1.2, 0.1]})])
    scene.game_object("Ground", (0, -0.5, 0), colliders=[("box", {"size": [40, 1, 40]})])
    scene.game_object("Flag", (0, 0, 0), extra=[cloth_component(scene, "FlagMesh", {"damping": 0.2}, ["Pole"])])
    scene.game_object("Drape", (0, 0, 0), extra=[cloth_component(scene, "DrapeMesh", {"damping": 0.2,
                                                                                        "thickness": 0.05})])
    scene.game_object("Tear", (0, 0, 0), extra=[cloth_component(scene, "TearMesh", {"tearFactor": 0.5,
                                                                                      "stretchingStiffness": 0.2,
                                                                                      "pressure": 1.0}, ["TearRail"])])
    scene.game_object("Balloon", (-4, 2, 0), extra=[cloth_component(scene, "BallMesh", {"pressure": 1.0,
                                                                                          "stretchingStiffness": 0.1,
                                                                                          "damping": 0.1})])
    scene.game_object("Flat", (-6, 2, 0), extra=[cloth_component(scene, "BallMesh", {"damping": 0.1,
                                                                                       "stretchingStiffness": 0.1,
                                                                                       "randomAcceleration": [1, 0, 1]})])

    # A cape skinned wholly to one bone, which the probe sways along x.
    cape = cloth_sheet(6, 0.1, [-0.25, 2.0, -3.0], [1, 0, 0], [0, -1, 0])
    cape_mesh = scene.take()
    scene.objects.append({"id": cape_mesh, "class": "Mesh", "fields": {"m_Name": "CapeMesh"}, "mesh": {
        "vertices": cape[0], "normals": [[0, 0, 1]] * len(cape[0]), "submeshes": [cape[1]],
        "bindposes": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]], "boneNames": ["CapeBone"],
        "boneWeights": [[1, 0, 0, 0, 0, 0, 0, 0]] * len(cape[0])}})
    renderer = {"m_Enabled": True, "m_Mesh": {"id": cape_mesh}, "m_Bones": [], "m_UpdateWhenOffscreen": True}
    skinned = {"m_Enabled": True, "m_BendingStiffness": 0.0, "m_StretchingStiffness": 1.0, "m_Damping": 0.1,
               "m_Thickness": 0.02, "m_UseGravity": True, "m_SelfCollision": False,
               "m_ExternalAcceleration": vec([0, 0, 0]), "m_RandomAcceleration": vec([0, 0, 0]),
               "m_WorldVelocityScale": 0.5, "m_WorldAccelerationScale": 1.0, "m_Coefficients": []}
    scene.game_object("Cape", (0, 0, 0), extra=[(137, "SkinnedMeshRenderer", renderer), (163, "SkinnedCloth", skinned)])
    scene.game_object("CapeBone", (0, 0, 0), parent="Cape")
    renderer["m_Bones"].append({"id": scene.transforms["CapeBone"]["id"]})

    write_shared_scripts("cloth/sharedassets0.json", [("ClothProbe", "PhysicsCloth", "PhysicsClothScripts.dll")])
    scene.script("Probe")
    write("cloth/mainData.json",
          managers("PhysicsCloth", ["VeltoEngine.dll", "VeltoEditor.dll", "PhysicsClothScripts.dll"]) + scene.objects)
    world = {"fixedStep": 0.02, "gravity": [0, -9.81, 0], "cloth": {
        "flag": {"vertices": flag[0], "pole": {"position": [0, 3.0, 4.0], "size": [1.2, 0.06, 0.1]}},
        "drape": {"ball": {"position": [0, 1.0, 0], "radius": 0.5}, "thickness": 0.05},
        "tear": {"vertices": len(torn[0])},
        "ball": {"radius": 0.5, "vertices": ball[0], "triangles": ball[1]},
        "cape": {"vertices": cape[0], "maxDistance": 0.1}}}
    world.update(scene.world)
    write_world("cloth.json", world)


CONTROLLER_DEFAULTS = {"radius": 0.3, "height": 2.0, "skinWidth": 0.08, "slopeLimit": 45.0, "stepOffset": 0.3,
                       "minMoveDistance": 0.0}


def controller_component(settings):
    c = dict(CONTROLLER_DEFAULTS)
    c.update(settings)
    return (143, "CharacterController", {"m_Height": c["height"], "m_Radius": c["radius"],
                                         "m_SlopeLimit": c["slopeLimit"], "m_StepOffset": c["stepOffset"],
                                         "m_SkinWidth": c["skinWidth"], "m_MinMoveDistance": c["minMoveDistance"],
                                         "m_Center": vec([0, 0, 0])}), c


def ramp_box(lower_x, z, degrees, length, depth):
    """A box of thickness 1 turned about z whose top face rises from (lower_x, 0) at the angle: its centre and
    rotation."""
    a = math.radians(degrees)
    # The top face's lower end, (-length / 2, 0.5) in the box, lies on the ground at lower_x.
    cx = lower_x + (length / 2) * math.cos(a) + 0.5 * math.sin(a)
    cy = (length / 2) * math.sin(a) - 0.5 * math.cos(a)
    return (round(cx, 6), round(cy, 6), z), axis_angle((0, 0, 1), degrees), [length, 1, depth]


def write_controller_plan(name, namespace, plan):
    """The probe's copy of the moves, generated so both sides read one list."""
    lines = []
    for p in plan:
        lines.append('            new Planned("%s", "%s", %d, %d, %s),' % (p["controller"], p["call"], p["from"],
                                                                         p["to"], cs_vector(p["value"])))
    with open(name, "w") as out:
        out.write("// Made by make_scenes.py from the same list as controller.json; do not edit.\n")
        out.write("using VeltoEngine;\n\nnamespace %s\n{\n    static class ControllerPlan\n    {\n" % namespace)
        out.write("        public static readonly Planned[] All =\n        {\n")
        out.write("\n".join(lines) + "\n        };\n    }\n}\n")


def controller_scene():
    """Character controllers in lanes 8 apart along z, each walking into its
    own geometry on a ground whose top is y = 0: a step of 0.25 and one of
    0.35, ramps of 30 and 60 degrees (one walker, one controller dropped onto
    the steep face), a ceiling, a wall corner, and one that walks by
    SimpleMove, is lifted into the air and falls. The probe drives them on
    fixed steps and logs every move and every hit."""
    scene = Scene()
    boxes = []

    def box(name, position, size, rotation=(0, 0, 0, 1)):
        scene.game_object(name, position, rotation, colliders=[("box", {"size": size})])
        boxes.append({"name": name, "position": list(position), "rotation": list(rotation), "size": size})

    scene.game_object("Ground", (0, -0.5, 24), colliders=[("box", {"size": [60, 1, 80]})])
    box("Step25", (3.5, 0.125, 0), [3, 0.25, 4])
    box("Step35", (3.5, 0.175, 8), [3, 0.35, 4])
    position, rotation, size = ramp_box(2.0, 16, 30, 6, 4)
    box("Ramp30", position, size, rotation)
    position, rotation, size = ramp_box(2.0, 24, 60, 4, 8)
    box("Ramp60", position, size, rotation)
    box("Ceiling", (0.5, 2.8, 32), [4, 1, 4])
    box("WallX", (3.5, 1.5, 41), [1, 3, 4])
    box("WallZ", (1.5, 1.5, 42), [4, 3, 1])

    controllers = []
    feet = 0.08 + 1.0  # a skin width above the ground, the centre 1 above the feet
    for name, position, settings in [
            ("WalkStep25", (0, feet, 0), {}), ("WalkStep35", (0, feet, 8), {}),
            ("WalkRamp30", (0, feet, 16), {}), ("WalkRamp60", (0, feet, 22), {}),
            ("SlideRamp60", (3.0, 4.2, 26), {}), ("Jumper", (0, feet, 32), {}),
            ("Cornered", (0, feet, 40), {}), ("Faller", (0, feet, 48), {})]:
        component, c = controller_component(settings)
        scene.game_object(name, position, extra=[component])
        c.update({"name": name, "position": list(position)})
        controllers.append(c)

    last = 60
    plan = []
    for name in ["WalkStep25", "WalkStep35", "WalkRamp30", "WalkRamp60"]:
        plan.append({"controller": name, "call": "Move", "from": 1, "to": last, "value": [0.07, -0.1, 0]})
    plan.append({"controller": "SlideRamp60", "call": "Move", "from": 1, "to": last, "value": [0, -0.2, 0]})
    plan.append({"controller": "Jumper", "call": "Move", "from": 1, "to": 6, "value": [0.02, 0.35, 0]})
    plan.append({"controller": "Jumper", "call": "Move", "from": 7, "to": last, "value": [0.02, -0.15, 0]})
    plan.append({"controller": "Cornered", "call": "Move", "from": 1, "to": last, "value": [0.09, -0.1, 0.04]})
    plan.append({"controller": "Faller", "call": "SimpleMove", "from": 1, "to": 8, "value": [1.5, 0, 0]})
    plan.append({"controller": "Faller", "call": "Teleport", "from": 9, "to": 9, "value": [1.0, 4.0, 48]})
    # The first move after the lift still sees the landing's flags and takes its speed; the later ones, in
    # the air, keep it whatever they pass, until the controller lands again.
    plan.append({"controller": "Faller", "call": "SimpleMove", "from": 10, "to": 10, "value": [0, 0, 2.0]})
    plan.append({"controller": "Faller", "call": "SimpleMove", "from": 11, "to": last, "value": [3.0, 0, -1.0]})

    write_shared_scripts("controller/sharedassets0.json",
                         [("ControllerProbe", "PhysicsController", "PhysicsControllerScripts.dll")])
    scene.script("Probe")
    write("controller/mainData.json",
          managers("PhysicsController", ["VeltoEngine.dll", "VeltoEditor.dll", "PhysicsControllerScripts.dll"]) +
          scene.objects)
    world = {"fixedStep": 0.02, "gravity": [0, -9.81, 0], "steps": last,
             "ground": {"name": "Ground", "plane": {"point": [0, 0, 0], "normal": [0, 1, 0]}},
             "boxes": boxes, "controllers": controllers, "plan": plan}
    write_world("controller.json", world)
    write_controller_plan("controller/ControllerPlan.cs", "PhysicsController", plan)


def joint_head(anchor, axis=(1, 0, 0), connected=None, connected_anchor=None):
    """The fields every joint with an anchor starts with: the connected body's Rigidbody id (none: the world),
    the anchor in the body's space and, when given, the connected anchor (in the connected body's space, or
    the world's) instead of the automatic one."""
    fields = {"m_Anchor": vec(anchor),
              "m_Axis": vec(axis), "m_AutoConfigureConnectedAnchor": connected_anchor is None}
    if connected:
        fields["m_ConnectedBody"] = {"id": connected}
    if connected_anchor is not None:
        fields["m_ConnectedAnchor"] = vec(connected_anchor)
    return fields


def joints_scene():
    """Joints in lanes 4 apart along x at a height of 10, no ground, no
    collisions between lanes: a pendulum released from 5 degrees, a bar on a
    limited hinge falling onto its limit, a motor spinning a box, a mass on
    a spring, a chain of three whose lowest joint is weaker than the weight
    it holds and a mass whose joint is just strong enough, a fixed pair
    thrown spinning, configurable joints with each motion on each axis (and
    one with every axis locked beside a fixed joint, pushed alike), and a
    character joint twisted both ways. The probe pushes them, logs every
    body's pose and speeds after each step and every joint break; the
    Python checks read the log against the physics."""
    scene = Scene()
    g = 9.81
    bodies = []
    joints = []
    rigidbody_ids = {}

    def body(name, position, extra_fields=None, rotation=(0, 0, 0, 1), joint=None, radius=0.1, mass=1.0,
             angular_drag=0.0):
        scene.game_object(name, position, rotation, body={"mass": mass, "angularDrag": angular_drag},
                          colliders=[("sphere", {"radius": radius})], extra=[joint] if joint else [])
        # The Rigidbody is the first component after the Transform: its id follows the GameObject's and the
        # Transform's.
        game_object = next(o for o in scene.objects if o["class"] == "GameObject" and o["fields"]["m_Name"] == name)
        rigidbody_ids[name] = game_object["fields"]["m_Component"][1]["second"]["id"]
        bodies.append({"name": name, "position": list(position), "rotation": list(rotation), "mass": mass})

    top = 10.0
    # The pendulum: a 1 m arm from a hinge about z, 5 degrees out.
    length = 1.0
    a = math.radians(5)
    bob = (length * math.sin(a), top - length * math.cos(a), 0)
    body("Pendulum", bob, joint=(59, "HingeJoint", joint_head((-bob[0], top - bob[1], 0), (0, 0, 1))))
    joints.append({"kind": "pendulum", "body": "Pendulum", "pivot": [0, top, 0], "length": length})
    # A bar held at its left end, level, on a hinge about z limited to +-20 degrees: it falls onto -20.
    hinge = {"m_UseLimits": True, "m_Limits": {"min": -20.0, "max": 20.0, "minBounce": 0.0, "maxBounce": 0.0}}
    hinge.update(joint_head((-0.5, 0, 0), (0, 0, 1)))
    body("LimitedHinge", (4.5, top, 0), joint=(59, "HingeJoint", hinge))
    joints.append({"kind": "limited hinge", "body": "LimitedHinge", "min": -20.0, "max": 20.0})
    # A motor about z through the body's centre (no torque from its weight): 90 degrees a second.
    motor = {"m_UseMotor": True, "m_Motor": {"targetVelocity": 90.0, "force": 50.0, "freeSpin": 0}}
    motor.update(joint_head((0, 0, 0), (0, 0, 1)))
    body("Motor", (8, top, 0), joint=(59, "HingeJoint", motor))
    joints.append({"kind": "motor", "body": "Motor", "targetVelocity": 90.0})
    # A mass on a spring from the point above it: it rests at the maximum distance plus m g / k.
    spring = {"m_Spring": 200.0, "m_Damper": 10.0, "m_MinDistance": 0.0, "m_MaxDistance": 0.5}
    spring.update(joint_head((0, 0, 0), connected_anchor=(12, top, 0)))
    del spring["m_Axis"]
    body("Spring", (12, top, 0), joint=(145, "SpringJoint", spring))
    joints.append({"kind": "spring", "body": "Spring", "anchor": [12, top, 0], "spring": 200.0, "maxDistance": 0.5,
                   "mass": 1.0, "gravity": g})
    # A chain of three hung from the world by fixed joints; the lowest holds one link with 0.95 of its weight.
    body("Chain0", (16, top, 0), joint=(138, "FixedJoint", {}))
    body("Chain1", (16, top - 0.5, 0), joint=(138, "FixedJoint", {"m_ConnectedBody": {"id": rigidbody_ids["Chain0"]}}))
    weak = 0.95 * g
    body("Chain2", (16, top - 1.0, 0), joint=(138, "FixedJoint", {"m_ConnectedBody": {"id": rigidbody_ids["Chain1"]},
                                                                  "m_BreakForce": weak}))
    joints.append({"kind": "chain", "bodies": ["Chain0", "Chain1", "Chain2"], "weak": "Chain2", "breakForce": weak,
                   "weight": g})
    strong = 1.05 * g
    body("Holder", (18, top, 0), joint=(138, "FixedJoint", {"m_BreakForce": strong}))
    joints.append({"kind": "holder", "body": "Holder", "breakForce": strong, "weight": g})
    # A fixed pair, thrown spinning by the probe.
    body("PairA", (20, top, 0))
    body("PairB", (20.6, top + 0.2, 0.1),
         joint=(138, "FixedJoint", {"m_ConnectedBody": {"id": rigidbody_ids["PairA"]}}))
    joints.append({"kind": "fixed pair", "bodies": ["PairA", "PairB"]})

    def configurable(motions, linear_limit=0.0, low_x=0.0, high_x=0.0, limit_y=0.0, limit_z=0.0):
        fields = joint_head((0, 0, 0), (1, 0, 0))
        fields.update({"m_SecondaryAxis": vec((0, 1, 0)),
                       "m_XMotion": motions[0], "m_YMotion": motions[1], "m_ZMotion": motions[2],
                       "m_AngularXMotion": motions[3], "m_AngularYMotion": motions[4],
                       "m_AngularZMotion": motions[5],
                       "m_LinearLimit": {"limit": linear_limit, "bounciness": 0.0, "spring": 0.0, "damper": 0.0},
                       "m_LowAngularXLimit": {"limit": low_x, "bounciness": 0.0, "spring": 0.0, "damper": 0.0},
                       "m_HighAngularXLimit": {"limit": high_x, "bounciness": 0.0, "spring": 0.0, "damper": 0.0},
                       "m_AngularYLimit": {"limit": limit_y, "bounciness": 0.0, "spring": 0.0, "damper": 0.0},
                       "m_AngularZLimit": {"limit": limit_z, "bounciness": 0.0, "spring": 0.0, "damper": 0.0}})
        return (153, "ConfigurableJoint", fields)

    locked, limited, free = 0, 1, 2
    # Linear: x locked, y limited to 0.2 (its weight pulls it to the limit), z free (pushed by the probe);
    # every angle locked.
    body("ConfigLinear", (24, top, 0), joint=configurable((locked, limited, free, locked, locked, locked), 0.2))
    # Angular: x limited to -30..30 and y limited to 25 (twisted and swung by the probe), z locked; the
    # position locked.
    body("ConfigAngular", (28, top, 0),
         joint=configurable((locked, locked, locked, limited, limited, locked), 0.0, -30.0, 30.0, 25.0, 0.0))
    # Angular z free (spun by the probe), the rest locked.
    body("ConfigFree", (32, top, 0), joint=configurable((locked,) * 5 + (free,)))
    # Every axis locked, beside a fixed joint: both pushed alike.
    body("ConfigLocked", (36, top, 0), joint=configurable((locked,) * 6))
    body("FixedAlike", (38, top, 0), joint=(138, "FixedJoint", {}))
    joints.append({"kind": "configurable", "linear": "ConfigLinear", "linearLimit": 0.2, "angular": "ConfigAngular",
                   "lowX": -30.0, "highX": 30.0, "limitY": 25.0, "free": "ConfigFree", "locked": "ConfigLocked",
                   "fixed": "FixedAlike"})
    # A character joint about x through the body's centre (its weight swings nothing), twist -20..40, swings
    # 30, twisted one way then the other by the probe.
    character = joint_head((0, 0, 0), (1, 0, 0))
    character.update({"m_SwingAxis": vec((0, 1, 0)),
                      "m_LowTwistLimit": {"limit": -20.0, "bounciness": 0.0, "spring": 0.0, "damper": 0.0},
                      "m_HighTwistLimit": {"limit": 40.0, "bounciness": 0.0, "spring": 0.0, "damper": 0.0},
                      "m_Swing1Limit": {"limit": 30.0, "bounciness": 0.0, "spring": 0.0, "damper": 0.0},
                      "m_Swing2Limit": {"limit": 30.0, "bounciness": 0.0, "spring": 0.0, "damper": 0.0}})
    body("Character", (40, top, 0), joint=(144, "CharacterJoint", character))
    joints.append({"kind": "character", "body": "Character", "axis": [1, 0, 0], "low": -20.0, "high": 40.0})

    write_shared_scripts("joints/sharedassets0.json", [("JointProbe", "PhysicsJoints", "PhysicsJointsScripts.dll")])
    scene.script("Probe")
    write("joints/mainData.json",
          managers("PhysicsJoints", ["VeltoEngine.dll", "VeltoEditor.dll", "PhysicsJointsScripts.dll"],
                   fixed_step=0.01) + scene.objects)
    world = {"fixedStep": 0.01, "gravity": [0, -g, 0], "steps": 300, "bodies": bodies, "joints": joints}
    write_world("joints.json", world)


def friction_curve(curve):
    return {"extremumSlip": curve[0], "extremumValue": curve[1], "asymptoteSlip": curve[2],
            "asymptoteValue": curve[3], "stiffnessFactor": curve[4]}


def write_car_plan(name, namespace, plan):
    """The probe's copy of the plan's steps and values, generated so both sides read one list."""
    with open(name, "w") as out:
        out.write("// Made by make_scenes.py from the same plan as car.json; do not edit.\n")
        out.write("using VeltoEngine;\n\nnamespace %s\n{\n    static class CarPlan\n    {\n" % namespace)
        for key in ["motorFrom", "motorTo", "brakeFrom", "brakeTo", "launch", "last"]:
            out.write("        public const int %s = %d;\n" % (key[0].upper() + key[1:], plan[key]))
        out.write("        public const float MotorTorque = %sf;\n" % repr(float(plan["motorTorque"])))
        out.write("        public const float BrakeTorque = %sf;\n" % repr(float(plan["brakeTorque"])))
        out.write("        public static readonly Vector3 LaunchVelocity = %s;\n" % cs_vector(plan["launchVelocity"]))
        out.write("        public static readonly string[] Wheels = { %s };\n" %
                  ", ".join('"%s"' % w for w in plan["wheels"]))
        out.write("    }\n}\n")


def car_scene():
    """A 1000 kg box on four wheels dropped onto level ground: it lands and
    settles on its springs, its motors drive it, it coasts, its brakes lock
    the wheels until it stops, and it is thrown up into the air. The probe
    logs the body and every wheel's rpm and ground hit after each step."""
    scene = Scene()
    g = 9.81
    scene.game_object("Ground", (0, -0.5, 0), colliders=[("box", {"size": [200, 1, 200]})], layer=8)
    mass, size = 1000.0, [2.0, 0.5, 4.0]
    radius, travel, spring, damper, wheel_mass = 0.35, 0.3, 35000.0, 4500.0, 20.0
    # The forward grip softened to 3000 N at the extremum and 1500 N sliding, so a locked brake slows the car
    # at about 6 m/s^2 without lifting its rear wheels (the pitch would, past g L / (2 h)).
    forward, sideways = (1.0, 20000.0, 2.0, 10000.0, 0.15), (1.0, 20000.0, 2.0, 10000.0, 1.0)
    # Dropped from 0.4 above where the wheels' rays first reach the ground.
    start = (0.0, size[1] / 2 + radius + travel + 0.4, 0.0)
    scene.game_object("Car", start, body={"mass": mass, "angularDrag": 0.05}, colliders=[("box", {"size": size})])
    wheels = []
    for name, x, z in [("FrontLeft", -0.9, 1.5), ("FrontRight", 0.9, 1.5), ("RearLeft", -0.9, -1.5),
                       ("RearRight", 0.9, -1.5)]:
        local = (x, -size[1] / 2, z)
        fields = {"m_Enabled": True, "m_Center": vec((0, 0, 0)), "m_Radius": radius,
                  "m_SuspensionDistance": travel,
                  "m_SuspensionSpring": {"spring": spring, "damper": damper, "targetPosition": 0.0},
                  "m_Mass": wheel_mass, "m_ForwardFriction": friction_curve(forward),
                  "m_SidewaysFriction": friction_curve(sideways)}
        scene.game_object(name, local, parent="Car", extra=[(146, "WheelCollider", fields)])
        wheels.append({"name": name, "local": list(local), "radius": radius, "travel": travel, "spring": spring,
                       "damper": damper, "mass": wheel_mass, "forwardFriction": friction_curve(forward),
                       "sidewaysFriction": friction_curve(sideways)})
    # Steps counted from 1: the motors drive steps motorFrom..motorTo, the car coasts to brakeFrom, the
    # brakes hold from there to brakeTo, and the step after launch starts at the launch velocity.
    plan = {"settled": 100, "motorFrom": 101, "motorTo": 175, "motorTorque": 400.0, "brakeFrom": 201,
            "brakeTo": 275, "brakeTorque": 5000.0, "launch": 276, "launchVelocity": [0.0, 6.0, 0.0], "last": 300,
            "wheels": [w["name"] for w in wheels]}

    write_shared_scripts("car/sharedassets0.json", [("CarProbe", "PhysicsCar", "PhysicsCarScripts.dll")])
    scene.script("Probe")
    write("car/mainData.json",
          managers("PhysicsCar", ["VeltoEngine.dll", "VeltoEditor.dll", "PhysicsCarScripts.dll"]) + scene.objects)
    world = {"fixedStep": 0.02, "gravity": [0, -g, 0], "ground": {"name": "Ground", "top": 0.0},
             "car": {"name": "Car", "mass": mass, "size": size, "position": list(start)}, "wheels": wheels,
             "plan": plan}
    write_world("car.json", world)
    write_car_plan("car/CarPlan.cs", "PhysicsCar", plan)


if __name__ == "__main__":
    import os
    os.makedirs("reference", exist_ok=True)
    os.makedirs("queries", exist_ok=True)
    os.makedirs("touch", exist_ok=True)
    os.makedirs("cloth", exist_ok=True)
    os.makedirs("controller", exist_ok=True)
    os.makedirs("joints", exist_ok=True)
    os.makedirs("car", exist_ok=True)
    reference_scene()
    query_scene()
    touch_scene()
    cloth_scene()
    controller_scene()
    joints_scene()
    car_scene()
