"""Builds a fixture's Data folder over the game's assemblies and runs the
player on it headless: what every checker of the game's scripts shares.

A fixture is a builder source folder without scripts: its MonoScripts name
the game's assemblies and the probes' (GameProbes.dll), which the build
made; they are put into the Data folder's Managed before the data builder
lays the script objects out by their classes.
"""

import argparse
import filecmp
import json
import os
import shutil
import signal
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
SOUND_GENERATOR = os.path.join(HERE, "..", "generators", "make_sounds.py")
SPRITE_SHADERS = os.path.join(HERE, "..", "..", "kits", "sprites2d", "Shaders")
GAME_SCRIPTS = os.path.join(HERE, "..", "scripts")


def arguments(description, extra=()):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--player", required=True)
    parser.add_argument("--managed", required=True, action="append",
                        help="a folder of assemblies to put into Managed (repeatable)")
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--sounds", help="the game's clips as the sound generator wrote them (made once by the "
                        "build); add_sounds generates them afresh without it")
    for name, kwargs in extra:
        parser.add_argument(name, **kwargs)
    return parser.parse_args()


def build_data(args, fixture, work, edit=None):
    """WORK/Data from the fixture (copied to WORK/source first; `edit(folder)`
    may change the copy). Raises with the builder's words when it refuses."""
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "source")
    shutil.copytree(os.path.join(args.fixtures, fixture), source)
    if edit is not None:
        edit(source)
    data = os.path.join(work, "Data")
    managed = os.path.join(data, "Managed")
    os.makedirs(managed)
    for folder in args.managed:
        for name in sorted(os.listdir(folder)):
            if name.endswith((".dll", ".mdb")):
                shutil.copy(os.path.join(folder, name), managed)
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused %s:\n%s%s" % (fixture, built.stdout, built.stderr))
    return data


def sandbox_documents(sandbox):
    folder = os.path.join(sandbox, "Documents")
    os.makedirs(folder, exist_ok=True)
    return folder


def player_environment(sandbox, env):
    """The environment a player starts with: this one's, the sandbox and
    `env`. A sanitized player's leak checker ends its log with how many
    blocks each suppression matched, which the runtime's threads make differ
    from run to run by a few: not the game's log (checks compare two runs
    line by line), so not printed."""
    environment = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox)
    environment.update(env or {})
    environment["LSAN_OPTIONS"] = ":".join(
        option for option in (environment.get("LSAN_OPTIONS", ""), "print_suppressions=0") if option)
    return environment


# The checks read frames through screenshots only: the player draws those
# (and the frames a recording takes) and discards the draws of the rest.
UNREAD_FRAMES = ("-skipunread",)
# The shipped game records every race through the video-sharing stand-in,
# which reads back (and so draws) each frame: the checks that read no
# recording leave it off, as on a device that cannot record.
NO_RECORDING = ("-norecording",)
# Beside every screenshot, what its frame drew (shown_log.py): the checks
# find pieces by it, not by the colours of their art.
SHOWN_LOG = ("-shownlog",)


def run_player(args, data, sandbox, frames, scenario=None, env=None, timeout=300, options=(), recording=False):
    """The player headless on the virtual clock; stdout and stderr as one text.
    `options` are further player options ("-seed", "7"). What each
    screenshot shows is logged beside it (shown_log.py). `recording` lets
    the video-sharing stand-in record."""
    command = [args.player, "-datafolder", data, "-headless", "-frames", str(frames), *UNREAD_FRAMES,
               *(() if recording else NO_RECORDING), *SHOWN_LOG] + list(options)
    if scenario is not None:
        command += ["-scenario", scenario]
    environment = player_environment(sandbox, env)
    run = subprocess.run(command, capture_output=True, timeout=timeout, env=environment)
    return run.returncode, (run.stdout + run.stderr).decode("utf-8", "replace")


def run_scenario(args, sandbox, frames, scenario, env=None, options=()):
    """A scenario on a fresh sandbox, its relative screenshot names landing
    in the sandbox's Documents: (failures of the run itself, its output,
    the Documents folder)."""
    shutil.rmtree(sandbox, ignore_errors=True)
    documents = sandbox_documents(sandbox)
    here = os.getcwd()
    os.chdir(documents)
    try:
        code, output = run_player(args, args.data, sandbox, frames, scenario=scenario, options=options, env=env)
    finally:
        os.chdir(here)
    failures = []
    if code != 0:
        failures.append("the game exited with %d:\n%s" % (code, output[-3000:]))
    failures += ["managed exception: %s" % line for line in managed_exceptions(output)]
    return failures, output, documents


