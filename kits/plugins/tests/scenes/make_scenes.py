#!/usr/bin/env python3
"""Writes the plug-in bindings' test scenes as data builder sources.

    make_scenes.py OUT

OUT/<scene>/ gets mainData.json, sharedassets0.json and the scene's probe
scripts (compiled by the data builder into its own Assembly-CSharp.dll
against the kit assemblies). Scenes:
  gamecenter  three objects with the Game Center binding and the probe
              that drives them (GameCenterProbe.cs)
  rest        the REST client's case table against the loopback server
              (RestProbe.cs)
  sundry      the utility plug-in's answers sent to its manager, a
              destroyed subscriber (SundryProbe.cs, SundryListener.cs) and
              the kit's event listener
  bench-rest  the REST round-trip bench's loops (RestBench.cs)
  demo        a demo screen over the demo base (DemoProbe.cs) and the
              first utility demo after it
  reelcast    a camera whose background the probe changes every frame, the
              video-sharing settings resource, a thumbnail pool, the test
              screen with its upload status, and the probe that records,
              pauses, shows the sharing screen and uploads (ReelcastProbe.cs)
  reelcast_off  the same without the settings resource: the SDK stays off
  reelcast_panel  the settings ask for the test panel, over the button
              atlas of make_button_atlas.py (PanelProbe.cs)
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PROBES = os.path.join(HERE, "probes")

FIRSTPASS = "Assembly-CSharp-firstpass.dll"
SCRIPTS = "Assembly-CSharp.dll"


def managers():
    return [
        {"id": 1, "class": "PlayerSettings", "fields": {
            "companyName": "Velto", "productName": "PluginChecks",
            "defaultScreenWidth": 320, "defaultScreenHeight": 240}},
        {"id": 2, "class": "InputManager"},
        {"id": 3, "class": "TagManager"},
        {"id": 6, "class": "MonoManager", "fields": {"m_AssemblyNames": [
            "VeltoEngine.dll", "VeltoEditor.dll", FIRSTPASS, SCRIPTS, "WebRestKit.dll"]}},
        {"id": 7, "class": "GraphicsSettings"},
        {"id": 8, "class": "TimeManager", "fields": {
            "Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1, "m_TimeScale": 1}},
        {"id": 9, "class": "DelayedCallManager"},
        {"id": 11, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/Plugins.scene"]}},
        {"id": 12, "class": "QualitySettings"},
        {"id": 13, "class": "ResourceManager", "fields": {}},
    ]


class Scene:
    def __init__(self):
        self.objects = managers()
        self.next_id = 100

    def take(self):
        self.next_id += 1
        return self.next_id - 1

    def game_object(self, name, scripts):
        """scripts: the shared assets' IDs of the MonoScripts to attach."""
        game_object, transform = self.take(), self.take()
        ids = [self.take() for _ in scripts]
        self.objects.append({"id": game_object, "class": "GameObject", "fields": {
            "m_Name": name, "m_IsActive": True,
            "m_Component": [{"first": 4, "second": {"id": transform}}] +
                           [{"first": 114, "second": {"id": i}} for i in ids]}})
        self.objects.append({"id": transform, "class": "Transform", "fields": {
            "m_GameObject": {"id": game_object},
            "m_LocalPosition": {"x": 0, "y": 0, "z": 0}, "m_LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
            "m_LocalScale": {"x": 1, "y": 1, "z": 1}}})
        for script, object_id in zip(scripts, ids):
            self.objects.append({"id": object_id, "class": "MonoBehaviour", "fields": {
                "m_GameObject": {"id": game_object}, "m_Enabled": True,
                "m_Script": {"file": "sharedassets0.assets", "id": script}}})


def mono_script(asset_id, name, assembly):
    return {"id": asset_id, "class": "MonoScript", "fields": {
        "m_Name": name, "m_ClassName": name, "m_Namespace": "", "m_AssemblyName": assembly}}


