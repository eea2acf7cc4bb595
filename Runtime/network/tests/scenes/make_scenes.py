#!/usr/bin/env python3
"""Writes the source folders of the two-player scenes as plain JSON beside
their scripts: mainData.json and sharedassets0.json in each scene's folder.

    make_scenes.py [--check]

session: cubes whose Transforms three network views send (mode 1 moving,
mode 2 moving, mode 1 still) and a script that serialises every BitStream
kind, driven by the server along the curves of Mover.cs; strikers that
destroy from inside a state's serialization as it is written or read.
calls: a view whose scripts log the calls they receive, for a client that
sends them by hand, and call back with arguments of every kind.
objects: a scene view whose script instantiates the three-view prefab Trio
(listed in the network manager's table under one GUID) and tries Stray
(not listed), for a server and two clients, one of which joins late.
callbacks: a script that logs every connection message and one that runs
the steps of a plan (serve, connect, leave, ...) given by VELTO_NET_PLAN;
strikers that destroy what each message's walk may still reach.
services: a server and a dedicated server that list themselves with a
master server (game type, name, comment, password), and a client that
lists them and joins each; the role picks the object that acts.
ping: pingers of loopback, an unroutable address, two in a row, and one
given up while it is measured.

Each scene's Session object reads its role from VELTO_NET_ROLE ("server" or
"client") and the port from VELTO_NET_PORT; a server on port 0 prints
"PORT n". With --check nothing is written: the files on disk must equal what
this script would write.
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
NAMESPACE = "NetworkScenes"
SEND_RATE = 20

TRANSFORM, RIGIDBODY, BOX_COLLIDER, ANIMATION, MONO_BEHAVIOUR, NETWORK_VIEW = 4, 54, 65, 111, 114, 148
MODE_OFF, MODE_RELIABLE_DELTA, MODE_UNRELIABLE = 0, 1, 2
# What the session's strikers destroy inside a state's serialization.
STRIKE_TARGETS = ("own object", "another view", "network view", "mesh")


# The GUID Trio is listed under.
TRIO_GUID = {"data[0]": 0x7E1C0001, "data[1]": 2, "data[2]": 3, "data[3]": 0xFFFFFFF4}


def settings(level, prefabs=()):
    """The managers every scene carries; ids below 100. prefabs: (GUID, id in sharedassets0)."""
    network = {"m_DebugLevel": 0, "m_Sendrate": SEND_RATE}
    if prefabs:
        network["m_AssetToPrefab"] = [{"first": guid, "second": {"file": "sharedassets0.assets", "id": ident}}
                                      for guid, ident in prefabs]
    return [
        {"id": 1, "class": "PlayerSettings"},
        {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "GraphicsSettings"},
        {"id": 4, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/%s.scene" % level]}},
        {"id": 5, "class": "QualitySettings"},
        {"id": 6, "class": "MonoManager", "fields": {
            "m_AssemblyNames": ["VeltoEngine.dll", "VeltoEditor.dll", "Assembly-CSharp.dll"]}},
        {"id": 7, "class": "TimeManager", "fields": {
            "Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1, "m_TimeScale": 1}},
        {"id": 8, "class": "TagManager"},
        {"id": 9, "class": "NetworkManager", "fields": network},
        {"id": 10, "class": "MasterServerInterface"},
    ]


class Scene:
    """Game objects numbered from 100, ten ids each; scripts numbered in
    sharedassets0 in the order they are first used, prefabs' objects there
    from 100."""

    def __init__(self, level, prefabs=()):
        self.objects = settings(level, prefabs)
        self.scripts = []
        self.next_id = 100
        self.shared = []
        self.next_shared_id = 100

    def script(self, name):
        if name not in self.scripts:
            self.scripts.append(name)
        return self.scripts.index(name) + 1

    def game_object(self, name, position=(0, 0, 0), scripts=(), view=None, fields=None, engine=(), parent=None):
        """view: (mode, scene view ID, observed: "transform", a script's name or
        an engine component's class); fields: a script's name to its fields;
        engine: (class ID, class, fields) of components besides the scripts."""
        base = self.next_id
        self.next_id += 10
        self.add(self.objects, base, name, position, scripts, view, fields or {}, "sharedassets0.assets", parent,
                 engine)
        return base

    def asset(self, record):
        """An object of sharedassets0 beside the prefabs; its id."""
        ident = self.next_shared_id
        self.next_shared_id += 10
        self.shared.append({"id": ident, **record})
        return ident

    def prefab_object(self, name, position=(0, 0, 0), scripts=(), view=None, parent=None):
        """A game object of a prefab in sharedassets0, below parent (the
        parent's id) when given; its view has no ID."""
        base = self.next_shared_id
        self.next_shared_id += 10
        self.add(self.shared, base, name, position, scripts, view, {}, None, parent)
        return base

    def add(self, objects, base, name, position, scripts, view, fields, script_file, parent=None, engine=()):
        transform = base + 1
        components = [{"first": TRANSFORM, "second": {"id": transform}}]
        objects.append({"id": base, "class": "GameObject",
                        "fields": {"m_Name": name, "m_IsActive": True, "m_Component": components}})
        transform_fields = {"m_GameObject": {"id": base}, "m_LocalPosition": dict(zip("xyz", position))}
        objects.append({"id": transform, "class": "Transform", "fields": transform_fields})
        if parent is not None:
            transform_fields["m_Father"] = {"id": parent + 1}
            father = next(o for o in objects if o["id"] == parent + 1)["fields"]
            father.setdefault("m_Children", []).append({"id": transform})
        behaviours = {}
        offset = 1
        for offset, (class_id, class_name, extra) in enumerate(engine, start=2):
            behaviours[class_name] = base + offset
            components.append({"first": class_id, "second": {"id": base + offset}})
            objects.append({"id": base + offset, "class": class_name,
                            "fields": {"m_GameObject": {"id": base}, **extra}})
        for offset, script in enumerate(scripts, start=offset + 1):
            behaviours[script] = base + offset
            components.append({"first": MONO_BEHAVIOUR, "second": {"id": base + offset}})
            reference = {"id": self.script(script)}
            if script_file is not None:
                reference = {"file": script_file, **reference}
            objects.append({"id": base + offset, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": base}, "m_Enabled": True, "m_Script": reference,
                **fields.get(script, {})}})
        if view is not None:
            mode, view_id, observed = view
            observed_id = transform if observed == "transform" else behaviours[observed]
            components.append({"first": NETWORK_VIEW, "second": {"id": base + 9}})
            view_fields = {"m_GameObject": {"id": base}, "m_Enabled": True, "m_StateSynchronization": mode,
                           "m_Observed": {"id": observed_id}}
            if view_id is not None:
                view_fields["m_ViewID"] = {"m_ID": view_id, "m_Type": 1}
            objects.append({"id": base + 9, "class": "NetworkView", "fields": view_fields})

    def files(self):
        shared = {"file": "sharedassets0.assets", "objects": [
            {"id": number, "class": "MonoScript", "fields": {
                "m_Name": name, "m_ClassName": name, "m_Namespace": NAMESPACE,
                "m_AssemblyName": "Assembly-CSharp.dll"}}
            for number, name in enumerate(self.scripts, start=1)] + self.shared}
        return {"mainData.json": {"objects": self.objects}, "sharedassets0.json": shared}


def session():
    scene = Scene("Session")
    scene.game_object("Session", scripts=["Session"])
    scene.game_object("Cube Moving Reliable", (0, 0, 0), ["Mover"], (MODE_RELIABLE_DELTA, 1, "transform"))
    scene.game_object("Cube Moving Unreliable", (0, 0, 0), ["Mover"], (MODE_UNRELIABLE, 2, "transform"))
    scene.game_object("Cube Still", (3, 1, -2), ["Mover"], (MODE_RELIABLE_DELTA, 3, "transform"))
    scene.game_object("Serialized", scripts=["EveryKind"], view=(MODE_RELIABLE_DELTA, 4, "EveryKind"))
    scene.game_object("Body", (0, 2, 0), ["BodyDriver"], (MODE_RELIABLE_DELTA, 5, "Rigidbody"), engine=[
        (RIGIDBODY, "Rigidbody", {"m_Mass": 1.0, "m_Drag": 0.0, "m_AngularDrag": 0.0, "m_UseGravity": False,
                                  "m_IsKinematic": False}),
        (BOX_COLLIDER, "BoxCollider", {"m_Enabled": True, "m_Size": {"x": 1, "y": 1, "z": 1}})])
    clips = [scene.asset({"class": "AnimationClip", "fields": {"m_Name": name}, "clip": {"wrapMode": 2, "positions": [
        {"path": "Knob", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": axis}]}]}})
        for name, axis in (("Up", [0, 1, 0]), ("Side", [1, 0, 0]))]
    animated = scene.game_object("Animated", (0, 0, 4), ["TwoStates"], (MODE_RELIABLE_DELTA, 6, "Animation"), engine=[
        (ANIMATION, "Animation", {"m_Enabled": True, "m_Animations": [
            {"file": "sharedassets0.assets", "id": clip} for clip in clips], "m_PlayAutomatically": False})])
    scene.game_object("Knob", parent=animated)
    # Strikers that destroy from inside the state's serialization: on the
    # server as it writes, on the client as it reads.
    view_id = 7
    for side in ("write", "read"):
        bystander = scene.game_object("Serial %s Bystander" % side.title(), scripts=["SerialStriker"],
                                      view=(MODE_RELIABLE_DELTA, view_id, "SerialStriker"))
        view_id += 1
        for target in STRIKE_TARGETS:
            scene.game_object("Serial %s %s" % (side.title(), target), scripts=["SerialStriker"],
                              view=(MODE_RELIABLE_DELTA, view_id, "SerialStriker"),
                              fields={"SerialStriker": {"side": side, "target": target,
                                                        "bystander": {"id": bystander}}})
            view_id += 1
    return scene


def calls():
    scene = Scene("Calls")
    scene.game_object("Session", scripts=["Session"])
    scene.game_object("Called", scripts=["CallLogger", "EveryArgument"], view=(MODE_OFF, 1, "transform"))
    return scene


def objects():
    # The prefabs take sharedassets0's ids from 100: Trio 100 (its children 110 and 120), Stray 130.
    trio, stray = 100, 130
    scene = Scene("Objects", prefabs=[(TRIO_GUID, trio)])
    scene.game_object("Session", scripts=["Session"])
    shared = {"file": "sharedassets0.assets"}
    scene.game_object("Spawner", scripts=["Spawner"], view=(MODE_OFF, 1, "transform"),
                      fields={"Spawner": {"prefab": {**shared, "id": trio}, "stray": {**shared, "id": stray}}})
    root = scene.prefab_object("Trio", scripts=["Piece"], view=(MODE_OFF, None, "transform"))
    scene.prefab_object("Left", (0, 1, 0), ["Piece"], (MODE_OFF, None, "transform"), parent=root)
    scene.prefab_object("Right", (0, -1, 0), ["Piece"], (MODE_OFF, None, "transform"), parent=root)
    assert scene.prefab_object("Stray", scripts=["Piece"], view=(MODE_OFF, None, "transform")) == stray
    return scene


def callbacks():
    scene = Scene("Callbacks")
    scene.game_object("Plan", scripts=["Events", "Plan"])
    scene.game_object("Strikes", scripts=["Strikes"])
    # Added by Strikes as it arms: a script class needs its MonoScript.
    scene.script("Striker")
    return scene


# The services scene's game type, hosts and client (the oracle reads them from the scene's JSON).
GAME_TYPE = "velto-race"
LISTED_HOSTS = (
    {"role": "server", "gameType": GAME_TYPE, "gameName": "Hill Cup", "comment": "night run",
     "password": "pässword", "connections": 7, "dedicated": False},
    {"role": "dedicated", "gameType": GAME_TYPE, "gameName": "Valley Cup", "comment": "",
     "password": "", "connections": 5, "dedicated": True},
)
LISTER = {"role": "client", "gameType": GAME_TYPE, "password": "pässword", "hosts": len(LISTED_HOSTS)}
# The ping scene's pingers: addresses, and when to give them up (-1: never).
PINGERS = (("Loopback", "127.0.0.1", -1), ("Two In A Row", "127.0.0.1 127.0.0.1", -1),
           ("Unroutable", "192.0.2.77", -1), ("Given Up", "198.51.100.7", 0.2))


def services():
    scene = Scene("Services")
    for host in LISTED_HOSTS:
        scene.game_object("Host " + host["role"], scripts=["ListedHost"], fields={"ListedHost": host})
    scene.game_object("Lister", scripts=["HostLister"], fields={"HostLister": LISTER})
    return scene


def ping():
    scene = Scene("Ping")
    for name, addresses, give_up in PINGERS:
        scene.game_object(name, scripts=["Pinger"],
                          fields={"Pinger": {"addresses": addresses, "giveUpAfter": give_up}})
    return scene


SCENES = {"session": session, "calls": calls, "objects": objects, "callbacks": callbacks, "services": services,
          "ping": ping}


def text_of(document):
    return json.dumps(document, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for folder, make in SCENES.items():
        for name, document in make().files().items():
            path = os.path.join(HERE, folder, name)
            text = text_of(document)
            if args.check:
                with open(path, encoding="utf-8") as handle:
                    if handle.read() != text:
                        stale.append(path)
            else:
                with open(path, "w", encoding="utf-8") as handle:
                    handle.write(text)
    for path in stale:
        print("%s differs from what make_scenes.py writes" % path)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
