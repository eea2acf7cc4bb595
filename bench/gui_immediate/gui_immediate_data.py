#!/usr/bin/env python3
"""The immediate-mode GUI bench's Data folder.

    gui_immediate_data.py DATABUILD ASSETS BUNDLE

The demo's sources with the demo's cameras off and one object holding
the bench behaviour (GUIBench.cs) and 19 behaviours with empty OnGUI
bodies, built into BUNDLE/Data."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "Runtime", "bindings", "rendering", "tests"))
from script_scene import add_script, build_data, edit_json, quiet_demo  # noqa: E402

EMPTY = 19


def add_scene(sources):
    def add_object(data):
        quiet_demo(data)
        behaviours = [{"id": 1202 + i, "class": "MonoBehaviour", "fields": {
            "m_GameObject": {"id": 1200}, "m_Enabled": True,
            "m_Script": {"file": "sharedassets0.assets", "id": 1201 if i == 0 else 1202}}}
            for i in range(EMPTY + 1)]
        data["objects"] += [
            {"id": 1200, "class": "GameObject", "fields": {
                "m_Name": "GUI Bench", "m_IsActive": True,
                "m_Component": [{"first": 4, "second": {"id": 1299}}] +
                               [{"first": 114, "second": {"id": b["id"]}} for b in behaviours]}},
            {"id": 1299, "class": "Transform", "fields": {"m_GameObject": {"id": 1200}}}] + behaviours

    edit_json(os.path.join(sources, "mainData.json"), add_object)
    script = os.path.join(HERE, "GUIBench.cs")
    add_script(sources, 1201, "GUIBench", "GUIBenchScene", script)
    add_script(sources, 1202, "EmptyGUI", "GUIBenchScene", script)


def main():
    databuild, assets, bundle = sys.argv[1:4]
    data, refusal = build_data(databuild, assets, bundle, add_scene)
    if data is None:
        print(refusal)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
