"""The navigation scenes the player runs: a data builder source folder each
(the baked NavMesh asset, NavMeshSettings naming it, the agents, obstacles
and links, the probe's behaviour), the probe's plan as C#, and a plain JSON
of the same scene for the checks that read the probe's log from outside.

doorway  two 16 m rooms joined by a 2 m door where four tiles meet; 40
         agents of radius 0.4 to 0.6 sent from the first room to targets at
         least 1.5 m apart in the second, past an obstacle that walks up
         and down beside the door; an island below the first room reached
         only by a baked one-way jump and left only by an OffMeshLink
         component between two transforms, which two agents cross in turn
         and a third is sent over after the link was switched off and on;
         a carving box stands in the door from frame 100 to 300, while
         the crowd goes through, leaving two narrow ways past it.
crowd    the field with 200 agents walking between seeded cells, for the
         worker-count runs.
carving  the doorway's mesh and a carving box that waits in the first room,
         enters the door and leaves it again, with the way between the
         rooms and the mesh's triangles logged before, while and after it
         stands there.
room     the room's mesh baked from its colliders (geometry_scenes.py) and
         16 agents of the bake's radius crossing it from one end to seeded
         places at the other, past its boxes and capsules and each other
         (not head on: two agents meeting in a gap one wide wait forever).
"""

import json
import math
import os
import random
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ASSEMBLY = "NavigationSceneScripts.dll"
PROBES = ("AgentProbe.cs",)
# The mesh lives in the shared assets, loaded before the level, as a game keeps it.
NAVMESH_ID = 3

ROOM_A = ((0.0, 9.0), (16.0, 25.0))
DOOR = ((16.0, 16.0), (18.0, 18.0))
ROOM_B = ((18.0, 9.0), (34.0, 25.0))
ISLAND = ((2.0, 2.0), (14.0, 6.0))
JUMP = {"start": [5.0, 0.0, 10.0], "end": [5.0, 0.0, 5.0], "radius": 0.6, "layer": 2, "kind": 1}
LINK_START, LINK_END = [11.0, 0.0, 5.0], [11.0, 0.0, 10.0]
MOVER = {"from": [21.0, 0.0, 10.5], "to": [21.0, 0.0, 14.5], "speed": 0.8, "radius": 0.5, "height": 2.0}
DOORWAY_FRAMES = 900
LINK_OFF_FRAME, LINK_ON_FRAME = 250, 350
# Waits off the mesh's tiles, so it cuts nothing until it comes.
CARVER = {"wait": [-10.0, 0.0, -10.0], "door": [17.0, 0.0, 17.0], "radius": 0.5, "height": 2.0,
          "scale": [1.0, 1.0, 0.4], "enter": 100, "leave": 300}


def doorway_bake(agent):
    def box(rect):
        return {"min": list(rect[0]), "max": list(rect[1]), "y": 0.0}

    return {"origin": [0.0, 0.0, 0.0], "tile_size": 17.0, "tiles": [2, 2], "cell": 1.0, "agent": agent,
            "boxes": [box(ROOM_A), box(DOOR), box(ROOM_B), box(ISLAND)], "links": [JUMP]}


def vec(v):
    return {"x": v[0], "y": v[1], "z": v[2]}


