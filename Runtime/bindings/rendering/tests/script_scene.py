"""What the rendering bindings' screenshot checks share: the demo's
sources (the build's demo/source) copied and edited (the demo's cameras and fog off, a script added as
a MonoScript), built by the data builder, and the player run headless with
-screenshot on one device."""

import json
import os
import shutil
import subprocess


def edit_json(path, edit):
    with open(path) as source:
        data = json.load(source)
    edit(data)
    with open(path, "w") as out:
        json.dump(data, out, indent=1)


# The demo's game object that carries its GUI (Classes/tests/fixtures/demo/Demo/GUIDemo.cs).
DEMO_GUI = "GUI Demo"


def quiet_demo(data):
    """The demo's own cameras, fog and GUI stay out of the frame (the GUI
    would also take the taps that land on it)."""
    for entry in data["objects"]:
        if entry["class"] == "Camera":
            entry["fields"]["m_Enabled"] = False
        elif entry["class"] == "RenderSettings":
            entry["fields"]["m_Fog"] = False
        elif entry["class"] == "GameObject" and entry["fields"].get("m_Name") == DEMO_GUI:
            entry["fields"]["m_IsActive"] = False


CHECK_SHADERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "CheckShaders.cs")


def add_script(sources, asset_id, class_name, namespace, script):
    """SCRIPT as MonoScript asset_id of sharedassets0, compiled into the game's
    assembly with the shader text the checks share."""
    edit_json(os.path.join(sources, "sharedassets0.json"), lambda assets: assets["objects"].append({
        "id": asset_id, "class": "MonoScript", "fields": {
            "m_Name": class_name, "m_ClassName": class_name, "m_Namespace": namespace,
            "m_AssemblyName": "Assembly-CSharp.dll"}}))
    os.makedirs(os.path.join(sources, namespace), exist_ok=True)
    shutil.copy(script, os.path.join(sources, namespace, os.path.basename(script)))
    shutil.copy(CHECK_SHADERS, os.path.join(sources, namespace, "CheckShaders.cs"))


def build_data(databuild, assets, work, edit):
    """The edited copy of ASSETS built into WORK/Data: (data folder, None) or (None, the refusal)."""
    shutil.rmtree(work, ignore_errors=True)
    sources = os.path.join(work, "sources")
    shutil.copytree(assets, sources)
    edit(sources)
    data = os.path.join(work, "Data")
    build = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        return None, "the data builder refused the scene:\n" + build.stdout + build.stderr
    return data, None


def run_player(player, data, work, device_option, name, frames, extra=(), environment=None, every_frame=False):
    """(screenshot path or None, output); a missing screenshot means the run
    failed. ENVIRONMENT: variables set for this run only. Only the frames the
    screenshots may read are drawn, unless EVERY_FRAME (a script reads
    pixels back)."""
    shot = os.path.join(work, "%s%s.png" % (name, device_option))
    command = [player, "-datafolder", data, "-headless", "-frames", str(frames), "-screenshot", shot] + list(extra)
    if not every_frame:
        command.append("-skipunread")
    if device_option:
        command.append(device_option)
    run = subprocess.run(command, capture_output=True, text=True, timeout=240,
                         env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"), **(environment or {})))
    output = run.stdout + run.stderr
    if run.returncode != 0 or not os.path.exists(shot):
        return None, "the player exited %d without its screenshot\n%s" % (run.returncode, output[-2000:])
    return shot, output