def write_json(path, data):
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def gamecenter(folder):
    scene = Scene()
    for name in ("GameCenterA", "GameCenterB", "GameCenterC"):
        scene.game_object(name, [3])
    scene.game_object("Probe", [2])
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    write_json(os.path.join(folder, "sharedassets0.json"), {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": 3}]}},
        mono_script(2, "GameCenterProbe", SCRIPTS),
        mono_script(3, "KTGameCenter", FIRSTPASS)]})
    return ["GameCenterProbe.cs"]


def rest(folder):
    scene = Scene()
    scene.game_object("Probe", [2])
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    write_json(os.path.join(folder, "sharedassets0.json"), {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}]}},
        mono_script(2, "RestProbe", SCRIPTS)]})
    return ["RestProbe.cs", "../../probe/TaggedJson.cs"]


def sundry(folder):
    scene = Scene()
    scene.game_object("Doomed", [3])
    scene.game_object("Listener", [4])
    scene.game_object("Probe", [2])
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    write_json(os.path.join(folder, "sharedassets0.json"), {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": 3}, {"id": 4}]}},
        mono_script(2, "SundryProbe", SCRIPTS),
        mono_script(3, "SundryListener", SCRIPTS),
        mono_script(4, "SundryEventListener", FIRSTPASS)]})
    return ["SundryProbe.cs", "SundryListener.cs", "../../probe/TaggedJson.cs"]


def demo(folder):
    """A demo screen over the demo base (the probe), and the first utility
    demo, switched on by the probe at its frame 70."""
    scene = Scene()
    camera(scene)
    scene.game_object("Probe", [2])
    scene.game_object("DemoScreen", [3])
    screen = next(o for o in scene.objects if o["class"] == "MonoBehaviour" and o["fields"]["m_Script"]["id"] == 3)
    screen["fields"]["m_Enabled"] = False
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    write_json(os.path.join(folder, "sharedassets0.json"), {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": 3}]}},
        mono_script(2, "DemoProbe", SCRIPTS),
        mono_script(3, "SundryDemoGUI", FIRSTPASS)]})
    return ["DemoProbe.cs"]


def bench_rest(folder):
    """The REST round-trip bench's scene: its loops' behaviour alone."""
    scene = Scene()
    camera(scene)
    scene.game_object("RestBench", [2])
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    write_json(os.path.join(folder, "sharedassets0.json"), {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}]}},
        mono_script(2, "RestBench", SCRIPTS)]})
    return ["RestBench.cs"]


# The fake credentials of the video-sharing settings; a real client secret
# shipped in the data could be read by anyone who has the data.
VIDEO_SETTINGS = {"clientId": "checks-client", "clientSecret": "checks-secret-canary",
                  "redirectURI": "pluginchecks://reelcast", "enabled": True, "enabledOnSecondPlatform": False,
                  "testButtonsEnabled": False, "testButtonsOnSecondPlatform": False}


def camera(scene):
    game_object, transform, component = scene.take(), scene.take(), scene.take()
    scene.objects.append({"id": game_object, "class": "GameObject", "fields": {
        "m_Name": "Camera", "m_IsActive": True,
        "m_Component": [{"first": 4, "second": {"id": transform}}, {"first": 20, "second": {"id": component}}]}})
    scene.objects.append({"id": transform, "class": "Transform", "fields": {
        "m_GameObject": {"id": game_object},
        "m_LocalPosition": {"x": 0, "y": 0, "z": -10}, "m_LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
        "m_LocalScale": {"x": 1, "y": 1, "z": 1}}})
    scene.objects.append({"id": component, "class": "Camera", "fields": {
        "m_GameObject": {"id": game_object}, "m_Enabled": True, "m_ClearFlags": 2,
        "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
        "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
        "near clip plane": 0.3, "far clip plane": 100, "field of view": 60,
        "orthographic": True, "orthographic size": 5, "m_Depth": 0,
        "m_CullingMask": {"m_Bits": 4294967295}}})