def run_twice(run, args, work, shots):
    """`run(args, work, number)` (answering its failures and sandbox) twice,
    and the two runs' screenshots byte for byte."""
    failures, first = run(args, work, 1)
    again, second = run(args, work, 2)
    failures += ["second run: %s" % f for f in again]
    for shot in shots:
        a, b = (os.path.join(s, "Documents", shot) for s in (first, second))
        if os.path.exists(a) and os.path.exists(b) and not filecmp.cmp(a, b, shallow=False):
            failures.append("the two runs' %s differ" % shot)
    return failures


def run_until_killed(args, data, sandbox, frames, trigger, options=(), delay=0.0, env=None):
    """The player headless, killed with SIGKILL as soon as it has printed a
    line that trigger(line) accepts (delay seconds later, when given, while
    its output is still read). Returns (killed, the lines it printed, to the
    end: those it wrote before the kill landed too, less a last line the kill
    cut short). killed is False when the player ended before such a line.
    `env` adds to its environment."""
    command = [args.player, "-datafolder", data, "-headless", "-frames", str(frames), *UNREAD_FRAMES,
               *NO_RECORDING] + list(options)
    environment = player_environment(sandbox, env)
    player = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=environment)
    lines, killed = [], False
    for raw in player.stdout:
        if not raw.endswith(b"\n"):
            break   # the kill landed while the player wrote this line
        line = raw.decode("utf-8", "replace").rstrip("\n")
        lines.append(line)
        if not killed and trigger(line):
            if delay > 0:
                threading.Timer(delay, player.send_signal, (signal.SIGKILL,)).start()
            else:
                player.send_signal(signal.SIGKILL)
            killed = True
    player.stdout.close()
    player.wait()
    return killed and player.returncode == -signal.SIGKILL, lines


def preferences_path(sandbox):
    """The preferences file the player keeps in a sandbox."""
    return os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")


def preferences_leftovers(sandbox):
    """The temporary files beside the preferences file that writes cut off
    by a kill left (the next start removes them)."""
    path = preferences_path(sandbox)
    folder, prefix = os.path.dirname(path), "." + os.path.basename(path) + "."
    return [name for name in os.listdir(folder) if name.startswith(prefix)] if os.path.isdir(folder) else []


def managed_exceptions(output):
    """Lines of the log that report a managed exception."""
    return [line for line in output.splitlines() if "Exception" in line and ": " in line]


def add_sprite_shaders(source):
    """Puts the sprite kit's shaders into the fixture (its Shaders folder, a
    Shader object each in sharedassets0 and the script mapper naming them),
    so that probes' sprites draw with them rather than the error shader."""
    folder = os.path.join(source, "Shaders")
    os.makedirs(folder, exist_ok=True)
    shared_path = os.path.join(source, "sharedassets0.json")
    with open(shared_path, encoding="utf-8") as f:
        shared = json.load(f)
    free = max(item["id"] for item in shared["objects"]) + 1
    names = []
    for offset, name in enumerate(("BlendVertexColor", "PremulVertexColor")):
        shutil.copy(os.path.join(SPRITE_SHADERS, name + ".shader"), folder)
        shared["objects"].append({"id": free + offset, "class": "Shader", "tintora": "Shaders/%s.shader" % name,
                                  "fields": {"m_Name": "Pix2d-" + name}})
        names.append({"first": {"file": "sharedassets0.assets", "id": free + offset}, "second": "Pix2d/" + name})
    with open(shared_path, "w", encoding="utf-8") as f:
        json.dump(shared, f)
    main_path = os.path.join(source, "mainData.json")
    with open(main_path, encoding="utf-8") as f:
        main = json.load(f)
    settings = [i for i, item in enumerate(main["objects"]) if item["id"] < 100]
    at, free = settings[-1] + 1, max(main["objects"][i]["id"] for i in settings) + 1
    main["objects"].insert(at, {"id": free, "class": "ScriptMapper",
                                "fields": {"m_Shaders": {"m_ObjectToName": names}}})
    with open(main_path, "w", encoding="utf-8") as f:
        json.dump(main, f)


def swap_probe(source, probe):
    """Puts the probe class in place of the scene-flow fixture's probe on
    the loader's object, so another probe rides the same levels."""
    path = os.path.join(source, "sharedassets0.json")
    with open(path, encoding="utf-8") as f:
        shared = json.load(f)
    for o in shared["objects"]:
        if o["fields"]["m_ClassName"] == "SceneFlowProbe":
            o["fields"].update({"m_Name": probe, "m_ClassName": probe})
    with open(path, "w", encoding="utf-8") as f:
        json.dump(shared, f)


