#!/usr/bin/env python3
"""Writes the source folders of the two-player scenes as plain JSON beside
their scripts: mainData.json and sharedassets0.json in each scene's folder.

    make_scenes.py [--check]

session: cubes whose Transforms three network views send (mode 1 moving,
mode 2 moving, mode 1 still) and a script that serialises every BitStream
kind, driven by the server along the curves of Mover.cs.
calls: a view whose script logs the calls it receives, for a client that
sends them by hand.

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

TRANSFORM, MONO_BEHAVIOUR, NETWORK_VIEW = 4, 114, 148
MODE_OFF, MODE_RELIABLE_DELTA, MODE_UNRELIABLE = 0, 1, 2


def settings(level):
    """The managers every scene carries; ids below 100."""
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
        {"id": 9, "class": "NetworkManager", "fields": {"m_DebugLevel": 0, "m_Sendrate": SEND_RATE}},
    ]


class Scene:
    """Game objects numbered from 100, ten ids each; scripts numbered in
    sharedassets0 in the order they are first used."""

    def __init__(self, level):
        self.objects = settings(level)
        self.scripts = []
        self.next_id = 100

    def script(self, name):
        if name not in self.scripts:
            self.scripts.append(name)
        return self.scripts.index(name) + 1

    def game_object(self, name, position=(0, 0, 0), scripts=(), view=None):
        """view: (mode, scene view ID, observed: "transform" or a script's name)."""
        base = self.next_id
        self.next_id += 10
        transform = base + 1
        components = [{"first": TRANSFORM, "second": {"id": transform}}]
        self.objects.append({"id": base, "class": "GameObject",
                             "fields": {"m_Name": name, "m_IsActive": True, "m_Component": components}})
        self.objects.append({"id": transform, "class": "Transform", "fields": {
            "m_GameObject": {"id": base}, "m_LocalPosition": dict(zip("xyz", position))}})
        behaviours = {}
        for offset, script in enumerate(scripts, start=2):
            behaviours[script] = base + offset
            components.append({"first": MONO_BEHAVIOUR, "second": {"id": base + offset}})
            self.objects.append({"id": base + offset, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": base}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": self.script(script)}}})
        if view is not None:
            mode, view_id, observed = view
            observed_id = transform if observed == "transform" else behaviours[observed]
            components.append({"first": NETWORK_VIEW, "second": {"id": base + 9}})
            self.objects.append({"id": base + 9, "class": "NetworkView", "fields": {
                "m_GameObject": {"id": base}, "m_Enabled": True, "m_StateSynchronization": mode,
                "m_Observed": {"id": observed_id}, "m_ViewID": {"m_ID": view_id, "m_Type": 1}}})

    def files(self):
        shared = {"file": "sharedassets0.assets", "objects": [
            {"id": number, "class": "MonoScript", "fields": {
                "m_Name": name, "m_ClassName": name, "m_Namespace": NAMESPACE,
                "m_AssemblyName": "Assembly-CSharp.dll"}}
            for number, name in enumerate(self.scripts, start=1)]}
        return {"mainData.json": {"objects": self.objects}, "sharedassets0.json": shared}


def session():
    scene = Scene("Session")
    scene.game_object("Session", scripts=["Session"])
    scene.game_object("Cube Moving Reliable", (0, 0, 0), ["Mover"], (MODE_RELIABLE_DELTA, 1, "transform"))
    scene.game_object("Cube Moving Unreliable", (0, 0, 0), ["Mover"], (MODE_UNRELIABLE, 2, "transform"))
    scene.game_object("Cube Still", (3, 1, -2), ["Mover"], (MODE_RELIABLE_DELTA, 3, "transform"))
    scene.game_object("Serialized", scripts=["EveryKind"], view=(MODE_RELIABLE_DELTA, 4, "EveryKind"))
    return scene


def calls():
    scene = Scene("Calls")
    scene.game_object("Session", scripts=["Session"])
    scene.game_object("Called", scripts=["CallLogger"], view=(MODE_OFF, 1, "transform"))
    return scene


SCENES = {"session": session, "calls": calls}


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