class Source:
    """The main data file's objects: the managers, then the scene."""

    def __init__(self, product):
        self.objects = [
            {"id": 1, "class": "PlayerSettings", "fields": {"productName": product}},
            {"id": 2, "class": "InputManager"},
            {"id": 3, "class": "TagManager"},
            {"id": 6, "class": "MonoManager", "fields": {"m_AssemblyNames": ["VeltoEngine.dll", "VeltoEditor.dll", ASSEMBLY]}},
            {"id": 7, "class": "GraphicsSettings"},
            {"id": 8, "class": "TimeManager", "fields": {"Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1,
                                                         "m_TimeScale": 1}},
            {"id": 9, "class": "DelayedCallManager"},
            {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/Navigation.scene"]}},
            {"id": 12, "class": "QualitySettings"},
            {"id": 13, "class": "ResourceManager", "fields": {}},
            {"id": 14, "class": "NavMeshLayers"},
            {"id": 15, "class": "NavMeshSettings",
             "fields": {"m_NavMesh": {"file": "sharedassets0.assets", "id": NAVMESH_ID}}},
        ]
        self.next_id = 100

    def take(self):
        self.next_id += 1
        return self.next_id - 1

    def game_object(self, name, position, components=()):
        """components: (class ID, class name, fields) after the Transform; answers the ids."""
        game_object, transform = self.take(), self.take()
        ids = [self.take() for _ in components]
        self.objects.append({"id": game_object, "class": "GameObject", "fields": {
            "m_Name": name, "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": transform}}] +
                           [{"first": c[0], "second": {"id": i}} for c, i in zip(components, ids)]}})
        self.objects.append({"id": transform, "class": "Transform", "fields": {
            "m_GameObject": {"id": game_object}, "m_LocalPosition": vec(position),
            "m_LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1}, "m_LocalScale": vec((1, 1, 1))}})
        for (_, class_name, fields), i in zip(components, ids):
            body = {"m_GameObject": {"id": game_object}, "m_Enabled": True}
            body.update(fields)
            self.objects.append({"id": i, "class": class_name, "fields": body})
        return transform, ids

    def agent(self, name, agent):
        self.game_object(name, agent["start"], [(195, "NavMeshAgent", {
            "m_Radius": agent["radius"], "m_Speed": agent["speed"], "m_Acceleration": agent["acceleration"],
            "avoidancePriority": 50, "m_AngularSpeed": agent["angular_speed"],
            "m_StoppingDistance": agent["stopping_distance"], "m_AutoTraverseOffMeshLink": True,
            "m_AutoBraking": True, "m_AutoRepath": True, "m_Height": 2.0, "m_BaseOffset": 0.0,
            "m_WalkableMask": 0xFFFFFFFF, "m_ObstacleAvoidanceType": 4})])

    def write(self, folder, mesh_source):
        with open(mesh_source) as handle:
            mesh = json.load(handle)["objects"][0]
        mesh["id"] = NAVMESH_ID
        self.script_holder()
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "mainData.json"), "w") as handle:
            json.dump({"objects": self.objects}, handle, separators=(",", ":"))
        with open(os.path.join(folder, "sharedassets0.json"), "w") as handle:
            json.dump({"file": "sharedassets0.assets", "objects": [
                {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": NAVMESH_ID}]}},
                {"id": 2, "class": "MonoScript", "fields": {
                    "m_Name": "AgentProbe", "m_ClassName": "AgentProbe", "m_Namespace": "NavigationScenes",
                    "m_AssemblyName": ASSEMBLY}},
                mesh]}, handle, separators=(",", ":"))
        for probe in PROBES:
            shutil.copyfile(os.path.join(HERE, "probes", probe), os.path.join(folder, probe))

    def script_holder(self):
        self.game_object("Probe", (0, 0, 0), [(114, "MonoBehaviour", {
            "m_Script": {"file": "sharedassets0.assets", "id": 2}})])


def cs_float(value):
    return repr(float(value)) + "f"


def cs_vector(v):
    return "new Vector3(%s, %s, %s)" % tuple(cs_float(c) for c in v)


def write_plan(folder, frames, agents, orders, mover):
    """The probe's plan: the agents it logs in order, the orders by frame
    ("destination", "link off", "link on") and the obstacle it walks."""
    lines = ["// Written by make_scenes.py: the probe's plan for this scene.",
             "using VeltoEngine;", "", "namespace NavigationScenes", "{", "    static class ScenePlan", "    {",
             "        public const int Frames = %d;" % frames,
             "        public static readonly string[] Agents = {%s};" % ", ".join('"%s"' % a["name"] for a in agents),
             "        public static readonly Order[] Orders = {"]
    lines += ["            new Order(%d, \"%s\", \"%s\", %s)," % (o["frame"], o["name"], o["kind"],
                                                              cs_vector(o.get("value", (0, 0, 0)))) for o in orders]
    lines.append("        };")
    if mover:
        lines += ["        public static readonly string Mover = \"Mover\";",
                  "        public static readonly Vector3 MoverFrom = %s;" % cs_vector(mover["from"]),
                  "        public static readonly Vector3 MoverTo = %s;" % cs_vector(mover["to"]),
                  "        public const float MoverSpeed = %s;" % cs_float(mover["speed"])]
    else:
        lines += ["        public static readonly string Mover = null;",
                  "        public static readonly Vector3 MoverFrom = Vector3.zero;",
                  "        public static readonly Vector3 MoverTo = Vector3.zero;", "        public const float MoverSpeed = 0f;"]
    lines += ["    }", "}", ""]
    with open(os.path.join(folder, "ScenePlan.cs"), "w") as handle:
        handle.write("\n".join(lines))


def inside(rect, x, z, margin):
    return rect[0][0] + margin <= x <= rect[1][0] - margin and rect[0][1] + margin <= z <= rect[1][1] - margin


def seeded_places(rng, count, rect, margin, radii, gap):
    """count points in rect, each at least its radius plus the other's plus gap from the others."""
    places = []
    while len(places) < count:
        x = round(rng.uniform(rect[0][0] + margin, rect[1][0] - margin), 2)
        z = round(rng.uniform(rect[0][1] + margin, rect[1][1] - margin), 2)
        r = radii[len(places)]
        if all(math.hypot(x - p[0], z - p[2]) >= r + radii[i] + gap for i, p in enumerate(places)):
            places.append([x, 0.0, z])
    return places


def walker(name, start, rng, **extra):
    agent = {"name": name, "start": start, "radius": round(rng.uniform(0.4, 0.6), 2), "speed": 3.5,
             "acceleration": 8.0, "angular_speed": 120.0, "stopping_distance": 0.1}
    agent.update(extra)
    return agent


def doorway(folder, mesh_source, plain):
    rng = random.Random(1693)
    radii = [round(rng.uniform(0.4, 0.6), 2) for _ in range(40)]
    starts = seeded_places(rng, 40, ((ROOM_A[0][0], 12.5), ROOM_A[1]), 0.7, radii, 0.3)
    # Targets 1.5 m apart and clear of the obstacle's walk.
    targets = seeded_places(rng, 40, ((23.5, ROOM_B[0][1]), ROOM_B[1]), 0.7, [0.75] * 40, 0.0)
    agents = []
    for i in range(40):
        agent = walker("Agent%02d" % i, starts[i], rng, target=targets[i], crowd=True)
        agent["radius"] = radii[i]
        agents.append(agent)
    # Over the jump to the island, and off it by the component link one after the other.
    agents.append(walker("Jumper", [5.0, 0.0, 11.5], rng, target=[6.0, 0.0, 3.5]))
    agents.append(walker("Leaver0", [10.5, 0.0, 4.8], rng, target=[9.5, 0.0, 12.0]))
    agents.append(walker("Leaver1", [11.7, 0.0, 4.4], rng, target=[12.5, 0.0, 12.0]))
    # The leavers are sent once the crowd's searches are served, together.
    orders = [{"frame": 60 if a["name"].startswith("Leaver") else 1, "name": a["name"], "kind": "destination",
               "value": a["target"]} for a in agents]
    # With the link off the island has no way out: the jumper walks as near
    # its new target as the island goes; with the link on again it leaves.
    back = [5.0, 0.0, 14.0]
    orders += [{"frame": LINK_OFF_FRAME, "name": "Link", "kind": "link off"},
               {"frame": LINK_OFF_FRAME, "name": "Jumper", "kind": "destination", "value": back},
               {"frame": LINK_ON_FRAME, "name": "Link", "kind": "link on"},
               {"frame": LINK_ON_FRAME, "name": "Jumper", "kind": "destination", "value": back}]

    source = Source("NavigationDoorway")
    for agent in agents:
        source.agent(agent["name"], agent)
    source.game_object("Mover", MOVER["from"], [(208, "NavMeshObstacle", {
        "m_Radius": MOVER["radius"], "m_Height": MOVER["height"], "m_MoveThreshold": 0.1, "m_Carve": False})])
    start, _ = source.game_object("LinkStart", LINK_START)
    end, _ = source.game_object("LinkEnd", LINK_END)
    source.game_object("Link", (0, 0, 0), [(191, "OffMeshLink", {
        "m_NavMeshLayer": 0, "m_Start": {"id": start}, "m_End": {"id": end}, "m_CostOverride": -1.0,
        "m_BiDirectional": False, "m_Activated": True, "m_AutoUpdatePositions": True})])
    carving_box(source, "Carver", CARVER)
    orders += [{"frame": CARVER["enter"], "name": "Carver", "kind": "move", "value": CARVER["door"]},
               {"frame": CARVER["leave"], "name": "Carver", "kind": "move", "value": CARVER["wait"]}]
    orders.sort(key=lambda o: o["frame"])
    source.write(folder, mesh_source)
    write_plan(folder, DOORWAY_FRAMES, agents, orders, MOVER)
    with open(plain, "w") as handle:
        json.dump({"frames": DOORWAY_FRAMES, "agents": agents, "orders": orders,
                   "mover": MOVER, "carver": CARVER, "free": [ROOM_A, DOOR, ROOM_B, ISLAND], "jump": JUMP,
                   "link": {"start": LINK_START, "end": LINK_END, "off": LINK_OFF_FRAME, "on": LINK_ON_FRAME},
                   "back": back}, handle, indent=1)


CROWD_FRAMES = 240


def crowd(folder, mesh_source, polygons, plain, count=200):
    """Agents on seeded ground cells of the field, each sent to another
    cell 10 to 30 m away."""
    with open(polygons) as handle:
        listing = json.load(handle)
    centres = []
    for tile in listing["tiles"]:
        for polygon in tile["polygons"]:
            vs = polygon["vertices"]
            centres.append([round(sum(v[k] for v in vs) / len(vs), 3) for k in range(3)])
    rng = random.Random(200)
    cells = rng.sample(centres, count)
    agents = []
    for i, start in enumerate(cells):
        while True:
            target = rng.choice(centres)
            if 10.0 <= math.hypot(target[0] - start[0], target[2] - start[2]) <= 30.0:
                break
        agents.append(walker("Agent%03d" % i, start, rng, target=target))
    write_walk(folder, mesh_source, plain, "NavigationCrowd", CROWD_FRAMES, agents)


def write_walk(folder, mesh_source, plain, product, frames, agents, described=None):
    """A scene of agents each sent to its target in the first frame, and
    its plain description (with the described entries besides)."""
    orders = [{"frame": 1, "name": a["name"], "kind": "destination", "value": a["target"]} for a in agents]
    source = Source(product)
    for agent in agents:
        source.agent(agent["name"], agent)
    source.write(folder, mesh_source)
    write_plan(folder, frames, agents, orders, None)
    with open(plain, "w") as handle:
        json.dump(dict({"frames": frames, "agents": agents, "orders": orders}, **(described or {})), handle, indent=1)


def carving_box(source, name, box):
    """A carving obstacle at its waiting place, scaled to its box."""
    transform, _ = source.game_object(name, box["wait"], [(208, "NavMeshObstacle", {
        "m_Radius": box["radius"], "m_Height": box["height"], "m_MoveThreshold": 0.1, "m_Carve": True})])
    for obj in source.objects:
        if obj["id"] == transform:
            obj["fields"]["m_LocalScale"] = vec(box["scale"])


CARVING_FRAMES = 40
CARVING_BOX = {"wait": [3.0, 0.0, 22.0], "door": [17.0, 0.0, 17.0], "radius": 0.5, "height": 2.0,
               "scale": [1.0, 1.0, 0.4], "enter": 10, "leave": 25}
CARVING_WAY = ([8.0, 0.0, 17.0], [26.0, 0.0, 17.0])


def carving(folder, mesh_source, plain):
    """A box 1 m along the door and 0.4 m across it: grown by the agent's
    0.5 m it leaves two 0.3 m gaps along the door's sides."""
    box = CARVING_BOX
    orders = []
    for frame in (5, 20, 35):
        orders += [{"frame": frame, "name": "", "kind": "path from", "value": CARVING_WAY[0]},
                   {"frame": frame, "name": "", "kind": "path to", "value": CARVING_WAY[1]},
                   {"frame": frame, "name": "", "kind": "triangles"}]
    orders += [{"frame": box["enter"], "name": "Box", "kind": "move", "value": box["door"]},
               {"frame": box["leave"], "name": "Box", "kind": "move", "value": box["wait"]}]
    orders.sort(key=lambda o: o["frame"])
    source = Source("NavigationCarving")
    carving_box(source, "Box", box)
    source.write(folder, mesh_source)
    write_plan(folder, CARVING_FRAMES, [], orders, None)
    with open(plain, "w") as handle:
        json.dump({"frames": CARVING_FRAMES, "agents": [], "orders": orders, "box": box, "way": CARVING_WAY,
                   "free": [ROOM_A, DOOR, ROOM_B, ISLAND]}, handle, indent=1)


ROOM_FRAMES = 600


def distance_to_side(p, a, b):
    ex, ez = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((p[0] - a[0]) * ex + (p[1] - a[1]) * ez) / (ex * ex + ez * ez)))
    return math.hypot(p[0] - a[0] - ex * t, p[1] - a[1] - ez * t)