def add_sounds(source, extra=(), made=None):
    """Puts the game's generated clips (source/Audio, listed in its
    sounds.json) into the fixture's resources, with the extra (object,
    resource path) pairs, adding the resource and audio managers when the
    fixture has none. The clips are copied from `made`, a folder the
    generator wrote (the build's, --sounds), else generated. Returns the listing."""
    audio = os.path.join(source, "Audio")
    if made:
        shutil.copytree(made, audio, dirs_exist_ok=True)
    else:
        subprocess.run([sys.executable, SOUND_GENERATOR, GAME_SCRIPTS, audio], check=True, capture_output=True)
    with open(os.path.join(audio, "sounds.json"), encoding="utf-8") as f:
        listing = json.load(f)
    objects = [({"class": "AudioClip", "fields": {"m_Name": clip["name"], "m_3D": False},
                 "audio": {"file": "Audio/" + clip["file"]}}, "audio/%s/%s" % (clip["folder"], clip["name"]))
               for clip in listing["clips"]]
    set_resources(source, objects + list(extra), audio=True)
    return listing


def set_resources(source, resources, audio=False):
    """Writes the fixture's resources.json from (object, resource path)
    pairs, numbering the objects, and points the resource manager (added
    when the fixture has none, with an audio manager when audio is set)
    at them by their lower-cased paths."""
    objects, container = [], []
    for number, (item, path) in enumerate(resources, start=1):
        objects.append(dict(item, id=number))
        container.append({"first": path.lower(), "second": {"file": "resources.assets", "id": number}})
    with open(os.path.join(source, "resources.json"), "w", encoding="utf-8") as f:
        json.dump({"file": "resources.assets", "objects": objects}, f)
    main_path = os.path.join(source, "mainData.json")
    with open(main_path, encoding="utf-8") as f:
        main = json.load(f)
    # Managers go with the other settings, before the scene's objects.
    classes = [item["class"] for item in main["objects"]]
    settings = [i for i, item in enumerate(main["objects"]) if item["id"] < 100]
    at, free = settings[-1] + 1, max(main["objects"][i]["id"] for i in settings) + 1
    if "ResourceManager" not in classes:
        main["objects"].insert(at, {"id": free, "class": "ResourceManager", "fields": {"m_Container": []}})
        at, free = at + 1, free + 1
    if audio and "AudioManager" not in classes:
        main["objects"].insert(at, {"id": free, "class": "AudioManager",
                                    "fields": {"m_Volume": 1, "Rolloff Scale": 1, "Doppler Factor": 1,
                                               "m_DSPBufferSize": 1024}})
    for item in main["objects"]:
        if item["class"] == "ResourceManager":
            item["fields"]["m_Container"] = container
    with open(main_path, "w", encoding="utf-8") as f:
        json.dump(main, f)


def read_answers(path):
    """A probe's results file of "name value" lines as a dictionary; empty when there is none."""
    answers = {}
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            name, _, value = line.rstrip("\n").partition(" ")
            answers[name] = value
    return answers


def add_bootstrap_probe(source, probe):
    """Puts the probe class (GameProbes.dll's) on the game's bootstrap
    object in the builder source folder `source`: it lives through every
    level from the first frame on."""
    with open(os.path.join(source, "sharedassets0.json"), encoding="utf-8") as f:
        shared = json.load(f)
    script = max(o["id"] for o in shared["objects"]) + 1
    shared["objects"].append({"id": script, "class": "MonoScript", "fields": {
        "m_Name": probe, "m_ClassName": probe, "m_Namespace": "GameProbes", "m_AssemblyName": "GameProbes.dll"}})
    with open(os.path.join(source, "sharedassets0.json"), "w", encoding="utf-8") as f:
        json.dump(shared, f)
    with open(os.path.join(source, "mainData.json"), encoding="utf-8") as f:
        main = json.load(f)
    component = max(o["id"] for o in main["objects"]) + 1
    for o in main["objects"]:
        if o["class"] == "MonoManager":
            o["fields"]["m_AssemblyNames"].append("GameProbes.dll")
        if o["class"] == "GameObject" and o["fields"]["m_Name"] == "Bootstrap":
            o["fields"]["m_Component"].append({"first": 114, "second": {"id": component}})
            owner = o["id"]
    main["objects"].append({"id": component, "class": "MonoBehaviour", "fields": {
        "m_GameObject": {"id": owner}, "m_Enabled": True, "m_Script": {"file": "sharedassets0.assets", "id": script}}})
    with open(os.path.join(source, "mainData.json"), "w", encoding="utf-8") as f:
        json.dump(main, f)


def build_probe_data(databuild, source, shipped, probes, data):
    """The Data folder `data` from the game's builder source `source` (a
    probe put in by add_bootstrap_probe) over the shipped folder's
    assemblies and the probes' (the folder of GameProbes.dll)."""
    shutil.copytree(os.path.join(shipped, "Managed"), os.path.join(data, "Managed"))
    shutil.copy(os.path.join(probes, "GameProbes.dll"), os.path.join(data, "Managed"))
    built = subprocess.run([databuild, source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused %s:\n%s%s" % (source, built.stdout, built.stderr))
    return data
