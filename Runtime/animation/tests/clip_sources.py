"""What the clip oracles share: the clip sources of a folder, built by the
data builder and read back with the outside reader, each clip's object
bytes written to a file of its own for the probe."""
import importlib.machinery
import json
import os
import subprocess
import types


def load_reader(path):
    loader = importlib.machinery.SourceFileLoader("read_serialized_files", path)
    module = types.ModuleType(loader.name)
    module.__file__ = path
    loader.exec_module(module)
    return module


def read_sources(folder):
    """Clip name -> its "clip" entry in the folder's sharedassets0.json."""
    with open(os.path.join(folder, "sharedassets0.json")) as f:
        return {o["fields"]["m_Name"]: o["clip"] for o in json.load(f)["objects"] if "clip" in o}


def build_clips(databuild, reader_path, folder, work):
    """[(name, clip as the reader prints it, object bytes, bytes file)], or
    None after printing the builder's output when it fails."""
    reader = load_reader(reader_path)
    data = os.path.join(work, "Data")
    build = subprocess.run([databuild, folder, data], capture_output=True, text=True)
    if build.returncode != 0:
        print(build.stdout + build.stderr)
        return None
    path = os.path.join(data, "sharedassets0")
    result = reader.read_file(path)
    reader.read_clips(path, result)
    with open(path, "rb") as f:
        blob = f.read()
    clips = []
    for entry in result["objects"]:
        clip = entry.get("clip")
        if clip is None:
            continue
        object_bytes = blob[entry["start"]:entry["start"] + entry["size"]]
        clip_file = os.path.join(work, clip["m_Name"] + ".bytes")
        with open(clip_file, "wb") as f:
            f.write(object_bytes)
        clips.append((clip["m_Name"], clip, object_bytes, clip_file))
    return clips