def room_walk(folder, mesh_source, plain, obstacles):
    """Agents of the radius the room was baked for, on seeded places at
    one end clear of the obstacles, each sent to a place at the other end."""
    with open(obstacles) as handle:
        scene = json.load(handle)
    r = scene["agent"]["radius"]
    rng = random.Random(117)

    def clear(place):
        """At least the radius and 0.5 m from every obstacle's side (or inside none)."""
        x, z = place[0], place[2]
        for shape in scene["obstacles"]:
            if "circle" in shape:
                cx, cz, radius = shape["circle"]
                if math.hypot(x - cx, z - cz) < radius + r + 0.5:
                    return False
            elif any(distance_to_side((x, z), a, b) < r + 0.5
                     for a, b in zip(shape["polygon"], shape["polygon"][1:] + shape["polygon"][:1])):
                return False
        return True

    def places(rect):
        found = []
        while len(found) < 16:
            p = [round(rng.uniform(rect[0][0], rect[1][0]), 2), 0.0, round(rng.uniform(rect[0][1], rect[1][1]), 2)]
            if clear(p) and all(math.hypot(p[0] - q[0], p[2] - q[2]) >= 2 * r + 0.3 for q in found):
                found.append(p)
        return found

    left, right = ((0.9, 1.0), (3.5, 19.0)), ((28.5, 1.0), (31.1, 19.0))
    starts, targets = places(left), places(right)
    agents = []
    for i in range(16):
        agent = walker("Agent%02d" % i, starts[i], rng, target=targets[i])
        agent["radius"] = r
        agents.append(agent)
    write_walk(folder, mesh_source, plain, "NavigationRoom", ROOM_FRAMES, agents,
               {"room": "room.scene.json", "bake": "room.bake.json"})