def reelcast_scene(folder, with_settings):
    scene = Scene()
    camera(scene)
    scene.game_object("Pool", [4])
    scene.game_object("Screen", [5])
    scene.objects[-1]["fields"]["showUploadStatus"] = True
    scene.game_object("Probe", [2])
    if with_settings:
        fields = {"m_Name": "VideoSharingSettings", "m_Enabled": True,
                  "m_Script": {"file": "sharedassets0.assets", "id": 3}}
        fields.update(VIDEO_SETTINGS)
        write_json(os.path.join(folder, "resources.json"), {"file": "resources.assets", "objects": [
            {"id": 1, "class": "MonoBehaviour", "fields": fields}]})
        for o in scene.objects:
            if o["class"] == "ResourceManager":
                o["fields"] = {"m_Container": [{"first": "videosharingsettings",
                                                "second": {"file": "resources.assets", "id": 1}}]}
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    write_json(os.path.join(folder, "sharedassets0.json"), {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}]}},
        mono_script(2, "ReelcastProbe", SCRIPTS),
        mono_script(3, "VideoSharingSettings", FIRSTPASS),
        mono_script(4, "ThumbnailTexturePool", FIRSTPASS),
        mono_script(5, "VideoSharingTestScreen", FIRSTPASS)]})
    return ["ReelcastProbe.cs", "TextureReadback.cs"]


def reelcast(folder):
    return reelcast_scene(folder, True)


def reelcast_panel(folder):
    """The test panel the settings ask for, over the button atlas."""
    sys.path.insert(0, os.path.dirname(HERE))
    import make_button_atlas  # noqa: E402
    make_button_atlas.write_png(os.path.join(folder, "ReelcastButtons.png"), make_button_atlas.atlas())
    scene = Scene()
    camera(scene)
    scene.game_object("Probe", [2])
    fields = {"m_Name": "VideoSharingSettings", "m_Enabled": True,
              "m_Script": {"file": "sharedassets0.assets", "id": 3}}
    fields.update(VIDEO_SETTINGS, testButtonsEnabled=True)
    write_json(os.path.join(folder, "resources.json"), {"file": "resources.assets", "objects": [
        {"id": 1, "class": "MonoBehaviour", "fields": fields},
        {"id": 2, "class": "Texture2D", "fields": {
            "m_Name": "ReelcastButtons", "m_TextureSettings": {"m_FilterMode": 0, "m_WrapMode": 1}},
         "image": {"png": "ReelcastButtons.png", "format": "RGBA32", "mipmaps": False}}]})
    for o in scene.objects:
        if o["class"] == "ResourceManager":
            o["fields"] = {"m_Container": [
                {"first": "reelcastbuttons", "second": {"file": "resources.assets", "id": 2}},
                {"first": "videosharingsettings", "second": {"file": "resources.assets", "id": 1}}]}
    write_json(os.path.join(folder, "mainData.json"), {"objects": scene.objects})
    write_json(os.path.join(folder, "sharedassets0.json"), {"file": "sharedassets0.assets", "objects": [
        {"id": 1, "class": "PreloadData", "fields": {"m_Assets": [{"id": 2}, {"id": 3}]}},
        mono_script(2, "PanelProbe", SCRIPTS),
        mono_script(3, "VideoSharingSettings", FIRSTPASS)]})
    return ["PanelProbe.cs"]


def reelcast_off(folder):
    return reelcast_scene(folder, False)


SCENES = {"gamecenter": gamecenter, "rest": rest, "sundry": sundry, "demo": demo, "reelcast": reelcast,
          "reelcast_off": reelcast_off, "reelcast_panel": reelcast_panel, "bench-rest": bench_rest}


def main():
    out = sys.argv[1]
    for name, write in SCENES.items():
        folder = os.path.join(out, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        scripts = write(folder)
        os.makedirs(os.path.join(folder, "Probe"))
        for script in scripts:
            shutil.copy(os.path.join(PROBES, script), os.path.join(folder, "Probe", os.path.basename(script)))
    with open(os.path.join(out, "scenes.txt"), "w") as out_file:
        out_file.write("\n".join(sorted(SCENES)) + "\n")


if __name__ == "__main__":
    main()
